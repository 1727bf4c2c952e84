// Both UV-island searches: per corner on FTWMesh (Static Mesh sources and render data) and per vertex (pieces and
// skeletal imports). Islands are connected components of triangles; union-find gives the same components as a
// flood fill, and numbering roots in ascending triangle order gives each island the id a flood fill from its
// lowest triangle would.
#include "Core/Mesh/TWMeshUVIslands.h"

#include "Misc/Crc.h"

#include <algorithm>
#include <cmath>

namespace
{
// Union-find over triangle indices; finding a root halves the path as it goes.
class FTriangleUnion
{
public:
	explicit FTriangleUnion(int32 Num)
	{
		Parent.SetNumUninitialized(Num);
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Parent[Index] = Index;
		}
	}

	int32 Find(int32 Index)
	{
		while (Parent[Index] != Index)
		{
			Parent[Index] = Parent[Parent[Index]];
			Index = Parent[Index];
		}
		return Index;
	}

	void Join(int32 A, int32 B)
	{
		const int32 RootA = Find(A);
		const int32 RootB = Find(B);
		if (RootA != RootB)
		{
			Parent[std::max(RootA, RootB)] = std::min(RootA, RootB);
		}
	}

	// One id per triangle, dense, in order of the lowest triangle of each component.
	void Number(TArray<int32>& OutIds)
	{
		const int32 Num = Parent.Num();
		OutIds.SetNumUninitialized(Num);
		TArray<int32> RootId;
		RootId.Init(INDEX_NONE, Num);
		int32 Next = 0;
		for (int32 Index = 0; Index < Num; ++Index)
		{
			int32& Id = RootId[Find(Index)];
			if (Id == INDEX_NONE)
			{
				Id = Next++;
			}
			OutIds[Index] = Id;
		}
	}

private:
	TArray<int32> Parent;
};

// Two corner UVs agree unless a coordinate differs by more than 1e-6; a difference that is not a number does not
// count as a disagreement.
bool UVsAgree(const FVector2D& A, const FVector2D& B)
{
	return !(std::abs(A.X - B.X) > 1e-6) && !(std::abs(A.Y - B.Y) > 1e-6);
}

template <typename T> T PositiveZero(T Value)
{
	return Value == T(0) ? T(0) : Value;
}
} // namespace

uint32 GetTypeHash(const FTWUVIslandKey& Key)
{
	const float UV[2] = {PositiveZero(Key.UV.X), PositiveZero(Key.UV.Y)};
	const double Position[3] = {PositiveZero(Key.Position.X), PositiveZero(Key.Position.Y), PositiveZero(Key.Position.Z)};
	return HashCombine(FCrc::MemCrc32(UV, sizeof(UV)), FCrc::MemCrc32(Position, sizeof(Position)));
}

void FTWMesh::ComputeUVIslands(TArrayView<const FVector2D> CornerUVs)
{
	const int32 NumTriangles = Triangles.Num();
	UVIslands.Init(INDEX_NONE, NumTriangles);
	if (CornerUVs.Num() != 3 * NumTriangles)
	{
		return;
	}
	// Every edge keeps a chain of the triangles seen on it, each with its UVs at the smaller and the larger vertex.
	struct FEdgeRecord
	{
		int32 Triangle;
		FVector2D LowUV;
		FVector2D HighUV;
		int32 Next;
	};
	TArray<FEdgeRecord> Records;
	Records.Reserve(3 * NumTriangles);
	TMap<FIntPoint, int32> EdgeHeads;
	EdgeHeads.Reserve(3 * NumTriangles / 2);
	FTriangleUnion Islands(NumTriangles);
	for (int32 TriangleIndex = 0; TriangleIndex < NumTriangles; ++TriangleIndex)
	{
		const FIntVector3& Triangle = Triangles[TriangleIndex];
		const int32 Corners[3] = {Triangle.X, Triangle.Y, Triangle.Z};
		for (int32 Edge = 0; Edge < 3; ++Edge)
		{
			const int32 Next = (Edge + 1) % 3;
			const bool bForward = Corners[Edge] <= Corners[Next];
			const FVector2D& LowUV = CornerUVs[3 * TriangleIndex + (bForward ? Edge : Next)];
			const FVector2D& HighUV = CornerUVs[3 * TriangleIndex + (bForward ? Next : Edge)];
			int32& Head = EdgeHeads.FindOrAdd(
				FIntPoint(std::min(Corners[Edge], Corners[Next]), std::max(Corners[Edge], Corners[Next])), INDEX_NONE);
			for (int32 Record = Head; Record != INDEX_NONE; Record = Records[Record].Next)
			{
				if (UVsAgree(Records[Record].LowUV, LowUV) && UVsAgree(Records[Record].HighUV, HighUV))
				{
					Islands.Join(Records[Record].Triangle, TriangleIndex);
				}
			}
			Head = Records.Add(FEdgeRecord{TriangleIndex, LowUV, HighUV, Head});
		}
	}
	Islands.Number(UVIslands);
}

namespace TW
{
bool ComputeUVIslands(FTWMesh& Mesh, TArrayView<const FVector2f> UVs)
{
	Mesh.UVIslands.Reset();
	const int32 NumVertices = Mesh.Vertices.Num();
	if (UVs.Num() != NumVertices)
	{
		return false;
	}
	TArray<int32> Welded;
	Welded.SetNumUninitialized(NumVertices);
	TMap<FTWUVIslandKey, int32> Keys;
	Keys.Reserve(NumVertices);
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		const int32 NextId = Keys.Num();
		Welded[Vertex] = Keys.FindOrAdd(FTWUVIslandKey{Mesh.Vertices[Vertex], UVs[Vertex]}, NextId);
	}
	const int32 NumTriangles = Mesh.Triangles.Num();
	TMap<FIntPoint, int32> FirstOnEdge;
	FirstOnEdge.Reserve(3 * NumTriangles / 2);
	FTriangleUnion Islands(NumTriangles);
	for (int32 TriangleIndex = 0; TriangleIndex < NumTriangles; ++TriangleIndex)
	{
		const FIntVector3& Triangle = Mesh.Triangles[TriangleIndex];
		const int32 Corners[3] = {Triangle.X, Triangle.Y, Triangle.Z};
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const int32 A = Corners[Corner];
			const int32 B = Corners[(Corner + 1) % 3];
			if (A < 0 || A >= NumVertices || B < 0 || B >= NumVertices)
			{
				Mesh.UVIslands.Reset();
				return false;
			}
			const int32 WeldedA = Welded[A];
			const int32 WeldedB = Welded[B];
			const int32& First =
				FirstOnEdge.FindOrAdd(FIntPoint(std::min(WeldedA, WeldedB), std::max(WeldedA, WeldedB)), TriangleIndex);
			if (First != TriangleIndex)
			{
				Islands.Join(First, TriangleIndex);
			}
		}
	}
	Islands.Number(Mesh.UVIslands);
	return true;
}
} // namespace TW
