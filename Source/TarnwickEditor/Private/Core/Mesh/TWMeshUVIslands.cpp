// Both UV-island searches: per corner on FTWMesh (Static Mesh sources and render data) and per vertex (pieces and
// skeletal imports). Islands are connected components of triangles; union-find gives the same components as a
// flood fill, and numbering roots in ascending triangle order gives each island the id a flood fill from its
// lowest triangle would.
#include "Core/Mesh/TWMeshUVIslands.h"

#include "Core/Mesh/TWEdgeBuckets.h"

#include "Misc/Crc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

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

// One use of an undirected edge by a triangle, with the corner UVs at the edge's smaller and larger vertex.
struct FEdgeUse
{
	int32 Triangle = 0;
	FVector2D Low = FVector2D(0, 0);
	FVector2D High = FVector2D(0, 0);

	bool Agrees(const FEdgeUse& Other) const { return UVsAgree(Low, Other.Low) && UVsAgree(High, Other.High); }
};

// The four UV coordinates of a use as one grid cell of side 0.6e-6, smaller than the tolerance, so every two uses in
// one cell agree; two uses that agree lie at most two cells apart on every axis.
using FUVCell = std::array<int64, 4>;

struct FUVCellHash
{
	size_t operator()(const FUVCell& Cell) const
	{
		uint64 Hash = 1469598103934665603ull;
		for (const int64 Coordinate : Cell)
		{
			Hash = (Hash ^ uint64(Coordinate)) * 1099511628211ull;
		}
		return size_t(Hash);
	}
};

// False for coordinates the grid cannot hold (not a number, infinite, or beyond 1e12).
bool CellOf(const FEdgeUse& Use, FUVCell& OutCell)
{
	constexpr double CellSize = 0.6e-6;
	const double Coordinates[4] = {Use.Low.X, Use.Low.Y, Use.High.X, Use.High.Y};
	for (int32 Axis = 0; Axis < 4; ++Axis)
	{
		if (!(std::abs(Coordinates[Axis]) <= 1e12))
		{
			return false;
		}
		OutCell[Axis] = int64(std::floor(Coordinates[Axis] / CellSize));
	}
	return true;
}

// Joins the triangles of every two uses of one edge whose UVs agree. Few uses (the usual two) are compared pair by
// pair. Many uses (coincident faces) go to grid cells: the uses of one cell agree and are joined, and a cell is
// joined to a neighbouring one (up to two cells away on each axis) as soon as one pair across them agrees. Uses
// the grid cannot hold (NaN, which agrees with any value in its coordinate, and infinite or huge values) are
// compared with every other use. The joins, and so the islands, are the ones pairwise comparison gives.
void JoinAgreeingUses(const TArray<FEdgeUse>& Uses, FTriangleUnion& Islands)
{
	constexpr int32 PairwiseLimit = 16;
	const int32 Num = Uses.Num();
	if (Num <= PairwiseLimit)
	{
		for (int32 Later = 1; Later < Num; ++Later)
		{
			for (int32 Earlier = 0; Earlier < Later; ++Earlier)
			{
				if (Uses[Earlier].Agrees(Uses[Later]))
				{
					Islands.Join(Uses[Earlier].Triangle, Uses[Later].Triangle);
				}
			}
		}
		return;
	}
	std::unordered_map<FUVCell, TArray<int32>, FUVCellHash> Cells;
	TArray<int32> Outside;
	for (int32 Index = 0; Index < Num; ++Index)
	{
		FUVCell Cell;
		if (CellOf(Uses[Index], Cell))
		{
			TArray<int32>& Members = Cells[Cell];
			if (!Members.IsEmpty())
			{
				Islands.Join(Uses[Members[0]].Triangle, Uses[Index].Triangle);
			}
			Members.Add(Index);
		}
		else
		{
			Outside.Add(Index);
		}
	}
	for (const auto& [Cell, Members] : Cells)
	{
		// Each pair of neighbouring cells once: offsets that are lexicographically positive.
		for (int32 Code = 625 / 2 + 1; Code < 625; ++Code)
		{
			FUVCell Other = Cell;
			for (int32 Axis = 3, Rest = Code; Axis >= 0; --Axis, Rest /= 5)
			{
				Other[Axis] += Rest % 5 - 2;
			}
			const auto Found = Cells.find(Other);
			if (Found == Cells.end() || Islands.Find(Uses[Members[0]].Triangle) == Islands.Find(Uses[Found->second[0]].Triangle))
			{
				continue;
			}
			bool bJoined = false;
			for (int32 A = 0; A < Members.Num() && !bJoined; ++A)
			{
				for (int32 B = 0; B < Found->second.Num() && !bJoined; ++B)
				{
					if (Uses[Members[A]].Agrees(Uses[Found->second[B]]))
					{
						Islands.Join(Uses[Members[A]].Triangle, Uses[Found->second[B]].Triangle);
						bJoined = true;
					}
				}
			}
		}
	}
	for (const int32 A : Outside)
	{
		for (int32 B = 0; B < Num; ++B)
		{
			if (A != B && Uses[A].Agrees(Uses[B]))
			{
				Islands.Join(Uses[A].Triangle, Uses[B].Triangle);
			}
		}
	}
}

bool HasValidCorners(const FTWMesh& Mesh)
{
	const int32 NumVertices = Mesh.Vertices.Num();
	for (const FIntVector3& Triangle : Mesh.Triangles)
	{
		for (const int32 Corner : {Triangle.X, Triangle.Y, Triangle.Z})
		{
			if (Corner < 0 || Corner >= NumVertices)
			{
				return false;
			}
		}
	}
	return true;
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
	if (CornerUVs.Num() != 3 * NumTriangles || !HasValidCorners(*this))
	{
		return;
	}
	auto Corner = [this](int32 Triangle, int32 Index) { return Triangles[Triangle][Index]; };
	const FTWEdgeBuckets Edges(NumTriangles, Vertices.Num(), Corner);
	// The UVs of one use of an edge, at its smaller and at its larger vertex.
	auto UVsOf = [&](int32 Use, FVector2D& OutLow, FVector2D& OutHigh)
	{
		const int32 Triangle = Use / 3;
		const int32 Edge = Use % 3;
		const int32 Next = (Edge + 1) % 3;
		const bool bForward = Corner(Triangle, Edge) <= Corner(Triangle, Next);
		OutLow = CornerUVs[3 * Triangle + (bForward ? Edge : Next)];
		OutHigh = CornerUVs[3 * Triangle + (bForward ? Next : Edge)];
	};
	FTriangleUnion Islands(NumTriangles);
	TArray<FEdgeUse> Uses;
	Edges.ForEachEdge(
		[&](int32, int32, int32 First, int32 Count)
		{
			Uses.Reset();
			for (int32 Position = First; Position < First + Count; ++Position)
			{
				FEdgeUse& Use = Uses.AddDefaulted_GetRef();
				Use.Triangle = Edges.UseAt(Position) / 3;
				UVsOf(Edges.UseAt(Position), Use.Low, Use.High);
			}
			JoinAgreeingUses(Uses, Islands);
		});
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
	if (!HasValidCorners(Mesh))
	{
		return false;
	}
	// Every use of a welded edge joins the first triangle that met it.
	const FTWEdgeBuckets Edges(NumTriangles, Keys.Num(),
							   [&](int32 Triangle, int32 Corner) { return Welded[Mesh.Triangles[Triangle][Corner]]; });
	FTriangleUnion Islands(NumTriangles);
	Edges.ForEachEdge(
		[&](int32, int32, int32 First, int32 Count)
		{
			for (int32 Later = First + 1; Later < First + Count; ++Later)
			{
				Islands.Join(Edges.UseAt(First) / 3, Edges.UseAt(Later) / 3);
			}
		});
	Islands.Number(Mesh.UVIslands);
	return true;
}
} // namespace TW
