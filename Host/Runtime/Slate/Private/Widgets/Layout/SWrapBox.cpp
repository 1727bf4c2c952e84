/*
 * Flows children left to right and starts a new row when the next one would pass the wrap width.
 * Flow does the work for both passes: measuring wants just the total size, arranging also collects
 * positions.
 */
#include "Widgets/Layout/SWrapBox.h"

void SWrapBox::Construct(const FArguments& InArgs)
{
	for (FSlot* Slot : InArgs._Slots)
	{
		Children.Add(Slot);
	}
	PreferredSize = InArgs._PreferredSize;
	InnerSlotPadding = InArgs._InnerSlotPadding;
	bUseAllottedSize = InArgs._UseAllottedSize;
}

SWrapBox::FSlot& SWrapBox::AddSlot()
{
	FSlot* Slot = new FSlot();
	Children.Add(Slot);
	return *Slot;
}

// The desired size is computed from the geometry of an earlier layout; until that has a width,
// PreferredSize stands in.
float SWrapBox::GetWrapWidth() const
{
	const float Allotted = float(GetCachedGeometry().GetLocalSize().X);
	return bUseAllottedSize && Allotted > 0.0f ? Allotted : PreferredSize.Get();
}

FVector2D SWrapBox::Flow(double Width, TArray<TPair<int32, FVector2D>>* OutPositions) const
{
	double X = 0.0, Y = 0.0, RowHeight = 0.0, MaxWidth = 0.0;
	bool bRowEmpty = true;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		const FVector2D Size = Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
		const double Gap = bRowEmpty ? 0.0 : InnerSlotPadding.X;
		// With Width 100, a gap of 10 and three children 40 wide, the second ends at 90 and the
		// third would end at 140, so it wraps. The first child of a row is never wrapped, even if
		// it is too wide, or rows would stay empty.
		if (!bRowEmpty && X + Gap + Size.X > Width)
		{
			Y += RowHeight + InnerSlotPadding.Y;
			X = 0.0;
			RowHeight = 0.0;
			bRowEmpty = true;
		}
		const double Left = bRowEmpty ? 0.0 : X + InnerSlotPadding.X;
		if (OutPositions)
		{
			OutPositions->Add(TPair<int32, FVector2D>(Index, FVector2D(Left, Y)));
		}
		X = Left + Size.X;
		RowHeight = FMath::Max(RowHeight, Size.Y);
		MaxWidth = FMath::Max(MaxWidth, X);
		bRowEmpty = false;
	}
	return FVector2D(MaxWidth, bRowEmpty && Y == 0.0 ? 0.0 : Y + RowHeight);
}

FVector2D SWrapBox::ComputeDesiredSize(float) const
{
	return Flow(GetWrapWidth(), nullptr);
}

void SWrapBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	TArray<TPair<int32, FVector2D>> Positions;
	Flow(bUseAllottedSize ? AllottedGeometry.GetLocalSize().X : PreferredSize.Get(), &Positions);
	for (const TPair<int32, FVector2D>& Position : Positions)
	{
		const FSlot& Slot = Children[Position.Key];
		const FMargin Padding = Slot.GetPadding();
		// Flow's positions are for the padded box, so the padding is stepped over here.
		ArrangedChildren.AddWidget(Slot.GetWidget()->GetVisibility(),
								   AllottedGeometry.MakeChild(Slot.GetWidget(), Position.Value + FVector2D(Padding.Left, Padding.Top),
															  Slot.GetWidget()->GetDesiredSize()));
	}
}
