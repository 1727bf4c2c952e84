// How far a part strays from its convex hull: a cheap volume term, a sampled surface distance, their combination
// that the decomposition loop tests, and the vertex gap between two hulls. Distances are in the normalised frame.
#pragma once

#include "PartMesh.h"

#include <vector>

namespace tw_coacd
{
struct SolverParams;

// The value that means "not measurable".
constexpr double NotMeasurable = 1.7976931348623157e308;

// Weight times the radius of a sphere holding |Volume(part) - Volume(hull)|.
double VolumeCost(const PartMesh& Part, const PartMesh& Hull, double Weight);


// Sampled symmetric distance between the surfaces of Part and Hull. Stops at the first sample farther than Limit
// and then sets *OutStoppedEarly (may be null): the value is a lower bound already above Limit. NotMeasurable when
// either side yields no sample.
double SurfaceCost(const PartMesh& Part, const PartMesh& Hull, int32_t Resolution, uint32_t Seed, double Limit,
				   bool* OutStoppedEarly);

// The kernel of SurfaceCost: the largest distance from a sample of either surface to the triangles (of the other mesh)
// that carry its 10 nearest samples. Samples of B are scanned first.
double SampledHausdorff(const PartMesh& MeshA, const std::vector<Vec3>& SamplesA, const std::vector<int32_t>& TrianglesOfA,
						const PartMesh& MeshB, const std::vector<Vec3>& SamplesB, const std::vector<int32_t>& TrianglesOfB,
						double Limit, bool* OutStoppedEarly);

double PointTriangleDistance(const Vec3& Point, const Vec3& Corner0, const Vec3& Corner1, const Vec3& Corner2);

// Distance to the segment; NotMeasurable when the foot of the perpendicular falls outside it.
double PointSegmentDistance(const Vec3& Point, const Vec3& End0, const Vec3& End1);

// Smallest distance from a vertex of A to its nearest vertex of B; NotMeasurable when A has no points.
double HullGap(const PartMesh& HullA, const PartMesh& HullB);

// The concavity the decomposition loop compares with Params.Threshold.
double PartConcavity(const PartMesh& Part, const PartMesh& Hull, const SolverParams& Params);

// PartConcavity(Part, Hull, Params) <= Params.Threshold, without measuring the samples that provably lie within it.
bool IsPartWithinThreshold(const PartMesh& Part, const PartMesh& Hull, const SolverParams& Params);
} // namespace tw_coacd
