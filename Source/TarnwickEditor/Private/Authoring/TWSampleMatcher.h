// Matching of stored paint samples to the triangle samples of a mesh on a uniform grid whose cell edge is the distance
// tolerance: each sample looks only at the 27 cells around its own, so the work grows with samples plus triangles, not
// with their product. Shared by the reimport remap of the authoring data and the editor's stale-paint tools.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWTriangleSample.h"
#include "Math/IntVector.h"

namespace TW
{
// floor(Quotient) clamped to -2147483646..2147483645; 0 for NaN.
int32 ClampedGridCell(double Quotient);

class FTWSampleMatcher
{
public:
	// Candidates is kept by reference and must outlive the matcher. Tolerance [cm] must be positive and finite.
	FTWSampleMatcher(const TArray<FTWTriangleSample>& InCandidates, double InTolerance, double MaxAngleDegrees);

	// The nearest candidate within the tolerance (inclusive) whose normal is within the angle; equal distances go to
	// the smaller source triangle id. Null when none.
	const FTWTriangleSample* FindBest(const FTWTriangleSample& Stored) const;

private:
	FIntVector3 CellKey(const FVector3d& Centroid) const;

	const TArray<FTWTriangleSample>& Candidates;
	TMap<FIntVector3, TArray<int32>> Cells;
	double Tolerance = 0.0;
	double InverseTolerance = 0.0;
	double MinNormalDot = 0.0;
};
} // namespace TW
