// FTWTriangleNeighborTable: the edge neighbours of every triangle of a mesh in two flat arrays, for walks that visit
// many triangles at a time (the brush's Connected Only filter). An editor cache, never stored; rebuilt with the mesh's
// neighbour lists.
#pragma once

#include "CoreMinimal.h"

struct FTWTriangleNeighborTable
{
	// Triangle T's neighbours are Neighbors[Starts[T]] up to Neighbors[Starts[T + 1]], in the order of its list.
	TArray<int32> Starts;
	TArray<int32> Neighbors;

	// The table of per-triangle lists (FTWMesh::BuildTriangleNeighbors).
	void Build(const TArray<TArray<int32>>& PerTriangle);
	void Reset();
	// How many triangles the table has lists for.
	int32 Num() const { return Starts.Num() > 0 ? Starts.Num() - 1 : 0; }
	TConstArrayView<int32> Get(int32 Triangle) const
	{
		return TConstArrayView<int32>(Neighbors.GetData() + Starts[Triangle], Starts[Triangle + 1] - Starts[Triangle]);
	}
};
