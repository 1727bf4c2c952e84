/*
 * Turns a layout tree into widgets: splitters become SSplitter, stacks become a row of tab handles
 * above the front tab's content. SDockingArea builds the tree from the layout on each Refresh and
 * leaves out branches that show no tabs. Sizes the user drags are written back to the layout
 * nodes. SDockingTabStack also accepts dragged tabs and asks the tab manager to move them, which
 * rebuilds these widgets. Both widgets hold the manager weakly and must pin it before use.
 */
#include "SDockingArea.h"

#include "DockingDragOperation.h"
#include "DockingStyle.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SSplitter.h"
#include "Widgets/SBoxPanel.h"

void SDockingArea::Construct(const FArguments&, const TSharedRef<FTabManager>& InTabManager,
							 const TSharedRef<FTabManager::FArea>& InArea)
{
	TabManager = InTabManager;
	Area = InArea;
	Refresh();
}

void SDockingArea::Refresh()
{
	const TSharedPtr<SWidget> Root = BuildNode(Area.ToSharedRef());
	// Null means that no stack in the area shows a tab, or that the manager is gone; an empty
	// widget then replaces the old content.
	bHasShownTabs = Root.IsValid();
	ChildSlot[Root.IsValid() ? Root.ToSharedRef() : SNullWidget::NullWidget];
}

// Works from the leaves up. Null tells the caller to leave this node out, so an empty stack or
// splitter takes no space and gets no handle.
TSharedPtr<SWidget> SDockingArea::BuildNode(const TSharedRef<FTabManager::FLayoutNode>& Node)
{
	const TSharedPtr<FTabManager> Manager = TabManager.Pin();
	if (!Manager.IsValid())
	{
		return nullptr;
	}
	if (const TSharedPtr<FTabManager::FStack> Stack = Node->AsStack())
	{
		if (Manager->GetShownTabs(*Stack).Num() == 0)
		{
			return nullptr;
		}
		return SNew(SDockingTabStack, Manager.ToSharedRef(), Stack.ToSharedRef());
	}
	// What is not a stack is used as a splitter without a check, the area itself included. A
	// further kind of node would need its own branch before this line.
	const TSharedPtr<FTabManager::FSplitter> Splitter = Node->AsSplitter();
	// Children are built before the splitter is made, because only then is it known whether one is
	// needed at all.
	TArray<TPair<TSharedRef<FTabManager::FLayoutNode>, TSharedRef<SWidget>>> Shown;
	for (const TSharedRef<FTabManager::FLayoutNode>& Child : Splitter->GetChildNodes())
	{
		if (const TSharedPtr<SWidget> ChildWidget = BuildNode(Child))
		{
			Shown.Add(TPair<TSharedRef<FTabManager::FLayoutNode>, TSharedRef<SWidget>>(Child, ChildWidget.ToSharedRef()));
		}
	}
	if (Shown.Num() == 0)
	{
		return nullptr;
	}
	TSharedRef<SSplitter> Widget = SNew(SSplitter).Orientation(Splitter->GetOrientation()).PhysicalSplitterHandleSize(2.0f);
	for (const TPair<TSharedRef<FTabManager::FLayoutNode>, TSharedRef<SWidget>>& Entry : Shown)
	{
		// The callback lives in the widget, so it holds the node weakly and does nothing once the
		// node has left the layout.
		const TWeakPtr<FTabManager::FLayoutNode> WeakNode = Entry.Key;
		// The values are relative shares. With 0.25, 0.5 and 0.25 and the middle child left out,
		// the other two get half of the space each.
		Widget->AddSlot()
			.Value(Entry.Key->GetSizeCoefficient())
			.OnSlotResized(FOnSlotResized::CreateLambda(
				[WeakNode](float NewValue)
				{
					// The user's new share is what the layout keeps and saves.
					const TSharedPtr<FTabManager::FLayoutNode> Resized = WeakNode.Pin();
					// Written as a negated comparison so that NaN is turned away along with zero
					// and negative sizes.
					if (!Resized.IsValid() || !(NewValue > 0.0f))
						return;
					if (const TSharedPtr<FTabManager::FStack> ResizedStack = Resized->AsStack())
						ResizedStack->SetSizeCoefficientValue(NewValue);
					else if (const TSharedPtr<FTabManager::FSplitter> ResizedSplitter = Resized->AsSplitter())
						ResizedSplitter->SetSizeCoefficientValue(NewValue);
				}))[Entry.Value];
	}
	return Widget;
}

void SDockingTabStack::Construct(const FArguments&, const TSharedRef<FTabManager>& InTabManager,
								 const TSharedRef<FTabManager::FStack>& InStack)
{
	TabManager = InTabManager;
	Stack = InStack;
	TSharedRef<SHorizontalBox> TabWell = SNew(SHorizontalBox);
	// The handles are the SDockTab widgets themselves, so a rebuild places the same tabs again and
	// they keep their state.
	for (const TSharedRef<SDockTab>& Tab : InTabManager->GetShownTabs(*InStack))
	{
		TabWell->AddSlot().AutoWidth().Padding(0.0f, 0.0f, 1.0f, 0.0f)[Tab];
	}
	// Only this tab's content goes into the tree below. With no front tab, the content area is
	// left empty and without padding.
	const TSharedPtr<SDockTab> Foreground = InTabManager->GetForegroundTab(*InStack);
	// clang-format off
	ChildSlot
	[
		SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()
		[
			SNew(SBorder)
			.BorderImage(TW::Docking::GetTabWellBrush())
			.Padding(FMargin(2.0f, 2.0f, 2.0f, 0.0f))
			.Visibility(InStack->IsTabWellHidden() ? EVisibility::Collapsed : EVisibility::Visible)
			[
				TabWell
			]
		]
		+ SVerticalBox::Slot().FillHeight(1.0f)
		[
			SNew(SBorder)
			.BorderImage(TW::Docking::GetContentAreaBrush())
			.Padding(Foreground.IsValid() ? Foreground->GetContentPadding() : FMargin(0.0f))
			[
				Foreground.IsValid() ? Foreground->GetContent() : SNullWidget::NullWidget
			]
		]
	];
	// clang-format on
}

int32 SDockingTabStack::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
								FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
								bool bParentEnabled) const
{
	int32 MaxLayer =
		SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	if (bIsDropTarget)
	{
		// The highlight goes one layer above everything the children painted: if they ended at
		// layer 12, it is drawn at 13, and 13 is returned so that later painting can go above it.
		++MaxLayer;
		FSlateDrawElement::MakeBox(OutDrawElements, MaxLayer, AllottedGeometry.ToPaintGeometry(),
								   TW::Docking::GetDropTargetBrush());
	}
	return MaxLayer;
}

void SDockingTabStack::OnDragEnter(const FGeometry&, const FDragDropEvent& DragDropEvent)
{
	// The operation's type is checked, so dragging something other than a tab leaves the stack
	// unmarked.
	bIsDropTarget = DragDropEvent.GetOperationAs<FDockingDragOperation>().IsValid();
}

void SDockingTabStack::OnDragLeave(const FDragDropEvent&)
{
	bIsDropTarget = false;
}

FReply SDockingTabStack::OnDragOver(const FGeometry&, const FDragDropEvent& DragDropEvent)
{
	// Handling the event claims a tab drag for this stack; other drags are left to the widgets
	// around it.
	return DragDropEvent.GetOperationAs<FDockingDragOperation>().IsValid() ? FReply::Handled() : FReply::Unhandled();
}

FReply SDockingTabStack::OnDrop(const FGeometry&, const FDragDropEvent& DragDropEvent)
{
	// Cleared before the early returns, so the highlight ends whether or not the tab moves.
	bIsDropTarget = false;
	const TSharedPtr<FDockingDragOperation> Operation = DragDropEvent.GetOperationAs<FDockingDragOperation>();
	const TSharedPtr<FTabManager> Manager = TabManager.Pin();
	if (!Operation.IsValid() || !Manager.IsValid())
	{
		return FReply::Unhandled();
	}
	// The first shown tab serves below as the name of this stack, since the manager finds the
	// target through a tab in it. An empty stack therefore cannot take a drop.
	const TArray<TSharedRef<SDockTab>> Shown = Manager->GetShownTabs(*Stack);
	const TSharedRef<SDockTab> Tab = Operation->GetTabBeingDragged();
	// A tab dropped on its own stack stays where it is. The manager rebuilds the widgets, this one included, so
	// nothing of this widget is used after the move.
	if (Shown.Num() == 0 || Tab->GetTabManagerPtr() != Manager || Manager->FindStackOf(Tab->GetLayoutIdentifier()) == Stack)
	{
		// A tab of another manager is not moved either. The drop still counts as handled, so it
		// does not travel on to a parent widget.
		return FReply::Handled();
	}
	Manager->MoveTabToStackOf(Tab->GetLayoutIdentifier(), Shown[0]->GetLayoutIdentifier());
	return FReply::Handled();
}
