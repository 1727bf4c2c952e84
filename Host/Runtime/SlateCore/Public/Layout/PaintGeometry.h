// Where a draw element goes, in window pixels: the absolute top-left corner, the size in local units and the scale
// that turns local units into pixels.
#pragma once

#include "CoreMinimal.h"

struct FPaintGeometry
{
	FPaintGeometry() = default;
	FPaintGeometry(const FVector2D& InAbsolutePosition, const FVector2D& InLocalSize, float InDrawScale)
		: DrawPosition(InAbsolutePosition), DrawSize(InLocalSize), DrawScale(InDrawScale)
	{
	}

	// The size in window pixels.
	FVector2D GetDrawSize() const { return DrawSize * double(DrawScale); }
	FVector2D GetLocalSize() const { return DrawSize; }
	// A point in local units to window pixels.
	FVector2D LocalToAbsolute(const FVector2D& LocalPoint) const { return DrawPosition + LocalPoint * double(DrawScale); }

	FVector2D DrawPosition = FVector2D(0.0, 0.0);
	FVector2D DrawSize = FVector2D(0.0, 0.0);
	float DrawScale = 1.0f;
};
