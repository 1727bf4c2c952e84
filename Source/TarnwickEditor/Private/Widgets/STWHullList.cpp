// The hull list's widget: construction and layout, the items and their refresh, selection in both directions, rows
// and their drag-and-drop, renaming, the context menu and the Rename key.
#include "Widgets/STWHullList.h"

#include "Framework/Commands/GenericCommands.h"
#include "Framework/Commands/InputChord.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/TWHullListDragDropOp.h"
#include "Widgets/Text/SInlineEditableTextBlock.h"
#include "Widgets/Views/SHeaderRow.h"

namespace
{
// The operation of a drag event when it is a hull-list drag, else null.
TSharedPtr<FTWHullListDragDropOp> GetHullListDragOp(const FDragDropEvent& Event)
{
	// Drags from other widgets carry other operation types; the type check is what makes the
	// static cast below valid.
	const TSharedPtr<FDragDropOperation> Operation = Event.GetOperation();
	if (!Operation.IsValid() || !Operation->IsOfType<FTWHullListDragDropOp>())
	{
		return nullptr;
	}
	return StaticCastSharedPtr<FTWHullListDragDropOp>(Operation);
}
} // namespace

void STWHullList::Construct(const FArguments& InArgs, const TSharedPtr<ITWHullListSource>& InHullSource)
{
	HullSource = InHullSource;
	bHideScrollBar = InArgs._HideScrollBar;
	ScrollBarAllowance = bHideScrollBar ? 0.0f : FAppStyle::Get().GetWidgetStyle<FScrollBarStyle>(TEXT("ScrollBar")).Thickness;
	const FHeaderRowStyle& HeaderStyle = FAppStyle::Get().HasWidgetStyle<FHeaderRowStyle>(TEXT("TableView.Header"))
											 ? FAppStyle::Get().GetWidgetStyle<FHeaderRowStyle>(TEXT("TableView.Header"))
											 : FHeaderRowStyle::GetDefault();
	HeaderSplitterSize = HeaderStyle.SplitterHandleSize;
	HeaderRow = MakeHeaderRow();

	// The lambdas below hold a weak pointer, because the list owns the widgets that store them and
	// a shared one would form a cycle that is never freed.
	const TWeakPtr<STWHullList> WeakList = SharedThis(this);
	// The view keeps the address of Items, so that array must stay a member and be changed in
	// place.
	SAssignNew(ListView, SListView<TSharedPtr<FGuid>>)
		.ListItemsSource(&Items)
		.OnGenerateRow(this, &STWHullList::OnGenerateRow)
		.OnSelectionChanged(this, &STWHullList::OnSelectionChanged)
		.OnContextMenuOpening(this, &STWHullList::OnContextMenuOpening)
		.OnMouseButtonDoubleClick_Lambda(
			[WeakList](TSharedPtr<FGuid> Item)
			{
				if (const TSharedPtr<STWHullList> List = WeakList.Pin(); List && Item.IsValid())
				{
					List->BeginRename(*Item);
				}
			})
		.SelectionMode(ESelectionMode::Multi)
		.ScrollbarVisibility(bHideScrollBar ? EVisibility::Collapsed : EVisibility::Visible)
		.HeaderRow(HeaderRow);

	// The horizontal scroll box never takes the wheel, so it always reaches the list view.
	ChildSlot[SNew(SScrollBox).Orientation(Orient_Horizontal).ConsumeMouseWheel(EConsumeMouseWheel::Never) +
			  SScrollBox::Slot().FillSize(1.0f)[SNew(SBox).MinDesiredWidth(TAttribute<FOptionalSize>::CreateLambda(
				  [WeakList]()
				  {
					  // Evaluated as an attribute, so the box follows the column widths as they
					  // change instead of keeping the width from construction.
					  const TSharedPtr<STWHullList> List = WeakList.Pin();
					  return FOptionalSize(List ? List->GetTotalColumnWidth() : 0.0f);
				  }))[ListView.ToSharedRef()]]];
	RefreshItems();
}

void STWHullList::RefreshItems()
{
	if (!HullSource.IsValid() || !ListView.IsValid())
	{
		return;
	}
	const TArray<FGuid> Ids = HullSource->GetHullIds();
	// Compares order as well as content: A, B against B, A counts as a change.
	bool bSame = Ids.Num() == Items.Num();
	for (int32 Index = 0; bSame && Index < Ids.Num(); ++Index)
	{
		bSame = Items[Index].IsValid() && *Items[Index] == Ids[Index];
	}
	if (!bSame)
	{
		// The list view tracks selection and rows by item pointer, so a known id keeps its old
		// pointer. Items A, B, C against ids C, A, D give the old C and A, then a new D; B is
		// dropped.
		TMap<FGuid, TSharedPtr<FGuid>> ById;
		for (const TSharedPtr<FGuid>& Item : Items)
		{
			if (Item.IsValid())
			{
				ById.Add(*Item, Item);
			}
		}
		TArray<TSharedPtr<FGuid>> NewItems;
		NewItems.Reserve(Ids.Num());
		for (const FGuid& Id : Ids)
		{
			const TSharedPtr<FGuid>* Existing = ById.Find(Id);
			NewItems.Add(Existing ? *Existing : MakeShared<FGuid>(Id));
		}
		Items = MoveTemp(NewItems);
		// Editors whose row widgets are gone have expired; without this their entries would pile
		// up as hulls come and go.
		for (auto It = NameEditors.CreateIterator(); It; ++It)
		{
			if (!It.Value().IsValid())
			{
				It.RemoveCurrent();
			}
		}
		NameEditors.Compact();
		ListView->RequestListRefresh();
	}
	// Done even when the ids are unchanged, since the active hull may have changed alone.
	SyncSelectionFromSource();
}

void STWHullList::SyncSelectionFromSource()
{
	const FGuid ActiveId = HullSource.IsValid() ? HullSource->GetActiveHullId() : FGuid();
	// SetSelection and ClearSelection call OnSelectionChanged; the guard keeps that from passing
	// the change back to the source.
	TGuardValue<bool> Guard(bSyncingSelection, true);
	for (const TSharedPtr<FGuid>& Item : Items)
	{
		if (Item.IsValid() && *Item == ActiveId)
		{
			// A multiple selection that already includes the active hull is left alone: with A and
			// B selected and B active nothing changes, while with C active only C stays selected.
			if (ListView->GetSelectionMode() == ESelectionMode::None || !ListView->IsItemSelected(Item))
			{
				ListView->SetSelection(Item, ESelectInfo::Direct);
			}
			return;
		}
	}
	// Reached when no row matches. An active id that is valid but not listed leaves the selection
	// as it is.
	if (!ActiveId.IsValid() && ListView->GetSelectionMode() != ESelectionMode::None && ListView->GetNumItemsSelected() > 0)
	{
		ListView->ClearSelection();
	}
}

void STWHullList::OnSelectionChanged(TSharedPtr<FGuid> Item, ESelectInfo::Type)
{
	if (bSyncingSelection || !HullSource.IsValid())
	{
		return;
	}
	// Deselecting a row is reported here too, so the item's state is checked: only a row that is
	// now selected can become the active hull.
	if (Item.IsValid() && ListView->IsItemSelected(Item))
	{
		if (HullSource->GetActiveHullId() != *Item)
		{
			HullSource->SetActiveHull(*Item);
		}
		return;
	}
	// Clicking empty space or deselecting the last row snaps the selection back to the active hull.
	if (ListView->GetNumItemsSelected() == 0)
	{
		SyncSelectionFromSource();
	}
}

void STWHullList::ScrollToHull(const FGuid& HullId)
{
	for (const TSharedPtr<FGuid>& Item : Items)
	{
		if (Item.IsValid() && *Item == HullId)
		{
			ListView->RequestScrollIntoView(Item, 0);
			return;
		}
	}
}

void STWHullList::BeginRename(const FGuid& HullId)
{
	if (!HullSource.IsValid() || !HullSource->CanEditHull(HullId))
	{
		return;
	}
	if (HullSource->GetActiveHullId() != HullId)
	{
		HullSource->SetActiveHull(HullId);
	}
	// Selects the row whether or not the source has already had the list synchronized in answer to
	// SetActiveHull.
	SyncSelectionFromSource();
	ScrollToHull(HullId);
	// The view makes widgets only for rows near the visible area, so a hull scrolled out of sight
	// may have no live editor; it is then activated and scrolled to without starting the edit.
	if (const TWeakPtr<SInlineEditableTextBlock>* Editor = NameEditors.Find(HullId))
	{
		if (const TSharedPtr<SInlineEditableTextBlock> Pinned = Editor->Pin())
		{
			Pinned->EnterEditingMode();
		}
	}
}

TSharedPtr<SWidget> STWHullList::OnContextMenuOpening()
{
	if (!HullSource.IsValid())
	{
		return nullptr;
	}
	return HullSource->MakeHullContextMenu(GetSelectedHullIds());
}

TArray<FGuid> STWHullList::GetSelectedHullIds() const
{
	TArray<FGuid> Ids;
	if (!ListView.IsValid())
	{
		return Ids;
	}
	// Walks Items rather than asking the view for its selection, so the ids come in list order and
	// not in the order of clicking.
	for (const TSharedPtr<FGuid>& Item : Items)
	{
		if (Item.IsValid() && ListView->IsItemSelected(Item))
		{
			Ids.Add(*Item);
		}
	}
	return Ids;
}

TSharedRef<ITableRow> STWHullList::OnGenerateRow(TSharedPtr<FGuid> Item, const TSharedRef<STableViewBase>& OwnerTable)
{
	const TWeakPtr<STWHullList> WeakList = SharedThis(this);
	const FGuid HullId = Item.IsValid() ? *Item : FGuid();
	STWHullRow::FTableRowArgs RowArgs;
	RowArgs.Style(&FAppStyle::Get().GetWidgetStyle<FTableRowStyle>(TEXT("TableView.Row"))).Padding(0.0f).ShowSelection(true);
	RowArgs.OnDragDetected_Lambda(
		[WeakList, HullId](const FGeometry&, const FPointerEvent& MouseEvent)
		{
			const TSharedPtr<STWHullList> List = WeakList.Pin();
			if (!List || !MouseEvent.IsMouseButtonDown(EKeys::LeftMouseButton))
			{
				return FReply::Unhandled();
			}
			return FReply::Handled().BeginDragDrop(FTWHullListDragDropOp::New(HullId, List->ListView));
		});
	RowArgs.OnCanAcceptDrop_Lambda(
		[WeakList](const FDragDropEvent& Event, EItemDropZone Zone, TSharedPtr<FGuid>) -> TOptional<EItemDropZone>
		{
			const TSharedPtr<STWHullList> List = WeakList.Pin();
			const TSharedPtr<FTWHullListDragDropOp> Operation = GetHullListDragOp(Event);
			// With more than one hull list open, a drag is accepted only by the list it started
			// in.
			if (!List || !Operation || Operation->SourceListView.Pin() != List->ListView)
			{
				return TOptional<EItemDropZone>();
			}
			// A drop on the middle of a row counts as above it, which leaves only before or after:
			// the middle of C means before C.
			return Zone == EItemDropZone::OntoItem ? EItemDropZone::AboveItem : Zone;
		});
	RowArgs.OnAcceptDrop_Lambda(
		[WeakList](const FDragDropEvent& Event, EItemDropZone Zone, TSharedPtr<FGuid> Target)
		{
			const TSharedPtr<STWHullList> List = WeakList.Pin();
			const TSharedPtr<FTWHullListDragDropOp> Operation = GetHullListDragOp(Event);
			if (!List || !List->HullSource.IsValid() || !Operation || !Target.IsValid())
			{
				return FReply::Unhandled();
			}
			List->HullSource->MoveHull(Operation->HullId, *Target, Zone == EItemDropZone::BelowItem);
			return FReply::Handled();
		});
	// The row asks for its cells by column name; each request goes back to the list, or gives an
	// empty widget once the list is gone.
	return SNew(STWHullRow, OwnerTable, RowArgs,
				[WeakList, HullId](const FName& ColumnId) -> TSharedRef<SWidget>
				{
					const TSharedPtr<STWHullList> List = WeakList.Pin();
					return List ? List->MakeRowColumnWidget(HullId, ColumnId) : SNullWidget::NullWidget;
				});
}

FReply STWHullList::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	if (FGenericCommands::IsRegistered() && HullSource.IsValid())
	{
		const FInputChord Chord(InKeyEvent.GetKey(), InKeyEvent.IsShiftDown(), InKeyEvent.IsControlDown(), InKeyEvent.IsAltDown(),
								InKeyEvent.IsCommandDown());
		const TSharedPtr<FUICommandInfo>& Rename = FGenericCommands::Get().Rename;
		// The chords are read at each key press, so a key the user has rebound works at once.
		if (Rename.IsValid() && (Rename->GetActiveChord(EMultipleKeyBindingIndex::Primary) == Chord ||
								 Rename->GetActiveChord(EMultipleKeyBindingIndex::Secondary) == Chord))
		{
			// The key counts as handled even when BeginRename returns early, for instance for a
			// hull that cannot be edited.
			BeginRename(HullSource->GetActiveHullId());
			return FReply::Handled();
		}
	}
	return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

void STWHullRow::Construct(const FArguments&, const TSharedRef<STableViewBase>& InOwnerTable, const FTableRowArgs& InRowArgs,
						   TFunction<TSharedRef<SWidget>(const FName&)> InColumnGenerator)
{
	// Stored before the base Construct, which already generates the cells through
	// GenerateWidgetForColumn; in the other order they would come out empty.
	ColumnGenerator = MoveTemp(InColumnGenerator);
	FSuperRowType::Construct(InRowArgs, InOwnerTable);
}

// Runs again when the header's columns change, which is why the generator is kept in the row.
TSharedRef<SWidget> STWHullRow::GenerateWidgetForColumn(const FName& ColumnId)
{
	return ColumnGenerator ? ColumnGenerator(ColumnId) : SNullWidget::NullWidget;
}
