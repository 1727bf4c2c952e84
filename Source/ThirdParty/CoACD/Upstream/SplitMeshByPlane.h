// The solver's plane cut: splits a closed triangle mesh into its positive and negative parts and closes both with a
// cap triangulated from the cross-section.
#pragma once

#include "CutPlane.h"

namespace tw_coacd
{
class PartMesh;

// Positive and Negative must be empty (the cut only appends and sets their Bounds). Each part gets its kept input
// vertices in ascending id, then every section point; its triangles follow the input order, then the cap (outward for
// the positive part, reversed in the negative one). The parts are not welded: a vertex on the plane may be present
// twice. OutCutArea is the cap's area, 0 when the section had no frame, and -10 when it had fewer than three points.
// Plane.bHasPoints and P0 .. P2 are set when the section has a frame. Returns false when the triangulation kit failed;
// the parts are then unfinished and must be discarded. Straddling triangles that cross fewer than two of their edges
// within the slack are dropped from both parts. Throws Cancelled.
bool SplitMeshByPlane(const PartMesh& Mesh, PartMesh& Positive, PartMesh& Negative, CutPlane& Plane, double& OutCutArea);

// Writes where the line through P and Q meets the plane; true when that point lies within the axis-aligned box of P
// and Q grown by Slack on every side. A segment parallel to the plane has no crossing.
bool IntersectSegmentWithPlane(const CutPlane& Plane, const Vec3& P, const Vec3& Q, Vec3& OutX, double Slack);
} // namespace tw_coacd
