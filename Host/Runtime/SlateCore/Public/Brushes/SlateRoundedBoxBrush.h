// A box filled with one colour, with rounded corners and an optional outline.
#pragma once

#include "Styling/SlateBrush.h"

struct FSlateRoundedBoxBrush : public FSlateBrush
{
	// Corners half the height round.
	explicit FSlateRoundedBoxBrush(const FLinearColor& InColor) : FSlateRoundedBoxBrush(InColor, FLinearColor::Transparent, 0.0f)
	{
		// Runs after the delegated constructor, which passes zero radii, so the corners come from
		// the height and not from a stored number.
		OutlineSettings.RoundingType = ESlateBrushRoundingType::HalfHeightRadius;
	}
	// Forwards with a transparent outline of width zero: a radius of 4 becomes the radii (4, 4, 4,
	// 4) and no outline shows.
	FSlateRoundedBoxBrush(const FLinearColor& InColor, float InRadius, const FVector2D& InImageSize = FVector2D(0.0, 0.0))
		: FSlateRoundedBoxBrush(InColor, InRadius, FLinearColor::Transparent, 0.0f, InImageSize)
	{
	}
	FSlateRoundedBoxBrush(const FLinearColor& InColor, float InRadius, const FLinearColor& InOutlineColor, float InOutlineWidth,
						  const FVector2D& InImageSize = FVector2D(0.0, 0.0))
		: FSlateBrush(ESlateBrushDrawType::RoundedBox, NAME_None, FMargin(0.0f), ESlateBrushTileType::NoTile,
					  ESlateBrushImageType::NoImage, InImageSize, InColor)
	{
		OutlineSettings = FSlateBrushOutlineSettings(FVector4(InRadius, InRadius, InRadius, InRadius), InOutlineColor, InOutlineWidth);
		// Has to follow the assignment above, which replaces the whole settings struct and with it
		// the rounding type.
		OutlineSettings.RoundingType = ESlateBrushRoundingType::FixedRadius;
	}
	// Takes a separate radius for each corner, used as given, and leaves the image size at zero.
	FSlateRoundedBoxBrush(const FLinearColor& InColor, const FVector4& InRadii)
		: FSlateBrush(ESlateBrushDrawType::RoundedBox, NAME_None, FMargin(0.0f), ESlateBrushTileType::NoTile,
					  ESlateBrushImageType::NoImage, FVector2D(0.0, 0.0), InColor)
	{
		OutlineSettings = FSlateBrushOutlineSettings(InRadii);
		OutlineSettings.RoundingType = ESlateBrushRoundingType::FixedRadius;
	}

private:
	// Shared start for the half-height constructor. It does not choose a rounding type itself, so
	// a constructor that delegates here must set one afterwards.
	FSlateRoundedBoxBrush(const FLinearColor& InColor, const FLinearColor& InOutlineColor, float InOutlineWidth)
		: FSlateBrush(ESlateBrushDrawType::RoundedBox, NAME_None, FMargin(0.0f), ESlateBrushTileType::NoTile,
					  ESlateBrushImageType::NoImage, FVector2D(0.0, 0.0), InColor)
	{
		OutlineSettings = FSlateBrushOutlineSettings(FVector4(0.0, 0.0, 0.0, 0.0), InOutlineColor, InOutlineWidth);
	}
};
