// Small closed meshes and mesh checks shared by the solver module's tests.
#pragma once

#include "GeometryHelpers.h"

#include <vector>

namespace TWTest
{
struct FSolverMesh
{
	std::vector<tw_coacd::Vec3> Points;
	std::vector<tw_coacd::Triangle> Triangles;

	// Flat arrays as the C interface takes them.
	std::vector<double> FlatVertices() const;
	std::vector<int32_t> FlatIndices() const;
	// Appends another mesh, shifting its indices.
	void Append(const FSolverMesh& Other);
};

// Axis-aligned box from Min to Max, 8 points and 12 outward triangles.
FSolverMesh MakeBox(const tw_coacd::Vec3& Min, const tw_coacd::Vec3& Max);
// Unit cube whose faces are each split into N x N quads (6 * 2 * N * N triangles), outward.
FSolverMesh MakeSubdividedCube(int32_t N);
// A square frame: outer square 0..3, a square hole 1..2 through it, z from 0 to 1; volume 8, outward.
FSolverMesh MakeSquareFrame();
// Geodesic sphere of radius 1 around the origin, outward.
FSolverMesh MakeIcosphere(int32_t Subdivisions);

// Signed enclosed volume (positive for an outward closed surface).
double SignedVolume(const std::vector<tw_coacd::Vec3>& Points, const std::vector<tw_coacd::Triangle>& Triangles);
// True when, after welding points at identical positions, every directed edge is matched by exactly one reverse edge.
bool IsClosed(const std::vector<tw_coacd::Vec3>& Points, const std::vector<tw_coacd::Triangle>& Triangles);
} // namespace TWTest
