// The pure part of merging and splitting hull definitions: which hulls a merge replaces and what it makes, the pieces
// of a split and the connected regions they come from. Values only; the editors apply them.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"

struct FTWMesh;
struct FTWTriangleNeighborTable;

// What a merge of hull definitions makes. A plain value owned by the caller.
struct FTWHullMergeResult
{
	// Every input hull a merged hull replaces: the painted group first, then the imported group, each in input order.
	TArray<FGuid> RemovedHullIds;
	// Zero, one or two new definitions: the painted merge (when made) first, then the imported merge (when made).
	TArray<FTWHullDef> MergedHulls;
	// The input held at least one painted and at least one imported hull.
	bool bMixedContent = false;
};

namespace TW
{
// Joins Hulls (in list order) into one painted and one imported hull; a group of fewer than two makes nothing. Empty
// hulls join the painted group when there is a painted hull, else the imported group. Painted merges take the union
// of the triangles at weight 1.0 through SampleMap.
[[nodiscard]] FTWHullMergeResult MergeHullDefs(TConstArrayView<FTWHullDef> Hulls,
											   const TMap<int32, FTWTriangleSample>& SampleMap);
// One piece per region (source triangle ids) of a painted hull, or per shape of an imported hull; empty when there
// would be fewer than two. The first piece keeps the hull's Id and colour; the others take new ids and the colours of
// the hulls that would be added next after HullCountBefore hulls. Pieces are named Name_01, Name_02, ...
[[nodiscard]] TArray<FTWHullDef> SplitHullDef(const FTWHullDef& Hull, TConstArrayView<TArray<int32>> Regions,
											  const TMap<int32, FTWTriangleSample>& SampleMap, int32 HullCountBefore);
// The edge-connected regions of Indices (authoring-triangle indices) under Neighbors, as source triangle ids of Mesh,
// numbered by their smallest index and each in breadth-first order from it.
[[nodiscard]] TArray<TArray<int32>> FindConnectedRegions(const FTWMesh& Mesh, TConstArrayView<int32> Indices,
														 const FTWTriangleNeighborTable& Neighbors);
} // namespace TW
