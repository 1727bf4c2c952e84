/*
 * Draws an optional brush behind a single child and offers mouse presses to a handler. Painting
 * puts the box on the incoming layer and then lets the compound base paint the child one layer
 * higher, so the child lies on top.
 */
#include "Widgets/Layout/SBorder.h"

const FSlateBrush* SBorder::GetDefaultBorderBrush()
{
	// Built on the first call and kept for the life of the program, so the returned pointer stays
	// valid and callers must not delete it.
	static const FSlateBrush Brush = []
	{
		FSlateBrush Result;
		Result.TintColor = FSlateColor(FLinearColor(0.0466f, 0.0466f, 0.0466f, 1.0f));
		return Result;
	}();
	return &Brush;
}

void SBorder::Construct(const FArguments& InArgs)
{
	BorderImage = InArgs._BorderImage;
	BorderBackgroundColor = InArgs._BorderBackgroundColor;
	ForegroundColor = InArgs._ForegroundColor;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	MouseButtonDownHandler = InArgs._OnMouseButtonDown;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

FReply SBorder::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseButtonDownHandler.IsBound())
	{
		// The handler's own reply goes back unchanged, so it decides whether the press is
		// consumed.
		return MouseButtonDownHandler.Execute(MyGeometry, MouseEvent);
	}
	return FReply::Unhandled();
}

int32 SBorder::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
					   FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
					   bool bParentEnabled) const
{
	const FSlateBrush* Brush = BorderImage.Get();
	if (Brush && Brush->GetDrawType() != ESlateBrushDrawType::NoDrawType)
	{
		const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() * InWidgetStyle.Resolve(BorderBackgroundColor.Get()) *
								  InWidgetStyle.Resolve(Brush->TintColor);
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush,
								   ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect, Tint);
	}
	// The child's layer is raised even when no brush was drawn, so it does not depend on the
	// brush.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle,
									bParentEnabled);
}
