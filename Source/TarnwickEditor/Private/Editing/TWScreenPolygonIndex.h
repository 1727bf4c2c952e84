// FTWScreenPolygonIndex: an even-odd point-in-polygon test for a closed outline of many points (a lasso) that is
// asked for a great many points. The outline's bounds are cut into horizontal bands, each listing the edges whose
// vertical extent meets it, so a point crosses only the edges of its own band instead of every edge.
#pragma once

#include "CoreMinimal.h"
#include "Math/Box2D.h"
#include "Math/Vector2D.h"

class FTWScreenPolygonIndex
{
public:
	// The outline's closing edge (last point to first) is included. Fewer than three points contain nothing.
	explicit FTWScreenPolygonIndex(TConstArrayView<FVector2D> InPolygon);

	bool IsInside(const FVector2D& Point) const;
	const FBox2D& GetBounds() const { return Bounds; }

private:
	int32 GetBand(double Y) const { return FMath::Clamp(int32((Y - Bounds.Min.Y) / BandHeight), 0, BandCount - 1); }

	TArray<FVector2D> Polygon;
	FBox2D Bounds;
	double BandHeight = 1.0;
	int32 BandCount = 0;
	// One edge of the outline: Polygon[i] to Polygon[(i + 1) % Num].
	struct FEdge
	{
		FVector2D A;
		FVector2D B;
	};
	// BandStarts has one entry per band plus one; a band's edges sit side by side in BandEdges, so a test reads them
	// in one run.
	TArray<int32> BandStarts;
	TArray<FEdge> BandEdges;
};
