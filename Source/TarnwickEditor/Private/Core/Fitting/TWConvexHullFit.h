// Convex hull with at most a given number of vertices that still encloses every point, grown by an inflate. The
// engine hull with a vertex cap is the first candidate, scaled about its centroid until it covers every point; when
// that needed more than 0.1 % of scaling, a greedy farthest-point selection of hull vertices (as selected and pushed
// outward face by face) competes, and the smallest valid candidate wins. When none is usable a box or tetrahedron
// around the points is returned. Normalized coordinates throughout.
#pragma once

#include "CoreMinimal.h"
#include "IndexTypes.h"

// A hull scaled about its centroid so that it covers a point set.
struct FTWScaledHull
{
	TArray<FVector3d> Vertices; // the scaled hull vertices, by ascending hull-point index
	double Ratio = 1.0;			// [Limit: >= 1] farthest covered point beyond the hull, relative to each face's distance
	double Volume = 0.0;		// six times the scaled hull's volume; only for comparing candidates
	bool bValid = false;		// the candidate is usable
	bool bCollapsed = false;	// a negative inflate shrank the hull to nothing
};

namespace TW
{
// Vertices (at most MaxVertices [Limit: 4..65536]) of a convex hull that encloses Points, faces moved out by InflateN
// (may be negative). TolN is the normalized tolerance (> 0). False with "Convex fitting requires at least four
// non-coplanar points." or "Negative inflate collapses the convex hull.".
bool FitConvexHull(TArrayView<const FVector3d> Points, int32 MaxVertices, double InflateN, double TolN,
				   TArray<FVector3d>& OutVertices, FString& OutError);

// Scales the hull (triangles index HullPoints) about the centroid of its vertices so that every point of PointsToCover
// lies inside and the nearest face moves out by InflateN. Not valid when a face is degenerate, or a vertex leaves the
// box of half sizes BoxBound around BoxCenter.
FTWScaledHull ScaleHullToCover(TArrayView<const FVector3d> PointsToCover, TArrayView<const FVector3d> HullPoints,
							   TArrayView<const UE::Geometry::FIndex3i> HullTriangles, double InflateN,
							   const FVector3d& BoxCenter, const FVector3d& BoxBound);

// Greedy farthest-point hull inside the budget: OutHullPoints are the hull vertices of Points (from a hull capped at
// max(4 Budget, 512) points), OutSelection at most Budget of them that span nearly everything. False when a hull fails
// or the selection has 3 points or fewer. OutSelectionTriangles (may be null) receives the uncapped hull of
// OutSelection (indices into it) where the selection rounds built it, and is left empty where they did not run.
bool SelectHullVertices(TArrayView<const FVector3d> Points, int32 Budget, TArray<FVector3d>& OutHullPoints,
						TArray<FVector3d>& OutSelection, TArray<UE::Geometry::FIndex3i>* OutSelectionTriangles = nullptr);

// Moves the vertices of InOutSelection along the normals of hull faces that points of PointsToCover lie beyond, in at
// most 12 rounds.
void PushHullOutward(TArrayView<const FVector3d> PointsToCover, TArray<FVector3d>& InOutSelection);

// The 8 corners of the inflated box Bounds (MaxVertices >= 8), otherwise a tetrahedron around it. False with
// "Negative inflate collapses the convex hull." when the inflate makes a half extent negative.
bool MakeFallbackConvex(const FBox3d& Bounds, int32 MaxVertices, double InflateN, double TolN, TArray<FVector3d>& OutVertices,
						FString& OutError);
} // namespace TW
