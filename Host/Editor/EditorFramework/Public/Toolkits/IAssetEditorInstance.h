// An open asset editor, as the asset editor subsystem sees it.
#pragma once

#include "CoreMinimal.h"

class UObject;

// Why an editor is asked to close. The numbering is the engine's: scripts and callers pass the values.
enum class EAssetEditorCloseReason : uint8
{
	System = 0,
	EditorRefreshRequested = 1,
	AssetEditorHostClosed = 2,
	AssetUnloadingOrInvalid = 3,
	CloseAllEditorsForAsset = 4,
	CloseOtherEditors = 5,
	RemoveAssetFromAllEditors = 6,
	CloseAllAssetEditors = 7,
};

class IAssetEditorInstance
{
public:
	virtual ~IAssetEditorInstance() = default;

	virtual FName GetEditorName() const = 0;
	virtual void FocusWindow(UObject* ObjectToFocusOn = nullptr) = 0;
	// Closes the editor unless it refuses (OnRequestClose); true when it closed.
	virtual bool CloseWindow(EAssetEditorCloseReason InCloseReason) = 0;
	virtual bool IsPrimaryEditor() const = 0;
	// The objects the editor edits (not owned).
	virtual const TArray<UObject*>& GetEditingObjects() const = 0;
};
