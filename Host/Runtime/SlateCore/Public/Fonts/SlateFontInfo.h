// A font of a style: the font family, its typeface ("Regular", "Bold", ...) and the size in points.
#pragma once

#include "CoreMinimal.h"

struct FSlateFontInfo
{
	FName FontName;
	FName TypefaceFontName;
	float Size = 0.0f;

	FSlateFontInfo() = default;
	FSlateFontInfo(const FName InFontName, float InSize, const FName InTypefaceFontName = NAME_None)
		: FontName(InFontName), TypefaceFontName(InTypefaceFontName), Size(InSize)
	{
	}

	bool HasValidFont() const { return !FontName.IsNone(); }

	bool operator==(const FSlateFontInfo& Other) const
	{
		return FontName == Other.FontName && TypefaceFontName == Other.TypefaceFontName && Size == Other.Size;
	}
};
