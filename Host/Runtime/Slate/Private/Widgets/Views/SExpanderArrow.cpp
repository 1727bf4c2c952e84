/*
 * Draws the arrow in front of a tree row and toggles the row's expansion on a left click.
 * Construct binds the padding and the image to methods, so both follow the row's current state
 * without being updated from outside. The row is held weakly, so each of these methods pins it
 * first and has an answer for a row that is gone.
 */
#include "Widgets/Views/SExpanderArrow.h"

#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBox.h"

namespace
{
constexpr float ArrowSize = 12.0f; // [slate units]
}

void SExpanderArrow::Construct(const FArguments& InArgs, const TSharedPtr<ITableRow>& TableRow)
{
	OwnerRowPtr = TableRow;
	IndentAmount = InArgs._IndentAmount;
	BaseIndentLevel = InArgs._BaseIndentLevel;
	ChildSlot.Padding(TAttribute<FMargin>::CreateSP(this, &SExpanderArrow::GetExpanderPadding))
		[SNew(SBox)
			 .WidthOverride(ArrowSize)
			 .HAlign(HAlign_Center)
			 .VAlign(VAlign_Center)[SNew(SImage).Image(this, &SExpanderArrow::GetExpanderImage)]];
}

FMargin SExpanderArrow::GetExpanderPadding() const
{
	const TSharedPtr<ITableRow> Row = OwnerRowPtr.Pin();
	const int32 Depth = Row.IsValid() ? Row->GetIndentLevel() : 0;
	// With an indent amount of 10 and a base level of 1, a row at depth 3 gets a left padding of
	// 20.
	return FMargin(IndentAmount.Get() * float(Depth - BaseIndentLevel.Get()), 0.0f, 2.0f, 0.0f);
}

const FSlateBrush* SExpanderArrow::GetExpanderImage() const
{
	const TSharedPtr<ITableRow> Row = OwnerRowPtr.Pin();
	if (!Row.IsValid() || Row->DoesItemHaveChildren() == 0)
	{
		return FStyleDefaults::GetNoBrush();
	}
	if (Row->IsItemExpanded())
	{
		return FAppStyle::GetBrush(IsHovered() ? "TreeArrow_Expanded_Hovered" : "TreeArrow_Expanded");
	}
	return FAppStyle::GetBrush(IsHovered() ? "TreeArrow_Collapsed_Hovered" : "TreeArrow_Collapsed");
}

FReply SExpanderArrow::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	const TSharedPtr<ITableRow> Row = OwnerRowPtr.Pin();
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !Row.IsValid() || Row->DoesItemHaveChildren() == 0)
	{
		// Left unhandled, the click bubbles up, so the arrow's area on a childless row still acts
		// as part of that row.
		return FReply::Unhandled();
	}
	Row->ToggleExpansion();
	return FReply::Handled();
}
