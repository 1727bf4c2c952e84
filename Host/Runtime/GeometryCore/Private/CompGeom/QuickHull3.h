// Deterministic 3D quickhull over plain double coordinates; the engine-facing TConvexHull3 wraps it.
#pragma once

#include "CoreTypes.h"
#include "IndexTypes.h"

#include <vector>

namespace UE::Geometry::HullPrivate
{

// Computes the convex hull of Count points (XYZ holds three doubles per point, all finite).
// MaxHullVertices > 0 stops growing the hull once it has that many vertices (at least the initial tetrahedron is built).
// Returns the dimension of the point set (0 all equal, 1 collinear, 2 coplanar, 3 solid); only for 3 is OutTriangles
// filled, with indices into the input and (P2 - P0) x (P1 - P0) pointing out of the hull, in a fixed order that depends
// only on the input. Unless MaxHullVertices stopped the growth, every point lies inside or on every face (the side
// tests are exact).
int32 ComputeQuickHull3(const std::vector<double>& XYZ, int32 MaxHullVertices, std::vector<FIndex3i>& OutTriangles);

} // namespace UE::Geometry::HullPrivate
