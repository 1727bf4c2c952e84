/*
 * Measures which share of a painted area a candidate mesh fails to reach. The constructor builds
 * the candidate's search trees and stores each painted triangle's area; FindUncovered then fills
 * in distance and winding per centroid on demand. These cached values do not depend on the
 * distance asked for, so a later call with another distance only repeats the comparison.
 */
#include "Core/Decomposition/TWPaintCoverage.h"

#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWTriangleGeometry.h"
#include "Core/Mesh/TWCancelPoll.h"
#include "Core/Mesh/TWMeshSpatialTrees.h"

FTWPaintCoverage::FTWPaintCoverage(const FTWMesh& InPainted, const FTWMesh& Candidate, const FTWCancellationToken* Cancel)
	: Painted(InPainted), bEmptyCandidate(Candidate.Triangles.IsEmpty())
{
	// An empty candidate leaves Trees null and States empty, so FindUncovered has to return before
	// it touches either.
	if (!bEmptyCandidate)
	{
		Trees = MakeUnique<FTWMeshSpatialTrees>(Candidate, Cancel);
		States.SetNum(Painted.Triangles.Num());
		for (int32 Triangle = 0; Triangle < Painted.Triangles.Num(); ++Triangle)
		{
			States[Triangle].Area = TW::TriangleAreaVector(Painted, Triangle).Length();
		}
	}
}

// Defined here because TUniquePtr needs the complete tree type to delete it, and the header only
// forward-declares it.
FTWPaintCoverage::~FTWPaintCoverage() = default;

double FTWPaintCoverage::FindUncovered(double Distance, TArray<int32>* OutTriangles, const FTWCancellationToken* Cancel)
{
	if (OutTriangles)
	{
		OutTriangles->Reset();
	}
	if (bEmptyCandidate)
	{
		if (OutTriangles)
		{
			for (int32 Triangle = 0; Triangle < Painted.Triangles.Num(); ++Triangle)
			{
				OutTriangles->Add(Triangle);
			}
		}
		return 1.0;
	}
	double Uncovered = 0.0, Total = 0.0;
	for (int32 Triangle = 0; Triangle < Painted.Triangles.Num(); ++Triangle)
	{
		if (TW::ShouldStopAtElement(Cancel, Triangle))
		{
			return 1.0;
		}
		FCentroidState& State = States[Triangle];
		Total += State.Area;
		const bool bMeasure = !State.bNearestKnown || !State.bWindingKnown;
		const FVector3d Centroid = bMeasure ? TW::TriangleCentroid(Painted, Triangle) : FVector3d::ZeroVector;
		if (!State.bNearestKnown)
		{
			State.bHasNearest = Trees->FindNearestTriangle(Centroid, State.DistanceSquared) >= 0;
			State.bNearestKnown = true;
		}
		const bool bFar = !State.bHasNearest || State.DistanceSquared > Distance * Distance;
		// Winding is queried only for far centroids, as a near one counts as covered either way.
		if (bFar && !State.bWindingKnown)
		{
			State.AbsWinding = FMath::Abs(Trees->FastWindingNumber(Centroid));
			State.bWindingKnown = true;
		}
		// The absolute value makes the inside test independent of the candidate's winding
		// direction.
		if (bFar && State.AbsWinding < 0.5)
		{
			if (OutTriangles)
			{
				OutTriangles->Add(Triangle);
			}
			Uncovered += State.Area;
		}
	}
	// With areas 3 and 1 and only the second uncovered, this gives 0.25. Paint without area counts
	// as fully uncovered.
	return Total > 0.0 ? Uncovered / Total : 1.0;
}
