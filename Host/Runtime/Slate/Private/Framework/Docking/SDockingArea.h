// The widgets that show a tab manager's live layout: SDockingArea is the root (one per restored area) and rebuilds
// its splitters and stacks from the layout whenever the manager changes the arrangement; SDockingTabStack is one
// stack: its tab well of handles above the content of the tab in front. A stack takes a tab handle dropped on it.
#pragma once

#include "Framework/Docking/TabManager.h"
#include "Widgets/SCompoundWidget.h"

class SDockingArea : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SDockingArea) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<FTabManager>& InTabManager,
				   const TSharedRef<FTabManager::FArea>& InArea);
	// Builds the widgets again from the layout.
	void Refresh();
	// True when the area shows at least one tab.
	bool HasShownTabs() const { return bHasShownTabs; }

private:
	TSharedPtr<SWidget> BuildNode(const TSharedRef<FTabManager::FLayoutNode>& Node);

	TWeakPtr<FTabManager> TabManager;
	TSharedPtr<FTabManager::FArea> Area;
	bool bHasShownTabs = false;
};

class SDockingTabStack : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SDockingTabStack) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<FTabManager>& InTabManager,
				   const TSharedRef<FTabManager::FStack>& InStack);

	virtual void OnDragEnter(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent) override;
	virtual void OnDragLeave(const FDragDropEvent& DragDropEvent) override;
	virtual FReply OnDragOver(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent) override;
	virtual FReply OnDrop(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent) override;

protected:
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	TWeakPtr<FTabManager> TabManager;
	TSharedPtr<FTabManager::FStack> Stack;
	bool bIsDropTarget = false;
};
