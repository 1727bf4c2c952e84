/*
 * Paints a rounded rectangle in one colour and passes mouse presses to an optional handler.
 * Construct stores the attributes, and OnPaint reads them on each paint, so bound values stay
 * current.
 */
#include "Widgets/Colors/SColorBlock.h"


void SColorBlock::Construct(const FArguments& InArgs)
{
	Color = InArgs._Color;
	UseSRGB = InArgs._UseSRGB;
	ShowBackgroundForAlpha = InArgs._ShowBackgroundForAlpha;
	Size = InArgs._Size;
	CornerRadius = InArgs._CornerRadius;
	MouseButtonDownHandler = InArgs._OnMouseButtonDown;
}

FReply SColorBlock::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// With no handler the press is left unhandled, so it can bubble up to a parent widget.
	if (MouseButtonDownHandler.IsBound())
	{
		return MouseButtonDownHandler.Execute(MyGeometry, MouseEvent);
	}
	return FReply::Unhandled();
}

int32 SColorBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
						   FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						   bool bParentEnabled) const
{
	// The two flags are independent: a disabled block with UseSRGB off gets both DisabledEffect
	// and NoGamma.
	const ESlateDrawEffect Effects = (ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect) |
									 (UseSRGB.Get() ? ESlateDrawEffect::None : ESlateDrawEffect::NoGamma);
	// The radii are refreshed before MakeBox because the element is built from this brush.
	Brush.OutlineSettings.CornerRadii = CornerRadius.Get();
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Brush, Effects,
							   InWidgetStyle.GetColorAndOpacityTint() * Color.Get());
	return LayerId;
}
