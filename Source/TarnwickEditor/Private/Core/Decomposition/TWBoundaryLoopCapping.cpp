/*
 * Closes holes by finding edges whose two directions do not balance, chaining them into loops and
 * clipping each loop into triangles. CapBoundaryLoops walks the chains and hands every closed
 * stretch to TriangulateBoundaryLoop, which collects the caps in a separate list until the walk is
 * over. Only vertex positions steer the clipping, and only vertex indices are written.
 */
#include "Core/Decomposition/TWBoundaryLoopCapping.h"

#include "Core/Geometry/TWMesh.h"

#include <queue>
#include <vector>

namespace
{
// A candidate triangle in loop positions, not mesh vertex indices. Prev and Next record the
// neighbours at push time, which lets a stale entry be recognised later.
struct FEar
{
	double Score;
	int32 Prev;
	int32 Ear;
	int32 Next;
};

// Orders the heap so that the smallest score, then the lowest ear position, comes out first.
struct FEarAfter
{
	bool operator()(const FEar& A, const FEar& B) const { return A.Score > B.Score || (A.Score == B.Score && A.Ear > B.Ear); }
};
} // namespace

namespace TW
{
void TriangulateBoundaryLoop(const FTWMesh& Mesh, TArrayView<const int32> Loop, TArray<FIntVector3>& OutTriangles)
{
	const int32 Count = Loop.Num();
	if (Count < 3)
	{
		return;
	}
	TArray<int32> Prev, Next;
	TArray<bool> Clipped;
	Prev.SetNum(Count);
	Next.SetNum(Count);
	Clipped.Init(false, Count);
	std::priority_queue<FEar, std::vector<FEar>, FEarAfter> Heap;
	auto Push = [&](int32 Position)
	{
		const double Score = FVector3d::DistSquared(Mesh.Vertices[Loop[Prev[Position]]], Mesh.Vertices[Loop[Next[Position]]]);
		Heap.push({Score, Prev[Position], Position, Next[Position]});
	};
	for (int32 Position = 0; Position < Count; ++Position)
	{
		Prev[Position] = (Position + Count - 1) % Count;
		Next[Position] = (Position + 1) % Count;
	}
	for (int32 Position = 0; Position < Count; ++Position)
	{
		Push(Position);
	}
	int32 Remaining = Count;
	while (!Heap.empty())
	{
		const FEar Ear = Heap.top();
		Heap.pop();
		// The heap cannot update entries in place, so an ear whose neighbours changed is pushed
		// again and its old entry is discarded here.
		if (Clipped[Ear.Ear] || Prev[Ear.Ear] != Ear.Prev || Next[Ear.Ear] != Ear.Next)
		{
			continue;
		}
		OutTriangles.Add(FIntVector3(Loop[Ear.Prev], Loop[Ear.Ear], Loop[Ear.Next]));
		Clipped[Ear.Ear] = true;
		Next[Ear.Prev] = Ear.Next;
		Prev[Ear.Next] = Ear.Prev;
		// A square clips one ear, leaving 3, then a second, leaving 2, and stops with two
		// triangles.
		if (--Remaining < 3)
		{
			break;
		}
		Push(Ear.Prev);
		Push(Ear.Next);
	}
}

void CapBoundaryLoops(FTWMesh& Mesh)
{
	TMap<FIntPoint, int32> Balance;
	for (const FIntVector3& Triangle : Mesh.Triangles)
	{
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const int32 From = Triangle[Corner], To = Triangle[(Corner + 1) % 3];
			// Use 5 to 9 adds 1 under key (5, 9) and use 9 to 5 subtracts 1, so an edge shared by
			// two consistently oriented triangles sums to zero.
			Balance.FindOrAdd(FIntPoint(FMath::Min(From, To), FMath::Max(From, To)), 0) += From < To ? 1 : -1;
		}
	}
	// A boundary successor runs against the direction in which the surrounding triangles use the edge.
	TArray<TArray<int32>> Successors;
	Successors.SetNum(Mesh.Vertices.Num());
	for (const auto& Edge : Balance)
	{
		const int32 Low = Edge.Key.X, High = Edge.Key.Y;
		for (int32 Use = 0; Use < FMath::Abs(Edge.Value); ++Use)
		{
			if (Edge.Value > 0)
			{
				Successors[High].Add(Low);
			}
			else
			{
				Successors[Low].Add(High);
			}
		}
	}
	for (TArray<int32>& List : Successors)
	{
		// Sorting makes the walk independent of the map's iteration order; Pop then takes the
		// largest index.
		List.Sort();
	}

	TArray<FIntVector3> Caps;
	TArray<int32> Path;
	TMap<int32, int32> PathPosition;
	for (int32 Start = 0; Start < Successors.Num(); ++Start)
	{
		Path.Reset();
		PathPosition.Reset();
		Path.Add(Start);
		PathPosition.Add(Start, 0);
		while (!Successors[Path.Last()].IsEmpty())
		{
			const int32 Vertex = Successors[Path.Last()].Pop();
			if (const int32* Found = PathPosition.Find(Vertex))
			{
				const int32 Position = *Found;
				TriangulateBoundaryLoop(Mesh, TArrayView<const int32>(Path.GetData() + Position, Path.Num() - Position), Caps);
				for (int32 Cut = Position + 1; Cut < Path.Num(); ++Cut)
				{
					PathPosition.Remove(Path[Cut]);
				}
				// The loop's first vertex stays on the path, so the walk goes on from it through
				// any successors it has left.
				Path.SetNum(Position + 1);
				continue;
			}
			PathPosition.Add(Vertex, Path.Num());
			Path.Add(Vertex);
		}
	}
	Mesh.Triangles.Append(Caps);
}
} // namespace TW
