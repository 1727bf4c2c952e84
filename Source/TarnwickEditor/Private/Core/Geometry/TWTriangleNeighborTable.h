// FTWTriangleNeighborTable: the edge neighbours of every triangle of a mesh (FTWMesh::BuildTriangleNeighbors) in two
// flat arrays, so that a table of a million triangles is two allocations and walks over many triangles read it in
// order. An editor cache, never stored; rebuilt with the mesh.
#pragma once

#include "CoreMinimal.h"

struct FTWTriangleNeighborTable
{
	// Triangle T's neighbours, ascending, are Neighbors[Starts[T]] up to Neighbors[Starts[T + 1]]. Starts has one entry
	// more than the mesh has triangles, or none for a mesh without triangles.
	TArray<int32> Starts;
	TArray<int32> Neighbors;

	void Reset()
	{
		Starts.Empty();
		Neighbors.Empty();
	}
	// How many triangles the table has lists for.
	int32 Num() const { return Starts.Num() > 0 ? Starts.Num() - 1 : 0; }
	bool IsValidIndex(int32 Triangle) const { return Triangle >= 0 && Triangle < Num(); }
	TConstArrayView<int32> Get(int32 Triangle) const
	{
		return TConstArrayView<int32>(Neighbors.GetData() + Starts[Triangle], Starts[Triangle + 1] - Starts[Triangle]);
	}
};
