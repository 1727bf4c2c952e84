/*
 * Measures text by having the font cache shape it and reading width and line metrics from the
 * result. The range version of Measure and the caret search both end in the first Measure, so
 * their widths agree with the shaped text.
 */
#include "Fonts/FontMeasure.h"

#include "Fonts/FontCache.h"

TSharedRef<FSlateFontMeasure> FSlateFontMeasure::Create()
{
	return MakeShared<FSlateFontMeasure>();
}

TSharedRef<FSlateFontMeasure> TW::GetFontMeasure()
{
	static TSharedRef<FSlateFontMeasure> Measure = FSlateFontMeasure::Create();
	return Measure;
}

FVector2D FSlateFontMeasure::Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale) const
{
	FSlateFontCache& Cache = FSlateFontCache::Get();
	const float LineHeight = Cache.GetMaxCharacterHeight(InFontInfo, FontScale);
	TArray<FString> Lines;
	// False keeps blank lines, so "a", a blank line and "b" measure three lines high.
	Text.ParseIntoArray(Lines, TEXT("\n"), false);
	if (Lines.Num() == 0)
	{
		// Empty text still measures one line high, with no width.
		Lines.Add(FString());
	}
	double Width = 0.0;
	for (const FString& Line : Lines)
	{
		Width = FMath::Max(Width, double(Cache.ShapeText(Line, InFontInfo, FontScale)->Width));
	}
	return FVector2D(Width, double(LineHeight) * Lines.Num());
}

FVector2D FSlateFontMeasure::Measure(const FString& Text, int32 StartIndex, int32 EndIndex, const FSlateFontInfo& InFontInfo,
									 bool, float FontScale) const
{
	const int32 Start = FMath::Clamp(StartIndex, 0, Text.Len());
	// Clamping from Start makes a reversed range empty: 5 to 2 becomes 5 to 5.
	const int32 End = FMath::Clamp(EndIndex, Start, Text.Len());
	return Measure(Text.Mid(Start, End - Start), InFontInfo, FontScale);
}

uint16 FSlateFontMeasure::GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale) const
{
	// Rounded up, so 18.2 gives 19 and the whole line fits.
	return uint16(FMath::CeilToInt(FSlateFontCache::Get().GetMaxCharacterHeight(InFontInfo, FontScale)));
}

int16 FSlateFontMeasure::GetBaseline(const FSlateFontInfo& InFontInfo, float FontScale) const
{
	return int16(FMath::RoundToInt(FSlateFontCache::Get().GetBaseline(InFontInfo, FontScale)));
}

int32 FSlateFontMeasure::FindCharacterIndexAtOffset(const FString& Text, const FSlateFontInfo& InFontInfo,
													 const int32 HorizontalOffset, float FontScale) const
{
	int32 BestIndex = 0;
	double BestDistance = TNumericLimits<double>::Max();
	for (int32 Index = 0; Index <= Text.Len(); ++Index)
	{
		// Shapes each prefix anew, so kerning counts in the caret position; the cost grows quickly
		// with long text.
		const double Caret = Measure(Text.Left(Index), InFontInfo, FontScale).X;
		const double Distance = FMath::Abs(Caret - double(HorizontalOffset));
		// On a tie the earlier index wins: with carets at 0 and 10, an offset of 5 gives the
		// first.
		if (Distance < BestDistance)
		{
			BestDistance = Distance;
			BestIndex = Index;
		}
	}
	return BestIndex;
}
