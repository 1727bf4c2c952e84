// The rows of list, tile and tree views. STableRow is a border whose background shows the row's state (even or
// odd, hovered, selected while the view has focus or not); its content is the widget it is given, after an
// expander arrow indented by depth in trees. A click selects through the owner view; a double-click calls the
// view's double-click handler; a drag started on the row goes to OnDragDetected; a drag over the row proposes a
// drop zone from the pointer's height (the upper quarter above, the lower quarter below, onto in between) that
// OnCanAcceptDrop may accept, and a drop in an accepted zone goes to OnAcceptDrop.
// SMultiColumnTableRow makes one cell per shown column of the view's header, laid out like the header, by asking
// GenerateWidgetForColumn.
#pragma once

#include "Framework/Views/ITypedTableView.h"
#include "Input/DragAndDrop.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/Views/ITableRow.h"
#include "Widgets/Views/SExpanderArrow.h"
#include "Widgets/Views/SHeaderRow.h"
#include "Widgets/Views/STableViewBase.h"

enum class EItemDropZone : uint8
{
	AboveItem,
	OntoItem,
	BelowItem,
};

template <typename ItemType> class SListView;

DECLARE_DELEGATE_RetVal_TwoParams(FReply, FOnDragDetected, const FGeometry&, const FPointerEvent&);

template <typename ItemType> class STableRow : public ITableRow, public SBorder
{
public:
	typedef TDelegate<TOptional<EItemDropZone>(const FDragDropEvent&, EItemDropZone, ItemType)> FOnCanAcceptDrop;
	typedef TDelegate<FReply(const FDragDropEvent&, EItemDropZone, ItemType)> FOnAcceptDrop;

	SLATE_BEGIN_ARGS(STableRow)
		: _Style(&FAppStyle::Get().GetWidgetStyle<FTableRowStyle>("TableView.Row")), _Padding(FMargin(0.0f)), _ShowSelection(true)
	{
	}
		SLATE_STYLE_ARGUMENT(FTableRowStyle, Style)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ARGUMENT(bool, ShowSelection)
		SLATE_EVENT(FOnDragDetected, OnDragDetected)
		SLATE_EVENT(FOnCanAcceptDrop, OnCanAcceptDrop)
		SLATE_EVENT(FOnAcceptDrop, OnAcceptDrop)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<STableViewBase>& InOwnerTableView)
	{
		ConstructInternal(InArgs, InOwnerTableView);
		ConstructChildren(InOwnerTableView->TableViewMode, InArgs._Padding, InArgs._Content.Widget);
	}

	// ---- ITableRow ----
	virtual TSharedRef<SWidget> AsWidget() override { return SharedThis(this); }
	virtual void SetIndexInList(int32 InIndexInList) override { IndexInList = InIndexInList; }
	virtual int32 GetIndexInList() override { return IndexInList; }
	virtual bool IsItemExpanded() const override
	{
		const TSharedPtr<ITypedTableView<ItemType>> Owner = OwnerTablePtr.Pin();
		const ItemType* Item = Owner.IsValid() ? Owner->Private_ItemFromWidget(this) : nullptr;
		return Item && Owner->Private_IsItemExpanded(*Item);
	}
	virtual void ToggleExpansion() override
	{
		const TSharedPtr<ITypedTableView<ItemType>> Owner = OwnerTablePtr.Pin();
		const ItemType* Item = Owner.IsValid() ? Owner->Private_ItemFromWidget(this) : nullptr;
		if (Item && Owner->Private_DoesItemHaveChildren(IndexInList))
		{
			Owner->Private_SetItemExpansion(*Item, !Owner->Private_IsItemExpanded(*Item));
		}
	}
	virtual int32 GetIndentLevel() const override
	{
		const TSharedPtr<ITypedTableView<ItemType>> Owner = OwnerTablePtr.Pin();
		return Owner.IsValid() ? Owner->Private_GetNestingDepth(IndexInList) : 0;
	}
	virtual int32 DoesItemHaveChildren() const override
	{
		const TSharedPtr<ITypedTableView<ItemType>> Owner = OwnerTablePtr.Pin();
		return Owner.IsValid() && Owner->Private_DoesItemHaveChildren(IndexInList) ? 1 : 0;
	}
	virtual TSharedPtr<SWidget> GetContent() override { return Content.Pin(); }

	bool IsItemSelected() const
	{
		const TSharedPtr<ITypedTableView<ItemType>> Owner = OwnerTablePtr.Pin();
		const ItemType* Item = Owner.IsValid() ? Owner->Private_ItemFromWidget(this) : nullptr;
		return Item && Owner->Private_IsItemSelected(*Item);
	}
	// The zone a drag over the row was last accepted for; unset when none.
	TOptional<EItemDropZone> GetItemDropZone() const { return ItemDropZone; }

	// ---- Input ----
	virtual FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent) override
	{
		const TSharedPtr<ITypedTableView<ItemType>> Owner = OwnerTablePtr.Pin();
		const ItemType* Item = Owner.IsValid() ? Owner->Private_ItemFromWidget(this) : nullptr;
		if (!Item)
		{
			return FReply::Unhandled();
		}
		if (MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton)
		{
			const ItemType Clicked = *Item;
			Owner->Private_OnItemClicked(Clicked, MouseEvent);
			FReply Reply = FReply::Handled();
			if (OnDragDetected_Handler.IsBound())
			{
				Reply.DetectDrag(SharedThis(this), EKeys::LeftMouseButton);
			}
			return Reply;
		}
		if (MouseEvent.GetEffectingButton() == EKeys::RightMouseButton)
		{
			Owner->Private_OnItemRightClicked(*Item);
			// Unhandled on purpose: the press and the release go on to the view, which opens the context menu.
		}
		return FReply::Unhandled();
	}
	virtual FReply OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent& MouseEvent) override
	{
		const TSharedPtr<ITypedTableView<ItemType>> Owner = OwnerTablePtr.Pin();
		const ItemType* Item = Owner.IsValid() ? Owner->Private_ItemFromWidget(this) : nullptr;
		if (!Item || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
		{
			return FReply::Unhandled();
		}
		return Owner->Private_OnItemDoubleClicked(*Item) ? FReply::Handled() : FReply::Unhandled();
	}
	virtual FReply OnDragDetected(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
	{
		return OnDragDetected_Handler.IsBound() ? OnDragDetected_Handler.Execute(MyGeometry, MouseEvent) : FReply::Unhandled();
	}
	virtual FReply OnDragOver(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent) override
	{
		ItemDropZone.Reset();
		const TSharedPtr<ITypedTableView<ItemType>> Owner = OwnerTablePtr.Pin();
		const ItemType* Item = Owner.IsValid() ? Owner->Private_ItemFromWidget(this) : nullptr;
		if (!Item || !OnCanAcceptDrop.IsBound())
		{
			return FReply::Unhandled();
		}
		ItemDropZone = OnCanAcceptDrop.Execute(DragDropEvent, ZoneFromPointerPosition(MyGeometry, DragDropEvent), *Item);
		return FReply::Handled();
	}
	virtual void OnDragLeave(const FDragDropEvent&) override { ItemDropZone.Reset(); }
	virtual FReply OnDrop(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent) override
	{
		ItemDropZone.Reset();
		const TSharedPtr<ITypedTableView<ItemType>> Owner = OwnerTablePtr.Pin();
		const ItemType* Item = Owner.IsValid() ? Owner->Private_ItemFromWidget(this) : nullptr;
		if (!Item || !OnCanAcceptDrop.IsBound() || !OnAcceptDrop.IsBound())
		{
			return FReply::Unhandled();
		}
		const ItemType Target = *Item;
		const TOptional<EItemDropZone> Zone = OnCanAcceptDrop.Execute(DragDropEvent, ZoneFromPointerPosition(MyGeometry, DragDropEvent), Target);
		return Zone.IsSet() ? OnAcceptDrop.Execute(DragDropEvent, Zone.GetValue(), Target) : FReply::Unhandled();
	}

protected:
	// Takes the arguments and the owner; what the multi-column row calls before it makes its cells.
	void ConstructInternal(const FArguments& InArgs, const TSharedRef<STableViewBase>& InOwnerTableView)
	{
		Style = InArgs._Style ? InArgs._Style : &FTableRowStyle::GetDefault();
		bShowSelection = InArgs._ShowSelection;
		OnDragDetected_Handler = InArgs._OnDragDetected;
		OnCanAcceptDrop = InArgs._OnCanAcceptDrop;
		OnAcceptDrop = InArgs._OnAcceptDrop;
		// Every typed view (list, tile, tree) is an SListView of the item type.
		const TSharedRef<SListView<ItemType>> OwnerList = StaticCastSharedRef<SListView<ItemType>>(InOwnerTableView);
		OwnerTablePtr = TSharedRef<ITypedTableView<ItemType>>(OwnerList);
	}

	void ConstructChildren(ETableViewMode::Type InOwnerTableMode, const TAttribute<FMargin>& InPadding, const TSharedRef<SWidget>& InContent)
	{
		Content = InContent;
		TSharedRef<SWidget> Inner = InContent;
		if (InOwnerTableMode == ETableViewMode::Tree)
		{
			Inner = SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(SExpanderArrow, SharedThis(this))] +
					SHorizontalBox::Slot().FillWidth(1.0f)[InContent];
		}
		SBorder::Construct(SBorder::FArguments().BorderImage(this, &STableRow::GetBorder).Padding(InPadding)[Inner]);
	}

	const FSlateBrush* GetBorder() const
	{
		const TSharedPtr<ITypedTableView<ItemType>> Owner = OwnerTablePtr.Pin();
		const bool bSelected = bShowSelection && IsItemSelected();
		if (bSelected)
		{
			const bool bFocused = Owner.IsValid() && Owner->Private_HasFocus();
			return bFocused ? (IsHovered() ? &Style->ActiveHoveredBrush : &Style->ActiveBrush)
							: (IsHovered() ? &Style->InactiveHoveredBrush : &Style->InactiveBrush);
		}
		const bool bEven = IndexInList % 2 == 0;
		if (IsHovered())
		{
			return bEven ? &Style->EvenRowBackgroundHoveredBrush : &Style->OddRowBackgroundHoveredBrush;
		}
		return bEven ? &Style->EvenRowBackgroundBrush : &Style->OddRowBackgroundBrush;
	}

	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override
	{
		int32 MaxLayer = SBorder::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
		if (!ItemDropZone.IsSet())
		{
			return MaxLayer;
		}
		const FVector2D Size = AllottedGeometry.GetLocalSize();
		const EItemDropZone Zone = ItemDropZone.GetValue();
		const FSlateBrush* Brush = Zone == EItemDropZone::AboveItem	  ? &Style->DropIndicator_Above
								   : Zone == EItemDropZone::BelowItem ? &Style->DropIndicator_Below
																	  : &Style->DropIndicator_Onto;
		const FPaintGeometry Geometry = Zone == EItemDropZone::AboveItem   ? AllottedGeometry.ToPaintGeometry(FVector2D(0.0, 0.0), FVector2D(Size.X, 2.0))
										: Zone == EItemDropZone::BelowItem ? AllottedGeometry.ToPaintGeometry(FVector2D(0.0, Size.Y - 2.0), FVector2D(Size.X, 2.0))
																		   : AllottedGeometry.ToPaintGeometry();
		++MaxLayer;
		FSlateDrawElement::MakeBox(OutDrawElements, MaxLayer, Geometry, Brush, ESlateDrawEffect::None,
								   InWidgetStyle.GetColorAndOpacityTint() * Brush->TintColor.GetSpecifiedColor());
		return MaxLayer;
	}

	static EItemDropZone ZoneFromPointerPosition(const FGeometry& MyGeometry, const FPointerEvent& Event)
	{
		const double Height = MyGeometry.GetLocalSize().Y;
		const double Y = MyGeometry.AbsoluteToLocal(Event.GetScreenSpacePosition()).Y;
		return Y < 0.25 * Height ? EItemDropZone::AboveItem : Y > 0.75 * Height ? EItemDropZone::BelowItem : EItemDropZone::OntoItem;
	}

	TWeakPtr<ITypedTableView<ItemType>> OwnerTablePtr;
	const FTableRowStyle* Style = nullptr;
	bool bShowSelection = true;
	int32 IndexInList = 0;
	TWeakPtr<SWidget> Content;
	FOnDragDetected OnDragDetected_Handler;
	FOnCanAcceptDrop OnCanAcceptDrop;
	FOnAcceptDrop OnAcceptDrop;
	TOptional<EItemDropZone> ItemDropZone;
};

template <typename ItemType> class SMultiColumnTableRow : public STableRow<ItemType>
{
public:
	// What rows deriving from this class construct through.
	typedef SMultiColumnTableRow<ItemType> FSuperRowType;
	typedef typename STableRow<ItemType>::FArguments FTableRowArgs;

	// The cell of the column; the null widget for none.
	virtual TSharedRef<SWidget> GenerateWidgetForColumn(const FName& InColumnName) = 0;

	void Construct(const FTableRowArgs& InArgs, const TSharedRef<STableViewBase>& InOwnerTableView)
	{
		STableRow<ItemType>::ConstructInternal(InArgs, InOwnerTableView);
		TSharedRef<SHorizontalBox> Cells = SNew(SHorizontalBox);
		if (const TSharedPtr<SHeaderRow> Header = InOwnerTableView->GetHeaderRow())
		{
			bool bFirst = true;
			for (const SHeaderRow::FColumn& Column : Header->GetColumns())
			{
				if (!Column.bIsVisible)
				{
					continue;
				}
				const TSharedRef<SWidget> Cell = SNew(SBox).HAlign(Column.CellHAlignment).VAlign(Column.CellVAlignment)[GenerateWidgetForColumn(Column.ColumnId)];
				Header->AddColumnSlot(*Cells, Column.ColumnId, Cell, bFirst);
				bFirst = false;
			}
		}
		// The expander of a tree row belongs in a cell (SExpanderArrow); rows of every view mode hold just the cells.
		STableRow<ItemType>::ConstructChildren(ETableViewMode::List, InArgs._Padding, Cells);
	}
};
