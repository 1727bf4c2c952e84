// FTWTriangleTree: a bounding-volume tree over the triangles of one FTWMesh, for the nearest surface point, the first
// triangle a ray hits and every triangle within a distance of a point. Also the closest-point and ray-box routines the
// queries are built on, which the prepared shapes and the brush kernels call directly.
#pragma once

#include "CoreMinimal.h"

struct FTWMesh;

// One node of the tree. Every node covers a contiguous range of FTWTriangleTree::TriangleOrder; a leaf holds 1 to 8
// triangles, an inner node more, split into a left half of Count / 2 entries and a right half of the rest.
struct FTWTriangleTreeNode
{
	FBox Bounds;	  // around every corner of every triangle of the range
	int32 First = 0;  // start of the range in TriangleOrder
	int32 Count = 0;  // length of the range, at least 1
	int32 Left = -1;  // first child in Nodes, -1 for a leaf
	int32 Right = -1; // second child in Nodes, -1 for a leaf

	bool IsLeaf() const { return Left < 0; }
};

// A plain value type, empty until Build succeeds. It keeps its own copy of the geometry, so the source mesh may change
// or go away after Build. Building is not thread-safe against queries; the queries are const with all their working
// state on the stack, so any number of threads may query one built tree at once.
class FTWTriangleTree
{
public:
	TArray<FVector3d> Vertices;		   // copy of the mesh's vertices
	TArray<FIntVector3> Triangles;	   // copy of the mesh's triangles; tree triangle index == mesh triangle index
	TArray<int32> TriangleOrder;	   // permutation of the triangle indices; each node owns one contiguous range
	TArray<FTWTriangleTreeNode> Nodes; // pre-order (a node, its whole left subtree, then its right subtree); root is 0

	// Empties the tree, validates the mesh and builds over its vertices and triangles. False leaves the tree empty
	// with the mesh's validation message in OutError.
	bool Build(const FTWMesh& Mesh, FString& OutError);

	bool IsEmpty() const { return Nodes.IsEmpty(); }

	// Distance from Point to the nearest surface point, or the largest finite double when nothing is found (an empty
	// tree, a non-finite Point, or one so far out that its squared distances overflow). OutTriangle is -1 unless
	// something was found; OutPoint is written only then. Among equally near triangles the first one met wins
	// (nearer child first, the right child first on equal box distances).
	double FindNearestPoint(const FVector3d& Point, FVector3d& OutPoint, int32& OutTriangle) const;

	// First hit of the ray Origin + t * Direction, 0 <= t <= MaxDistance, against either face of any triangle.
	// Direction need not be unit. Among hits at the same distance the lowest triangle index wins. A zero or
	// non-finite direction, a non-finite origin or a negative or non-finite MaxDistance never hit. OutTriangle is -1
	// unless it hit; OutHit is written only on a hit.
	bool Raycast(const FVector3d& Origin, const FVector3d& Direction, FVector3d& OutHit, int32& OutTriangle,
				 double MaxDistance) const;

	// Every triangle whose closest point lies within Distance of Point, sorted ascending. OutTriangles is emptied first
	// (keeping its allocation) and stays empty for an empty tree or a non-finite point or distance or a negative one.
	void FindTrianglesWithinDistance(const FVector3d& Point, double Distance, TArray<int32>& OutTriangles) const;

private:
	// Appends the node over TriangleOrder[First .. First + Count - 1] and its subtree; returns the node's index.
	int32 BuildNode(int32 First, int32 Count);
};

namespace TW
{
// The point of triangle ABC nearest to P. A degenerate (zero-area) triangle answers with the nearest point of its
// edges AB, BC, CA.
FVector3d ClosestPointOnTriangle(const FVector3d& P, const FVector3d& A, const FVector3d& B, const FVector3d& C);

// The point of the segment S0-S1 nearest to P; S0 for a segment of (near) zero length.
FVector3d ClosestPointOnSegment(const FVector3d& P, const FVector3d& S0, const FVector3d& S1);

// True when the ray Origin + t * Direction, 0 <= t <= MaxT, meets the box (boundary included). Direction is unit.
bool RayIntersectsBox(const FBox& Box, const FVector3d& Origin, const FVector3d& Direction, double MaxT);
} // namespace TW
