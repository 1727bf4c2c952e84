// A 9-slice brush that draws only the edges and corners, leaving the centre empty.
#pragma once

#include "Styling/SlateBrush.h"

struct FSlateBorderBrush : public FSlateBrush
{
	FSlateBorderBrush(const FString& InImageName, const FMargin& InMargin, const FLinearColor& InColorAndOpacity = FLinearColor::White,
					  ESlateBrushImageType InImageType = ESlateBrushImageType::FullColor)
		: FSlateBrush(ESlateBrushDrawType::Border, FName(InImageName), InMargin, ESlateBrushTileType::NoTile, InImageType,
					  FVector2D(32.0, 32.0), InColorAndOpacity)
	{
	}
};
