/*
 * Places children in a grid of equal cells by the column and row of each slot. The grid's extent
 * is derived from the non-collapsed slots rather than stored, so adding or collapsing a child can
 * change it. The desired size uses the largest child for a cell, while arranging divides the space
 * actually given, so cells may end up larger or smaller than desired.
 */
#include "Widgets/Layout/SUniformGridPanel.h"

#include "Layout/LayoutUtils.h"

void SUniformGridPanel::Construct(const FArguments& InArgs)
{
	for (FSlot* Slot : InArgs._Slots)
	{
		Children.Add(Slot);
	}
	SlotPadding = InArgs._SlotPadding;
	MinDesiredSlotWidth = InArgs._MinDesiredSlotWidth;
	MinDesiredSlotHeight = InArgs._MinDesiredSlotHeight;
}

SUniformGridPanel::FSlot& SUniformGridPanel::AddSlot(int32 Column, int32 Row)
{
	FSlot* Slot = new FSlot(Column, Row);
	Children.Add(Slot);
	return *Slot;
}

// Takes the highest index plus one on each axis, so empty cells count: a single child at column 2,
// row 0 gives a 3 by 1 grid.
FIntPoint SUniformGridPanel::GetGridSize() const
{
	FIntPoint Size(0, 0);
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		if (Children[Index].GetWidget()->GetVisibility() != EVisibility::Collapsed)
		{
			Size.X = FMath::Max(Size.X, Children[Index].Column + 1);
			Size.Y = FMath::Max(Size.Y, Children[Index].Row + 1);
		}
	}
	return Size;
}

FVector2D SUniformGridPanel::GetCellSize() const
{
	FVector2D Cell(MinDesiredSlotWidth.Get(), MinDesiredSlotHeight.Get());
	const FVector2D Padding = SlotPadding.Get().GetDesiredSize();
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		if (Children[Index].GetWidget()->GetVisibility() != EVisibility::Collapsed)
		{
			Cell = Cell.ComponentMax(Children[Index].GetWidget()->GetDesiredSize() + Padding);
		}
	}
	return Cell;
}

FVector2D SUniformGridPanel::ComputeDesiredSize(float) const
{
	const FIntPoint Grid = GetGridSize();
	return GetCellSize() * FVector2D(Grid.X, Grid.Y);
}

void SUniformGridPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FIntPoint Grid = GetGridSize();
	// No child counts towards the grid, and the division below would be by zero.
	if (Grid.X == 0 || Grid.Y == 0)
	{
		return;
	}
	const FVector2D Cell = AllottedGeometry.GetLocalSize() / FVector2D(Grid.X, Grid.Y);
	const FMargin Padding = SlotPadding.Get();
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		const EVisibility ChildVisibility = Slot.GetWidget()->GetVisibility();
		if (!ArrangedChildren.Accepts(ChildVisibility))
		{
			continue;
		}
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
		// AlignChild works inside one cell and applies the padding, so its offset is added to the
		// cell's own corner.
		const AlignmentArrangeResult X = AlignChild<Orient_Horizontal>(float(Cell.X), float(Desired.X), Padding, Slot.GetHorizontalAlignment());
		const AlignmentArrangeResult Y = AlignChild<Orient_Vertical>(float(Cell.Y), float(Desired.Y), Padding, Slot.GetVerticalAlignment());
		ArrangedChildren.AddWidget(ChildVisibility,
								   AllottedGeometry.MakeChild(Slot.GetWidget(), FVector2D(Cell.X * Slot.Column + X.Offset, Cell.Y * Slot.Row + Y.Offset),
															  FVector2D(X.Size, Y.Size)));
	}
}
