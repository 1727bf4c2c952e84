/*
 * Draws a single brush over the widget's whole area and takes its desired size from that brush
 * unless an override is set. Image, colour and size are attributes read at each use, so bound
 * values can change between frames.
 */
#include "Widgets/Images/SImage.h"

void SImage::Construct(const FArguments& InArgs)
{
	Image = InArgs._Image;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	DesiredSizeOverride = InArgs._DesiredSizeOverride;
}

FVector2D SImage::ComputeDesiredSize(float) const
{
	const TOptional<FVector2D> Override = DesiredSizeOverride.Get();
	if (Override.IsSet())
	{
		return Override.GetValue();
	}
	const FSlateBrush* Brush = Image.Get();
	return Brush ? Brush->GetImageSize() : FVector2D(0.0, 0.0);
}

int32 SImage::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
					  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
					  bool bParentEnabled) const
{
	const FSlateBrush* Brush = Image.Get();
	if (Brush && Brush->GetDrawType() != ESlateBrushDrawType::NoDrawType)
	{
		const ESlateDrawEffect Effects =
			ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
		// The inherited tint, the widget's colour and the brush's tint multiply, so two alphas of
		// 0.5 and one of 1 give 0.25.
		const FLinearColor Tint =
			InWidgetStyle.GetColorAndOpacityTint() * InWidgetStyle.Resolve(ColorAndOpacity.Get()) * InWidgetStyle.Resolve(Brush->TintColor);
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush, Effects, Tint);
	}
	return LayerId;
}
