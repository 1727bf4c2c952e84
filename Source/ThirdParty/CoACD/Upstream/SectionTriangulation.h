// Triangulation of a plane cut's cross-section: a 2D frame in the cutting plane and a constrained Delaunay
// triangulation of the section points with the section edges as constraints.
#pragma once

#include "CutPlane.h"

#include <utility>
#include <vector>

namespace tw_coacd
{
// A directed section edge between two 1-based section point numbers, running the way the positive part's boundary runs.
using SectionEdge = std::pair<int32_t, int32_t>;

enum class ESectionTriangulation : uint8_t
{
	Triangulated = 0,
	NoFrame = 1,   // the points are too close together or collinear; nothing triangulated
	KitFailure = 2 // the triangulation kit reported an error (duplicate 2D positions, for instance)
};

// Origin and unit axes of the section's 2D frame; Z leans to the positive side of the plane.
struct SectionFrame
{
	Vec3 Origin{};
	Vec3 X{};
	Vec3 Y{};
	Vec3 Z{};
};

// Builds the frame from the first point, the first point farther than 0.01 from it, and the first point off their line.
// False when there is no frame. When there is one, Plane gets bHasPoints and P0, P1, P2 (three spanning section points).
bool BuildSectionFrame(const std::vector<Vec3>& SectionPoints, SectionFrame& OutFrame, CutPlane& Plane);

// Triangulates the section points (in their 2D frame coordinates) with the section edges as constraints. Out triangles
// hold 1-based section point numbers, counter-clockwise in the frame; numbers above the point count refer to points
// the triangulation added at crossing edges. The points are not changed. Throws Cancelled.
ESectionTriangulation TriangulateSection(const std::vector<Vec3>& SectionPoints, std::vector<SectionEdge> SectionEdges,
										 std::vector<Triangle>& OutTriangles, CutPlane& Plane);
} // namespace tw_coacd
