// A virtualised tree: the owner gives the root items and, through OnGetChildren, each item's children; the view
// lists the roots and, under each expanded item, its children, indented by depth (SExpanderArrow in the rows).
// Selection, keyboard and scrolling are the list view's over the listed items; Right expands (or goes to the first
// child), Left collapses (or goes to the parent). An item that appears among its own descendants is listed once on
// each path, not below itself again.
#pragma once

#include "Widgets/Views/SListView.h"

// Flattens the tree into LinearizedItems and hands that array to the list view as its items
// source, so the inherited code sees a plain list addressed by index. Linearize walks the roots
// and Visit recurses into expanded items, filling LinearizedItems, ItemDepths and ItemHasChildren
// in step: one index means the same row in all three. A change of expansion or roots rebuilds
// these arrays at once and then asks the base for new rows. The roots array belongs to the caller
// and is held by pointer, so it must outlive its use here.
template <typename ItemType> class STreeView : public SListView<ItemType>
{
public:
	typedef typename SListView<ItemType>::FOnGenerateRow FOnGenerateRow;
	typedef typename SListView<ItemType>::FOnSelectionChanged FOnSelectionChanged;
	typedef typename SListView<ItemType>::FOnMouseButtonClick FOnMouseButtonClick;
	typedef typename SListView<ItemType>::FOnMouseButtonDoubleClick FOnMouseButtonDoubleClick;
	// The handler fills the array passed by reference; Visit hands it over empty.
	typedef TDelegate<void(ItemType, TArray<ItemType>&)> FOnGetChildren;
	typedef TDelegate<void(ItemType, bool)> FOnExpansionChanged;

	SLATE_BEGIN_ARGS(STreeView)
		: _TreeItemsSource(nullptr), _SelectionMode(ESelectionMode::Multi), _ClearSelectionOnClick(true),
		  _ScrollbarVisibility(EVisibility::Visible)
	{
	}
		SLATE_ARGUMENT(const TArray<ItemType>*, TreeItemsSource)
		SLATE_EVENT(FOnGenerateRow, OnGenerateRow)
		SLATE_EVENT(FOnGetChildren, OnGetChildren)
		SLATE_EVENT(FOnExpansionChanged, OnExpansionChanged)
		SLATE_EVENT(FOnSelectionChanged, OnSelectionChanged)
		SLATE_EVENT(FOnMouseButtonClick, OnMouseButtonClick)
		SLATE_EVENT(FOnMouseButtonDoubleClick, OnMouseButtonDoubleClick)
		SLATE_EVENT(FOnContextMenuOpening, OnContextMenuOpening)
		SLATE_ATTRIBUTE(ESelectionMode::Type, SelectionMode)
		SLATE_ARGUMENT(bool, ClearSelectionOnClick)
		SLATE_ARGUMENT(EVisibility, ScrollbarVisibility)
		SLATE_ARGUMENT(TSharedPtr<SHeaderRow>, HeaderRow)
	SLATE_END_ARGS()

	STreeView() : SListView<ItemType>(ETableViewMode::Tree) {}

	void Construct(const FArguments& InArgs)
	{
		TreeItemsSource = InArgs._TreeItemsSource;
		OnGetChildren = InArgs._OnGetChildren;
		OnExpansionChanged = InArgs._OnExpansionChanged;
		// The base keeps the address of this member, so later rebuilds change the contents in
		// place and need no new assignment.
		this->ItemsSource = &LinearizedItems;
		this->OnGenerateRow = InArgs._OnGenerateRow;
		this->OnSelectionChanged = InArgs._OnSelectionChanged;
		this->OnClick = InArgs._OnMouseButtonClick;
		this->OnDoubleClick = InArgs._OnMouseButtonDoubleClick;
		this->SelectionMode = InArgs._SelectionMode;
		this->ConstructChildren(InArgs._HeaderRow, InArgs._ScrollbarVisibility, InArgs._OnContextMenuOpening, InArgs._ClearSelectionOnClick, 0.0f, 0.0f);
		// Runs after the source and OnGetChildren are set, as it uses both. No refresh request is
		// needed, since bItemsNeedRefresh starts out true.
		Linearize();
	}

	void SetTreeItemsSource(const TArray<ItemType>* InItemsSource)
	{
		TreeItemsSource = InItemsSource;
		RequestTreeRefresh();
	}
	// Lists the items again from the roots and the children the owner gives now.
	void RequestTreeRefresh()
	{
		// The list is rebuilt before the refresh is requested, so the next rows are made from the
		// new items.
		Linearize();
		this->RequestListRefresh();
	}

	// Takes the item by value: a reference into LinearizedItems would dangle once the rebuild
	// resets that array.
	void SetItemExpansion(ItemType InItem, bool InShouldExpandItem)
	{
		if (ExpandedItems.Contains(InItem) == InShouldExpandItem)
		{
			return;
		}
		if (InShouldExpandItem)
		{
			ExpandedItems.Add(InItem);
		}
		else
		{
			ExpandedItems.Remove(InItem);
		}
		// Handlers run with ExpandedItems already changed but the list still old, so children they
		// add now are picked up by the rebuild that follows.
		OnExpansionChanged.ExecuteIfBound(InItem, InShouldExpandItem);
		RequestTreeRefresh();
	}
	bool IsItemExpanded(const ItemType& InItem) const { return ExpandedItems.Contains(InItem); }
	// Collapses everything without calling OnExpansionChanged for the items.
	void ClearExpandedItems()
	{
		ExpandedItems.Empty();
		RequestTreeRefresh();
	}
	// The items as listed now: roots and the children of expanded items, depth first.
	const TArray<ItemType>& GetLinearizedItems() const { return LinearizedItems; }

	// Also true for collapsed items with children, which lets a row show its arrow before it is
	// opened.
	virtual bool Private_DoesItemHaveChildren(int32 ItemIndexInList) const override
	{
		return ItemHasChildren.IsValidIndex(ItemIndexInList) && ItemHasChildren[ItemIndexInList] != 0;
	}
	virtual int32 Private_GetNestingDepth(int32 ItemIndexInList) const override
	{
		return ItemDepths.IsValidIndex(ItemIndexInList) ? ItemDepths[ItemIndexInList] : 0;
	}
	virtual bool Private_IsItemExpanded(const ItemType& TheItem) const override { return IsItemExpanded(TheItem); }
	virtual void Private_SetItemExpansion(ItemType TheItem, bool bShouldBeExpanded) override { SetItemExpansion(TheItem, bShouldBeExpanded); }

protected:
	virtual FReply HandleOtherKey(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent, int32 CurrentIndex) override
	{
		const FKey Key = InKeyEvent.GetKey();
		if (CurrentIndex == INDEX_NONE || (Key != EKeys::Left && Key != EKeys::Right))
		{
			return SListView<ItemType>::HandleOtherKey(MyGeometry, InKeyEvent, CurrentIndex);
		}
		// Copied because SetItemExpansion rebuilds the array it comes from.
		const ItemType Item = LinearizedItems[CurrentIndex];
		const bool bHasChildren = Private_DoesItemHaveChildren(CurrentIndex);
		if (Key == EKeys::Right)
		{
			if (bHasChildren && !IsItemExpanded(Item))
			{
				SetItemExpansion(Item, true);
			}
			else if (bHasChildren && CurrentIndex + 1 < LinearizedItems.Num())
			{
				// Depth-first order puts the first listed child directly after its parent.
				this->NavigateToIndex(CurrentIndex + 1, InKeyEvent);
			}
			return FReply::Handled();
		}
		if (bHasChildren && IsItemExpanded(Item))
		{
			SetItemExpansion(Item, false);
			return FReply::Handled();
		}
		// The parent is the nearest earlier row of smaller depth. With depths 0, 1, 2, 2, row 3
		// passes row 2 and stops at row 1. A root finds none and stays put.
		for (int32 Index = CurrentIndex - 1; Index >= 0; --Index)
		{
			if (ItemDepths[Index] < ItemDepths[CurrentIndex])
			{
				this->NavigateToIndex(Index, InKeyEvent);
				break;
			}
		}
		return FReply::Handled();
	}

private:
	void Linearize()
	{
		LinearizedItems.Reset();
		ItemDepths.Reset();
		ItemHasChildren.Reset();
		if (!TreeItemsSource)
		{
			return;
		}
		TArray<ItemType> Path;
		for (const ItemType& Root : *TreeItemsSource)
		{
			Visit(Root, 0, Path);
		}
	}

	void Visit(const ItemType& Item, int32 Depth, TArray<ItemType>& Path)
	{
		// Children are asked for even when the item is collapsed, because ItemHasChildren needs
		// the answer; the handler therefore runs once per listed row on each rebuild.
		TArray<ItemType> Children;
		OnGetChildren.ExecuteIfBound(Item, Children);
		LinearizedItems.Add(Item);
		ItemDepths.Add(Depth);
		ItemHasChildren.Add(Children.Num() > 0 ? 1 : 0);
		if (Children.Num() == 0 || !ExpandedItems.Contains(Item))
		{
			return;
		}
		Path.Add(Item);
		for (const ItemType& Child : Children)
		{
			// Path holds the expanded ancestors, including this item. If A contains B and B
			// contains A, the second A is skipped; without this the recursion would not end.
			if (!Path.Contains(Child))
			{
				Visit(Child, Depth + 1, Path);
			}
		}
		// Taken off again so that the item can still appear under another branch.
		Path.RemoveAt(Path.Num() - 1);
	}

	const TArray<ItemType>* TreeItemsSource = nullptr;
	FOnGetChildren OnGetChildren;
	FOnExpansionChanged OnExpansionChanged;
	// Independent of what is listed: an item that leaves the source and comes back is still
	// expanded.
	TSet<ItemType> ExpandedItems;
	TArray<ItemType> LinearizedItems;
	TArray<int32> ItemDepths;
	TArray<uint8> ItemHasChildren;
};
