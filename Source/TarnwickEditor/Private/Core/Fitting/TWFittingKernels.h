// Small geometric routines shared by the single-shape fitter and its searches: minimal enclosing spheres, principal
// axes, robust triangle normals and convex-hull helpers. They expect normalized coordinates (points within a unit half
// extent), so their fixed epsilons act as relative tolerances. Pure and reentrant; failures are a false result, an
// invalid sphere or a zero normal, never an exception.
#pragma once

#include "CoreMinimal.h"
#include "IndexTypes.h"

// A sphere as centre and squared radius; a negative squared radius is the empty sphere a construction starts from.
struct FTWEnclosingSphere
{
	FVector3d Center = FVector3d::ZeroVector;
	double RadiusSquared = -1.0;
};

namespace TW
{
// Smallest sphere around the points (Welzl 1991, incremental over a fixed-seed shuffle, so repeatable for one input
// order); its squared radius is finally raised so that every point lies inside exactly. Empty input gives the empty
// sphere.
FTWEnclosingSphere ComputeMinimalEnclosingSphere(TArrayView<const FVector3d> Points);

// The same sphere, bit for bit, computed without a copy: InOutPoints is left in the shuffled order.
FTWEnclosingSphere ComputeMinimalEnclosingSphereInPlace(TArrayView<FVector3d> InOutPoints);

// Circumscribed sphere of a triangle; collinear or coincident corners give the diametral sphere of the longest edge.
FTWEnclosingSphere CircumscribeTriangle(const FVector3d& A, const FVector3d& B, const FVector3d& C);

// Circumscribed sphere of a tetrahedron; coplanar corners give the smallest sphere through two or three of them that
// holds all four (or their centroid sphere when none does).
FTWEnclosingSphere CircumscribeTetrahedron(const FVector3d& A, const FVector3d& B, const FVector3d& C, const FVector3d& D);

// Six unit directions: the three eigenvectors of the points' covariance (Jacobi, unsorted; an eigenvector that comes
// out degenerate is zero), then world X, Y and Z. Always six entries.
TArray<FVector3d> ComputePrincipalAxes(TArrayView<const FVector3d> Points);

// Unit normal of (B - A) x (C - A), pre-scaled so tiny or huge triangles neither underflow nor overflow; zero for a
// degenerate or non-finite triangle.
FVector3d ComputeSafeTriangleNormal(const FVector3d& A, const FVector3d& B, const FVector3d& C);

// Triangles of the convex hull of the points (indices into Points, the engine's order and winding). PointCap limits
// the hull's vertex count (-1 = none); with a cap some points may lie outside the result. False, with OutTriangles
// empty, for fewer than 4 points or a hull that is not three-dimensional.
bool ComputeHullTriangles(TArrayView<const FVector3d> Points, TArray<UE::Geometry::FIndex3i>& OutTriangles, int32 PointCap = -1);

// Every corner index of the triangles, ascending, each once.
TArray<int32> CollectTriangleVertexIndices(TArrayView<const UE::Geometry::FIndex3i> Triangles);

// One unit normal per triangle, oriented away from the mean of the triangles' vertices.
TArray<FVector3d> ComputeOutwardFaceNormals(TArrayView<const FVector3d> Points,
											TArrayView<const UE::Geometry::FIndex3i> Triangles);
// The same, given the triangles' corner indices as CollectTriangleVertexIndices lists them.
TArray<FVector3d> ComputeOutwardFaceNormals(TArrayView<const FVector3d> Points,
											TArrayView<const UE::Geometry::FIndex3i> Triangles, TArrayView<const int32> Used);

// Outward planes of the hull of the points (unit normal N and W = N . corner, so N . p - W is the height above a face).
// False for fewer than 4 points, a hull that is not three-dimensional or a degenerate face; OutPlanes may then be partial.
bool ComputeHullPlanes(TArrayView<const FVector3d> Points, TArray<FPlane>& OutPlanes);

// Ordering of indices by decreasing value, ties (and incomparable values) by increasing index.
bool CompareByValueDescending(TArrayView<const double> Values, int32 I, int32 J);
} // namespace TW
