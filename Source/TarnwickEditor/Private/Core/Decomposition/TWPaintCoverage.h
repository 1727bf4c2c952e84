// How far a closing candidate leaves painted triangles uncovered, at any distance: the candidate's trees are built
// once, and each painted centroid's nearest candidate triangle and winding number are measured at most once, so the
// closing asks the same candidate at two distances (its uncovered share, then the triangles its thickening reads)
// without building or querying anything twice.
#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"

class FTWCancellationToken;
class FTWMeshSpatialTrees;
struct FTWMesh;

class FTWPaintCoverage
{
public:
	// Painted must outlive this object; Candidate may change or go away after construction. Cancel (may be null) is
	// polled while the trees are built.
	FTWPaintCoverage(const FTWMesh& Painted, const FTWMesh& Candidate, const FTWCancellationToken* Cancel);
	~FTWPaintCoverage();
	FTWPaintCoverage(const FTWPaintCoverage&) = delete;
	FTWPaintCoverage& operator=(const FTWPaintCoverage&) = delete;

	// The share of the painted area whose triangles' centroids lie farther than Distance [cm] from the candidate and
	// outside it; OutTriangles (may be null) lists those triangles. 1 (every triangle listed) for an empty candidate. A
	// stop of Cancel (may be null), polled every few thousand triangles, ends it with 1 and a partial list, which the
	// caller then drops.
	double FindUncovered(double Distance, TArray<int32>* OutTriangles, const FTWCancellationToken* Cancel);

private:
	// One painted triangle's area and what its centroid has shown of the candidate so far.
	struct FCentroidState
	{
		double Area = 0.0;			  // [cm^2]
		double DistanceSquared = 0.0; // to the nearest candidate triangle, where bHasNearest
		double AbsWinding = 0.0;	  // |winding number| of the candidate, where bWindingKnown
		bool bNearestKnown = false;
		bool bHasNearest = false;
		bool bWindingKnown = false;
	};

	const FTWMesh& Painted;
	bool bEmptyCandidate = false;
	TUniquePtr<FTWMeshSpatialTrees> Trees;
	TArray<FCentroidState> States;
};
