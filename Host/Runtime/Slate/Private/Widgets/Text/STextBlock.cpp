/*
 * Measures, wraps and paints text. ComputeDesiredSize and OnPaint both take their lines from
 * GetWrappedLines, so the measured height matches the painted lines as long as the wrap width is
 * the same in both. Font and colour come from the style unless set on the widget.
 */
#include "Widgets/Text/STextBlock.h"

#include "Fonts/FontMeasure.h"
#include "Framework/Text/TextWrapping.h"

namespace
{
// The longest start of Line (cut at a UTF-8 character boundary) that fits Available with "…" after it; the ellipsis
// alone when nothing does.
FString EllipsizeTextLine(const FString& Line, const FSlateFontInfo& FontInfo, double Available, FSlateFontMeasure& Measure)
{
	const FString Ellipsis = TEXT("\xE2\x80\xA6");
	int32 Fit = 0;
	for (int32 End = 1; End <= Line.Len(); ++End)
	{
		// A byte of the form 10xxxxxx continues a character, so cutting before it would split that
		// character: for é, bytes C3 A9, End 1 is skipped and End 2 is tried.
		if (End < Line.Len() && (uint8(Line[End]) & 0xC0) == 0x80)
			continue;
		// The ellipsis is measured with the text, so Fit leaves room for it; the search stops at
		// the first cut that is too wide.
		if (Measure.Measure(Line.Left(End) + Ellipsis, FontInfo).X > Available)
			break;
		Fit = End;
	}
	return Line.Left(Fit) + Ellipsis;
}
} // namespace

void STextBlock::Construct(const FArguments& InArgs)
{
	BoundText = InArgs._Text;
	TextStyle = InArgs._TextStyle ? InArgs._TextStyle : &FTextBlockStyle::GetDefault();
	Font = InArgs._Font;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	WrapTextAt = InArgs._WrapTextAt;
	AutoWrapText = InArgs._AutoWrapText;
	Justification = InArgs._Justification;
	Margin = InArgs._Margin;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	OverflowPolicy = InArgs._OverflowPolicy;
}

FSlateFontInfo STextBlock::GetFont() const
{
	return Font.IsSet() ? Font.Get() : TextStyle->Font;
}

// Automatic wrapping uses the width of an earlier layout, less the side margins. Before there is
// one, or when the margins use it up, WrapTextAt applies.
float STextBlock::GetWrapWidth() const
{
	if (AutoWrapText.Get())
	{
		const FMargin TextMargin = Margin.Get();
		const float Width = float(GetCachedGeometry().GetLocalSize().X) - TextMargin.Left - TextMargin.Right;
		if (Width > 0.0f)
		{
			return Width;
		}
	}
	return WrapTextAt.Get();
}

TArray<FString> STextBlock::GetWrappedLines() const
{
	return TW::WrapText(BoundText.Get().ToString(), GetFont(), GetWrapWidth());
}

FVector2D STextBlock::ComputeDesiredSize(float) const
{
	const FSlateFontInfo FontInfo = GetFont();
	const TSharedRef<FSlateFontMeasure> Measure = TW::GetFontMeasure();
	double Width = 0.0;
	const TArray<FString> Lines = GetWrappedLines();
	for (const FString& Line : Lines)
	{
		Width = FMath::Max(Width, Measure->Measure(Line, FontInfo).X);
	}
	// Each line gets the height of an empty string in this font, the same step OnPaint uses, so
	// lines without text keep their height.
	const double Height = Measure->Measure(FString(), FontInfo).Y * Lines.Num();
	const FMargin TextMargin = Margin.Get();
	return FVector2D(FMath::Max(Width + TextMargin.Left + TextMargin.Right, double(MinDesiredWidth.Get())),
					 Height + TextMargin.Top + TextMargin.Bottom);
}

int32 STextBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
						  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						  bool bParentEnabled) const
{
	const FSlateFontInfo FontInfo = GetFont();
	const TSharedRef<FSlateFontMeasure> Measure = TW::GetFontMeasure();
	const FMargin TextMargin = Margin.Get();
	const double LineHeight = Measure->Measure(FString(), FontInfo).Y;
	const FSlateColor Color = ColorAndOpacity.IsSet() ? ColorAndOpacity.Get() : TextStyle->ColorAndOpacity;
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() * InWidgetStyle.Resolve(Color);
	const ESlateDrawEffect Effects = ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
	const double Available = AllottedGeometry.GetLocalSize().X - TextMargin.Left - TextMargin.Right;
	double Y = TextMargin.Top;
	// An unset policy and Clip both leave long lines as they are.
	const bool bEllipsis = OverflowPolicy.IsSet() && OverflowPolicy.GetValue() != ETextOverflowPolicy::Clip;
	for (FString Line : GetWrappedLines())
	{
		if (bEllipsis && Measure->Measure(Line, FontInfo).X > Available)
			Line = EllipsizeTextLine(Line, FontInfo, Available, *Measure);
		// Measured after shortening, because the justification needs the width of the text that is
		// really drawn.
		const FVector2D Size(Measure->Measure(Line, FontInfo).X, LineHeight);
		double X = TextMargin.Left;
		switch (Justification.Get())
		{
			case ETextJustify::Center:
				X += (Available - Size.X) * 0.5;
				break;
			case ETextJustify::Right:
				X += Available - Size.X;
				break;
			default:
				break;
		}
		FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(X, Y), Size), Line,
									FontInfo, Effects, Tint);
		Y += LineHeight;
	}
	return LayerId;
}
