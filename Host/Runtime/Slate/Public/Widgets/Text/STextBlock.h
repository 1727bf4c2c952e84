// Read-only text in one font. Lines break at "\n", and at WrapTextAt (or, with AutoWrapText, at the width the block
// was last arranged at); the desired size is the widest line by the line height times the number of lines, plus
// the margin, and at least MinDesiredWidth wide. With an Ellipsis overflow policy a line wider than the arranged width
// is drawn cut short with "…"; otherwise it is clipped by the widget's clipping.
#pragma once

#include "Styling/SlateTypes.h"
#include "Widgets/SLeafWidget.h"

class SLATE_API STextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STextBlock)
		: _TextStyle(&FTextBlockStyle::GetDefault()), _WrapTextAt(0.0f), _AutoWrapText(false), _Justification(ETextJustify::Left),
		  _Margin(FMargin(0.0f)), _MinDesiredWidth(0.0f)
	{
	}
	SLATE_ATTRIBUTE(FText, Text)
	SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
	SLATE_ATTRIBUTE(FSlateFontInfo, Font)
	SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_ATTRIBUTE(float, WrapTextAt)
	SLATE_ATTRIBUTE(bool, AutoWrapText)
	SLATE_ATTRIBUTE(ETextJustify::Type, Justification)
	SLATE_ATTRIBUTE(FMargin, Margin)
	SLATE_ATTRIBUTE(float, MinDesiredWidth)
	SLATE_ARGUMENT(TOptional<ETextOverflowPolicy>, OverflowPolicy)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	const FText& GetText() const { return BoundText.Get(); }
	void SetText(const TAttribute<FText>& InText) { BoundText = InText; }
	void SetFont(const TAttribute<FSlateFontInfo>& InFont) { Font = InFont; }
	void SetColorAndOpacity(const TAttribute<FSlateColor>& InColorAndOpacity) { ColorAndOpacity = InColorAndOpacity; }
	void SetOverflowPolicy(TOptional<ETextOverflowPolicy> InOverflowPolicy) { OverflowPolicy = InOverflowPolicy; }
	FSlateFontInfo GetFont() const;
	// The lines as they are drawn at the current wrap width.
	TArray<FString> GetWrappedLines() const;

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const override;

private:
	float GetWrapWidth() const;

	TAttribute<FText> BoundText;
	const FTextBlockStyle* TextStyle = nullptr;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<FSlateColor> ColorAndOpacity;
	TAttribute<float> WrapTextAt;
	TAttribute<bool> AutoWrapText;
	TAttribute<ETextJustify::Type> Justification;
	TAttribute<FMargin> Margin;
	TAttribute<float> MinDesiredWidth;
	TOptional<ETextOverflowPolicy> OverflowPolicy;
};
