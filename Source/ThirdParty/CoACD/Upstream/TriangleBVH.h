// A bounding-volume tree over the triangles of a normalized solver model, for the self-intersection test of the
// manifold check.
#pragma once

#include "GeometryHelpers.h"

#include <vector>

namespace tw_coacd
{
class PartMesh;

struct TriangleBVHNode
{
	double Min[3];
	double Max[3];
	int32_t Left;  // left child, set when the node is split
	int32_t Right; // right child, set when the node is split
	int32_t First; // first triangle of the node in the tree's triangle order
	int32_t Count; // number of triangles; 0 marks an inner node
};

// Leaves hold at most two triangles (more only when no axis separates their centroids); all nodes live in one array of
// 2n - 1 entries allocated up front. Building polls cancellation (PollCancel) per triangle of every node's box and per
// split pass, a query once and per leaf it reaches, so both may throw Cancelled.
class TriangleBVH
{
public:
	// Own copy of the model; building reorders the triangles, the points keep their order and indices.
	std::vector<Vec3> Points;
	std::vector<Triangle> Triangles;
	std::vector<Vec3> Centroids; // one per triangle, reordered with them
	std::vector<TriangleBVHNode> Nodes;
	int32_t NodeCount = 0;
	int32_t Root = 0;

	static TriangleBVH Build(const PartMesh& Model);
	static TriangleBVH Build(const std::vector<Vec3>& InPoints, const std::vector<Triangle>& InTriangles);

	// True when the triangle (three indices into Points) intersects a triangle of Node's subtree that shares no corner
	// index with it and has no corner within 1e-5 on every axis of one of its corners. Pass Root (0) from outside.
	// Throws std::runtime_error with the texts of TrianglesIntersect.
	bool IntersectsTriangle(const Triangle& Query, int32_t Node = 0) const;

private:
	// The query triangle's box and its corners in single precision, computed once per query.
	struct FQueryShape
	{
		double Min[3];
		double Max[3];
		float Corners[3][3];
	};

	void ComputeBox(TriangleBVHNode& Node) const;
	void Split(int32_t NodeIndex);
	bool IntersectsBelow(const Triangle& Query, const FQueryShape& Shape, int32_t NodeIndex) const;
};

// Single-precision triangle-triangle intersection test of triangle V against triangle U, with its own handling of
// coplanar, nearly parallel and degenerate triangles; tolerances are absolute, for coordinates within -1 .. 1.
// Throws std::runtime_error "unexpected code path was hit" when both triangles are degenerate.
bool TrianglesIntersect(const float V0[3], const float V1[3], const float V2[3], const float U0[3], const float U1[3],
						const float U2[3]);
} // namespace tw_coacd
