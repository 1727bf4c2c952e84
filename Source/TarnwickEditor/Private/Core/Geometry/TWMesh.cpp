#include "Core/Geometry/TWMesh.h"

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

void FTWMesh::BuildTriangleNeighbors(TArray<TArray<int32>>& OutNeighbors) const
{
	OutNeighbors.Reset();
	OutNeighbors.SetNum(Triangles.Num());
	// The triangles around every vertex, each once and ascending: a counting sort of the triangles' distinct corners.
	const int32 VertexCount = Vertices.Num();
	TArray<int32> FanStarts;
	FanStarts.SetNumZeroed(VertexCount + 1);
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
		ForEachDistinctCorner(Triangle, [&FanStarts](int32 Vertex) { ++FanStarts[Vertex + 1]; });
	}
	for (int32 Vertex = 0; Vertex < VertexCount; ++Vertex)
	{
		FanStarts[Vertex + 1] += FanStarts[Vertex];
	}
	TArray<int32> Fans;
	Fans.SetNumUninitialized(FanStarts[VertexCount]);
	TArray<int32> FanEnds(FanStarts.GetData(), VertexCount);
	for (int32 TriangleIndex = 0; TriangleIndex < Triangles.Num(); ++TriangleIndex)
	{
		ForEachDistinctCorner(Triangles[TriangleIndex],
							  [&Fans, &FanEnds, TriangleIndex](int32 Vertex) { Fans[FanEnds[Vertex]++] = TriangleIndex; });
	}

	// Two triangles share the undirected edge (A, B) exactly when both use A and B (any two corners of a triangle are
	// joined by one of its edges), or, for A == B, when both use A twice: the triangles of an edge are the ones its
	// ends' sorted fans have in common. Each triangle's list is its own, so the lists build in parallel.
	ParallelFor(TEXT("TWTriangleNeighbors"), Triangles.Num(), 4096,
				[this, &OutNeighbors, &FanStarts, &Fans, &IsVertex](int32 TriangleIndex)
				{
					const FIntVector3& Triangle = Triangles[TriangleIndex];
					const int32 Corners[3] = {Triangle.X, Triangle.Y, Triangle.Z};
					TArray<int32, TInlineAllocator<16>> Found;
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
								const FIntVector3& Near = Triangles[*FanA];
								if (*FanA != TriangleIndex && (Near.X == A) + (Near.Y == A) + (Near.Z == A) >= 2)
								{
									Found.Add(*FanA);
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
									Found.Add(*FanA);
								}
								++FanA;
								++FanB;
							}
						}
					}
					int32* const First = Found.GetData();
					std::sort(First, First + Found.Num());
					OutNeighbors[TriangleIndex].Append(First, int32(std::unique(First, First + Found.Num()) - First));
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
	TArray<TArray<int32>> Neighbors;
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
		for (const int32 Neighbor : Neighbors[Current])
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
