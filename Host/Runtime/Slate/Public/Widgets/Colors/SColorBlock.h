// A block filled with one colour (linear, shown sRGB-encoded), at a fixed desired size, optionally with rounded
// corners.
#pragma once

#include "Brushes/SlateRoundedBoxBrush.h"
#include "Widgets/SLeafWidget.h"

// Colour, size, corner radii and the two drawing flags are attributes, so a caller can bind a
// function to each instead of giving a constant. GetColor and ComputeDesiredSize evaluate theirs
// on every call. The brush is a mutable member so that the const OnPaint can change it and it
// still exists after OnPaint returns.
class SLATE_API SColorBlock : public SLeafWidget
{
public:
	DECLARE_DELEGATE_RetVal_TwoParams(FReply, FOnMouseDown, const FGeometry&, const FPointerEvent&);

	SLATE_BEGIN_ARGS(SColorBlock)
		: _Color(FLinearColor::White), _UseSRGB(true), _ShowBackgroundForAlpha(false), _Size(FVector2D(16.0, 16.0)),
		  _CornerRadius(FVector4(0.0, 0.0, 0.0, 0.0))
	{
	}
		SLATE_ATTRIBUTE(FLinearColor, Color)
		SLATE_ATTRIBUTE(bool, UseSRGB)
		SLATE_ATTRIBUTE(bool, ShowBackgroundForAlpha)
		SLATE_ATTRIBUTE(FVector2D, Size)
		SLATE_ATTRIBUTE(FVector4, CornerRadius)
		SLATE_EVENT(FOnMouseDown, OnMouseButtonDown)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FLinearColor GetColor() const { return Color.Get(); }
	// Replaces the whole attribute: a constant drops an earlier binding, a bound attribute makes
	// GetColor follow its function.
	void SetColor(TAttribute<FLinearColor> InColor) { Color = InColor; }

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	// The layout scale is ignored; without a Size argument the result is 16 by 16.
	virtual FVector2D ComputeDesiredSize(float) const override { return Size.Get(); }
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	TAttribute<FLinearColor> Color;
	TAttribute<bool> UseSRGB;
	TAttribute<bool> ShowBackgroundForAlpha;
	TAttribute<FVector2D> Size;
	// One radius per corner.
	TAttribute<FVector4> CornerRadius;
	FOnMouseDown MouseButtonDownHandler;
	// Draw elements point at the brush until the window is drawn.
	mutable FSlateRoundedBoxBrush Brush = FSlateRoundedBoxBrush(FLinearColor::White, FVector4(0.0, 0.0, 0.0, 0.0));
};
