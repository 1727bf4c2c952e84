// The hull list's header row, its column widths, and the cell of each column, whose values are read from the hull
// source at every paint.
#include "CoreMinimal.h"

#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SComboButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/STWHullList.h"
#include "Widgets/Text/SInlineEditableTextBlock.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/Views/SHeaderRow.h"

#define LOCTEXT_NAMESPACE "TarnwickHullList"

namespace
{
// The hull's row from the list's source; false when the list or the source is gone or the source does not know it.
bool FetchHullListCellRow(const TWeakPtr<STWHullList>& WeakList, const TSharedPtr<ITWHullListSource>& Source, const FGuid& HullId,
						  FTWHullListRow& OutRow)
{
	// The source is tested before GetHullRow is called on it. OutRow may be read only after a true
	// result, so each cell tests the result before it uses a value.
	return WeakList.IsValid() && Source.IsValid() && Source->GetHullRow(HullId, OutRow);
}

// Splits the slot padding evenly over the left and right sides, so the text keeps the width it was
// measured with: if the padding is 16, the column is text plus 16 and the cell takes back 8 on
// each side.
FMargin GetHullListCellPadding()
{
	const float Half = TW::GetHullListSlotPadding() * 0.5f;
	return FMargin(Half, 0.0f, Half, 0.0f);
}
} // namespace

// Builds the header and refills ColumnWidths in one pass over the column table.
// GetTotalColumnWidth reads that map later, so the two must come from the same pass.
TSharedRef<SHeaderRow> STWHullList::MakeHeaderRow()
{
	// CanSelectGeneratedColumn lets the user show and hide columns from the header's menu, which
	// is why GetTotalColumnWidth has to ask for each column's visibility.
	TSharedRef<SHeaderRow> Header = SNew(SHeaderRow).CanSelectGeneratedColumn(true);
	ColumnWidths.Empty();
	for (const FTWHullListColumn& Column : TW::GetHullListColumns())
	{
		// A fill column takes what the fixed ones leave, so the table asks only for room for its label; with its
		// samples' width the list would outgrow the panels it sits in.
		ColumnWidths.Add(Column.Id, Column.WidthRule == 2 ? TW::MeasureHullListText(Column.Label) + TW::GetHullListSlotPadding()
														  : Column.MeasureWidth());
		SHeaderRow::FColumn::FArguments Args = SHeaderRow::Column(Column.Id);
		Args.DefaultLabel(Column.Label)
			.DefaultTooltip(Column.ToolTip)
			.HAlignCell(Column.CellHAlign)
			.VAlignCell(VAlign_Center)
			.HAlignHeader(Column.CellHAlign == HAlign_Right	   ? HAlign_Right
						  : Column.CellHAlign == HAlign_Center ? HAlign_Center
															   : HAlign_Left);
		if (Column.WidthRule == 2)
		{
			Args.FillWidth(Column.FillWidth);
		}
		else
		{
			// Reads back the width added at the top of this pass. Indexing the map needs the key
			// to be present, so the Add must stay ahead of this line.
			Args.FixedWidth(ColumnWidths[Column.Id]);
		}
		if (!Column.bCanHide)
		{
			// Forcing generation takes the column out of the user's show and hide choice, so it
			// stays visible.
			Args.ShouldGenerateWidget(true);
		}
		if (!Column.HeaderIcon.IsNone())
		{
			Args.HeaderContent()
				[SNew(SImage).Image(FAppStyle::GetBrush(Column.HeaderIcon)).ColorAndOpacity(FSlateColor::UseForeground())];
		}
		else if (Column.WidthRule == 0)
		{
			// An icon-wide column has no room for its label, so without a header icon it gets an
			// empty header instead of clipped text. The label is still set as the column's default
			// label.
			Args.HeaderContent()[SNew(SSpacer)];
		}
		Header->AddColumn(Args);
	}
	return Header;
}

// Sums what is shown now. With an allowance of 10, visible columns of 20, 60 and 50 and a handle
// of 4, the result is 10 + 130 + 2 * 4 = 148.
float STWHullList::GetTotalColumnWidth() const
{
	float Width = ScrollBarAllowance;
	int32 Counted = 0;
	for (const TPair<FName, float>& Entry : ColumnWidths)
	{
		// A hidden column adds neither its width nor a handle. While there is no header row yet,
		// every measured column counts as shown.
		if (HeaderRow.IsValid() && !HeaderRow->IsColumnVisible(Entry.Key))
		{
			continue;
		}
		Width += Entry.Value;
		++Counted;
	}
	// Handles sit between columns, so there is one fewer than the columns counted. The clamp keeps
	// the result from dropping below the allowance when no column is shown.
	return Width + HeaderSplitterSize * float(FMath::Max(Counted - 1, 0));
}

// Picks the cell by the position of ColumnId in GetHullListColumnIds, not by its text, so the
// order of that table and the branches here must change together. The row is not read while the
// cell is built: the bindings fetch it later, so a cell needs no rebuild when the hull's values
// change.
TSharedRef<SWidget> STWHullList::MakeRowColumnWidget(const FGuid& HullId, const FName& ColumnId)
{
	// SharedThis needs the list to be owned by a shared pointer already, so this cannot run from
	// its constructor.
	const TWeakPtr<STWHullList> WeakList = SharedThis(this);
	// Bindings hold the list weakly and the source through it, so a cell that outlives the list keeps nothing alive.
	auto SourceOf = [WeakList]() -> TSharedPtr<ITWHullListSource>
	{
		// The pin keeps the list alive while its source pointer is copied. The caller then holds
		// the source itself for the length of its call.
		const TSharedPtr<STWHullList> List = WeakList.Pin();
		return List ? List->HullSource : nullptr;
	};
	auto Row = [WeakList, SourceOf, HullId](FTWHullListRow& OutRow)
	{ return FetchHullListCellRow(WeakList, SourceOf(), HullId, OutRow); };
	// Asks about the source as a whole and ignores the hull's lock. A cell that must respect the
	// lock tests it separately.
	auto IsSourceEditable = [SourceOf]()
	{
		const TSharedPtr<ITWHullListSource> Pinned = SourceOf();
		return Pinned.IsValid() && Pinned->IsEditable();
	};
	const TConstArrayView<FName> Ids = TW::GetHullListColumnIds();

	if (ColumnId == Ids[0])
	{
		const float Icon = TW::GetHullListIconSize();
		return SNew(SBox)
			.HAlign(HAlign_Center)
			.VAlign(VAlign_Center)
			.WidthOverride(Icon)
			.HeightOverride(Icon)
			.ToolTipText_Lambda(
				[SourceOf]()
				{
					const TSharedPtr<ITWHullListSource> Pinned = SourceOf();
					return Pinned ? Pinned->GetHullColorTooltip() : FText::GetEmpty();
				})[SNew(SColorBlock)
					   .Color_Lambda(
						   [Row]()
						   {
							   FTWHullListRow Value;
							   return Row(Value) ? Value.Color : FLinearColor::Transparent;
						   })
					   .OnMouseButtonDown_Lambda(
						   [WeakList, SourceOf, HullId](const FGeometry&, const FPointerEvent& MouseEvent)
						   {
							   const TSharedPtr<STWHullList> List = WeakList.Pin();
							   const TSharedPtr<ITWHullListSource> Pinned = SourceOf();
							   // An unhandled click bubbles up to the row, so other buttons, and
							   // hulls whose color cannot be edited, still get the row's usual
							   // mouse behavior. A handled click stops here.
							   if (!List || !Pinned || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton ||
								   !Pinned->CanEditHullColor(HullId))
							   {
								   return FReply::Unhandled();
							   }
							   Pinned->EditHullColor(HullId, List->ListView);
							   return FReply::Handled();
						   })];
	}
	if (ColumnId == Ids[1])
	{
		// SAssignNew fills Editor while the cell is built, which gives the code below a pointer to
		// the inner text block and not just to the box around it.
		TSharedPtr<SInlineEditableTextBlock> Editor;
		TSharedRef<SWidget> Cell =
			SNew(SBox)
				.Padding(GetHullListCellPadding())
				.VAlign(VAlign_Center)[SAssignNew(Editor, SInlineEditableTextBlock)
										   .Text_Lambda(
											   [Row]()
											   {
												   FTWHullListRow Value;
												   return Row(Value) ? Value.Name : FText::GetEmpty();
											   })
										   .ToolTipText_Lambda(
											   [Row]()
											   {
												   FTWHullListRow Value;
												   return Row(Value) ? Value.ToolTip : FText::GetEmpty();
											   })
										   .OverflowPolicy(ETextOverflowPolicy::Ellipsis)
										   .ColorAndOpacity_Lambda(
											   [Row]()
											   {
												   FTWHullListRow Value;
												   return Row(Value) && Value.bHidden ? FSlateColor::UseSubduedForeground()
																					  : FSlateColor::UseForeground();
											   })
										   .IsReadOnly_Lambda(
											   [SourceOf, HullId]()
											   {
												   const TSharedPtr<ITWHullListSource> Pinned = SourceOf();
												   // The name is read-only unless a live source allows
												   // the edit. Under TTWHostedHullListSource, a locked
												   // hull therefore refuses renaming even when the
												   // source is editable.
												   return !(Pinned && Pinned->CanEditHull(HullId));
											   })
										   .IsSelected_Lambda(
											   [WeakList, SourceOf, HullId]()
											   {
												   const TSharedPtr<STWHullList> List = WeakList.Pin();
												   const TSharedPtr<ITWHullListSource> Pinned = SourceOf();
												   // The name counts as selected only if one row is
												   // selected and this hull is the active one. The text
												   // block uses this to let a further click start
												   // editing, so with three rows selected a click on a
												   // name does not begin a rename.
												   return List && Pinned && List->ListView.IsValid() &&
														  List->ListView->GetNumItemsSelected() == 1 &&
														  Pinned->GetActiveHullId() == HullId;
											   })
										   .OnTextCommitted_Lambda(
											   [SourceOf, HullId](const FText& Text, ETextCommit::Type CommitType)
											   {
												   const TSharedPtr<ITWHullListSource> Pinned = SourceOf();
												   // OnCleared means the edit was cancelled, as with
												   // Escape, so the old name stays. Enter and loss of
												   // focus both go on to the rename.
												   if (Pinned && CommitType != ETextCommit::OnCleared)
												   {
													   // Outer spaces are dropped, so "  Hull_A " is sent
													   // as "Hull_A". Text of spaces alone becomes empty,
													   // which TTWHostedHullListSource ignores.
													   Pinned->RenameHull(HullId, Text.ToString().TrimStartAndEnd());
												   }
											   })];
		// Adding under an existing id replaces the entry, so a regenerated row's editor takes over
		// from the old one. The map holds it weakly and does not keep a discarded cell alive.
		NameEditors.Add(HullId, Editor);
		return Cell;
	}
	if (ColumnId == Ids[2])
	{
		return SNew(SComboButton)
			.ToolTipText(LOCTEXT("HullTypeTip", "Collision hull type. Locked hulls keep their type."))
			.IsEnabled_Lambda(
				[Row, IsSourceEditable]()
				{
					FTWHullListRow Value;
					// The lock is read only after Row has succeeded. A hull the source no longer
					// knows leaves the button disabled.
					return IsSourceEditable() && Row(Value) && !Value.bLocked;
				})
			.ButtonContent()[SNew(STextBlock)
								 .Text_Lambda(
									 [Row]()
									 {
										 FTWHullListRow Value;
										 return Row(Value) ? TW::GetHullTypeDisplayName(Value.Type) : FText::GetEmpty();
									 })
								 .OverflowPolicy(ETextOverflowPolicy::Ellipsis)]
			.OnGetMenuContent_Lambda(
				[Row, SourceOf, HullId]()
				{
					// The menu is built anew at each opening, and true makes it close once an
					// entry is chosen.
					FMenuBuilder Menu(true, nullptr);
					for (const ETWHullType Type : TW::GetAllHullTypes())
					{
						Menu.AddMenuEntry(TW::GetHullTypeDisplayName(Type), FText::GetEmpty(), FSlateIcon(),
										  FUIAction(FExecuteAction::CreateLambda(
														[SourceOf, HullId, Type]()
														{
															// The source is looked up again at the click,
															// because the list can go away while the menu is
															// open.
															if (const TSharedPtr<ITWHullListSource> Pinned = SourceOf())
															{
																// SetHullType takes a range of ids, so the single
																// hull is passed as an array of one. Other selected
																// rows are not changed from this cell.
																const FGuid One[] = {HullId};
																Pinned->SetHullType(One, Type);
															}
														}),
													FCanExecuteAction(),
													FIsActionChecked::CreateLambda(
														[Row, Type]()
														{
															FTWHullListRow Value;
															return Row(Value) && Value.Type == Type;
														})),
										  NAME_None, EUserInterfaceActionType::RadioButton);
					}
					return Menu.MakeWidget();
				});
	}
	if (ColumnId == Ids[3] || ColumnId == Ids[4] || ColumnId == Ids[5])
	{
		const int32 Which = ColumnId == Ids[3] ? 0 : ColumnId == Ids[4] ? 1 : 2;
		return SNew(SBox)
			.Padding(GetHullListCellPadding())
			.HAlign(HAlign_Right)
			.VAlign(VAlign_Center)[SNew(STextBlock)
									   .Text_Lambda(
										   [Row, Which]()
										   {
											   FTWHullListRow Value;
											   if (!Row(Value))
											   {
												   return FText::GetEmpty();
											   }
											   return Which == 0   ? TW::FormatHullTriangles(Value.TriangleCount)
													  : Which == 1 ? TW::FormatHullVertices(Value.VertexCount)
																   : TW::FormatHullCost(Value.Cost);
										   })];
	}
	if (ColumnId == Ids[6])
	{
		return SNew(SImage)
			.Image_Lambda(
				[Row]()
				{
					FTWHullListRow Value;
					// No brush is drawn for a missing row or for a hull without a warning. Of the
					// remaining levels, Error has its own icon and anything else shows the warning
					// icon.
					if (!Row(Value) || Value.WarningLevel == ETWHullWarningSeverity::None)
					{
						return FStyleDefaults::GetNoBrush();
					}
					return FAppStyle::GetBrush(Value.WarningLevel == ETWHullWarningSeverity::Error
												   ? TEXT("Icons.ErrorWithColor")
												   : TEXT("Icons.WarningWithColor"));
				})
			.ToolTipText_Lambda(
				[Row]()
				{
					FTWHullListRow Value;
					return Row(Value) ? Value.Warning : FText::GetEmpty();
				});
	}
	if (ColumnId == Ids[7] || ColumnId == Ids[9])
	{
		const bool bVisibility = ColumnId == Ids[7];
		// Both boxes stay enabled on a locked hull, since only the source is asked. Testing the
		// hull's lock here would leave no way to unlock it from the list.
		return SNew(SCheckBox)
			.Style(&FAppStyle::Get().GetWidgetStyle<FCheckBoxStyle>(TEXT("TransparentCheckBox")))
			.ToolTipText(bVisibility ? LOCTEXT("HullVisibilityTip", "Show or hide this hull in the viewport.")
									 : LOCTEXT("HullLockTip",
											   "Lock this hull against painting, selection edits, settings changes and refits."))
			.IsEnabled_Lambda(IsSourceEditable)
			.IsChecked_Lambda(
				[Row, bVisibility]()
				{
					FTWHullListRow Value;
					// Checked means visible in one column and locked in the other, so bHidden is
					// inverted here and bLocked is not.
					const bool bChecked = Row(Value) && (bVisibility ? !Value.bHidden : Value.bLocked);
					return bChecked ? ECheckBoxState::Checked : ECheckBoxState::Unchecked;
				})
			.OnCheckStateChanged_Lambda(
				[SourceOf, HullId, bVisibility](ECheckBoxState State)
				{
					const TSharedPtr<ITWHullListSource> Pinned = SourceOf();
					if (!Pinned)
					{
						return;
					}
					if (bVisibility)
					{
						// Inverts again on the way back: unchecking the box sends bHidden = true.
						Pinned->SetHullHidden(HullId, State != ECheckBoxState::Checked);
					}
					else
					{
						Pinned->SetHullLocked(HullId, State == ECheckBoxState::Checked);
					}
				})[SNew(SImage)
					   .ColorAndOpacity(FSlateColor::UseForeground())
					   .Image_Lambda(
						   [Row, bVisibility]()
						   {
							   FTWHullListRow Value;
							   // Without a row both tests below fail, and the icons fall back to
							   // Visible and Unlock.
							   const bool bPresent = Row(Value);
							   if (bVisibility)
							   {
								   return FAppStyle::GetBrush(bPresent && Value.bHidden ? TEXT("Icons.Hidden")
																						: TEXT("Icons.Visible"));
							   }
							   return FAppStyle::GetBrush(bPresent && Value.bLocked ? TEXT("Icons.Lock") : TEXT("Icons.Unlock"));
						   })];
	}
	if (ColumnId == Ids[8])
	{
		// Solo has no enabled binding, so it also works while the source refuses edits.
		return SNew(SCheckBox)
			.ToolTipText(LOCTEXT("SoloHullTip", "Solo this hull. Any number of hulls can be soloed; solo is not saved."))
			.IsChecked_Lambda(
				[Row]()
				{
					FTWHullListRow Value;
					return Row(Value) && Value.bSoloed ? ECheckBoxState::Checked : ECheckBoxState::Unchecked;
				})
			.OnCheckStateChanged_Lambda(
				[SourceOf, HullId](ECheckBoxState)
				{
					if (const TSharedPtr<ITWHullListSource> Pinned = SourceOf())
					{
						// The box's new state is ignored and the source flips its own flag.
						// IsChecked then reads bSoloed back, so the box shows what the source
						// holds.
						Pinned->ToggleHullSolo(HullId);
					}
				});
	}
	return SNullWidget::NullWidget;
}

#undef LOCTEXT_NAMESPACE
