#include "Core/Queries/TWTriangleTree.h"

#include "Core/Geometry/TWMesh.h"
#include "HAL/PlatformMisc.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
constexpr int32 MaxLeafTriangles = 8;
constexpr double FarDistance = TNumericLimits<double>::Max();

// Traversal stacks live on the stack for trees of ordinary depth and spill to the heap only beyond that.
using FNodeStack = TArray<int32, TInlineAllocator<64>>;

double SquaredBoxDistance(const FBox& Box, const FVector3d& P)
{
	double Sum = 0.0;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double D = FMath::Max(FMath::Max(Box.Min[Axis] - P[Axis], 0.0), P[Axis] - Box.Max[Axis]);
		Sum += D * D;
	}
	return Sum;
}

bool IsNearer(const FVector3d& P, const FVector3d& Candidate, const FVector3d& Best)
{
	return FVector3d::DistSquared(P, Candidate) < FVector3d::DistSquared(P, Best);
}

// The body of TW::ClosestPointOnTriangle, inlined into the tree's leaf loops.
FORCEINLINE FVector3d ClosestPointOnTriangleInline(const FVector3d& P, const FVector3d& A, const FVector3d& B, const FVector3d& C)
{
	const FVector3d AB = B - A;
	const FVector3d AC = C - A;
	if ((AB ^ AC).SizeSquared() > 1e-28)
	{
		// Voronoi regions of the vertices, then of the edges, then the face (Ericson, Real-Time Collision Detection,
		// 5.1.5).
		const FVector3d AP = P - A;
		const double D1 = AB | AP;
		const double D2 = AC | AP;
		if (D1 <= 0.0 && D2 <= 0.0)
		{
			return A;
		}
		const FVector3d BP = P - B;
		const double D3 = AB | BP;
		const double D4 = AC | BP;
		if (D3 >= 0.0 && D4 <= D3)
		{
			return B;
		}
		const double VC = D1 * D4 - D3 * D2;
		if (VC <= 0.0 && D1 >= 0.0 && D3 <= 0.0)
		{
			return A + AB * (D1 / (D1 - D3));
		}
		const FVector3d CP = P - C;
		const double D5 = AB | CP;
		const double D6 = AC | CP;
		if (D6 >= 0.0 && D5 <= D6)
		{
			return C;
		}
		const double VB = D5 * D2 - D1 * D6;
		if (VB <= 0.0 && D2 >= 0.0 && D6 <= 0.0)
		{
			return A + AC * (D2 / (D2 - D6));
		}
		const double VA = D3 * D6 - D5 * D4;
		if (VA <= 0.0 && D4 - D3 >= 0.0 && D5 - D6 >= 0.0)
		{
			return B + (C - B) * ((D4 - D3) / ((D4 - D3) + (D5 - D6)));
		}
		const double S = 1.0 / (VA + VB + VC);
		return A + AB * (VB * S) + AC * (VC * S);
	}
	FVector3d Best = TW::ClosestPointOnSegment(P, A, B);
	const FVector3d OnBC = TW::ClosestPointOnSegment(P, B, C);
	if (IsNearer(P, OnBC, Best))
	{
		Best = OnBC;
	}
	const FVector3d OnCA = TW::ClosestPointOnSegment(P, C, A);
	if (IsNearer(P, OnCA, Best))
	{
		Best = OnCA;
	}
	return Best;
}

// Depth-first walk that skips every node IsPruned rejects (asked when the node is popped, so a test that tightens as
// triangles are visited prunes the rest) and hands each triangle of the surviving leaves, in TriangleOrder order, to
// Visit. Children are pushed left then right, so the right child is searched first.
template <typename FPrune, typename FVisit> void VisitTriangles(const FTWTriangleTree& Tree, FPrune&& IsPruned, FVisit&& Visit)
{
	FNodeStack Stack;
	Stack.Push(0);
	while (!Stack.IsEmpty())
	{
		const FTWTriangleTreeNode& Node = Tree.Nodes[Stack.Pop(EAllowShrinking::No)];
		if (IsPruned(Node.Bounds))
		{
			continue;
		}
		if (!Node.IsLeaf())
		{
			Stack.Push(Node.Left);
			Stack.Push(Node.Right);
			continue;
		}
		for (int32 Position = Node.First; Position < Node.First + Node.Count; ++Position)
		{
			const int32 TriangleIndex = Tree.TriangleOrder[Position];
			const FIntVector3& Triangle = Tree.Triangles[TriangleIndex];
			Visit(TriangleIndex, Tree.Vertices[Triangle.X], Tree.Vertices[Triangle.Y], Tree.Vertices[Triangle.Z]);
		}
	}
}
} // namespace

bool FTWTriangleTree::Build(const FTWMesh& Mesh, FString& OutError)
{
	Vertices.Reset();
	Triangles.Reset();
	TriangleOrder.Reset();
	Nodes.Reset();
	if (!Mesh.Validate(OutError))
	{
		return false;
	}
	Vertices = Mesh.Vertices;
	Triangles = Mesh.Triangles;
	const int32 NumTriangles = Triangles.Num();
	TriangleOrder.Reserve(NumTriangles);
	for (int32 Index = 0; Index < NumTriangles; ++Index)
	{
		TriangleOrder.Add(Index);
	}
	Nodes.Reserve(NumTriangles / 2 + 1);
	BuildNode(0, NumTriangles);
	return true;
}

int32 FTWTriangleTree::BuildNode(int32 First, int32 Count)
{
	FTWTriangleTreeNode Node;
	Node.First = First;
	Node.Count = Count;
	FBox CentroidBox(ForceInit);
	for (int32 Position = First; Position < First + Count; ++Position)
	{
		const FIntVector3& Triangle = Triangles[TriangleOrder[Position]];
		const FVector3d& A = Vertices[Triangle.X];
		const FVector3d& B = Vertices[Triangle.Y];
		const FVector3d& C = Vertices[Triangle.Z];
		Node.Bounds += A;
		Node.Bounds += B;
		Node.Bounds += C;
		CentroidBox += (A + B + C) / 3.0;
	}
	const int32 NodeIndex = Nodes.Add(Node);
	if (Count <= MaxLeafTriangles)
	{
		return NodeIndex;
	}

	// The split axis follows the spread of the centroids, not of the bounds: long triangles crossing the whole node
	// would otherwise pick an axis along which the triangles cannot be told apart.
	const FVector3d Extent = CentroidBox.GetSize();
	const int32 Axis = (Extent.X >= Extent.Y && Extent.X >= Extent.Z) ? 0 : (Extent.Y >= Extent.Z ? 1 : 2);

	// Key: three times the centroid coordinate, ties by triangle index, so the order is total and the build repeats
	// exactly. A child's order depends only on the set of triangles it receives, so partitioning at the midpoint
	// is enough for inner children; leaves keep the fully sorted order that their queries scan.
	auto Key = [this, Axis](int32 TriangleIndex)
	{
		const FIntVector3& Triangle = Triangles[TriangleIndex];
		return Vertices[Triangle.X][Axis] + Vertices[Triangle.Y][Axis] + Vertices[Triangle.Z][Axis];
	};
	auto Less = [&Key](int32 A, int32 B)
	{
		const double KeyA = Key(A);
		const double KeyB = Key(B);
		return KeyA < KeyB || (KeyA == KeyB && A < B);
	};
	const int32 LeftCount = Count / 2;
	const int32 RightCount = Count - LeftCount;
	int32* const Begin = TriangleOrder.GetData() + First;
	int32* const Middle = Begin + LeftCount;
	int32* const End = Begin + Count;
	std::nth_element(Begin, Middle, End, Less);
	if (LeftCount <= MaxLeafTriangles)
	{
		std::sort(Begin, Middle, Less);
	}
	if (RightCount <= MaxLeafTriangles)
	{
		std::sort(Middle, End, Less);
	}

	const int32 Left = BuildNode(First, LeftCount);
	const int32 Right = BuildNode(First + LeftCount, RightCount);
	Nodes[NodeIndex].Left = Left;
	Nodes[NodeIndex].Right = Right;
	return NodeIndex;
}

double FTWTriangleTree::FindNearestPoint(const FVector3d& Point, FVector3d& OutPoint, int32& OutTriangle) const
{
	OutTriangle = -1;
	if (IsEmpty() || Point.ContainsNaN())
	{
		return FarDistance;
	}
	// On a large mesh the walk waits on memory, not on arithmetic: a node's right child, the triangle records of a
	// leaf and their corners lie far apart. So what the next steps read is requested early and fetched in parallel:
	// a child's right child (or a leaf child's first TriangleOrder entries) as soon as the child is known, and all
	// triangle records and then all corners of a leaf before its first corner is used. Prefetches change no result.
	// Raw pointers keep the range checks out of the inner loops.
	const FTWTriangleTreeNode* const NodeData = Nodes.GetData();
	const int32* const OrderData = TriangleOrder.GetData();
	const FIntVector3* const TriangleData = Triangles.GetData();
	const FVector3d* const VertexData = Vertices.GetData();

	// Each stack entry carries its node's squared box distance, computed once when the node is pushed.
	struct FEntry
	{
		int32 Node;
		double DistanceSquared;
	};
	double Best = FarDistance; // squared
	TArray<FEntry, TInlineAllocator<64>> Stack;
	Stack.Push({0, SquaredBoxDistance(NodeData[0].Bounds, Point)});
	while (!Stack.IsEmpty())
	{
		const FEntry Entry = Stack.Pop(EAllowShrinking::No);
		if (Entry.DistanceSquared > Best)
		{
			continue;
		}
		const FTWTriangleTreeNode& Node = NodeData[Entry.Node];
		if (Node.IsLeaf())
		{
			const int32 End = Node.First + Node.Count;
			for (int32 Position = Node.First; Position < End; ++Position)
			{
				FPlatformMisc::Prefetch(&TriangleData[OrderData[Position]]);
			}
			for (int32 Position = Node.First; Position < End; ++Position)
			{
				const FIntVector3& Triangle = TriangleData[OrderData[Position]];
				FPlatformMisc::Prefetch(&VertexData[Triangle.X]);
				FPlatformMisc::Prefetch(&VertexData[Triangle.Y]);
				FPlatformMisc::Prefetch(&VertexData[Triangle.Z]);
			}
			for (int32 Position = Node.First; Position < End; ++Position)
			{
				const int32 TriangleIndex = OrderData[Position];
				const FIntVector3& Triangle = TriangleData[TriangleIndex];
				const FVector3d Closest =
					ClosestPointOnTriangleInline(Point, VertexData[Triangle.X], VertexData[Triangle.Y], VertexData[Triangle.Z]);
				const double DistanceSquared = FVector3d::DistSquared(Point, Closest);
				if (DistanceSquared < Best)
				{
					Best = DistanceSquared;
					OutPoint = Closest;
					OutTriangle = TriangleIndex;
				}
			}
			continue;
		}
		// The nearer child goes on top so it is searched first and tightens Best for its sibling.
		const FEntry Left = {Node.Left, SquaredBoxDistance(NodeData[Node.Left].Bounds, Point)};
		const FEntry Right = {Node.Right, SquaredBoxDistance(NodeData[Node.Right].Bounds, Point)};
		for (const int32 Child : {Node.Left, Node.Right})
		{
			const FTWTriangleTreeNode& ChildNode = NodeData[Child];
			if (ChildNode.IsLeaf())
			{
				FPlatformMisc::Prefetch(&OrderData[ChildNode.First]);
			}
			else
			{
				// A node's bounds and its child indices may straddle two cache lines; both are requested.
				FPlatformMisc::Prefetch(&NodeData[ChildNode.Right]);
				FPlatformMisc::Prefetch(&NodeData[ChildNode.Right].Right);
			}
		}
		if (Left.DistanceSquared < Right.DistanceSquared)
		{
			Stack.Push(Right);
			Stack.Push(Left);
		}
		else
		{
			Stack.Push(Left);
			Stack.Push(Right);
		}
	}
	// Squared distances beyond the double range (points very far out) find nothing.
	return OutTriangle < 0 ? FarDistance : std::sqrt(Best);
}

bool FTWTriangleTree::Raycast(const FVector3d& Origin, const FVector3d& Direction, FVector3d& OutHit, int32& OutTriangle,
							  double MaxDistance) const
{
	OutTriangle = -1;
	if (Direction.ContainsNaN() || !std::isfinite(MaxDistance))
	{
		return false;
	}
	const FVector3d D = Direction.GetSafeNormal();
	if (IsEmpty() || D.IsNearlyZero() || Origin.ContainsNaN() || MaxDistance < 0.0)
	{
		return false;
	}
	double Best = MaxDistance;
	VisitTriangles(
		*this, [&](const FBox& Bounds) { return !TW::RayIntersectsBox(Bounds, Origin, D, Best); },
		[&](int32 TriangleIndex, const FVector3d& V0, const FVector3d& V1, const FVector3d& V2)
		{
			// Möller–Trumbore, accepting both faces.
			const FVector3d E1 = V1 - V0;
			const FVector3d E2 = V2 - V0;
			const FVector3d P = D ^ E2;
			const double Det = E1 | P;
			if (!(FMath::Abs(Det) > 1e-14))
			{
				return;
			}
			const FVector3d T = Origin - V0;
			const double U = (T | P) / Det;
			if (U < 0.0 || U > 1.0)
			{
				return;
			}
			const FVector3d Q = T ^ E1;
			const double V = (D | Q) / Det;
			if (V < 0.0 || U + V > 1.0)
			{
				return;
			}
			const double Hit = (E2 | Q) / Det;
			if (Hit >= 0.0 && (Hit < Best || (Hit == Best && (OutTriangle < 0 || TriangleIndex < OutTriangle))))
			{
				Best = Hit;
				OutTriangle = TriangleIndex;
			}
		});
	if (OutTriangle < 0)
	{
		return false;
	}
	OutHit = Origin + D * Best;
	return true;
}

void FTWTriangleTree::FindTrianglesWithinDistance(const FVector3d& Point, double Distance, TArray<int32>& OutTriangles) const
{
	OutTriangles.Reset();
	if (IsEmpty() || !std::isfinite(Distance) || Distance < 0.0 || Point.ContainsNaN())
	{
		return;
	}
	const double Limit = Distance * Distance;
	VisitTriangles(
		*this, [&](const FBox& Bounds) { return SquaredBoxDistance(Bounds, Point) > Limit; },
		[&](int32 TriangleIndex, const FVector3d& A, const FVector3d& B, const FVector3d& C)
		{
			if (FVector3d::DistSquared(Point, ClosestPointOnTriangleInline(Point, A, B, C)) <= Limit)
			{
				OutTriangles.Add(TriangleIndex);
			}
		});
	OutTriangles.Sort();
}

namespace TW
{
FVector3d ClosestPointOnTriangle(const FVector3d& P, const FVector3d& A, const FVector3d& B, const FVector3d& C)
{
	return ClosestPointOnTriangleInline(P, A, B, C);
}

FVector3d ClosestPointOnSegment(const FVector3d& P, const FVector3d& S0, const FVector3d& S1)
{
	const FVector3d D = S1 - S0;
	const double LengthSquared = D.SizeSquared();
	if (LengthSquared > 1e-30)
	{
		return S0 + D * FMath::Clamp(((P - S0) | D) / LengthSquared, 0.0, 1.0);
	}
	return S0;
}

bool RayIntersectsBox(const FBox& Box, const FVector3d& Origin, const FVector3d& Direction, double MaxT)
{
	double TMin = 0.0;
	double TMax = MaxT;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		if (FMath::Abs(Direction[Axis]) >= 1e-15)
		{
			double T1 = (Box.Min[Axis] - Origin[Axis]) / Direction[Axis];
			double T2 = (Box.Max[Axis] - Origin[Axis]) / Direction[Axis];
			if (T1 > T2)
			{
				std::swap(T1, T2);
			}
			TMin = FMath::Max(TMin, T1);
			TMax = FMath::Min(TMax, T2);
			if (TMin > TMax)
			{
				return false;
			}
		}
		else if (Origin[Axis] < Box.Min[Axis] || Origin[Axis] > Box.Max[Axis])
		{
			return false;
		}
	}
	return true;
}
} // namespace TW
