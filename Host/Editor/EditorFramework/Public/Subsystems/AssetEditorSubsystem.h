// UAssetEditorSubsystem: which editors are open for which assets. Toolkits report themselves (NotifyAssetOpened,
// NotifyEditorClosed); callers find, focus and close the editors of an asset. Editors are kept as raw pointers while
// open: an editor must tell the subsystem when it closes or is destroyed. Game thread only.
#pragma once

#include "Toolkits/IAssetEditorInstance.h"
#include "UObject/Object.h"
#include "AssetEditorSubsystem.generated.h"

UCLASS()
class EDITORFRAMEWORK_API UAssetEditorSubsystem : public UObject
{
	GENERATED_BODY()

public:
	// The subsystem of the running editor, created on first use.
	static UAssetEditorSubsystem* Get();

	// Focuses an open editor of the asset, or else opens one through the asset type actions of its class
	// (IAssetTools); true when an editor of the asset is open afterwards.
	bool OpenEditorForAsset(UObject* Asset);
	// The most recently opened editor of the asset; null when none is open.
	IAssetEditorInstance* FindEditorForAsset(UObject* Asset, bool bFocusIfOpen);
	// Every open editor of the asset, oldest first.
	TArray<IAssetEditorInstance*> FindEditorsForAsset(UObject* Asset) const;
	// Asks every editor of the asset to close (reason CloseAllEditorsForAsset); returns how many closed.
	int32 CloseAllEditorsForAsset(UObject* Asset);
	void CloseAllAssetEditors();
	// The assets that have an open editor, in the order they were opened.
	TArray<UObject*> GetAllEditedAssets() const;

	void NotifyAssetOpened(UObject* Asset, IAssetEditorInstance* InInstance);
	void NotifyAssetsOpened(const TArray<UObject*>& Assets, IAssetEditorInstance* InInstance);
	// Forgets every asset of the editor.
	void NotifyEditorClosed(IAssetEditorInstance* InInstance);

private:
	struct FOpenedAsset
	{
		UObject* Asset;
		IAssetEditorInstance* Editor;
	};
	TArray<FOpenedAsset> OpenedAssets; // in opening order
};
