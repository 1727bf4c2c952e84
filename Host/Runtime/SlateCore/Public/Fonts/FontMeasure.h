// Measures text as the renderer draws it: width from the shaped glyph advances, height from the face's line height.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

class SLATECORE_API FSlateFontMeasure
{
public:
	static TSharedRef<FSlateFontMeasure> Create();

	// Width of the longest line and height of all lines ("\n" separates lines), in slate units at FontScale.
	FVector2D Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.0f) const;
	FVector2D Measure(const FText& Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.0f) const
	{
		return Measure(Text.ToString(), InFontInfo, FontScale);
	}
	// Width and height of the characters from StartIndex (inclusive) to EndIndex (exclusive) of one line.
	FVector2D Measure(const FString& Text, int32 StartIndex, int32 EndIndex, const FSlateFontInfo& InFontInfo,
					  bool bIncludeKerningWithPrecedingChar = true, float FontScale = 1.0f) const;
	uint16 GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale = 1.0f) const;
	int16 GetBaseline(const FSlateFontInfo& InFontInfo, float FontScale = 1.0f) const;
	// The character index of a line nearest to a horizontal offset: the index whose caret position is closest.
	int32 FindCharacterIndexAtOffset(const FString& Text, const FSlateFontInfo& InFontInfo, const int32 HorizontalOffset,
									 float FontScale = 1.0f) const;
};

namespace TW
{
// The process's font measure, the one the renderer hands out.
SLATECORE_API TSharedRef<FSlateFontMeasure> GetFontMeasure();
} // namespace TW
