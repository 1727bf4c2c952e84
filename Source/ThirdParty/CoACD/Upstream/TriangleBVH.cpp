/*
 * Builds a box tree over its own copy of a mesh's triangles, then answers whether a query triangle
 * meets one of them. Building gives the root the whole triangle range and halves ranges in place,
 * moving triangles and centroids together, so a node is just a slice of the array. A node's box
 * must exist before it is split, because the split position comes from it. Queries discard
 * subtrees by box in double precision and pass the surviving pairs to the single-precision
 * triangle test.
 */
#include "TriangleBVH.h"

#include "PartMesh.h"
#include "RunContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tw_coacd
{
namespace
{
// The bounds start inverted so that the first point replaces both; this works for coordinates
// within -1e10 .. 1e10.
constexpr double EmptyBoxMin = 1e10;
constexpr double EmptyBoxMax = -1e10;
constexpr float CornerTolerance = 1e-5f;

// The traversal stack of this thread's queries, kept between them.
std::vector<int32_t>& QueryStack()
{
	thread_local std::vector<int32_t> Stack;
	return Stack;
}

void ToFloat(const Vec3& P, float Out[3])
{
	Out[0] = float(P[0]);
	Out[1] = float(P[1]);
	Out[2] = float(P[2]);
}
} // namespace

TriangleBVH TriangleBVH::Build(const PartMesh& Model)
{
	return Build(Model.Points, Model.Triangles);
}

TriangleBVH TriangleBVH::Build(const std::vector<Vec3>& InPoints, const std::vector<Triangle>& InTriangles)
{
	TriangleBVH Tree;
	Tree.Points = InPoints;
	Tree.Triangles = InTriangles;
	const size_t Count = Tree.Triangles.size();
	if (Count == 0)
	{
		return Tree;
	}
	// Both children of a split are non-empty, so n triangles need at most 2n - 1 nodes, such as 5
	// for 3. Allocating them now keeps node references valid while Split adds children.
	Tree.Nodes.assign(2 * Count - 1, TriangleBVHNode{});
	Tree.NodeCount = 1;
	Tree.Centroids.resize(Count);
	for (size_t Index = 0; Index < Count; ++Index)
	{
		PollCancel();
		const Triangle& Tri = Tree.Triangles[Index];
		for (int32_t Axis = 0; Axis < 3; ++Axis)
		{
			Tree.Centroids[Index][Axis] =
				(Tree.Points[Tri[0]][Axis] + Tree.Points[Tri[1]][Axis] + Tree.Points[Tri[2]][Axis]) / 3.0;
		}
	}
	TriangleBVHNode& Root = Tree.Nodes[0];
	Root.First = 0;
	Root.Count = int32_t(Count);
	Tree.ComputeBox(Root);
	Tree.Split(0);
	return Tree;
}

void TriangleBVH::ComputeBox(TriangleBVHNode& Node) const
{
	for (int32_t Axis = 0; Axis < 3; ++Axis)
	{
		Node.Min[Axis] = EmptyBoxMin;
		Node.Max[Axis] = EmptyBoxMax;
	}
	for (int32_t Index = Node.First; Index < Node.First + Node.Count; ++Index)
	{
		PollCancel();
		for (int32_t Corner = 0; Corner < 3; ++Corner)
		{
			const Vec3& P = Points[Triangles[Index][Corner]];
			for (int32_t Axis = 0; Axis < 3; ++Axis)
			{
				Node.Min[Axis] = std::min(Node.Min[Axis], P[Axis]);
				Node.Max[Axis] = std::max(Node.Max[Axis], P[Axis]);
			}
		}
	}
}

// The left child is split by recursion, the right one by continuing the loop, so the recursion depth follows only the
// left spine.
void TriangleBVH::Split(int32_t NodeIndex)
{
	for (;;)
	{
		TriangleBVHNode& Node = Nodes[NodeIndex];
		if (Node.Count <= 2)
		{
			return;
		}
		int32_t Axes[3] = {0, 1, 2};
		const double Extent[3] = {Node.Max[0] - Node.Min[0], Node.Max[1] - Node.Min[1], Node.Max[2] - Node.Min[2]};
		// Longest axis first; the stable sort keeps equal extents in x, y, z order, so the tree is
		// reproducible.
		std::stable_sort(Axes, Axes + 3, [&Extent](int32_t A, int32_t B) { return Extent[A] > Extent[B]; });

		int32_t LeftCount = 0;
		bool bSeparated = false;
		for (const int32_t Axis : Axes)
		{
			// One poll per node's pass; the pass itself is as long as the node, which ComputeBox polled through.
			PollCancel();
			// The cut is at the box's middle, not the median: centroids 1, 3, 0.5 in a box from 0
			// to 4 are cut at 2, reordered to 1, 0.5, 3, and give LeftCount 2.
			const double SplitValue = Node.Min[Axis] + Extent[Axis] * 0.5;
			int32_t J = Node.First;
			int32_t K = Node.First + Node.Count - 1;
			while (K >= J)
			{
				if (Centroids[J][Axis] < SplitValue)
				{
					++J;
				}
				else
				{
					// J stays put because the triangle swapped in has not been compared yet.
					std::swap(Triangles[J], Triangles[K]);
					std::swap(Centroids[J], Centroids[K]);
					--K;
				}
			}
			LeftCount = J - Node.First;
			if (LeftCount > 0 && LeftCount < Node.Count)
			{
				bSeparated = true;
				break;
			}
		}
		if (!bSeparated)
		{
			// The node stays a leaf of more than two triangles, as when all centroids coincide;
			// splitting further would never end.
			return;
		}

		const int32_t Left = NodeCount;
		const int32_t Right = NodeCount + 1;
		NodeCount += 2;
		Nodes[Left].First = Node.First;
		Nodes[Left].Count = LeftCount;
		Nodes[Right].First = Node.First + LeftCount;
		Nodes[Right].Count = Node.Count - LeftCount;
		Node.Left = Left;
		Node.Right = Right;
		// Cleared only after the right child's count was taken from it.
		Node.Count = 0;
		ComputeBox(Nodes[Left]);
		ComputeBox(Nodes[Right]);
		Split(Left);
		NodeIndex = Right;
	}
}

bool TriangleBVH::IntersectsTriangle(const Triangle& Query, int32_t NodeIndex) const
{
	if (NodeCount == 0)
	{
		return false;
	}
	PollCancel();
	FQueryShape Shape;
	for (int32_t Axis = 0; Axis < 3; ++Axis)
	{
		Shape.Min[Axis] = EmptyBoxMin;
		Shape.Max[Axis] = EmptyBoxMax;
	}
	for (int32_t Corner = 0; Corner < 3; ++Corner)
	{
		for (int32_t Axis = 0; Axis < 3; ++Axis)
		{
			Shape.Min[Axis] = std::min(Shape.Min[Axis], Points[Query[Corner]][Axis]);
			Shape.Max[Axis] = std::max(Shape.Max[Axis], Points[Query[Corner]][Axis]);
		}
		ToFloat(Points[Query[Corner]], Shape.Corners[Corner]);
	}
	return IntersectsBelow(Query, Shape, NodeIndex);
}

// Depth first, the left child before the right one and a leaf's triangles in order, so the pairs are tested (and a
// throwing pair is met) in the same order as by recursion.
bool TriangleBVH::IntersectsBelow(const Triangle& Query, const FQueryShape& Shape, int32_t NodeIndex) const
{
	const Vec3* const QueryCorners[3] = {&Points[Query[0]], &Points[Query[1]], &Points[Query[2]]};
	std::vector<int32_t>& Stack = QueryStack();
	// An earlier query that hit or threw may have left entries behind.
	Stack.clear();
	Stack.push_back(NodeIndex);
	while (!Stack.empty())
	{
		const TriangleBVHNode& Node = Nodes[Stack.back()];
		Stack.pop_back();
		// Inclusive comparisons keep touching boxes and the flat boxes of axis-aligned triangles.
		if (!(Shape.Min[0] <= Node.Max[0] && Shape.Max[0] >= Node.Min[0] && Shape.Min[1] <= Node.Max[1] &&
			  Shape.Max[1] >= Node.Min[1] && Shape.Min[2] <= Node.Max[2] && Shape.Max[2] >= Node.Min[2]))
		{
			continue;
		}
		if (Node.Count == 0)
		{
			Stack.push_back(Node.Right);
			Stack.push_back(Node.Left);
			continue;
		}
		PollCancel();
		const float(&V)[3][3] = Shape.Corners;
		for (int32_t Index = Node.First; Index < Node.First + Node.Count; ++Index)
		{
			const Triangle& Other = Triangles[Index];
			bool bNeighbour = false;
			for (int32_t A = 0; A < 3 && !bNeighbour; ++A)
			{
				const Vec3& OtherCorner = Points[Other[A]];
				for (int32_t B = 0; B < 3 && !bNeighbour; ++B)
				{
					// Triangles joined at a corner always touch there, so one match skips the
					// pair; comparing positions also catches corners duplicated under different
					// indices.
					bNeighbour = Other[A] == Query[B] || SamePoint(OtherCorner, *QueryCorners[B], CornerTolerance);
				}
			}
			if (bNeighbour)
			{
				continue;
			}
			float U[3][3];
			for (int32_t Corner = 0; Corner < 3; ++Corner)
			{
				ToFloat(Points[Other[Corner]], U[Corner]);
			}
			if (TrianglesIntersect(V[0], V[1], V[2], U[0], U[1], U[2]))
			{
				return true;
			}
		}
	}
	return false;
}
} // namespace tw_coacd
