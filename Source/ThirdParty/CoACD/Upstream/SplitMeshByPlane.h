// The solver's plane cut: splits a closed triangle mesh into its positive and negative parts and closes both with a
// cap triangulated from the cross-section.
#pragma once

#include "CutPlane.h"
#include "GeometryHelpers.h"

#include <memory>
#include <vector>

namespace tw_coacd
{
class PartMesh;
class FSectionBuilder;

// One plane cut with its parts assembled on demand, so that a caller who may drop the cut after seeing one part builds
// the other only when it needs it. Each part comes out as SplitMeshByPlane gives it. Cutting again starts afresh in
// the buffers of the cut before.
class FPlaneCut
{
public:
	FPlaneCut();
	~FPlaneCut();
	FPlaneCut(const FPlaneCut&) = delete;
	FPlaneCut& operator=(const FPlaneCut&) = delete;

	// Cuts Mesh (which must outlive this object until the parts are assembled) and closes the section, setting Plane's
	// frame and the cut area as SplitMeshByPlane does. False when the triangulation kit failed: no part may then be
	// assembled. Throws Cancelled.
	bool Cut(const PartMesh& Mesh, CutPlane& Plane);
	// Whether the positive (or the negative) part would have no points.
	bool IsPartEmpty(bool bPositive) const;
	// Appends the positive (or the negative) part to Out, which must be empty. Throws Cancelled.
	void Assemble(bool bPositive, PartMesh& Out) const;
	double GetCutArea() const { return CutArea; }

private:
	std::unique_ptr<FSectionBuilder> Builder;
	std::vector<Triangle> Cap;
	double CutArea = 0.0;
};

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
