// Convex hull of a 3D point set.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Templates/Function.h"
#include "IndexTypes.h"
#include "VectorTypes.h"

#include <vector>

namespace UE::Geometry
{

// The storage one solver reuses from hull to hull.
struct FConvexHull3Scratch
{
	std::vector<double> XYZ;
	std::vector<int32> Ids;
	std::vector<FIndex3i> Triangles;
};

// Computes the convex hull of points given by an accessor. The result is deterministic: the same points in the same
// order always give the same triangles in the same order, bit for bit.
//
// Without a vertex limit every input point lies inside or on the hull: which side of a face a point is on is decided
// exactly, so nearly coplanar input (flat prisms, fitted cylinders) still gives a convex, consistently wound hull.
//
// Winding: for every triangle (P0, P1, P2) the plane normal (P2 - P0) x (P1 - P0) points out of the hull (the engine's
// clockwise-from-outside convention), so a fast winding number over the hull is +1 inside.
//
// Degenerate input (no point, all points equal, collinear or coplanar within a tolerance of about 1e-12 of the points'
// size) makes Solve return false with GetDimension() below 3. Points with a non-finite coordinate are ignored.
template <typename RealType> class TConvexHull3
{
public:
	// Stop growing the hull once it has this many vertices; input points may then lie outside it. Values of 4 or less
	// give the first tetrahedron; 0 or below means no limit. [Limit: -1 = none]
	int32 NumHullPointsLimit = -1;

	// Hull of the points 0 .. NumPoints - 1 that Filter accepts. Returns true when a three-dimensional hull was built.
	bool Solve(int32 NumPoints, TFunctionRef<TVector<RealType>(int32)> GetPointFunc, TFunctionRef<bool(int32)> Filter);
	bool Solve(int32 NumPoints, TFunctionRef<TVector<RealType>(int32)> GetPointFunc)
	{
		return Solve(NumPoints, GetPointFunc, [](int32) { return true; });
	}
	// The same over an array, reading it directly.
	bool Solve(TArrayView<const TVector<RealType>> Points);

	// 0: no point or all points equal; 1: collinear; 2: coplanar; 3: a solid hull.
	int32 GetDimension() const { return Dimension; }

	// Hull triangles as indices into the input points; empty unless the dimension is 3.
	const TArray<FIndex3i>& GetTriangles() const { return Hull; }
	void GetTriangles(TFunctionRef<void(FIndex3i)> TriangleFunc) const
	{
		for (const FIndex3i& Triangle : Hull)
		{
			TriangleFunc(Triangle);
		}
	}
	// Hands the triangles over; the hull is empty afterwards.
	TArray<FIndex3i>&& MoveTriangles() { return MoveTemp(Hull); }

	// Volume enclosed by the hull of Vertices; 0 when they do not span three dimensions.
	static RealType ComputeVolume(TArrayView<const TVector<RealType>> Vertices);

private:
	int32 Dimension = 0;
	TArray<FIndex3i> Hull;
	// Kept between solves, so that a solver used for many hulls allocates its input and output once.
	FConvexHull3Scratch Scratch;
};

typedef TConvexHull3<float> FConvexHull3f;
typedef TConvexHull3<double> FConvexHull3d;

} // namespace UE::Geometry
