// A colour of a style: a fixed linear colour, the inherited foreground colour of the widget drawing it, or that
// foreground subdued (its alpha times 0.6).
#pragma once

#include "CoreMinimal.h"

struct FSlateColor
{
	FSlateColor() = default;
	FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor), bUseForeground(false) {}

	static FSlateColor UseForeground() { return FSlateColor(); }
	static FSlateColor UseSubduedForeground()
	{
		FSlateColor Color;
		Color.bSubdued = true;
		return Color;
	}

	bool IsColorSpecified() const { return !bUseForeground; }
	bool IsSubduedForeground() const { return bUseForeground && bSubdued; }
	// The fixed colour; white for a foreground colour (the widget supplies the real one when it draws).
	const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }

	bool operator==(const FSlateColor& Other) const
	{
		return bUseForeground == Other.bUseForeground && bSubdued == Other.bSubdued && SpecifiedColor == Other.SpecifiedColor;
	}

private:
	FLinearColor SpecifiedColor = FLinearColor::White;
	bool bUseForeground = true;
	bool bSubdued = false;
};
