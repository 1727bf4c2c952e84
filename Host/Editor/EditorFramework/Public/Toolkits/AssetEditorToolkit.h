// FAssetEditorToolkit: the base of a standalone asset editor. InitAssetEditor records the edited objects, makes the
// editor's tab manager and has the toolkit register its tab spawners, and (when the Slate application exists) opens
// the editor's window with the layout saved under the name of StandaloneDefaultLayout in GEditorLayoutIni, or that
// default layout when none is saved or the saved one cannot be used; then it tells the asset editor subsystem.
// CloseWindow asks the editor (OnRequestClose), then closes: the arrangement of the tabs is saved under the
// layout's name, the tabs close, the spawners are unregistered, OnClose runs, the subsystem forgets the editor and
// the window is queued for destruction. A window destroyed from outside closes the editor the same way, without
// asking. Toolkits are held by shared references; the subsystem keeps raw pointers only while the editor is open.
// The window shows the editor's major tab (its handle: the edited asset's name, with "*" while its package has
// unsaved changes, and a close button) at the top right, over the tab's content: the editor's toolbar above its
// tabs. The toolbar has one section at the hook "Asset", filled by the toolbar extenders the toolkit was given
// (AddToolbarExtender) and rebuilt by RegenerateMenusAndToolbars, led at its left end by the commands every asset
// editor has: Save (Ctrl+S, saves the edited assets' packages without asking) and Browse to Asset (Ctrl+B, selects
// them in the Content Browser and brings its tab to the front).
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/Docking/TabManager.h"
#include "Toolkits/IAssetEditorInstance.h"
#include "Toolkits/IToolkit.h"
#include "Widgets/SWindow.h"

namespace EToolkitMode
{
enum Type
{
	Standalone,
	WorldCentric
};
} // namespace EToolkitMode

class FEditorModeTools;
class FExtender;
class IToolkitHost;
class SBox;

class EDITORFRAMEWORK_API FAssetEditorToolkit : public IAssetEditorInstance,
												public IToolkit,
												public TSharedFromThis<FAssetEditorToolkit>
{
public:
	FAssetEditorToolkit();
	virtual ~FAssetEditorToolkit() override;

	// ObjectsToEdit must not be empty and hold no null.
	void InitAssetEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
						 const FName AppIdentifier, const TArray<UObject*>& ObjectsToEdit);

	// The standalone host has no tabs of its own; subclasses call these first (register) and last (unregister).
	virtual void RegisterTabSpawners(const TSharedRef<FTabManager>& InTabManager) override;
	virtual void UnregisterTabSpawners(const TSharedRef<FTabManager>& InTabManager) override;
	virtual FName GetToolkitFName() const override = 0;
	virtual FText GetBaseToolkitName() const override = 0;
	// The base name followed by the edited object's label ("Static Mesh Editor - SM_Rock").
	virtual FText GetToolkitName() const override;
	virtual FString GetWorldCentricTabPrefix() const override { return GetToolkitFName().ToString(); }
	virtual FLinearColor GetWorldCentricTabColorScale() const override { return FLinearColor::White; }
	virtual bool IsAssetEditor() const override { return true; }

	virtual FName GetEditorName() const override { return GetToolkitFName(); }
	virtual void FocusWindow(UObject* ObjectToFocusOn = nullptr) override;
	virtual bool CloseWindow(EAssetEditorCloseReason InCloseReason) override;
	// Closes for the system (reason System).
	bool CloseWindow() { return CloseWindow(EAssetEditorCloseReason::System); }
	virtual bool IsPrimaryEditor() const override { return true; }
	virtual const TArray<UObject*>& GetEditingObjects() const override { return EditingObjects; }

	// The first edited object; null before InitAssetEditor.
	UObject* GetEditingObject() const { return EditingObjects.Num() > 0 ? EditingObjects[0] : nullptr; }
	// Makes Object (not null) the one edited object.
	virtual void SetEditingObject(UObject* Object);

	// Adds an extender (not null) whose toolbar extensions fill the window's toolbar from the next regeneration.
	void AddToolbarExtender(TSharedPtr<FExtender> Extender);
	void RemoveToolbarExtender(TSharedPtr<FExtender> Extender);
	// Rebuilds the window's toolbar from the extenders; nothing before the window opens.
	virtual void RegenerateMenusAndToolbars();
	// The toolbar currently shown; null before the window opens and after closing.
	TSharedPtr<SWidget> GetToolbarWidget() const { return ToolbarWidget; }
	// The mode manager of the editor's own viewports; null until CreateEditorModeManager.
	TSharedPtr<FEditorModeTools> GetEditorModeManagerPtr() const { return EditorModeManager; }
	const TSharedRef<FUICommandList>& GetToolkitCommands() const { return ToolkitCommands; }
	// Null when no window was opened (no Slate application) or after closing.
	TSharedPtr<SWindow> GetWindow() const { return Window; }
	// The manager of the editor's tabs; null before InitAssetEditor and after closing.
	TSharedPtr<FTabManager> GetTabManager() const { return TabManager; }
	// The label of the editor's major tab: the edited object's label, followed by "*" while the package of an edited
	// object has unsaved changes.
	FText GetTabLabel() const;
	bool IsClosed() const { return bClosed; }
	int32 GetFocusCount() const { return FocusCount; }

	// The label the editor shows for an object: its name; empty for null.
	static FText GetLabelForObject(const UObject* InObject);

protected:
	// Return false to refuse to close (unsaved work the user wants to keep).
	virtual bool OnRequestClose(EAssetEditorCloseReason /*InCloseReason*/) { return true; }
	// Runs once, when the editor closes.
	virtual void OnClose() {}
	// Makes the editor's own mode manager (EditorModeManager), replacing any earlier one.
	virtual void CreateEditorModeManager();
	// Save: writes the packages of the edited objects, dirty or not, without asking.
	virtual void SaveAsset_Execute();
	virtual bool CanSaveAsset() const { return true; }
	// Browse to Asset: selects the edited objects in the Content Browser.
	virtual void FindInContentBrowser_Execute();
	virtual bool CanFindInContentBrowser() const { return true; }

	TSharedRef<FUICommandList> ToolkitCommands;
	// The layout the window opens with when none is saved under its name; set before InitAssetEditor. Without
	// one the window shows no tabs.
	TSharedPtr<FTabManager::FLayout> StandaloneDefaultLayout;
	// The window menu's group of the editor's tabs (subclasses set it in RegisterTabSpawners).
	TSharedPtr<FWorkspaceItem> WorkspaceMenuCategory;
	TSharedPtr<FTabManager> TabManager;
	TSharedPtr<FEditorModeTools> EditorModeManager;

private:
	void OpenWindow();
	// Saves the layout, closes the tabs and unregisters the spawners.
	void ShutDownTabs();
	void OnWindowClosed(const TSharedRef<SWindow>& InWindow);
	void FinishClose();

	TSharedPtr<SDockTab> OwnerTab;
	TArray<UObject*> EditingObjects;
	TSharedPtr<SWindow> Window;
	TArray<TSharedPtr<FExtender>> ToolbarExtenders;
	// The window's slot of the toolbar, and the toolbar in it; the slot of the commands every asset editor has.
	TSharedPtr<SBox> ToolbarSlot;
	TSharedPtr<SBox> AssetCommandsSlot;
	TSharedPtr<SWidget> ToolbarWidget;
	bool bInitialized = false;
	bool bRestoredLayout = false;
	bool bClosed = false;
	int32 FocusCount = 0;
};
