// A 9-slice brush: the image's corners keep their size, its edges stretch along one axis and its centre both ways.
// The margin is a fraction of the image size on each side.
#pragma once

#include "Styling/SlateBrush.h"

struct FSlateBoxBrush : public FSlateBrush
{
	FSlateBoxBrush(const FString& InImageName, const FMargin& InMargin, const FLinearColor& InColorAndOpacity = FLinearColor::White,
				   ESlateBrushImageType InImageType = ESlateBrushImageType::FullColor)
		: FSlateBrush(ESlateBrushDrawType::Box, FName(InImageName), InMargin, ESlateBrushTileType::NoTile, InImageType,
					  FVector2D(32.0, 32.0), InColorAndOpacity)
	{
	}
	FSlateBoxBrush(const FString& InImageName, const FVector2D& InImageSize, const FMargin& InMargin,
				   const FLinearColor& InColorAndOpacity = FLinearColor::White,
				   ESlateBrushImageType InImageType = ESlateBrushImageType::FullColor)
		: FSlateBrush(ESlateBrushDrawType::Box, FName(InImageName), InMargin, ESlateBrushTileType::NoTile, InImageType, InImageSize,
					  InColorAndOpacity)
	{
	}
};
