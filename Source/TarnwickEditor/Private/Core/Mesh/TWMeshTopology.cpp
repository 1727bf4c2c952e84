// The topology operations of FTWMesh that the clean-up uses to hand decomposition a closed, consistently wound
// 2-manifold: fan splitting, the manifold check and planar hole capping.
#include "Core/Geometry/TWMesh.h"

#include "Containers/BitArray.h"
#include "Core/Mesh/TWCancelPoll.h"
#include "Core/Mesh/TWEdgeBuckets.h"

#include <algorithm>
#include <cmath>

namespace
{
// Single-precision 1e-8 widened to double, the engine's small-number threshold for squared lengths.
constexpr double SmallSquaredLength = static_cast<double>(1e-8f);

// For every vertex, the triangles that use it in ascending triangle order, stored compactly: the triangles of vertex
// v are Triangles[Offsets[v]] .. Triangles[Offsets[v + 1] - 1].
struct FVertexTriangles
{
	TArray<int32> Offsets;
	TArray<int32> Triangles;

	explicit FVertexTriangles(const FTWMesh& Mesh)
	{
		const int32 NumVertices = Mesh.Vertices.Num();
		Offsets.Init(0, NumVertices + 1);
		for (const FIntVector3& Triangle : Mesh.Triangles)
		{
			++Offsets[Triangle.X + 1];
			++Offsets[Triangle.Y + 1];
			++Offsets[Triangle.Z + 1];
		}
		for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
		{
			Offsets[Vertex + 1] += Offsets[Vertex];
		}
		Triangles.SetNumUninitialized(Offsets[NumVertices]);
		TArray<int32> Cursor(Offsets.GetData(), NumVertices);
		for (int32 TriangleIndex = 0; TriangleIndex < Mesh.Triangles.Num(); ++TriangleIndex)
		{
			const FIntVector3& Triangle = Mesh.Triangles[TriangleIndex];
			Triangles[Cursor[Triangle.X]++] = TriangleIndex;
			Triangles[Cursor[Triangle.Y]++] = TriangleIndex;
			Triangles[Cursor[Triangle.Z]++] = TriangleIndex;
		}
	}

	TArrayView<const int32> Of(int32 Vertex) const
	{
		return TArrayView<const int32>(Triangles.GetData() + Offsets[Vertex], Offsets[Vertex + 1] - Offsets[Vertex]);
	}
};

// Groups the triangles around one vertex into fans: two of them belong to one fan when they share another vertex
// (an edge through the vertex), taken transitively. OutFans receives one fan number per entry of VertexTriangles;
// fans are numbered in the order of their first triangle in the list, which is the order in which a breadth-first
// growth from the first unassigned triangle finds them. Returns the number of fans. Sorting the (other vertex,
// entry) pairs keeps this linear-logarithmic in the fan size, where comparing every pair would be quadratic around
// vertices of high valence.
int32 GroupFans(const FTWMesh& Mesh, int32 Vertex, TArrayView<const int32> VertexTriangles, TArray<int32>& OutFans,
				TArray<TPair<int32, int32>>& Scratch)
{
	const int32 Count = VertexTriangles.Num();
	TArray<int32>& Parent = OutFans;
	Parent.SetNumUninitialized(Count);
	for (int32 Entry = 0; Entry < Count; ++Entry)
	{
		Parent[Entry] = Entry;
	}
	auto Find = [&Parent](int32 Entry)
	{
		while (Parent[Entry] != Entry)
		{
			Parent[Entry] = Parent[Parent[Entry]];
			Entry = Parent[Entry];
		}
		return Entry;
	};
	Scratch.Reset();
	for (int32 Entry = 0; Entry < Count; ++Entry)
	{
		const FIntVector3& Triangle = Mesh.Triangles[VertexTriangles[Entry]];
		for (const int32 Corner : {Triangle.X, Triangle.Y, Triangle.Z})
		{
			if (Corner != Vertex)
			{
				Scratch.Add(TPair<int32, int32>(Corner, Entry));
			}
		}
	}
	std::sort(Scratch.GetData(), Scratch.GetData() + Scratch.Num(),
			  [](const TPair<int32, int32>& A, const TPair<int32, int32>& B) { return A.Key < B.Key; });
	for (int32 Index = 1; Index < Scratch.Num(); ++Index)
	{
		if (Scratch[Index].Key == Scratch[Index - 1].Key)
		{
			const int32 A = Find(Scratch[Index].Value);
			const int32 B = Find(Scratch[Index - 1].Value);
			// The smaller entry stays the root, so every root is the first entry of its fan.
			Parent[std::max(A, B)] = std::min(A, B);
		}
	}
	for (int32 Entry = 0; Entry < Count; ++Entry)
	{
		Parent[Entry] = Find(Entry);
	}
	// Every root is the first entry of its fan, so when an entry is reached its root has already been given its
	// fan number in place.
	int32 NumFans = 0;
	for (int32 Entry = 0; Entry < Count; ++Entry)
	{
		Parent[Entry] = Parent[Entry] == Entry ? NumFans++ : Parent[Parent[Entry]];
	}
	return NumFans;
}

double Cross2D(const FVector2D& U, const FVector2D& V)
{
	return U.X * V.Y - U.Y * V.X;
}

int32 Sign(double Value)
{
	return (Value > 0.0) - (Value < 0.0);
}

// The manifold check of FTWMesh::CheckManifold; OnEdge receives each edge the check saw, in order of first use.
template <typename EdgeFunc>
bool CheckManifoldEdges(const FTWMesh& Mesh, FString& OutError, const FTWCancellationToken* Cancel, EdgeFunc&& OnEdge)
{
	OutError.Empty();
	// Without triangles the first poll is the vertex pass's.
	if (!Mesh.Triangles.IsEmpty() && TW::ShouldStopAtElement(Cancel, 0))
	{
		OutError = TW::GetMeshStageCancelledMessage();
		return false;
	}
	const int32 NumUses = 3 * Mesh.Triangles.Num();
	const FTWEdgeBuckets Buckets(Mesh.Triangles.Num(), Mesh.Vertices.Num(),
								 [&Mesh](int32 Triangle, int32 Corner) { return Mesh.Triangles[Triangle][Corner]; });
	auto FromOf = [&Mesh](int32 Use) { return Mesh.Triangles[Use / 3][Use % 3]; };
	auto ToOf = [&Mesh](int32 Use) { return Mesh.Triangles[Use / 3][(Use % 3 + 1) % 3]; };

	// The edges are judged as a pass over the triangles in order meets them: an edge fails at its second use when
	// that runs the first use's way, else at its third. The pass stops at the earliest failing use, and the edges
	// it has seen by then are those first used before it, each counted up to it.
	int32 FailingUse = NumUses;
	Buckets.ForEachEdge(
		[&](int32, int32, int32 First, int32 Count)
		{
			if (Count < 2)
			{
				return;
			}
			const int32 Second = Buckets.UseAt(First + 1);
			if (FromOf(Buckets.UseAt(First)) == FromOf(Second))
			{
				FailingUse = std::min(FailingUse, Second);
			}
			else if (Count > 2)
			{
				FailingUse = std::min(FailingUse, Buckets.UseAt(First + 2));
			}
		});

	// Edges in order of first use, the order in which such a pass adds them: each seen edge is marked at its first
	// use, which gives its ends and direction, with whether it was seen twice (a third use is the failing one at the
	// latest).
	TBitArray<> FirstUseOfSeen(false, NumUses);
	TBitArray<> SeenTwice(false, NumUses);
	Buckets.ForEachEdge(
		[&](int32, int32, int32 First, int32 Count)
		{
			const int32 FirstUse = Buckets.UseAt(First);
			if (FirstUse < FailingUse)
			{
				FirstUseOfSeen[FirstUse] = true;
				SeenTwice[FirstUse] = Count > 1 && Buckets.UseAt(First + 1) < FailingUse;
			}
		});
	for (int32 Use = 0; Use < NumUses; ++Use)
	{
		if (FirstUseOfSeen[Use])
		{
			OnEdge(FTWMeshEdgeUse{FromOf(Use), ToOf(Use), SeenTwice[Use] ? 2 : 1});
		}
	}
	if (FailingUse < NumUses)
	{
		OutError = TEXT("Mesh has a non-manifold edge or inconsistent triangle winding.");
		return false;
	}

	// Triangles around a vertex are connected through edges at that vertex exactly when they share another vertex.
	// A corner (3 * triangle + corner, the code of the edge that leaves it) links to the same vertex's corner in the
	// triangle across its outgoing edge, which the check above left at most one, running the other way; so every
	// corner has at most one next and one previous corner, and the corners of a vertex form chains and cycles, one
	// per fan. The vertex has one fan when a walk from the head of its chain (from any corner when it has none)
	// meets all of its corners.
	auto EndCornerOf = [](int32 Use) { return Use - Use % 3 + (Use % 3 + 1) % 3; };
	TArray<int32> NextCorner;
	NextCorner.Init(INDEX_NONE, NumUses);
	TBitArray<> HasPrevious(false, NumUses);
	Buckets.ForEachEdge(
		[&](int32, int32, int32 First, int32 Count)
		{
			if (Count == 2)
			{
				const int32 FirstUse = Buckets.UseAt(First);
				const int32 SecondUse = Buckets.UseAt(First + 1);
				NextCorner[FirstUse] = EndCornerOf(SecondUse);
				NextCorner[SecondUse] = EndCornerOf(FirstUse);
				HasPrevious[EndCornerOf(SecondUse)] = true;
				HasPrevious[EndCornerOf(FirstUse)] = true;
			}
		});
	const int32 NumVertices = Mesh.Vertices.Num();
	TArray<int32> NumCorners, NumHeads, WalkStart;
	NumCorners.Init(0, NumVertices);
	NumHeads.Init(0, NumVertices);
	WalkStart.Init(INDEX_NONE, NumVertices);
	for (int32 Corner = 0; Corner < NumUses; ++Corner)
	{
		const int32 Vertex = FromOf(Corner);
		++NumCorners[Vertex];
		const bool bHead = !HasPrevious[Corner];
		NumHeads[Vertex] += bHead ? 1 : 0;
		if (WalkStart[Vertex] == INDEX_NONE || (bHead && HasPrevious[WalkStart[Vertex]]))
		{
			WalkStart[Vertex] = Corner;
		}
	}
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		if (TW::ShouldStopAtElement(Cancel, Vertex))
		{
			OutError = TW::GetMeshStageCancelledMessage();
			return false;
		}
		const int32 Count = NumCorners[Vertex];
		if (Count < 2)
		{
			continue;
		}
		int32 Met = 1;
		for (int32 Corner = NextCorner[WalkStart[Vertex]]; Corner != INDEX_NONE && Corner != WalkStart[Vertex] && Met <= Count;
			 Corner = NextCorner[Corner])
		{
			++Met;
		}
		if (NumHeads[Vertex] > 1 || Met != Count)
		{
			OutError = TEXT("Mesh has disconnected triangle fans at a non-manifold vertex.");
			return false;
		}
	}
	return true;
}
} // namespace

bool FTWMesh::CheckManifold(TMap<FIntPoint, FTWMeshEdgeUse>& OutEdges, FString& OutError,
							const FTWCancellationToken* Cancel) const
{
	OutEdges.Reset();
	// A closed surface has three edges per two triangles.
	OutEdges.Reserve(Triangles.Num() / 2 * 3 + 3);
	return CheckManifoldEdges(
		*this, OutError, Cancel,
		[&OutEdges](const FTWMeshEdgeUse& Use)
		{ OutEdges.Add(FIntPoint(std::min(Use.FromVertex, Use.ToVertex), std::max(Use.FromVertex, Use.ToVertex)), Use); });
}

bool FTWMesh::CheckManifold(TArray<FTWMeshEdgeUse>& OutOpenEdges, FString& OutError, const FTWCancellationToken* Cancel) const
{
	OutOpenEdges.Reset();
	return CheckManifoldEdges(*this, OutError, Cancel,
							  [&OutOpenEdges](const FTWMeshEdgeUse& Use)
							  {
								  if (Use.UseCount == 1)
								  {
									  OutOpenEdges.Add(Use);
								  }
							  });
}

int32 FTWMesh::SplitNonManifoldVertices(const FTWCancellationToken* Cancel)
{
	const int32 NumOriginalVertices = Vertices.Num();
	const FVertexTriangles VertexTriangles(*this);
	TArray<int32> Fans;
	TArray<TPair<int32, int32>> Scratch;
	TArray<int32> FanVertex;
	int32 Added = 0;
	for (int32 Vertex = 0; Vertex < NumOriginalVertices && !TW::ShouldStopAtElement(Cancel, Vertex); ++Vertex)
	{
		const TArrayView<const int32> Around = VertexTriangles.Of(Vertex);
		if (Around.Num() < 2)
		{
			continue;
		}
		// Corners rewritten for earlier vertices count here: fans are grouped on the mesh as it stands now.
		const int32 NumFans = GroupFans(*this, Vertex, Around, Fans, Scratch);
		if (NumFans < 2)
		{
			continue;
		}
		FanVertex.SetNumUninitialized(NumFans);
		FanVertex[0] = Vertex;
		const FVector3d Position = Vertices[Vertex];
		for (int32 Fan = 1; Fan < NumFans; ++Fan)
		{
			FanVertex[Fan] = Vertices.Add(Position);
			if (!SourceVertexIds.IsEmpty())
			{
				const int32 SourceId = SourceVertexIds[Vertex];
				SourceVertexIds.Add(SourceId);
			}
		}
		for (int32 Entry = 0; Entry < Around.Num(); ++Entry)
		{
			if (Fans[Entry] == 0)
			{
				continue;
			}
			FIntVector3& Triangle = Triangles[Around[Entry]];
			for (int32* Corner : {&Triangle.X, &Triangle.Y, &Triangle.Z})
			{
				if (*Corner == Vertex)
				{
					*Corner = FanVertex[Fans[Entry]];
				}
			}
		}
		Added += NumFans - 1;
	}
	return Added;
}

bool FTWMesh::CapPlanarBoundaryLoop(TArray<int32> Loop, double PlanarTolerance, int32& InOutCapTriangles)
{
	const int32 Num = Loop.Num();
	if (Num < 3)
	{
		return false;
	}
	// The loop arrives in the direction the surface runs along it; the cap must run the other way.
	std::reverse(Loop.GetData(), Loop.GetData() + Num);

	const FVector3d P0 = Vertices[Loop[0]];
	FVector3d Normal = FVector3d::ZeroVector;
	for (int32 Index = 0; Index < Num; ++Index)
	{
		Normal += FVector3d::CrossProduct(Vertices[Loop[Index]] - P0, Vertices[Loop[(Index + 1) % Num]] - P0);
	}
	if (Normal.SizeSquared() <= SmallSquaredLength)
	{
		return false;
	}
	Normal /= Normal.Size();
	const FMatrix Basis = TW::MakeBasisFromAxis(Normal);
	const FVector3d AxisX = Basis.GetScaledAxis(EAxis::X).GetSafeNormal();
	const FVector3d AxisY = Basis.GetScaledAxis(EAxis::Y).GetSafeNormal();

	TArray<FVector2D> Points;
	Points.Reserve(Num);
	for (const int32 Vertex : Loop)
	{
		const FVector3d Offset = Vertices[Vertex] - P0;
		if (std::abs(FVector3d::DotProduct(Offset, Normal)) > PlanarTolerance)
		{
			return false;
		}
		Points.Add(FVector2D(FVector3d::DotProduct(Offset, AxisX), FVector3d::DotProduct(Offset, AxisY)));
	}

	// Only proper crossings make the loop non-simple; shared endpoints and collinear overlaps are tolerated.
	for (int32 I = 0; I < Num; ++I)
	{
		const FVector2D& A = Points[I];
		const FVector2D& B = Points[(I + 1) % Num];
		for (int32 J = I + 1; J < Num; ++J)
		{
			if (J == I + 1 || (J + 1) % Num == I)
			{
				continue;
			}
			const FVector2D& C = Points[J];
			const FVector2D& D = Points[(J + 1) % Num];
			const int32 SideC = Sign(Cross2D(B - A, C - A));
			const int32 SideD = Sign(Cross2D(B - A, D - A));
			const int32 SideA = Sign(Cross2D(D - C, A - C));
			const int32 SideB = Sign(Cross2D(D - C, B - C));
			if (SideC * SideD < 0 && SideA * SideB < 0)
			{
				return false;
			}
		}
	}

	// Ear clipping over loop positions; the first ear of each scan is cut, so the result is deterministic.
	TArray<int32> Remaining;
	Remaining.Reserve(Num);
	for (int32 Index = 0; Index < Num; ++Index)
	{
		Remaining.Add(Index);
	}
	while (Remaining.Num() > 2)
	{
		const int32 Count = Remaining.Num();
		int32 Ear = INDEX_NONE;
		for (int32 I = 0; I < Count && Ear == INDEX_NONE; ++I)
		{
			const int32 Prev = (I + Count - 1) % Count;
			const int32 Next = (I + 1) % Count;
			const FVector2D& A = Points[Remaining[Prev]];
			const FVector2D& B = Points[Remaining[I]];
			const FVector2D& C = Points[Remaining[Next]];
			if (Cross2D(B - A, C - A) <= 1e-16)
			{
				continue;
			}
			bool bBlocked = false;
			for (int32 Q = 0; Q < Count && !bBlocked; ++Q)
			{
				if (Q == Prev || Q == I || Q == Next)
				{
					continue;
				}
				const FVector2D& P = Points[Remaining[Q]];
				bBlocked = Cross2D(B - A, P - A) >= -1e-12 && Cross2D(C - B, P - B) >= -1e-12 && Cross2D(A - C, P - C) >= -1e-12;
			}
			if (!bBlocked)
			{
				Ear = I;
			}
		}
		if (Ear == INDEX_NONE)
		{
			return false;
		}
		Triangles.Add(
			FIntVector3(Loop[Remaining[(Ear + Count - 1) % Count]], Loop[Remaining[Ear]], Loop[Remaining[(Ear + 1) % Count]]));
		MaterialSlots.Add(0);
		SourceTriangleIds.Add(INDEX_NONE);
		Polygroups.Add(INDEX_NONE);
		UVIslands.Add(INDEX_NONE);
		++InOutCapTriangles;
		Remaining.RemoveAt(Ear);
	}
	return true;
}
