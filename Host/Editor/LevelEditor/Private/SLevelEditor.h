// SLevelEditor: the level editor's user interface in the main window: the level viewport, the Content Browser and
// the details of the editor's selected objects, in tabs of the level editor's own tab manager. It owns the scene the
// level viewport shows.
#pragma once

#include "Widgets/SCompoundWidget.h"

class FPreviewScene;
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

	TSharedPtr<FTabManager> GetTabManager() const { return TabManager; }
	TSharedPtr<SLevelViewport> GetLevelViewport() const { return Viewport; }

private:
	void RegisterTabSpawners();
	void OnSelectionChanged(UObject* Selection);

	TUniquePtr<FPreviewScene> Scene;
	TSharedPtr<FTabManager> TabManager;
	TSharedPtr<SLevelViewport> Viewport;
	TSharedPtr<IDetailsView> DetailsView;
	FDelegateHandle SelectionChangedHandle;
};
