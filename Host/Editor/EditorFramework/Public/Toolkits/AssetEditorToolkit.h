// FAssetEditorToolkit: the base of a standalone asset editor. InitAssetEditor records the edited objects, opens the
// editor's window (when the Slate application exists) and tells the asset editor subsystem; CloseWindow asks the
// editor (OnRequestClose), then closes: OnClose, the subsystem forgets it, the window is queued for destruction.
// Toolkits are held by shared references; the subsystem keeps raw pointers only while the editor is open.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"
#include "Toolkits/IAssetEditorInstance.h"
#include "Widgets/SWindow.h"

namespace EToolkitMode
{
enum Type
{
	Standalone,
	WorldCentric
};
} // namespace EToolkitMode

class IToolkitHost;

class EDITORFRAMEWORK_API FAssetEditorToolkit : public IAssetEditorInstance, public TSharedFromThis<FAssetEditorToolkit>
{
public:
	FAssetEditorToolkit();
	virtual ~FAssetEditorToolkit() override;

	// ObjectsToEdit must not be empty and hold no null.
	void InitAssetEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
						 const FName AppIdentifier, const TArray<UObject*>& ObjectsToEdit);

	virtual FName GetToolkitFName() const = 0;
	virtual FText GetBaseToolkitName() const = 0;
	// The base name followed by the edited object's label ("Static Mesh Editor - SM_Rock").
	virtual FText GetToolkitName() const;

	virtual FName GetEditorName() const override { return GetToolkitFName(); }
	virtual void FocusWindow(UObject* ObjectToFocusOn = nullptr) override;
	virtual bool CloseWindow(EAssetEditorCloseReason InCloseReason) override;
	// Closes for the system (reason System).
	bool CloseWindow() { return CloseWindow(EAssetEditorCloseReason::System); }
	virtual bool IsPrimaryEditor() const override { return true; }
	virtual const TArray<UObject*>& GetEditingObjects() const override { return EditingObjects; }

	// The first edited object; null before InitAssetEditor.
	UObject* GetEditingObject() const { return EditingObjects.Num() > 0 ? EditingObjects[0] : nullptr; }
	const TSharedRef<FUICommandList>& GetToolkitCommands() const { return ToolkitCommands; }
	// Null when no window was opened (no Slate application) or after closing.
	TSharedPtr<SWindow> GetWindow() const { return Window; }
	bool IsClosed() const { return bClosed; }
	int32 GetFocusCount() const { return FocusCount; }

	// The label the editor shows for an object: its name; empty for null.
	static FText GetLabelForObject(const UObject* InObject);

protected:
	// Return false to refuse to close (unsaved work the user wants to keep).
	virtual bool OnRequestClose(EAssetEditorCloseReason /*InCloseReason*/) { return true; }
	// Runs once, when the editor closes.
	virtual void OnClose() {}

	TSharedRef<FUICommandList> ToolkitCommands;

private:
	TArray<UObject*> EditingObjects;
	TSharedPtr<SWindow> Window;
	bool bInitialized = false;
	bool bClosed = false;
	int32 FocusCount = 0;
};
