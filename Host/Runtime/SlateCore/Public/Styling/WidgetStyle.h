// The colours a widget inherits while painting: the tint multiplied into everything it draws and the foreground
// colour that text and icons take unless they name their own.
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateColor.h"

class FWidgetStyle
{
public:
	FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& InTint)
	{
		ColorAndOpacityTint *= InTint;
		return *this;
	}
	FWidgetStyle& SetForegroundColor(const FSlateColor& InForeground)
	{
		if (InForeground.IsColorSpecified())
		{
			ForegroundColor = InForeground.GetSpecifiedColor();
		}
		return *this;
	}

	const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }
	FLinearColor GetForegroundColor() const { return ForegroundColor; }
	// A colour of a style resolved against this foreground.
	FLinearColor Resolve(const FSlateColor& InColor) const
	{
		if (InColor.IsColorSpecified())
		{
			return InColor.GetSpecifiedColor();
		}
		return InColor.IsSubduedForeground() ? GetSubduedForegroundColor() : ForegroundColor;
	}
	FLinearColor GetSubduedForegroundColor() const { return ForegroundColor * FLinearColor(1.0f, 1.0f, 1.0f, 0.6f); }

private:
	FLinearColor ColorAndOpacityTint = FLinearColor::White;
	FLinearColor ForegroundColor = FLinearColor::White;
};
