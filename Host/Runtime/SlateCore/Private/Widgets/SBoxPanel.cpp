/*
 * Lays children out in a row or a column, with one set of code for both directions. Sizes are
 * worked out along the box's axis and across it, then turned back into X and Y. Arranging takes
 * two passes: the first adds up fixed sizes and fill coefficients, and the second shares the
 * remaining space and places the children one after another.
 */
#include "Widgets/SBoxPanel.h"

#include "Layout/LayoutUtils.h"

namespace
{
double AlongAxis(const FVector2D& Vector, EOrientation Orientation)
{
	return Orientation == Orient_Horizontal ? Vector.X : Vector.Y;
}

double AcrossAxis(const FVector2D& Vector, EOrientation Orientation)
{
	return Orientation == Orient_Horizontal ? Vector.Y : Vector.X;
}

// The child's size along the box's axis as an auto slot sizes it, capped by the slot's maximum.
double AutoSize(const SBoxPanel::FSlot& Slot, EOrientation Orientation)
{
	const double Desired = AlongAxis(Slot.GetWidget()->GetDesiredSize(), Orientation);
	const float MaxSize = Slot.GetMaxSize();
	// A maximum of zero or less means no cap.
	return MaxSize > 0.0f ? FMath::Min(Desired, double(MaxSize)) : Desired;
}
} // namespace

// Adds sizes along the axis and takes the largest across it. Fill slots count with their child's
// desired size too, so the box asks for enough room to show them.
FVector2D SBoxPanel::ComputeDesiredSize(float) const
{
	double Along = 0.0;
	double Across = 0.0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		const FVector2D Padding = Slot.GetPadding().GetDesiredSize();
		Along += AutoSize(Slot, Orientation) + AlongAxis(Padding, Orientation);
		Across = FMath::Max(Across, AcrossAxis(Slot.GetWidget()->GetDesiredSize() + Padding, Orientation));
	}
	return Orientation == Orient_Horizontal ? FVector2D(Along, Across) : FVector2D(Across, Along);
}

// For a width of 300 with no padding, an auto child of 100 and fill slots of 1 and 3 leave 200 to
// share, so the children are 100, 50 and 150 wide at offsets 0, 100 and 150.
void SBoxPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Allotted = AllottedGeometry.GetLocalSize();
	double FixedTotal = 0.0;
	double StretchTotal = 0.0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		// Only collapsed children are skipped; a hidden child keeps its space. Both passes must
		// skip the same children, or the totals would not match what is placed.
		if (Slot.GetWidget()->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		FixedTotal += AlongAxis(Slot.GetPadding().GetDesiredSize(), Orientation);
		if (Slot.IsAuto())
		{
			FixedTotal += AutoSize(Slot, Orientation);
		}
		else
		{
			StretchTotal += FMath::Max(0.0f, Slot.GetFillCoefficient());
		}
	}
	// When fixed sizes exceed the box, fill slots shrink to their padding and auto slots keep
	// their size and run past the end.
	const double FreeSpace = FMath::Max(0.0, AlongAxis(Allotted, Orientation) - FixedTotal);

	double Offset = 0.0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		const EVisibility ChildVisibility = Slot.GetWidget()->GetVisibility();
		if (ChildVisibility == EVisibility::Collapsed)
		{
			continue;
		}
		// Stays zero for a fill slot when the coefficients sum to zero, which also avoids dividing
		// by zero.
		double ChildSize = 0.0;
		if (Slot.IsAuto())
		{
			ChildSize = AutoSize(Slot, Orientation);
		}
		else if (StretchTotal > 0.0)
		{
			ChildSize = FreeSpace * FMath::Max(0.0f, Slot.GetFillCoefficient()) / StretchTotal;
			const float MaxSize = Slot.GetMaxSize();
			if (MaxSize > 0.0f)
			{
				// Space cut off by the cap is not given to other fill slots. If the slot of 150
				// above were capped at 120, the last 30 units would stay empty.
				ChildSize = FMath::Min(ChildSize, double(MaxSize));
			}
		}
		const FMargin Padding = Slot.GetPadding();
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
		// AlignChild takes the padding off again, so the slot size passed to it has to include the
		// padding.
		const float SlotSize = float(ChildSize + AlongAxis(Padding.GetDesiredSize(), Orientation));
		FVector2D ChildOffset;
		FVector2D ChildExtent;
		if (Orientation == Orient_Horizontal)
		{
			const AlignmentArrangeResult X =
				AlignChild<Orient_Horizontal>(SlotSize, float(Desired.X), Padding, Slot.GetHorizontalAlignment());
			const AlignmentArrangeResult Y =
				AlignChild<Orient_Vertical>(float(Allotted.Y), float(Desired.Y), Padding, Slot.GetVerticalAlignment());
			ChildOffset = FVector2D(Offset + X.Offset, Y.Offset);
			ChildExtent = FVector2D(X.Size, Y.Size);
		}
		else
		{
			const AlignmentArrangeResult X =
				AlignChild<Orient_Horizontal>(float(Allotted.X), float(Desired.X), Padding, Slot.GetHorizontalAlignment());
			const AlignmentArrangeResult Y =
				AlignChild<Orient_Vertical>(SlotSize, float(Desired.Y), Padding, Slot.GetVerticalAlignment());
			ChildOffset = FVector2D(X.Offset, Offset + Y.Offset);
			ChildExtent = FVector2D(X.Size, Y.Size);
		}
		ArrangedChildren.AddWidget(ChildVisibility, AllottedGeometry.MakeChild(Slot.GetWidget(), ChildOffset, ChildExtent));
		Offset += SlotSize;
	}
}

void SHorizontalBox::Construct(const FArguments& InArgs)
{
	for (FSlot* Slot : InArgs._Slots)
	{
		Children.Add(Slot);
	}
}

SHorizontalBox::FSlot& SHorizontalBox::AddSlot()
{
	FSlot* Slot = new FSlot();
	Children.Add(Slot);
	return *Slot;
}

SHorizontalBox::FSlot& SHorizontalBox::InsertSlot(int32 Index)
{
	FSlot* Slot = new FSlot();
	// Out-of-range indices are clamped: with three slots, -1 inserts at the front and 10 appends.
	Children.Insert(Slot, FMath::Clamp(Index, 0, Children.Num()));
	return *Slot;
}

void SVerticalBox::Construct(const FArguments& InArgs)
{
	for (FSlot* Slot : InArgs._Slots)
	{
		Children.Add(Slot);
	}
}

SVerticalBox::FSlot& SVerticalBox::AddSlot()
{
	FSlot* Slot = new FSlot();
	Children.Add(Slot);
	return *Slot;
}

SVerticalBox::FSlot& SVerticalBox::InsertSlot(int32 Index)
{
	FSlot* Slot = new FSlot();
	Children.Insert(Slot, FMath::Clamp(Index, 0, Children.Num()));
	return *Slot;
}
