// The thin-paint cover: after a backend and the element budgets, painted triangles that no element covers (their
// centroid or a corner farther than the cover tolerance from every element) are taken into nearby convex elements that
// grow over them, and the rest get thin slab-shaped convex elements (two-sided on sheets, reaching into the solid on
// one side elsewhere), within MaxHulls and clear of sampled walkable clearance. Never fails a request and writes no
// message: the caller words the outcome from the counts.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWFitSettings.h"
#include "Authoring/TWShape.h"
#include "Core/Queries/TWPreparedShape.h"

struct FTWMesh;
struct FTWDecompositionSettings;
struct FTWWalkableClearance;
class FTWCancellationToken;
class FTWMeshSpatialTrees;

// The four counts of one cover.
struct FTWThinPaintStats
{
	int32 Grown = 0;			// convex elements refitted to cover thin paint
	int32 Added = 0;			// thin elements appended
	int32 SkippedForBudget = 0; // thin patches left without an element because MaxHulls was reached
	int32 Uncovered = 0;		// painted triangles (of the cleaned painted mesh) still uncovered at the end
};

// Prepared copies of a list of elements for containment tests within a tolerance. Remembers the element that last
// contained a point and tries it first, so it is for one thread at a time.
struct FTWCoverageSet
{
	TArray<FTWPreparedShape> Shapes; // one per element; an element that fails to prepare contains nothing
	double Tolerance = 0.0;			 // [cm]
	mutable int32 LastHit = -1;

	void Build(const TArray<FTWShape>& Elements, double InTolerance);
	bool ContainsPoint(const FVector3d& Point) const;
	// The centroid and each of the three corners are contained (each by any element).
	bool CoversTriangle(const FVector3d& A, const FVector3d& B, const FVector3d& C) const;
};

// The working record of growing one element over thin paint.
struct FTWThinCoverContext
{
	const FTWMesh* Mesh = nullptr; // the cleaned painted mesh
	FTWFitSettings FitSettings;
	const FTWCancellationToken* Cancel = nullptr;
	const FTWWalkableClearance* WalkableClearance = nullptr; // may be null
	const FTWPreparedShape* BaseElement = nullptr;			 // the element being grown; may be null
	const FTWMeshSpatialTrees* Source = nullptr;			 // AABB and winding trees over every source triangle
	double CoverTolerance = 0.0;							 // [cm] o
	double SurfaceTolerance = 0.0;							 // [cm] S
	TArray<FVector3d> Points;								 // the element's point set so far, mesh space
	FTWShape Result;										 // the accepted shape
	bool bSucceeded = false;
	int32 FirstSupportSample = 0; // the surface sample that rejected the last candidate, tried first by the next
};

namespace TW
{
// Covers the painted triangles of Source (triangle ids) not covered by Shapes, editing Shapes in place: grown elements
// keep their HullId, Name and collision flags; added ones have none. WalkableClearance may be null. A stop returns the
// counts reached so far, matching the changes made.
FTWThinPaintStats CoverThinPaint(const FTWMesh& Source, TArrayView<const int32> PaintedTriangles,
								 const FTWDecompositionSettings& Settings, const FTWCancellationToken& Cancel,
								 const FTWWalkableClearance* WalkableClearance, TArray<FTWShape>& Shapes);

// Fits the context's points plus the listed triangles' corners (those not among the points already); on rejection
// tries the first half of the list, then the rest, each on the context as the previous try left it.
void CoverTrianglesWithElement(FTWThinCoverContext& Context, TArrayView<const int32> Triangles);

// True when each of 192 surface samples of Candidate lies within CoverTolerance of BaseElement (when given), within
// SurfaceTolerance of a source triangle, or inside the source solid.
bool IsCandidateSupportedBySource(const FTWShape& Candidate, const FTWPreparedShape* BaseElement,
								  const FTWMeshSpatialTrees& Source, double CoverTolerance, double SurfaceTolerance);
} // namespace TW
