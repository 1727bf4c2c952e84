// A virtualised list over an array of items (usually shared pointers) that the owner keeps: rows are made by
// OnGenerateRow only for the items in view, so a list of many thousand items costs what its visible rows cost.
// Selection follows the selection mode (ESelectionMode); clicks, control and shift ranges, and the keyboard (up,
// down, page up, page down, home, end; shift extends and control moves without selecting in Multi mode; control+A
// selects all) change it and report each change to OnSelectionChanged with what caused it. Changes made through
// the functions (SetSelection, SetItemSelection, ClearSelection) are reported too. RequestListRefresh takes in a
// changed items array on the next tick; RequestScrollIntoView scrolls on the next tick.
#pragma once

#include "Framework/Application/SlateApplication.h"
#include "Widgets/Views/SHeaderRow.h"
#include "Widgets/Views/SListPanel.h"
#include "Widgets/Views/STableRow.h"
#include "Widgets/Views/STableViewBase.h"

// Items are the identity here: selection, keyboard selector, range anchor and row maps all hold
// items rather than indices, so they survive a reordered array but need ItemType to be hashable
// and comparable. Input handlers change SelectedItems first and then report through
// SignalSelectionChanged. Anything that affects rows goes through RequestListRefresh; later
// ApplyPendingScrollIntoView turns a requested item into a line, and ReGenerateItems fills
// ItemsPanel and replaces both row maps. The tile and tree modes share this code through the
// protected constructor and the virtual functions.
template <typename ItemType> class SListView : public STableViewBase, public ITypedTableView<ItemType>
{
public:
	typedef TDelegate<TSharedRef<ITableRow>(ItemType, const TSharedRef<STableViewBase>&)> FOnGenerateRow;
	// The item is a default-constructed ItemType when the change is not about one item, as with
	// clearing, control+A or pruning, so handlers must accept that value.
	typedef TDelegate<void(ItemType, ESelectInfo::Type)> FOnSelectionChanged;
	typedef TDelegate<void(ItemType)> FOnMouseButtonClick;
	typedef TDelegate<void(ItemType)> FOnMouseButtonDoubleClick;
	// The row pointer is null when the item got no row in the pass that reports it.
	typedef TDelegate<void(ItemType, const TSharedPtr<ITableRow>&)> FOnItemScrolledIntoView;

	SLATE_BEGIN_ARGS(SListView)
		: _ListItemsSource(nullptr), _SelectionMode(ESelectionMode::Multi), _ClearSelectionOnClick(true),
		  _ScrollbarVisibility(EVisibility::Visible), _ItemHeight(0.0f)
	{
	}
		// Only the pointer is kept, so the array must outlive the view or be replaced through
		// SetItemsSource.
		SLATE_ARGUMENT(const TArray<ItemType>*, ListItemsSource)
		SLATE_EVENT(FOnGenerateRow, OnGenerateRow)
		SLATE_EVENT(FOnSelectionChanged, OnSelectionChanged)
		SLATE_EVENT(FOnMouseButtonClick, OnMouseButtonClick)
		SLATE_EVENT(FOnMouseButtonDoubleClick, OnMouseButtonDoubleClick)
		SLATE_EVENT(FOnContextMenuOpening, OnContextMenuOpening)
		SLATE_EVENT(FOnItemScrolledIntoView, OnItemScrolledIntoView)
		SLATE_ATTRIBUTE(ESelectionMode::Type, SelectionMode)
		SLATE_ARGUMENT(bool, ClearSelectionOnClick)
		SLATE_ARGUMENT(EVisibility, ScrollbarVisibility)
		SLATE_ARGUMENT(TSharedPtr<SHeaderRow>, HeaderRow)
		// [slate units] Unused by lists (rows take their desired height); kept for the engine's argument list.
		SLATE_ARGUMENT(float, ItemHeight)
	SLATE_END_ARGS()

	SListView() : STableViewBase(ETableViewMode::List) {}

	void Construct(const FArguments& InArgs)
	{
		ItemsSource = InArgs._ListItemsSource;
		OnGenerateRow = InArgs._OnGenerateRow;
		OnSelectionChanged = InArgs._OnSelectionChanged;
		OnClick = InArgs._OnMouseButtonClick;
		OnDoubleClick = InArgs._OnMouseButtonDoubleClick;
		OnItemScrolledIntoView = InArgs._OnItemScrolledIntoView;
		SelectionMode = InArgs._SelectionMode;
		// The two zeros are the fixed item sizes, which a list does not use because
		// ReGenerateItems measures its rows.
		ConstructChildren(InArgs._HeaderRow, InArgs._ScrollbarVisibility, InArgs._OnContextMenuOpening, InArgs._ClearSelectionOnClick, 0.0f, 0.0f);
	}

	void SetItemsSource(const TArray<ItemType>* InListItemsSource)
	{
		// Rows already made are kept, so an item found in both arrays keeps its row. With a null
		// source the refresh skips its pruning and the selection stays as it was.
		ItemsSource = InListItemsSource;
		RequestListRefresh();
	}
	const TArray<ItemType>* GetItemsSource() const { return ItemsSource; }

	// ---- Selection ----
	ESelectionMode::Type GetSelectionMode() const { return SelectionMode.Get(); }
	void SetSelectionMode(const TAttribute<ESelectionMode::Type>& InSelectionMode)
	{
		SelectionMode = InSelectionMode;
		// The attribute may be bound, but it is evaluated here just once; a later change to None
		// does not clear the selection by itself. The new mode is already in force when
		// ClearSelection runs, so SignalSelectionChanged does not call the delegate.
		if (SelectionMode.Get() == ESelectionMode::None)
		{
			ClearSelection();
		}
	}
	// Makes the item the only selected one (nothing in selection mode None).
	void SetSelection(ItemType SoleSelectedItem, ESelectInfo::Type SelectInfo = ESelectInfo::Direct)
	{
		if (GetSelectionMode() == ESelectionMode::None)
		{
			return;
		}
		// Must be worked out before the set is emptied. Selecting the item that is already the
		// sole selection still moves the selector and the range anchor, but reports nothing.
		const bool bChanged = SelectedItems.Num() != 1 || !SelectedItems.Contains(SoleSelectedItem);
		SelectedItems.Empty();
		SelectedItems.Add(SoleSelectedItem);
		SelectorItem = SoleSelectedItem;
		RangeSelectionStart = SoleSelectedItem;
		if (bChanged)
		{
			SignalSelectionChanged(SoleSelectedItem, SelectInfo);
		}
	}
	// Adds the item to (or removes it from) the selection; in the single modes a selected item replaces the others.
	void SetItemSelection(ItemType TheItem, bool bSelected, ESelectInfo::Type SelectInfo = ESelectInfo::Direct)
	{
		const ESelectionMode::Type Mode = GetSelectionMode();
		// An item already in the wanted state ends the call here, so repeated calls do not report
		// again.
		if (Mode == ESelectionMode::None || SelectedItems.Contains(TheItem) == bSelected)
		{
			return;
		}
		if (bSelected)
		{
			if (Mode != ESelectionMode::Multi)
			{
				SelectedItems.Empty();
			}
			SelectedItems.Add(TheItem);
			// The next shift range starts from this item. SelectorItem is left alone, so the arrow
			// keys go on from where they were.
			RangeSelectionStart = TheItem;
		}
		else
		{
			SelectedItems.Remove(TheItem);
		}
		SignalSelectionChanged(TheItem, SelectInfo);
	}
	void SetItemSelection(const TArray<ItemType>& InItems, bool bSelected, ESelectInfo::Type SelectInfo = ESelectInfo::Direct)
	{
		for (const ItemType& Item : InItems)
		{
			// Each item that changes state is reported separately. In the single modes each newly
			// selected item replaces the one before, so the last one stays.
			SetItemSelection(Item, bSelected, SelectInfo);
		}
	}
	// Reported (with a default item) only when something was selected.
	void ClearSelection()
	{
		if (SelectedItems.Num() == 0)
		{
			return;
		}
		// The selector and the range anchor stay, so keyboard movement continues from the same
		// place.
		SelectedItems.Empty();
		SignalSelectionChanged(ItemType(), ESelectInfo::Direct);
	}
	bool IsItemSelected(const ItemType& InItem) const { return SelectedItems.Contains(InItem); }
	int32 GetNumItemsSelected() const { return SelectedItems.Num(); }
	// The selected items in list order.
	TArray<ItemType> GetSelectedItems() const
	{
		TArray<ItemType> Result;
		if (ItemsSource)
		{
			for (const ItemType& Item : *ItemsSource)
			{
				// The second test keeps an item that occurs twice in the source from being
				// returned twice.
				if (SelectedItems.Contains(Item) && !Result.Contains(Item))
				{
					Result.Add(Item);
				}
			}
		}
		return Result;
	}
	int32 GetSelectedItems(TArray<ItemType>& OutSelectedItems) const
	{
		OutSelectedItems = GetSelectedItems();
		// Can be lower than GetNumItemsSelected, which also counts selected items that are not in
		// the source.
		return OutSelectedItems.Num();
	}

	// ---- Rows and scrolling ----
	// Scrolls the item into view on the next tick; OnItemScrolledIntoView hears about it once its row exists.
	void RequestScrollIntoView(ItemType ItemToView, const uint32 UserIndex = 0)
	{
		(void)UserIndex;
		// There is one slot, so a second request before the next tick replaces the first.
		ItemToScrollIntoView = ItemToView;
		bNotifyScrolledIntoView = true;
		RequestListRefresh();
	}
	// Moves the keyboard selector to the item and scrolls it into view, without selecting it.
	void RequestNavigateToItem(ItemType Item, const uint32 UserIndex = 0)
	{
		// The next arrow key counts from this item.
		SelectorItem = Item;
		RequestScrollIntoView(Item, UserIndex);
	}
	virtual void RequestListRefresh() override
	{
		STableViewBase::RequestListRefresh();
		// Items that left the source leave the selection too.
		if (ItemsSource && SelectedItems.Num() > 0)
		{
			// A set, so duplicates in the source count once. It is always a subset of
			// SelectedItems, which is why comparing the two counts is enough to see that something
			// was dropped.
			TSet<ItemType> Present;
			for (const ItemType& Item : *ItemsSource)
			{
				if (SelectedItems.Contains(Item))
				{
					Present.Add(Item);
				}
			}
			if (Present.Num() != SelectedItems.Num())
			{
				// Replaced before the report, so a handler that calls RequestListRefresh again
				// finds nothing left to prune and the calls end.
				SelectedItems = MoveTemp(Present);
				SignalSelectionChanged(ItemType(), ESelectInfo::Direct);
			}
		}
	}
	virtual void RebuildList() override
	{
		// Emptying the maps is what sets this apart from a refresh: ReGenerateItems finds no row
		// to reuse and calls OnGenerateRow for each item in view.
		ItemToWidgetMap.Empty();
		WidgetToItemMap.Empty();
		if (ItemsPanel.IsValid())
		{
			ItemsPanel->ClearItems();
		}
		RequestListRefresh();
	}
	// The row made for the item; null when the item is not in view.
	TSharedPtr<ITableRow> WidgetFromItem(const ItemType& InItem) const
	{
		const TSharedRef<ITableRow>* Found = ItemToWidgetMap.Find(InItem);
		return Found ? TSharedPtr<ITableRow>(*Found) : nullptr;
	}
	// Tells about the last generated rows, including those partly scrolled out of view.
	bool IsItemVisible(ItemType Item) const { return ItemToWidgetMap.Contains(Item); }

	// ---- ITypedTableView ----
	virtual ESelectionMode::Type Private_GetSelectionMode() const override { return GetSelectionMode(); }
	virtual ETableViewMode::Type Private_GetTableViewMode() const override { return TableViewMode; }
	virtual bool Private_IsItemSelected(const ItemType& TheItem) const override { return IsItemSelected(TheItem); }
	virtual bool Private_HasFocus() const override
	{
		// Focus on a widget inside a row counts too; rows use this to choose between their active
		// and inactive brushes.
		return HasKeyboardFocus() || (FSlateApplication::IsInitialized() && FSlateApplication::Get().HasFocusedDescendants(AsShared()));
	}
	// Points into the map, which the next regeneration replaces, so copy the item before calling
	// anything that could lead to one. Null while a new row is still being built, since the maps
	// are filled in at the end of the pass.
	virtual const ItemType* Private_ItemFromWidget(const ITableRow* TheWidget) const override { return WidgetToItemMap.Find(TheWidget); }
	virtual void Private_OnItemClicked(ItemType TheItem, const FPointerEvent& MouseEvent) override
	{
		const ESelectionMode::Type Mode = GetSelectionMode();
		if (Mode != ESelectionMode::None)
		{
			// Compared with the result below, so a click that leaves the same items selected is
			// not reported.
			const TSet<ItemType> Before = SelectedItems;
			if (Mode == ESelectionMode::Multi && MouseEvent.IsControlDown())
			{
				// Remove returns how many elements it took out; zero means the item was not
				// selected, so the click adds it.
				if (!SelectedItems.Remove(TheItem))
				{
					SelectedItems.Add(TheItem);
				}
				RangeSelectionStart = TheItem;
			}
			else if (Mode == ESelectionMode::Multi && MouseEvent.IsShiftDown() && RangeSelectionStart.IsSet())
			{
				// The anchor stays put, so successive shift clicks pivot around it: with the
				// anchor at index 3, a click on 6 selects 3 to 6 and a following click on 1
				// selects 1 to 3.
				SelectRange(RangeSelectionStart.GetValue(), TheItem);
			}
			else if (Mode == ESelectionMode::SingleToggle && SelectedItems.Contains(TheItem))
			{
				SelectedItems.Empty();
			}
			else
			{
				SelectedItems.Empty();
				SelectedItems.Add(TheItem);
				RangeSelectionStart = TheItem;
			}
			SelectorItem = TheItem;
			if (!SameSet(Before, SelectedItems))
			{
				SignalSelectionChanged(TheItem, ESelectInfo::OnMouseClick);
			}
		}
		// Runs in every selection mode, even None, and after the selection report, so the handler
		// sees the new selection.
		OnClick.ExecuteIfBound(TheItem);
	}
	virtual void Private_OnItemRightClicked(ItemType TheItem) override
	{
		// A right click inside the selection keeps it whole, so a context menu can act on all the
		// selected items.
		if (GetSelectionMode() != ESelectionMode::None && !IsItemSelected(TheItem))
		{
			SelectedItems.Empty();
			SelectedItems.Add(TheItem);
			SelectorItem = TheItem;
			RangeSelectionStart = TheItem;
			SignalSelectionChanged(TheItem, ESelectInfo::OnMouseClick);
		}
	}
	virtual bool Private_OnItemDoubleClicked(ItemType TheItem) override
	{
		if (!OnDoubleClick.IsBound())
		{
			// False makes the row leave the double-click unhandled.
			return false;
		}
		OnDoubleClick.Execute(TheItem);
		return true;
	}
	// With no children reported, STableRow::ToggleExpansion does nothing in a flat list.
	virtual bool Private_DoesItemHaveChildren(int32) const override { return false; }
	virtual int32 Private_GetNestingDepth(int32) const override { return 0; }
	virtual bool Private_IsItemExpanded(const ItemType&) const override { return false; }
	virtual void Private_SetItemExpansion(ItemType, bool) override {}

	// ---- Keyboard ----
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override
	{
		const int32 Num = GetNumItemsBeingObserved();
		const FKey Key = InKeyEvent.GetKey();
		// Also covers a null source, for which the count is zero; the code below dereferences
		// ItemsSource relying on this.
		if (Num == 0)
		{
			return STableViewBase::OnKeyDown(MyGeometry, InKeyEvent);
		}
		if (Key == EKeys::A && InKeyEvent.IsControlDown() && GetSelectionMode() == ESelectionMode::Multi)
		{
			const TSet<ItemType> Before = SelectedItems;
			for (const ItemType& Item : *ItemsSource)
			{
				SelectedItems.Add(Item);
			}
			if (!SameSet(Before, SelectedItems))
			{
				SignalSelectionChanged(ItemType(), ESelectInfo::OnKeyPress);
			}
			return FReply::Handled();
		}
		// INDEX_NONE when nothing was navigated to yet or when the item has left the source; each
		// key then has its own starting point.
		const int32 Current = SelectorItem.IsSet() ? ItemsSource->Find(SelectorItem.GetValue()) : INDEX_NONE;
		const int32 PerLine = FMath::Max(1, GetNumItemsPerLine());
		// Whole lines times items per line, so paging in tiles keeps the column; at least one
		// line, so the key moves even in a very low view.
		const int32 Page = FMath::Max(1, int32(GetNumLinesInView())) * PerLine;
		int32 Target = INDEX_NONE;
		if (Key == EKeys::Up)
		{
			Target = Current == INDEX_NONE ? Num - 1 : Current - PerLine;
		}
		else if (Key == EKeys::Down)
		{
			Target = Current == INDEX_NONE ? 0 : Current + PerLine;
		}
		else if (Key == EKeys::Left && TableViewMode == ETableViewMode::Tile)
		{
			Target = Current == INDEX_NONE ? 0 : Current - 1;
		}
		else if (Key == EKeys::Right && TableViewMode == ETableViewMode::Tile)
		{
			Target = Current == INDEX_NONE ? 0 : Current + 1;
		}
		else if (Key == EKeys::PageUp)
		{
			Target = Current == INDEX_NONE ? 0 : Current - Page;
		}
		else if (Key == EKeys::PageDown)
		{
			Target = Current == INDEX_NONE ? 0 : Current + Page;
		}
		else if (Key == EKeys::Home)
		{
			Target = 0;
		}
		else if (Key == EKeys::End)
		{
			Target = Num - 1;
		}
		else
		{
			return HandleOtherKey(MyGeometry, InKeyEvent, Current);
		}
		// Steps past an end stop at the first or last item: with 10 tiles, 3 per line, down from
		// index 8 gives 11 and lands on 9.
		NavigateToIndex(FMath::Clamp(Target, 0, Num - 1), InKeyEvent);
		return FReply::Handled();
	}

protected:
	SListView(ETableViewMode::Type InTableViewMode) : STableViewBase(InTableViewMode) {}

	// Keys other than the navigation keys; trees expand and collapse with them.
	virtual FReply HandleOtherKey(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent, int32 CurrentIndex)
	{
		(void)CurrentIndex;
		return STableViewBase::OnKeyDown(MyGeometry, InKeyEvent);
	}

	void NavigateToIndex(int32 Index, const FKeyEvent& InKeyEvent)
	{
		// The index must be valid; OnKeyDown clamps it. The item is copied because the selection
		// handler called below may change the array.
		const ItemType Item = (*ItemsSource)[Index];
		SelectorItem = Item;
		const ESelectionMode::Type Mode = GetSelectionMode();
		if (Mode != ESelectionMode::None)
		{
			const TSet<ItemType> Before = SelectedItems;
			if (Mode == ESelectionMode::Multi && InKeyEvent.IsShiftDown() && RangeSelectionStart.IsSet())
			{
				SelectRange(RangeSelectionStart.GetValue(), Item);
			}
			else if (!(Mode == ESelectionMode::Multi && InKeyEvent.IsControlDown()))
			{
				// Skipped with control held in Multi mode, where just the selector moves and the
				// anchor stays for a later shift range.
				SelectedItems.Empty();
				SelectedItems.Add(Item);
				RangeSelectionStart = Item;
			}
			if (!SameSet(Before, SelectedItems))
			{
				SignalSelectionChanged(Item, ESelectInfo::OnNavigation);
			}
		}
		ItemToScrollIntoView = Item;
		// Keyboard movement scrolls without calling OnItemScrolledIntoView, and also silences an
		// earlier request that is still waiting.
		bNotifyScrolledIntoView = false;
		RequestListRefresh();
	}

	// Selects exactly the items between the two (inclusive), in list order.
	void SelectRange(const ItemType& From, const ItemType& To)
	{
		const int32 FromIndex = ItemsSource->Find(From);
		const int32 ToIndex = ItemsSource->Find(To);
		SelectedItems.Empty();
		if (FromIndex == INDEX_NONE || ToIndex == INDEX_NONE)
		{
			// When either end has left the source there is no range to walk, so the target alone
			// is selected.
			SelectedItems.Add(To);
			return;
		}
		for (int32 Index = FMath::Min(FromIndex, ToIndex); Index <= FMath::Max(FromIndex, ToIndex); ++Index)
		{
			SelectedItems.Add((*ItemsSource)[Index]);
		}
	}

	static bool SameSet(const TSet<ItemType>& A, const TSet<ItemType>& B)
	{
		if (A.Num() != B.Num())
		{
			return false;
		}
		// With equal counts, finding each item of A in B proves the sets equal; no second pass
		// over B is needed.
		for (const ItemType& Item : A)
		{
			if (!B.Contains(Item))
			{
				return false;
			}
		}
		return true;
	}

	void SignalSelectionChanged(ItemType Item, ESelectInfo::Type SelectInfo)
	{
		// Callers update SelectedItems before coming here, so a handler that queries the view sees
		// the new state.
		if (GetSelectionMode() != ESelectionMode::None)
		{
			OnSelectionChanged.ExecuteIfBound(Item, SelectInfo);
		}
	}

	// ---- STableViewBase ----
	virtual int32 GetNumItemsBeingObserved() const override { return ItemsSource ? ItemsSource->Num() : 0; }

	virtual void ApplyPendingScrollIntoView() override
	{
		if (!ItemToScrollIntoView.IsSet() || !ItemsSource)
		{
			return;
		}
		const int32 Index = ItemsSource->Find(ItemToScrollIntoView.GetValue());
		if (Index == INDEX_NONE)
		{
			// The item is not in the source, so the request is dropped rather than kept for a
			// later array.
			ItemToScrollIntoView.Reset();
			return;
		}
		ScrollLineIntoView(Index / FMath::Max(1, GetNumItemsPerLine()));
		// Handed on to ReGenerateItems, because the row may not exist until that has run.
		PendingScrolledIntoView = ItemToScrollIntoView;
		ItemToScrollIntoView.Reset();
	}

	virtual float ReGenerateItems(const FGeometry& PanelGeometry) override
	{
		check(OnGenerateRow.IsBound());
		const int32 Num = GetNumItemsBeingObserved();
		const int32 PerLine = FMath::Max(1, GetNumItemsPerLine());
		const bool bTiles = TableViewMode == ETableViewMode::Tile;
		ItemsPanel->ClearItems();
		ItemsPanel->SetItemLayout(PerLine, bTiles ? ItemWidth : 0.0f, bTiles ? ItemHeight : 0.0f);
		TMap<ItemType, TSharedRef<ITableRow>> NewItemToWidget;
		TMap<const ITableRow*, ItemType> NewWidgetToItem;
		const int32 FirstLine = int32(ScrollOffset);
		const double Fraction = ScrollOffset - FirstLine;
		const float Scale = PanelGeometry.GetScale();
		double HeightUsed = 0.0;
		float FirstLineHeight = 0.0f;
		for (int32 Line = FirstLine; Line * PerLine < Num; ++Line)
		{
			float ThisLineHeight = bTiles ? ItemHeight : 0.0f;
			for (int32 Index = Line * PerLine; Index < FMath::Min(Num, (Line + 1) * PerLine); ++Index)
			{
				const ItemType& Item = (*ItemsSource)[Index];
				// Rows are reused by item, keeping their widget state. An item met a second time
				// in this pass gets a row of its own, since one widget cannot stand in two places.
				const TSharedRef<ITableRow>* Cached = NewItemToWidget.Contains(Item) ? nullptr : ItemToWidgetMap.Find(Item);
				const TSharedRef<ITableRow> Row = Cached ? *Cached : OnGenerateRow.Execute(Item, SharedThis(this));
				Row->SetIndexInList(Index);
				const TSharedRef<SWidget> Widget = Row->AsWidget();
				// The desired size read below is valid only after this prepass at the panel's
				// scale.
				Widget->SlatePrepass(Scale);
				ItemsPanel->AddItem(Widget);
				NewItemToWidget.Add(Item, Row);
				NewWidgetToItem.Add(&Row.Get(), Item);
				if (!bTiles)
				{
					ThisLineHeight = FMath::Max(ThisLineHeight, float(Widget->GetDesiredSize().Y));
				}
			}
			if (Line == FirstLine)
			{
				FirstLineHeight = ThisLineHeight;
				// Can be set only now, because a list line's height is unknown until its rows are
				// measured.
				HeightUsed = -Fraction * ThisLineHeight;
			}
			HeightUsed += ThisLineHeight;
			if (HeightUsed >= ViewSize.Y)
			{
				break;
			}
		}
		ItemsPanel->SetFirstLineScrollOffset(float(Fraction * FirstLineHeight));
		// Replaced only after the loop, which looks up reusable rows in the old map. Rows that
		// were not reused lose the reference held here.
		ItemToWidgetMap = MoveTemp(NewItemToWidget);
		WidgetToItemMap = MoveTemp(NewWidgetToItem);
		if (PendingScrolledIntoView.IsSet())
		{
			// Comes after the maps are replaced, so WidgetFromItem can find the new row.
			const ItemType Item = PendingScrolledIntoView.GetValue();
			PendingScrolledIntoView.Reset();
			if (bNotifyScrolledIntoView && OnItemScrolledIntoView.IsBound())
			{
				OnItemScrolledIntoView.Execute(Item, WidgetFromItem(Item));
			}
		}
		// Zero when no line was generated.
		return FirstLineHeight;
	}

	virtual void OnEmptySpaceClicked() override
	{
		if (GetSelectionMode() != ESelectionMode::None && SelectedItems.Num() > 0)
		{
			SelectedItems.Empty();
			// Differs from ClearSelection in naming the mouse as the cause.
			SignalSelectionChanged(ItemType(), ESelectInfo::OnMouseClick);
		}
	}

	const TArray<ItemType>* ItemsSource = nullptr;
	FOnGenerateRow OnGenerateRow;
	FOnSelectionChanged OnSelectionChanged;
	FOnMouseButtonClick OnClick;
	FOnMouseButtonDoubleClick OnDoubleClick;
	FOnItemScrolledIntoView OnItemScrolledIntoView;
	TAttribute<ESelectionMode::Type> SelectionMode = ESelectionMode::Multi;
	TSet<ItemType> SelectedItems;
	TOptional<ItemType> SelectorItem;
	// The fixed end of shift ranges; moved by plain and control clicks, not by shift.
	TOptional<ItemType> RangeSelectionStart;
	TOptional<ItemType> ItemToScrollIntoView;
	TOptional<ItemType> PendingScrolledIntoView;
	bool bNotifyScrolledIntoView = false;
	// Holds strong references, which keep rows alive while ItemsPanel is emptied and refilled. For
	// a duplicated item it holds the last row made.
	TMap<ItemType, TSharedRef<ITableRow>> ItemToWidgetMap;
	// The keys are raw pointers that own nothing, so this map must be replaced or emptied together
	// with ItemToWidgetMap.
	TMap<const ITableRow*, ItemType> WidgetToItemMap;
};
