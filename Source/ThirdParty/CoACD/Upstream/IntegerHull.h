// The exact convex hull of a point set, computed on integer coordinates by Bullet's btConvexHullComputer in single
// precision, as plain arrays in the half-edge form that hull consumers walk.
#pragma once

#include "GeometryHelpers.h"

#include <vector>

namespace tw_coacd
{
// Owns its three arrays, allocated and freed through Bullet's aligned-allocation hooks. Move-only.
class IntegerHull
{
public:
	// Corner k is (Corners[4k], Corners[4k + 1], Corners[4k + 2]); the fourth float is padding.
	float* Corners = nullptr;
	int32_t CornerCount = 0;
	// Half-edge e is (Next, Reverse, Target) = Edges[3e .. 3e + 2]: Next and Reverse are offsets in half-edges from e
	// (to the next half-edge around e's source corner, and to the opposite half-edge); Target is e's end corner.
	int32_t* Edges = nullptr;
	int32_t EdgeCount = 0;
	// One half-edge per face; walking a face's half-edges visits its corners counter-clockwise seen from outside.
	int32_t* Faces = nullptr;
	int32_t FaceCount = 0;

	IntegerHull() = default;
	IntegerHull(IntegerHull&& Other) noexcept;
	IntegerHull& operator=(IntegerHull&& Other) noexcept;
	IntegerHull(const IntegerHull&) = delete;
	IntegerHull& operator=(const IntegerHull&) = delete;
	~IntegerHull();

	int32_t Target(int32_t Edge) const { return Edges[3 * Edge + 2]; }
	int32_t Reverse(int32_t Edge) const { return Edge + Edges[3 * Edge + 1]; }
	int32_t NextAroundSource(int32_t Edge) const { return Edge + Edges[3 * Edge]; }
	int32_t Source(int32_t Edge) const { return Target(Reverse(Edge)); }
	int32_t NextOfFace(int32_t Edge) const { return NextAroundSource(Reverse(Edge)); }
	Vec3 Corner(int32_t Index) const;

private:
	void Release();
};

// Shrink and ShrinkClamp are handed to the hull computer unchanged; -1 (every caller) means no shrinking. The points
// are rounded to single precision first.
IntegerHull ComputeIntegerHull(std::vector<Vec3> Points, float Shrink, float ShrinkClamp);
} // namespace tw_coacd
