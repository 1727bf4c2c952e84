#include "Core/Geometry/TWMesh.h"

#include "Core/Geometry/TWTriangleNeighborTable.h"
#include "Core/Geometry/TWTriangleNormal.h"

#include "Async/ParallelFor.h"
#include "Containers/BitArray.h"
#include "Math/RotationMatrix.h"

#include <algorithm>
#include <cmath>

bool FTWMesh::Validate(FString& OutError) const
{
	OutError.Empty();
	const int32 NumTriangles = Triangles.Num();
	const int32 NumVertices = Vertices.Num();
	if (NumVertices == 0 || NumTriangles == 0)
	{
		OutError = TEXT("Mesh has no vertices or triangles.");
		return false;
	}
	auto Mismatch = [](const TArray<int32>& Array, int32 Expected) { return !Array.IsEmpty() && Array.Num() != Expected; };
	if (Mismatch(MaterialSlots, NumTriangles) || Mismatch(Polygroups, NumTriangles) || Mismatch(UVIslands, NumTriangles) ||
		Mismatch(SourceTriangleIds, NumTriangles) || Mismatch(SourceVertexIds, NumVertices))
	{
		OutError = TEXT("Mesh attribute and source-map lengths must match the geometry.");
		return false;
	}
	for (const FVector3d& Vertex : Vertices)
	{
		if (Vertex.ContainsNaN())
		{
			OutError = TEXT("Mesh contains a non-finite vertex.");
			return false;
		}
	}
	for (const FIntVector3& Triangle : Triangles)
	{
		const bool bInRange = Triangle.X >= 0 && Triangle.X < NumVertices && Triangle.Y >= 0 && Triangle.Y < NumVertices &&
							  Triangle.Z >= 0 && Triangle.Z < NumVertices;
		if (!bInRange || Triangle.Y == Triangle.X || Triangle.Y == Triangle.Z || Triangle.Z == Triangle.X)
		{
			OutError = TEXT("Mesh contains invalid or repeated triangle vertex indices.");
			return false;
		}
	}
	return true;
}

bool FTWMesh::ResolveTriangleSelection(TArrayView<const int32> Selection, TArray<int32>& OutTriangles, FString& OutError) const
{
	if (!Validate(OutError))
	{
		return false;
	}
	OutTriangles.Reset();
	const int32 NumTriangles = Triangles.Num();
	if (Selection.Num() == 0)
	{
		OutTriangles.Reserve(NumTriangles);
		for (int32 Index = 0; Index < NumTriangles; ++Index)
		{
			OutTriangles.Add(Index);
		}
		return true;
	}
	TBitArray<> Selected(false, NumTriangles);
	for (const int32 Index : Selection)
	{
		if (Index < 0 || Index >= NumTriangles)
		{
			OutError = TEXT("Triangle selection contains an invalid index.");
			return false;
		}
		Selected[Index] = true;
	}
	for (int32 Index = 0; Index < NumTriangles; ++Index)
	{
		if (Selected[Index])
		{
			OutTriangles.Add(Index);
		}
	}
	return true;
}

bool FTWMesh::GatherSelectionVertices(TArrayView<const int32> Selection, TArray<FVector3d>& OutPositions, FString& OutError) const
{
	OutPositions.Reset();
	TArray<int32> Resolved;
	if (!ResolveTriangleSelection(Selection, Resolved, OutError))
	{
		return false;
	}
	TBitArray<> Used(false, Vertices.Num());
	for (const int32 TriangleIndex : Resolved)
	{
		const FIntVector3& Triangle = Triangles[TriangleIndex];
		Used[Triangle.X] = true;
		Used[Triangle.Y] = true;
		Used[Triangle.Z] = true;
	}
	for (int32 Index = 0; Index < Vertices.Num(); ++Index)
	{
		if (Used[Index])
		{
			OutPositions.Add(Vertices[Index]);
		}
	}
	return !OutPositions.IsEmpty();
}

bool FTWMesh::ExtractTriangles(TArrayView<const int32> Selection, FTWMesh& OutMesh, FString& OutError) const
{
	TArray<int32> Resolved;
	if (!ResolveTriangleSelection(Selection, Resolved, OutError))
	{
		return false;
	}
	FTWMesh Result;
	// Reserved for the worst case, every vertex used; pages never written are never touched.
	Result.Vertices.Reserve(Vertices.Num());
	Result.SourceVertexIds.Reserve(Vertices.Num());
	Result.Triangles.Reserve(Resolved.Num());
	Result.MaterialSlots.Reserve(Resolved.Num());
	Result.Polygroups.Reserve(Resolved.Num());
	Result.UVIslands.Reserve(Resolved.Num());
	Result.SourceTriangleIds.Reserve(Resolved.Num());
	TArray<int32> NewIndex;
	NewIndex.Init(INDEX_NONE, Vertices.Num());
	auto Remap = [&](int32 OldVertex)
	{
		if (NewIndex[OldVertex] == INDEX_NONE)
		{
			NewIndex[OldVertex] = Result.Vertices.Add(Vertices[OldVertex]);
			Result.SourceVertexIds.Add(SourceVertexIds.IsEmpty() ? OldVertex : SourceVertexIds[OldVertex]);
		}
		return NewIndex[OldVertex];
	};
	for (const int32 TriangleIndex : Resolved)
	{
		const FIntVector3& Triangle = Triangles[TriangleIndex];
		const int32 A = Remap(Triangle.X);
		const int32 B = Remap(Triangle.Y);
		const int32 C = Remap(Triangle.Z);
		Result.Triangles.Add(FIntVector3(A, B, C));
		Result.MaterialSlots.Add(MaterialSlots.IsEmpty() ? 0 : MaterialSlots[TriangleIndex]);
		Result.Polygroups.Add(Polygroups.IsEmpty() ? -1 : Polygroups[TriangleIndex]);
		Result.UVIslands.Add(UVIslands.IsEmpty() ? -1 : UVIslands[TriangleIndex]);
		Result.SourceTriangleIds.Add(SourceTriangleIds.IsEmpty() ? TriangleIndex : SourceTriangleIds[TriangleIndex]);
	}
	OutMesh = MoveTemp(Result);
	return true;
}

void FTWMesh::BuildTriangleNeighbors(FTWTriangleNeighborTable& OutNeighbors) const
{
	OutNeighbors.Reset();
	const int32 NumTriangles = Triangles.Num();
	if (NumTriangles == 0)
	{
		return;
	}
	// The triangles around every vertex, each once and ascending: a counting sort of the triangles' distinct corners.
	const int32 VertexCount = Vertices.Num();
	// Counted at Vertex + 2 and filled through Vertex + 1, so that the fill leaves each fan's start at Vertex.
	TArray<int32> FanStarts;
	FanStarts.SetNumZeroed(VertexCount + 2);
	// A corner outside the vertex array belongs to no fan, so its edges join no triangles.
	const auto IsVertex = [VertexCount](int32 Vertex) { return Vertex >= 0 && Vertex < VertexCount; };
	const auto ForEachDistinctCorner = [&IsVertex](const FIntVector3& Triangle, auto&& Visit)
	{
		if (IsVertex(Triangle.X))
		{
			Visit(Triangle.X);
		}
		if (Triangle.Y != Triangle.X && IsVertex(Triangle.Y))
		{
			Visit(Triangle.Y);
		}
		if (Triangle.Z != Triangle.X && Triangle.Z != Triangle.Y && IsVertex(Triangle.Z))
		{
			Visit(Triangle.Z);
		}
	};
	for (const FIntVector3& Triangle : Triangles)
	{
		ForEachDistinctCorner(Triangle, [&FanStarts](int32 Vertex) { ++FanStarts[Vertex + 2]; });
	}
	for (int32 Vertex = 0; Vertex < VertexCount; ++Vertex)
	{
		FanStarts[Vertex + 2] += FanStarts[Vertex + 1];
	}
	TArray<int32> Fans;
	Fans.SetNumUninitialized(FanStarts[VertexCount + 1]);
	for (int32 TriangleIndex = 0; TriangleIndex < NumTriangles; ++TriangleIndex)
	{
		ForEachDistinctCorner(Triangles[TriangleIndex], [&Fans, &FanStarts, TriangleIndex](int32 Vertex)
							  { Fans[FanStarts[Vertex + 1]++] = TriangleIndex; });
	}

	// Two triangles share the undirected edge (A, B) exactly when both use A and B (any two corners of a triangle are
	// joined by one of its edges), or, for A == B, when both use A twice: the triangles of an edge are the ones its
	// ends' sorted fans have in common. OutFound (emptied first) collects them edge by edge and is then sorted and made
	// unique in place.
	const FIntVector3* const TriangleData = Triangles.GetData();
	const auto FindNeighbors = [TriangleData, &FanStarts, &Fans, &IsVertex](int32 TriangleIndex, TArray<int32>& OutFound)
	{
		OutFound.Reset();
		const FIntVector3& Triangle = TriangleData[TriangleIndex];
		const int32 Corners[3] = {Triangle.X, Triangle.Y, Triangle.Z};
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const int32 A = Corners[Corner];
			const int32 B = Corners[(Corner + 1) % 3];
			if (!IsVertex(A) || !IsVertex(B))
			{
				continue;
			}
			const int32* FanA = Fans.GetData() + FanStarts[A];
			const int32* const EndA = Fans.GetData() + FanStarts[A + 1];
			if (A == B)
			{
				for (; FanA != EndA; ++FanA)
				{
					const FIntVector3& Near = TriangleData[*FanA];
					if (*FanA != TriangleIndex && (Near.X == A) + (Near.Y == A) + (Near.Z == A) >= 2)
					{
						OutFound.Add(*FanA);
					}
				}
				continue;
			}
			const int32* FanB = Fans.GetData() + FanStarts[B];
			const int32* const EndB = Fans.GetData() + FanStarts[B + 1];
			while (FanA != EndA && FanB != EndB)
			{
				if (*FanA < *FanB)
				{
					++FanA;
				}
				else if (*FanB < *FanA)
				{
					++FanB;
				}
				else
				{
					if (*FanA != TriangleIndex)
					{
						OutFound.Add(*FanA);
					}
					++FanA;
					++FanB;
				}
			}
		}
		int32* const First = OutFound.GetData();
		int32* const Last = First + OutFound.Num();
		std::sort(First, Last);
		OutFound.SetNum(int32(std::unique(First, Last) - First), EAllowShrinking::No);
	};

	// Blocks of triangles find their lists in parallel into one array, each block from three entries per triangle before
	// it on: as many as its triangles have inside a manifold surface. A block whose lists outgrow that room goes on in an
	// array of its own. Each triangle's start is counted from its block's for now.
	static constexpr int32 BlockSize = 4096;
	check(NumTriangles <= TNumericLimits<int32>::Max() / 3);
	const int32 NumBlocks = (NumTriangles + BlockSize - 1) / BlockSize;
	TArray<int32>& Starts = OutNeighbors.Starts;
	Starts.SetNumUninitialized(NumTriangles + 1);
	TArray<int32> Lists;
	Lists.SetNumUninitialized(3 * NumTriangles);
	TArray<int32> InPlaceCounts;
	InPlaceCounts.SetNumUninitialized(NumBlocks);
	TArray<TArray<int32>> Overflows;
	Overflows.SetNum(NumBlocks);
	ParallelFor(TEXT("TWTriangleNeighbors"), NumBlocks, 1,
				[NumTriangles, &Starts, &Lists, &InPlaceCounts, &Overflows, &FindNeighbors](int32 Block)
				{
					const int32 First = Block * BlockSize;
					const int32 End = FMath::Min(NumTriangles, First + BlockSize);
					int32* const Room = Lists.GetData() + 3 * First;
					const int32 RoomSize = 3 * (End - First);
					int32 InPlace = 0;
					TArray<int32>& Overflow = Overflows[Block];
					TArray<int32> Found;
					for (int32 TriangleIndex = First; TriangleIndex < End; ++TriangleIndex)
					{
						Starts[TriangleIndex] = InPlace + Overflow.Num();
						FindNeighbors(TriangleIndex, Found);
						if (Overflow.IsEmpty() && InPlace + Found.Num() <= RoomSize)
						{
							std::copy(Found.GetData(), Found.GetData() + Found.Num(), Room + InPlace);
							InPlace += Found.Num();
						}
						else
						{
							Overflow.Append(Found);
						}
					}
					InPlaceCounts[Block] = InPlace;
				});

	// The blocks' lists are laid end to end, block after block. Without an overflow no block's lists start past its own
	// room, so they move down within the one array; otherwise they go to a new one.
	TArray<int32> BlockStarts;
	BlockStarts.SetNumUninitialized(NumBlocks);
	int64 Count = 0;
	bool bOverflowed = false;
	for (int32 Block = 0; Block < NumBlocks; ++Block)
	{
		BlockStarts[Block] = int32(Count);
		Count += InPlaceCounts[Block] + Overflows[Block].Num();
		bOverflowed |= !Overflows[Block].IsEmpty();
		// Far above the three neighbours a triangle of a manifold mesh has.
		check(Count <= TNumericLimits<int32>::Max());
	}
	Starts[NumTriangles] = int32(Count);
	TArray<int32> Packed;
	if (bOverflowed)
	{
		Packed.SetNumUninitialized(int32(Count));
	}
	int32* const Destination = bOverflowed ? Packed.GetData() : Lists.GetData();
	for (int32 Block = 0; Block < NumBlocks; ++Block)
	{
		int32* const To = Destination + BlockStarts[Block];
		const int32 InPlace = InPlaceCounts[Block];
		if (InPlace > 0)
		{
			FMemory::Memmove(To, Lists.GetData() + 3 * Block * BlockSize, InPlace * sizeof(int32));
		}
		const TArray<int32>& Overflow = Overflows[Block];
		if (!Overflow.IsEmpty())
		{
			FMemory::Memcpy(To + InPlace, Overflow.GetData(), Overflow.Num() * sizeof(int32));
		}
	}
	if (!bOverflowed)
	{
		Lists.SetNum(int32(Count));
	}
	OutNeighbors.Neighbors = bOverflowed ? MoveTemp(Packed) : MoveTemp(Lists);
	ParallelFor(TEXT("TWTriangleNeighborStarts"), NumBlocks, 1,
				[NumTriangles, &Starts, &BlockStarts](int32 Block)
				{
					const int32 End = FMath::Min(NumTriangles, (Block + 1) * BlockSize);
					for (int32 TriangleIndex = Block * BlockSize; TriangleIndex < End; ++TriangleIndex)
					{
						Starts[TriangleIndex] += BlockStarts[Block];
					}
				});
}

TArray<int32> FTWMesh::SelectConnectedByAngle(int32 SeedTriangle, double MaxAngleDegrees) const
{
	TArray<int32> Result;
	FString Ignored;
	if (SeedTriangle < 0 || SeedTriangle >= Triangles.Num() || !Validate(Ignored) || !std::isfinite(MaxAngleDegrees))
	{
		return Result;
	}
	FTWTriangleNeighborTable Neighbors;
	BuildTriangleNeighbors(Neighbors);
	TArray<FVector3d> Normals;
	Normals.Reserve(Triangles.Num());
	for (const FIntVector3& Triangle : Triangles)
	{
		Normals.Add(TW::ComputeTriangleNormal(Vertices[Triangle.X], Vertices[Triangle.Y], Vertices[Triangle.Z]));
	}
	const double Angle = std::clamp(MaxAngleDegrees, 0.0, 180.0);
	// The small margin lets exactly parallel faces (dot 1) pass at an angle of 0 despite rounding.
	const double Threshold = std::cos(Angle * UE_DOUBLE_PI / 180.0) - 1e-10;

	TBitArray<> Visited(false, Triangles.Num());
	Visited[SeedTriangle] = true;
	Result.Add(SeedTriangle);
	// Each face is compared with the one it is reached from, so gentle curvature is followed past the angle.
	for (int32 Cursor = 0; Cursor < Result.Num(); ++Cursor)
	{
		const int32 Current = Result[Cursor];
		for (const int32 Neighbor : Neighbors.Get(Current))
		{
			if (!Visited[Neighbor] && FVector3d::DotProduct(Normals[Neighbor], Normals[Current]) >= Threshold)
			{
				Visited[Neighbor] = true;
				Result.Add(Neighbor);
			}
		}
	}
	Result.Sort();
	return Result;
}

namespace TW
{
FMatrix MakeBasisFromAxis(const FVector3d& Direction)
{
	return FRotationMatrix::MakeFromZ(Direction);
}
} // namespace TW
