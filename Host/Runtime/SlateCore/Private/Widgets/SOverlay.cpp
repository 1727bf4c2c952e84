/*
 * Stacks children on top of each other in the same area, with later slots drawn above earlier
 * ones. The overlay asks for the largest padded child size on each axis, then aligns each child in
 * the full area independently of the others. Painting goes through the slots in order and raises
 * the layer for each.
 */
#include "Widgets/SOverlay.h"

#include "Layout/LayoutUtils.h"

void SOverlay::Construct(const FArguments& InArgs)
{
	for (FOverlaySlot* Slot : InArgs._Slots)
	{
		Children.Add(Slot);
	}
}

SOverlay::FOverlaySlot& SOverlay::AddSlot()
{
	FOverlaySlot* Slot = new FOverlaySlot();
	Children.Add(Slot);
	return *Slot;
}

FVector2D SOverlay::ComputeDesiredSize(float) const
{
	FVector2D Max(0.0, 0.0);
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FOverlaySlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() != EVisibility::Collapsed)
		{
			// Width and height are maximised separately, so children of 100 by 20 and 50 by 40
			// give 100 by 40.
			Max = Max.ComponentMax(Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize());
		}
	}
	return Max;
}

void SOverlay::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FOverlaySlot& Slot = Children[Index];
		const EVisibility ChildVisibility = Slot.GetWidget()->GetVisibility();
		// Skipping a child does not move the others, since no offset is carried from slot to slot.
		if (!ArrangedChildren.Accepts(ChildVisibility))
		{
			continue;
		}
		const FMargin Padding = Slot.GetPadding();
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
		const AlignmentArrangeResult X =
			AlignChild<Orient_Horizontal>(float(Size.X), float(Desired.X), Padding, Slot.GetHorizontalAlignment());
		const AlignmentArrangeResult Y =
			AlignChild<Orient_Vertical>(float(Size.Y), float(Desired.Y), Padding, Slot.GetVerticalAlignment());
		ArrangedChildren.AddWidget(ChildVisibility, AllottedGeometry.MakeChild(Slot.GetWidget(), FVector2D(X.Offset, Y.Offset),
																				FVector2D(X.Size, Y.Size)));
	}
}

// Returns the highest layer used, so the caller can draw above the whole stack. From layer 5 the
// first child paints at 6; if it returns 8, the next starts at 9. With nothing to paint, the
// incoming layer is returned unchanged.
int32 SOverlay::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						bool bParentEnabled) const
{
	FArrangedChildren Arranged(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, Arranged);
	int32 MaxLayerId = LayerId;
	for (const FArrangedWidget& Child : Arranged)
	{
		// Each slot starts above everything the slots before it drew.
		MaxLayerId = Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, MaxLayerId + 1, InWidgetStyle,
										 ShouldBeEnabled(bParentEnabled));
	}
	return MaxLayerId;
}
