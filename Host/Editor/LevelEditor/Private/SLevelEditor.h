// SLevelEditor: the level editor's user interface in the main window: the level viewport, the Content Browser and
// the details of the editor's selected objects, in tabs of the level editor's own tab manager. Without an editor world
// it makes an empty one (GWorld) for the level viewport to show, and ends it with itself.
#pragma once

#include "EditorModeRegistry.h"
#include "Widgets/SCompoundWidget.h"

class FTabManager;
class IDetailsView;
class SDockTab;
class SLevelViewport;
class SWindow;
class UObject;

class SLevelEditor : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SLevelEditor) {}
	SLATE_END_ARGS()

	SLevelEditor();
	~SLevelEditor() override;

	// Spawns the tabs of the default layout into OwnerWindow under OwnerTab (the level editor's major tab).
	void Construct(const FArguments& InArgs, const TSharedRef<SDockTab>& OwnerTab, const TSharedPtr<SWindow>& OwnerWindow);

	static const FName ViewportTabId;
	static const FName ContentBrowserTabId;
	static const FName DetailsTabId;
	// The panel of the active mode's toolkit: its palette above its inline content; open while such a mode is active.
	static const FName ToolBoxTabId;

	// Keys the focused widget left unhandled: the active modes' toolkit commands, then Undo and Redo.
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	// Ticks the level editor's modes and their tools once per frame, as the editor engine does.
	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;

	TSharedPtr<FTabManager> GetTabManager() const { return TabManager; }
	TSharedPtr<SLevelViewport> GetLevelViewport() const { return Viewport; }

private:
	void RegisterTabSpawners();
	void OnSelectionChanged(UObject* Selection);
	void OnEditorModeIDChanged(const FEditorModeID& ModeId, bool bIsEnteringMode);
	void RefreshToolBox();

	class UWorld* LevelWorld = nullptr;
	TSharedPtr<FTabManager> TabManager;
	TSharedPtr<SLevelViewport> Viewport;
	TSharedPtr<IDetailsView> DetailsView;
	FDelegateHandle SelectionChangedHandle;
	FDelegateHandle ModeChangedHandle;
	TSharedPtr<class SBox> ToolBoxContent;
	TSharedPtr<class FUICommandList> LevelEditorCommands;
};
