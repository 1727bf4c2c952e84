// A cheap lower bound on the volume TConvexHull3::ComputeVolume returns for the union of two point sets, so that a merge
// candidate whose bound already costs more than the best merge need not have its hull built.
#pragma once

#include "BoxTypes.h"
#include "CoreTypes.h"

namespace UE::Geometry::UnionHullVolumeBound
{

// What the bound needs to know of one point set.
struct FPointSet
{
	// The exact bounds of the points.
	FAxisAlignedBox3d Bounds;
	// How many points the set holds.
	int32 NumPoints = 0;
	// At most the volume of the set's convex hull (0 when nothing is known).
	double VolumeLowerBound = 0.0;
};

// At most the true volume of the hull of points spanning Bounds, given Volume, the sum of NumTriangles signed tetrahedra
// over that hull's triangles from an apex within Bounds, as rounded arithmetic gives it: Volume less its largest
// rounding error, never negative.
double HullVolumeLowerBound(double Volume, int32 NumTriangles, const FAxisAlignedBox3d& Bounds);

// At most what ComputeVolume returns for the points of A followed by the points of B, whatever rounding it meets, given
// KnownVolume, at most the true volume of the union's hull as known otherwise (0 when nothing is known); -infinity
// when the sets' measures are not finite.
double UnionHullVolumeLowerBound(const FPointSet& A, const FPointSet& B, double KnownVolume = 0.0);

} // namespace UE::Geometry::UnionHullVolumeBound
