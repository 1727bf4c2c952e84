/*
 * Wraps one child and reports a desired size in which overrides, minimums and maximums can replace
 * or bound the child's own, each axis separately.
 */
#include "Widgets/Layout/SBox.h"

namespace
{
// The override when set, else the content's size bounded by the minimum and maximum that are set.
double BoxSize(double Content, const FOptionalSize& Override, const FOptionalSize& Min, const FOptionalSize& Max)
{
	// The override skips both bounds: an override of 50 with a maximum of 30 gives 50.
	if (Override.IsSet())
	{
		return Override.Get();
	}
	double Size = Content;
	if (Min.IsSet())
	{
		Size = FMath::Max(Size, double(Min.Get()));
	}
	// Applied after the minimum, so the maximum wins a conflict: content 10, minimum 40 and
	// maximum 30 give 30.
	if (Max.IsSet())
	{
		Size = FMath::Min(Size, double(Max.Get()));
	}
	return Size;
}
} // namespace

void SBox::Construct(const FArguments& InArgs)
{
	WidthOverride = InArgs._WidthOverride;
	HeightOverride = InArgs._HeightOverride;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	MinDesiredHeight = InArgs._MinDesiredHeight;
	MaxDesiredWidth = InArgs._MaxDesiredWidth;
	MaxDesiredHeight = InArgs._MaxDesiredHeight;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

FVector2D SBox::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	const EVisibility ChildVisibility = ChildSlot.GetWidget()->GetVisibility();
	// A collapsed child counts as zero content, but an override or minimum can still make the box
	// take up room.
	const FVector2D Content = ChildVisibility == EVisibility::Collapsed ? FVector2D(0.0, 0.0)
																		 : SCompoundWidget::ComputeDesiredSize(LayoutScaleMultiplier);
	return FVector2D(BoxSize(Content.X, WidthOverride.Get(), MinDesiredWidth.Get(), MaxDesiredWidth.Get()),
					 BoxSize(Content.Y, HeightOverride.Get(), MinDesiredHeight.Get(), MaxDesiredHeight.Get()));
}
