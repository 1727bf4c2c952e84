// Brushes that draw an image file: a bitmap (FSlateImageBrush) or an SVG (FSlateVectorImageBrush, image type Vector).
#pragma once

#include "Styling/SlateBrush.h"

// The margin is zero because the picture is drawn whole, not cut into nine slices. The caller must
// give the size, as there is no default for it.
struct FSlateImageBrush : public FSlateBrush
{
	FSlateImageBrush(const FString& InImageName, const FVector2D& InImageSize, const FLinearColor& InTint = FLinearColor::White,
					 ESlateBrushTileType InTiling = ESlateBrushTileType::NoTile,
					 ESlateBrushImageType InImageType = ESlateBrushImageType::FullColor)
		: FSlateBrush(ESlateBrushDrawType::Image, FName(InImageName), FMargin(0.0f), InTiling, InImageType, InImageSize, InTint)
	{
	}
};

// Takes no image type argument: it is fixed to Vector, which is what tells this brush apart from
// FSlateImageBrush with otherwise equal settings.
struct FSlateVectorImageBrush : public FSlateBrush
{
	FSlateVectorImageBrush(const FString& InImageName, const FVector2D& InImageSize,
						   const FLinearColor& InTint = FLinearColor::White,
						   ESlateBrushTileType InTiling = ESlateBrushTileType::NoTile)
		: FSlateBrush(ESlateBrushDrawType::Image, FName(InImageName), FMargin(0.0f), InTiling, ESlateBrushImageType::Vector,
					  InImageSize, InTint)
	{
	}
};
