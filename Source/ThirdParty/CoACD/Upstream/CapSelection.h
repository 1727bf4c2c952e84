// Selection of the cap triangles of a plane cut among the triangles of its triangulated cross-section.
#pragma once

#include "SectionTriangulation.h"

#include <set>

namespace tw_coacd
{
// True when at least one corner of the triangle (1-based section point numbers) is in the set.
bool TouchesCoplanarPoint(const std::set<int32_t>& CoplanarSectionPoints, const Triangle& SectionTriangle);

// Keeps the section triangles inside the section: floods from the inner side of every section edge, excluding the
// outer side's triangle for good, and refuses seeds that touch a corner of a mesh face lying in the plane (so such a
// face is not covered twice). Returns the cap triangles (1-based section point numbers) in selection order; triangles
// that use points the triangulation added are never selected. Throws Cancelled.
std::vector<Triangle> SelectCapTriangles(const std::vector<Vec3>& SectionPoints, const std::vector<Vec3>& CoplanarPoints,
										 const std::vector<SectionEdge>& SectionEdges,
										 const std::vector<Triangle>& SectionTriangles);
} // namespace tw_coacd
