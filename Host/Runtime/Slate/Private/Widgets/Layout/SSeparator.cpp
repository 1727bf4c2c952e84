/*
 * Draws a straight horizontal or vertical line of a given thickness, tinted by its color
 * attribute.
 */
#include "Widgets/Layout/SSeparator.h"

void SSeparator::Construct(const FArguments& InArgs)
{
	Orientation = InArgs._Orientation;
	Thickness = InArgs._Thickness;
	ColorAndOpacity = InArgs._ColorAndOpacity;
}

FVector2D SSeparator::ComputeDesiredSize(float) const
{
	// Asks for no length of its own, so the parent has to stretch it for the line to show.
	return Orientation == Orient_Horizontal ? FVector2D(0.0, Thickness) : FVector2D(Thickness, 0.0);
}

int32 SSeparator::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool) const
{
	static const FSlateBrush Line;
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const FVector2D LineSize = Orientation == Orient_Horizontal ? FVector2D(Size.X, Thickness) : FVector2D(Thickness, Size.Y);
	// Centres the line across its thickness: height 10 and thickness 2 give an offset of 4. Along
	// its length the offset is 0.
	const FVector2D Offset = (Size - LineSize) * 0.5;
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(Offset, LineSize), &Line,
							   ESlateDrawEffect::None,
							   InWidgetStyle.GetColorAndOpacityTint() * InWidgetStyle.Resolve(ColorAndOpacity.Get()));
	return LayerId;
}
