/*
 * Splits a mesh into vertex-connected components, classifies them and reverses nests of negative
 * volume. FindTriangleGroups joins corners by union-find; FindMeshComponents takes over its lists
 * and gathers volume, bounds and edge balance per component. The nesting search needs those
 * results complete, since a parent must be a closed shell with volume whose box and winding number
 * enclose the other component. Depth then orders the shells so that solid and flip decisions pass
 * from parent to child before the triangles are rewritten.
 */
#include "Core/Geometry/TWMeshComponents.h"

#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWUnionFind.h"
#include "TWCancellationToken.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32 StatisticsPollInterval = 64;
constexpr int32 EnclosingSampleTarget = 256;

struct FComponentData
{
	TArray<int32> Triangles; // ascending
	TArray<int32> Vertices;	 // distinct, in the order first met
	FBox Bounds = FBox(ForceInit);
	double SixVolume = 0.0;
	int32 Depth = 0;
};

bool IsValidTriangle(const FTWMesh& Mesh, const FIntVector3& Triangle)
{
	const int32 Count = Mesh.Vertices.Num();
	return Triangle.X >= 0 && Triangle.X < Count && Triangle.Y >= 0 && Triangle.Y < Count && Triangle.Z >= 0 &&
		   Triangle.Z < Count;
}

bool ShouldStop(const FTWCancellationToken* Cancel)
{
	return Cancel && Cancel->ShouldStop();
}

double BoxVolume(const FBox& Box)
{
	const FVector3d Extent = Box.Max - Box.Min;
	return Extent.X * Extent.Y * Extent.Z;
}

bool BoxContainsBox(const FBox& Outer, const FBox& Inner)
{
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		if (Inner.Min[Axis] < Outer.Min[Axis] || Inner.Min[Axis] > Outer.Max[Axis] || Inner.Max[Axis] < Outer.Min[Axis] ||
			Inner.Max[Axis] > Outer.Max[Axis])
		{
			return false;
		}
	}
	return true;
}

// Exact generalized winding number of the component's triangles at P: the sum of their signed solid angles over 4 pi
// (Van Oosterom and Strackee 1983).
double ComputeWindingNumber(const FTWMesh& Mesh, const FComponentData& Component, const FVector3d& P)
{
	double Sum = 0.0;
	for (const int32 Triangle : Component.Triangles)
	{
		const FIntVector3& Corners = Mesh.Triangles[Triangle];
		const FVector3d A = Mesh.Vertices[Corners.X] - P;
		const FVector3d B = Mesh.Vertices[Corners.Y] - P;
		const FVector3d C = Mesh.Vertices[Corners.Z] - P;
		const double LA = A.Length(), LB = B.Length(), LC = C.Length();
		const double Numerator = FVector3d::DotProduct(A, FVector3d::CrossProduct(B, C));
		const double Denominator =
			LA * LB * LC + FVector3d::DotProduct(A, B) * LC + FVector3d::DotProduct(A, C) * LB + FVector3d::DotProduct(B, C) * LA;
		// atan2 finds the half angle in the right quadrant even for a negative denominator. If P
		// is a corner, both arguments are 0 and the triangle adds nothing. From a cube's centre,
		// each of its 12 triangles adds pi/3 in magnitude, 4 pi in all, so the winding number is 1
		// or -1.
		Sum += 2.0 * std::atan2(Numerator, Denominator);
	}
	return Sum / (4.0 * UE_DOUBLE_PI);
}
} // namespace

namespace TW
{
void FindTriangleGroups(const FTWMesh& Mesh, TArray<int32>& OutTriangleGroup, TArray<TArray<int32>>& OutGroupTriangles)
{
	const int32 NumVertices = Mesh.Vertices.Num();
	const int32 NumTriangles = Mesh.Triangles.Num();
	TArray<int32> Parents;
	Parents.SetNum(NumVertices);
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		Parents[Vertex] = Vertex;
	}
	for (const FIntVector3& Triangle : Mesh.Triangles)
	{
		if (!IsValidTriangle(Mesh, Triangle))
		{
			continue;
		}
		const int32 R0 = TW::FindUnionRoot(Parents, Triangle.X);
		const int32 R1 = TW::FindUnionRoot(Parents, Triangle.Y);
		// R0 stays a root through both links; if the corners already share it, the assignment
		// merely makes R0 its own parent again.
		Parents[R1] = R0;
		const int32 R2 = TW::FindUnionRoot(Parents, Triangle.Z);
		Parents[R2] = R0;
	}

	TMap<int32, int32> RootToGroup;
	OutGroupTriangles.Reset();
	OutTriangleGroup.Init(-1, NumTriangles);
	for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
	{
		if (!IsValidTriangle(Mesh, Mesh.Triangles[Triangle]))
		{
			continue;
		}
		const int32 Root = TW::FindUnionRoot(Parents, Mesh.Triangles[Triangle].X);
		const int32* Found = RootToGroup.Find(Root);
		const int32 Group = Found ? *Found : RootToGroup.Add(Root, OutGroupTriangles.AddDefaulted());
		OutTriangleGroup[Triangle] = Group;
		OutGroupTriangles[Group].Add(Triangle);
	}
}

bool FindMeshComponents(FTWMesh& Mesh, FTWMeshComponents* OutComponents, const FTWCancellationToken* Cancel)
{
	FTWMeshComponents LocalComponents;
	FTWMeshComponents& Out = OutComponents ? *OutComponents : LocalComponents;
	Out = FTWMeshComponents();

	const int32 NumVertices = Mesh.Vertices.Num();
	const int32 NumTriangles = Mesh.Triangles.Num();
	TArray<TArray<int32>> GroupTriangles;
	FindTriangleGroups(Mesh, Out.TriangleComponent, GroupTriangles);
	TArray<FComponentData> Components;
	Components.SetNum(GroupTriangles.Num());
	for (int32 Index = 0; Index < GroupTriangles.Num(); ++Index)
	{
		Components[Index].Triangles = MoveTemp(GroupTriangles[Index]);
	}

	const int32 NumComponents = Components.Num();
	Out.Closed.Init(true, NumComponents);
	Out.EnclosesVolume.Init(false, NumComponents);
	Out.Parent.Init(-1, NumComponents);
	Out.Solid.SetNum(NumComponents);
	Out.Flipped.Init(false, NumComponents);

	// Needs no reset between components, because a vertex in two of them would have merged them.
	TArray<bool> Listed;
	Listed.Init(false, NumVertices);
	TMap<FIntPoint, int32> EdgeBalance;
	for (int32 Index = 0; Index < NumComponents; ++Index)
	{
		if (Index % StatisticsPollInterval == 0 && ShouldStop(Cancel))
		{
			return false;
		}
		FComponentData& Component = Components[Index];
		// Measuring from a corner of the component limits cancellation far from the origin. The
		// volume of a closed shell does not depend on this point; that of an open one does.
		const FVector3d Reference = Mesh.Vertices[Mesh.Triangles[Component.Triangles[0]].X];
		EdgeBalance.Reset();
		for (const int32 Triangle : Component.Triangles)
		{
			const FIntVector3& Corners = Mesh.Triangles[Triangle];
			const FVector3d P0 = Mesh.Vertices[Corners.X] - Reference;
			const FVector3d P1 = Mesh.Vertices[Corners.Y] - Reference;
			const FVector3d P2 = Mesh.Vertices[Corners.Z] - Reference;
			Component.SixVolume += FVector3d::DotProduct(P0, FVector3d::CrossProduct(P1, P2));
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				const int32 Vertex = Corners[Corner];
				Component.Bounds += Mesh.Vertices[Vertex];
				if (!Listed[Vertex])
				{
					Listed[Vertex] = true;
					Component.Vertices.Add(Vertex);
				}
				const int32 Next = Corners[(Corner + 1) % 3];
				const FIntPoint Key(FMath::Min(Vertex, Next), FMath::Max(Vertex, Next));
				// Triangles (0,1,2) and (1,0,3) use edge (0,1) as +1 and -1, which balances to 0.
				// A repeated corner makes a key with equal ends that can only get -1, so its
				// component is not closed.
				EdgeBalance.FindOrAdd(Key, 0) += Vertex < Next ? 1 : -1;
			}
		}
		for (const auto& Edge : EdgeBalance)
		{
			if (Edge.Value != 0)
			{
				Out.Closed[Index] = false;
				break;
			}
		}
		const double Diagonal = (Component.Bounds.Max - Component.Bounds.Min).Length();
		// The cubed diagonal makes the verdict independent of scale: a cube of side 10 has volume
		// 1000 against a limit of about 0.0052.
		Out.EnclosesVolume[Index] = FMath::Abs(Component.SixVolume) / 6.0 > 1e-6 * Diagonal * Diagonal * Diagonal;
	}

	for (int32 Index = 0; Index < NumComponents; ++Index)
	{
		if (ShouldStop(Cancel))
		{
			return false;
		}
		const FComponentData& Inner = Components[Index];
		const double InnerBoxVolume = BoxVolume(Inner.Bounds);
		// Integer division: up to 511 vertices give stride 1 and are all candidates for testing;
		// 1000 give stride 3 and at most 334 samples.
		const int32 Stride = FMath::Max(1, Inner.Vertices.Num() / EnclosingSampleTarget);
		int32 Accepted = -1;
		double AcceptedBoxVolume = 0.0;
		for (int32 Candidate = 0; Candidate < NumComponents; ++Candidate)
		{
			if (Candidate == Index || !Out.Closed[Candidate] || !Out.EnclosesVolume[Candidate])
			{
				continue;
			}
			const FComponentData& Outer = Components[Candidate];
			const double OuterBoxVolume = BoxVolume(Outer.Bounds);
			// These cheap tests spare winding sums. Requiring a strictly larger box keeps parent
			// links free of cycles, and an accepted candidate yields only to a smaller box, so the
			// lower index wins a tie.
			if (!(OuterBoxVolume > InnerBoxVolume) || (Accepted >= 0 && !(OuterBoxVolume < AcceptedBoxVolume)) ||
				!BoxContainsBox(Outer.Bounds, Inner.Bounds))
			{
				continue;
			}
			bool bInside = true;
			for (int32 Position = 0; Position < Inner.Vertices.Num() && bInside; Position += Stride)
			{
				if (ShouldStop(Cancel))
				{
					return false;
				}
				const FVector3d& Sample = Mesh.Vertices[Inner.Vertices[Position]];
				// The magnitude is used because Outer may be wound either way; 0.5 lies midway
				// between 0 outside and 1 inside. The first sample outside rejects the candidate.
				bInside = FMath::Abs(ComputeWindingNumber(Mesh, Outer, Sample)) > 0.5;
			}
			if (bInside)
			{
				Accepted = Candidate;
				AcceptedBoxVolume = OuterBoxVolume;
			}
		}
		Out.Parent[Index] = Accepted;
	}

	TArray<int32> SortedComponents;
	SortedComponents.SetNum(NumComponents);
	for (int32 Index = 0; Index < NumComponents; ++Index)
	{
		int32 Depth = 0;
		// The walk ends because a parent's box is strictly larger than its child's.
		for (int32 Parent = Out.Parent[Index]; Parent >= 0; Parent = Out.Parent[Parent])
		{
			++Depth;
		}
		Components[Index].Depth = Depth;
		SortedComponents[Index] = Index;
	}
	// Parents must precede their children, since the next loop reads the parent's Flipped and
	// Solid entries.
	std::sort(SortedComponents.GetData(), SortedComponents.GetData() + NumComponents,
			  [&Components](int32 A, int32 B)
			  { return Components[A].Depth < Components[B].Depth || (Components[A].Depth == Components[B].Depth && A < B); });
	for (const int32 Index : SortedComponents)
	{
		const int32 Parent = Out.Parent[Index];
		// An open or flat component keeps its winding even inside a flipped shell. It is never a
		// parent, so nothing inherits from this branch.
		if (!Out.Closed[Index] || !Out.EnclosesVolume[Index])
		{
			Out.Solid[Index] = Index;
			continue;
		}
		const bool bNegative = Components[Index].SixVolume < 0.0;
		if (Parent < 0)
		{
			Out.Flipped[Index] = bNegative;
			Out.Solid[Index] = Index;
			continue;
		}
		// Inheriting the flip preserves relative winding: an outer shell of -48 and an inner one
		// of +6 become +48 and -6. SixVolume keeps its values from before the flip, so the
		// comparison below uses original signs.
		Out.Flipped[Index] = Out.Flipped[Parent];
		// A shell wound opposite to its parent is a cavity of the parent's solid.
		Out.Solid[Index] = bNegative == (Components[Parent].SixVolume < 0.0) ? Index : Out.Solid[Parent];
	}

	for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
	{
		const int32 Component = Out.TriangleComponent[Triangle];
		if (Component >= 0 && Out.Flipped[Component])
		{
			// Swapping two corners negates the triangle's volume term and leaves its index, and so
			// its attributes, in place.
			Swap(Mesh.Triangles[Triangle].Y, Mesh.Triangles[Triangle].Z);
		}
	}
	return true;
}
} // namespace TW
