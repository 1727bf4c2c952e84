// A bar filled from the left by Percent (0 to 1, clamped); an unset percent shows the moving marquee instead.
#pragma once

#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/SLeafWidget.h"

// Keeps the percent and fill colour as attributes, which callers set to a value or bind to a
// getter; a bound getter is asked again at each read, so it needs no further SetPercent calls. As
// a leaf widget it has no children, and its look comes from OnPaint.
class SLATE_API SProgressBar : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SProgressBar)
		: _Style(&FAppStyle::Get().GetWidgetStyle<FProgressBarStyle>("ProgressBar")), _FillColorAndOpacity(FLinearColor::White)
	{
	}
		SLATE_STYLE_ARGUMENT(FProgressBarStyle, Style)
		SLATE_ATTRIBUTE(TOptional<float>, Percent)
		SLATE_ATTRIBUTE(FSlateColor, FillColorAndOpacity)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	void SetPercent(TAttribute<TOptional<float>> InPercent) { Percent = InPercent; }
	// Gives the value as supplied, not clamped: after SetPercent(1.5f) it answers 1.5.
	TOptional<float> GetPercent() const { return Percent.Get(); }
	void SetFillColorAndOpacity(TAttribute<FSlateColor> InFillColorAndOpacity) { FillColorAndOpacity = InFillColorAndOpacity; }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	// Not owned; the style must outlive the widget.
	const FProgressBarStyle* Style = nullptr;
	TAttribute<TOptional<float>> Percent;
	TAttribute<FSlateColor> FillColorAndOpacity;
};
