/*
 * Measures and arranges a toolbar row that may be too narrow for its blocks. Blocks are added
 * first and the wrap button last, which lets the code find the button at the final child index.
 * Each arrangement records the first block left out, and SMultiBoxWidget reads that index to fill
 * the wrap menu.
 */
#include "SClippingHorizontalBox.h"

SClippingHorizontalBox::FSlot& SClippingHorizontalBox::AddSlot()
{
	// A block added after the button would take the last place and be treated as the button.
	check(!bHasWrapButton);
	FSlot* Slot = new FSlot();
	Slot->VAlign(VAlign_Center);
	Children.Add(Slot);
	return *Slot;
}

void SClippingHorizontalBox::AddWrapButton(const TSharedRef<SWidget>& Button)
{
	check(!bHasWrapButton);
	FSlot* Slot = new FSlot();
	Slot->VAlign(VAlign_Center);
	Slot->AttachWidget(Button);
	Children.Add(Slot);
	bHasWrapButton = true;
}

FVector2D SClippingHorizontalBox::ComputeDesiredSize(float) const
{
	// The width of every block: a parent that gives less makes the row clip.
	FVector2D Size(0.0, 0.0);
	const int32 Blocks = Children.Num() - (bHasWrapButton ? 1 : 0);
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
		if (Index < Blocks)
		{
			// The wrap button adds to the height but not to the width, since it is needed only
			// when the blocks do not fit.
			Size.X += Desired.X;
		}
		Size.Y = FMath::Max(Size.Y, Desired.Y);
	}
	return Size;
}

void SClippingHorizontalBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const int32 Blocks = Children.Num() - (bHasWrapButton ? 1 : 0);
	const FVector2D Local = AllottedGeometry.GetLocalSize();
	const auto SlotSize = [this](int32 Index)
	{
		const FSlot& Slot = Children[Index];
		return Slot.GetWidget()->GetVisibility() == EVisibility::Collapsed
				   ? FVector2D(0.0, 0.0)
				   : Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
	};
	double Total = 0.0;
	for (int32 Index = 0; Index < Blocks; ++Index)
	{
		Total += SlotSize(Index).X;
	}
	// The sum is compared with the full width first; room for the button is reserved only once
	// clipping is certain. The small tolerance keeps rounding from clipping a row that fits
	// exactly.
	const bool bClips = bHasWrapButton && Total > Local.X + UE_KINDA_SMALL_NUMBER;
	const double WrapWidth = bClips ? SlotSize(Blocks).X : 0.0;
	const double Available = Local.X - WrapWidth;

	const auto Place = [&](int32 Index, double Left)
	{
		const FSlot& Slot = Children[Index];
		const FMargin Padding = Slot.GetPadding();
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
		const double Height = FMath::Min(Desired.Y, Local.Y - Padding.Top - Padding.Bottom);
		double Top = Padding.Top;
		if (Slot.GetVerticalAlignment() == VAlign_Center)
		{
			Top = (Local.Y - Height) * 0.5;
		}
		else if (Slot.GetVerticalAlignment() == VAlign_Bottom)
		{
			Top = Local.Y - Height - Padding.Bottom;
		}
		ArrangedChildren.AddWidget(Slot.GetWidget()->GetVisibility(),
								   AllottedGeometry.MakeChild(Slot.GetWidget(), FVector2D(Left + Padding.Left, Top),
															  FVector2D(Desired.X, FMath::Max(0.0, Height))));
	};

	// Reset in every pass, so a row that has grown wide enough no longer reports clipped blocks.
	FirstClippedIndex = INDEX_NONE;
	double X = 0.0;
	for (int32 Index = 0; Index < Blocks; ++Index)
	{
		const double Width = SlotSize(Index).X;
		// Blocks of 40, 50 and 30 in a width of 100 with a button of 20 leave 80 available. The
		// first ends at 40, the second would end at 90, so index 1 is recorded and the loop stops.
		// The third is left out too, although it would fit, which keeps the clipped blocks one
		// unbroken tail.
		if (bClips && X + Width > Available + UE_KINDA_SMALL_NUMBER)
		{
			FirstClippedIndex = Index;
			break;
		}
		if (Width > 0.0)
		{
			Place(Index, X);
		}
		X += Width;
	}
	if (bClips)
	{
		Place(Blocks, FMath::Max(0.0, Local.X - WrapWidth));
	}
}
