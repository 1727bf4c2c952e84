/*
 * Sorts the outline's edges into bands once, in the constructor, so that IsInside counts crossings
 * in a single band. Both choose bands through GetBand, so an edge that spans a point's height is
 * always listed in that point's band.
 */
#include "Editing/TWScreenPolygonIndex.h"

FTWScreenPolygonIndex::FTWScreenPolygonIndex(TConstArrayView<FVector2D> InPolygon)
	: Polygon(InPolygon.GetData(), InPolygon.Num()), Bounds(ForceInit)
{
	if (Polygon.Num() < 3)
	{
		return;
	}
	for (const FVector2D& Point : Polygon)
	{
		Bounds += Point;
	}
	// About two edges per band on a convex outline; a band count of zero height would divide by zero.
	const int32 Bands = FMath::Clamp(Polygon.Num() / 2, 1, 4096);
	BandCount = Bands;
	BandHeight = FMath::Max((Bounds.Max.Y - Bounds.Min.Y) / Bands, UE_DOUBLE_SMALL_NUMBER);
	TArray<int32> Counts;
	Counts.SetNumZeroed(Bands + 1);
	const auto ForEachEdgeBand = [this](auto&& Visit)
	{
		for (int32 Edge = 0; Edge < Polygon.Num(); ++Edge)
		{
			const FVector2D& A = Polygon[Edge];
			const FVector2D& B = Polygon[(Edge + 1) % Polygon.Num()];
			const int32 Last = GetBand(FMath::Max(A.Y, B.Y));
			for (int32 Band = GetBand(FMath::Min(A.Y, B.Y)); Band <= Last; ++Band)
			{
				Visit(Band, Edge);
			}
		}
	};
	ForEachEdgeBand([&Counts](int32 Band, int32) { ++Counts[Band + 1]; });
	for (int32 Band = 0; Band < Bands; ++Band)
	{
		// Running sum: bands holding 2, 3 and 1 edges, stored as 0, 2, 3, 1, become 0, 2, 5, 6,
		// the start of each band and the total.
		Counts[Band + 1] += Counts[Band];
	}
	// Copied before the second pass, which advances Counts as write positions.
	BandStarts = Counts;
	BandEdges.SetNumUninitialized(Counts.Last());
	ForEachEdgeBand(
		[this, &Counts](int32 Band, int32 Edge) {
			BandEdges[Counts[Band]++] = FEdge{Polygon[Edge], Polygon[(Edge + 1) % Polygon.Num()]};
		});
}

bool FTWScreenPolygonIndex::IsInside(const FVector2D& Point) const
{
	if (BandCount == 0 || !Bounds.IsInside(Point))
	{
		return false;
	}
	bool bInside = false;
	// A band's slots lie within BandEdges by construction, so they are read without range checks.
	const int32 Band = GetBand(Point.Y);
	const FEdge* const Edges = BandEdges.GetData();
	const int32 End = BandStarts.GetData()[Band + 1];
	for (int32 Slot = BandStarts.GetData()[Band]; Slot < End; ++Slot)
	{
		const FVector2D& A = Edges[Slot].A;
		const FVector2D& B = Edges[Slot].B;
		// A vertex exactly at the point's height counts as not above it, so an outline passing
		// through it there is crossed once. Horizontal edges fail the first test, which keeps the
		// divisor from being zero.
		if ((A.Y > Point.Y) != (B.Y > Point.Y) && Point.X < (B.X - A.X) * (Point.Y - A.Y) / (B.Y - A.Y) + A.X)
		{
			bInside = !bInside;
		}
	}
	return bInside;
}
