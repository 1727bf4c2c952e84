// Space around a widget's content, in slate units, for each side.
#pragma once

#include "CoreMinimal.h"

// Keeps the four sides as plain floats without clamping; AlignChild reads them in pairs, Left with
// Right or Top with Bottom.
struct FMargin
{
	float Left = 0.0f;
	float Top = 0.0f;
	float Right = 0.0f;
	float Bottom = 0.0f;

	FMargin() = default;
	// Not explicit, so a bare float converts to a margin.
	FMargin(float UniformMargin) : Left(UniformMargin), Top(UniformMargin), Right(UniformMargin), Bottom(UniformMargin) {}
	// FMargin(4, 2) gives 4 left and right, 2 top and bottom.
	FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
	FMargin(float InLeft, float InTop, float InRight, float InBottom) : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}

	// Left + Right and Top + Bottom.
	FVector2D GetDesiredSize() const { return FVector2D(Left + Right, Top + Bottom); }

	bool operator==(const FMargin& Other) const
	{
		// Exact comparison, so sides differing by rounding count as unequal.
		return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
	}
	bool operator!=(const FMargin& Other) const { return !(*this == Other); }
};
