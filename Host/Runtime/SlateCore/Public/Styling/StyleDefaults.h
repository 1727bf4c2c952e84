// What a style lookup returns when neither the style nor any of its parents holds the name.
#pragma once

#include "Fonts/SlateFontInfo.h"
#include "Layout/Margin.h"
#include "Styling/SlateBrush.h"

class SLATECORE_API FStyleDefaults
{
public:
	// A brush that draws nothing; lives for the whole process.
	static const FSlateBrush* GetNoBrush();
	static float GetFloat() { return 0.0f; }
	static FMargin GetMargin() { return FMargin(0.0f); }
	static const FLinearColor& GetColor() { return FLinearColor::White; }
	static const FSlateFontInfo& GetFontInfo();
};
