// A colour of a style: either a fixed linear colour or the inherited foreground colour of the widget drawing it.
#pragma once

#include "CoreMinimal.h"

struct FSlateColor
{
	FSlateColor() = default;
	FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor), bUseForeground(false) {}

	static FSlateColor UseForeground() { return FSlateColor(); }

	bool IsColorSpecified() const { return !bUseForeground; }
	// The fixed colour; white for a foreground colour (the widget supplies the real one when it draws).
	const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }

	bool operator==(const FSlateColor& Other) const
	{
		return bUseForeground == Other.bUseForeground && SpecifiedColor == Other.SpecifiedColor;
	}

private:
	FLinearColor SpecifiedColor = FLinearColor::White;
	bool bUseForeground = true;
};
