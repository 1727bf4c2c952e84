/*
 * Paints a background and over it either a fill for a known fraction or a moving band when Percent
 * is unset. The fill and the band go one layer above the background.
 */
#include "Widgets/Notifications/SProgressBar.h"

void SProgressBar::Construct(const FArguments& InArgs)
{
	Style = InArgs._Style ? InArgs._Style : &FProgressBarStyle::GetDefault();
	Percent = InArgs._Percent;
	FillColorAndOpacity = InArgs._FillColorAndOpacity;
}

FVector2D SProgressBar::ComputeDesiredSize(float) const
{
	return Style->BackgroundImage.ImageSize.ComponentMax(Style->FillImage.ImageSize);
}

int32 SProgressBar::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect&,
							FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
							bool bParentEnabled) const
{
	const ESlateDrawEffect Effects = ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Style->BackgroundImage, Effects,
							   Tint * InWidgetStyle.Resolve(Style->BackgroundImage.TintColor));
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const TOptional<float> Fraction = Percent.Get();
	const FLinearColor FillTint = Tint * InWidgetStyle.Resolve(FillColorAndOpacity.Get()) * InWidgetStyle.Resolve(Style->FillImage.TintColor);
	if (Fraction.IsSet())
	{
		const double Width = Size.X * FMath::Clamp(Fraction.GetValue(), 0.0f, 1.0f);
		if (Width > 0.0)
		{
			FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(FVector2D(0.0, 0.0), FVector2D(Width, Size.Y)),
									   &Style->FillImage, Effects, FillTint);
		}
	}
	else
	{
		// A quarter-width band sweeping left to right once a second.
		const double Band = Size.X * 0.25;
		const double Phase = FMath::Fmod(Args.GetCurrentTime(), 1.0);
		// Left runs from one band width before the bar to its right edge. For a width of 200 the
		// band is 50, and at Phase 0.5 it covers 75 to 125.
		const double Left = -Band + (Size.X + Band) * Phase;
		// The band is cut to the bar at both ends; at Phase 0 it lies wholly outside and nothing
		// is drawn.
		const double Start = FMath::Max(0.0, Left);
		const double End = FMath::Min(Size.X, Left + Band);
		if (End > Start)
		{
			FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(FVector2D(Start, 0.0), FVector2D(End - Start, Size.Y)),
									   &Style->MarqueeImage, Effects, FillTint);
		}
	}
	// The upper layer is reported even when no fill or band was drawn, so the result does not
	// depend on progress.
	return LayerId + 1;
}
