/*
 * Computes merges and splits of hull definitions as new values and leaves the input hulls
 * unchanged. A merge sorts hulls into a painted and an imported group and joins each group of two
 * or more. A split goes the other way, taking regions of source triangle ids such as
 * FindConnectedRegions returns, or the hull's own imported shapes.
 */
#include "Editing/TWHullMergeSplit.h"

#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"

namespace
{
void ClearMergeSplitMirrorLink(FTWHullDef& Hull)
{
	Hull.MirrorOf.Invalidate();
	Hull.MirrorAxis = ETWMirrorAxis::None;
	Hull.MirrorUnmatchedCount = 0;
}
} // namespace

namespace TW
{
FTWHullMergeResult MergeHullDefs(TConstArrayView<FTWHullDef> Hulls, const TMap<int32, FTWTriangleSample>& SampleMap)
{
	FTWHullMergeResult Result;
	bool bAnyPainted = false;
	bool bAnyImported = false;
	// This needs its own pass: where an empty hull goes depends on whether a painted hull appears
	// anywhere in the list, even after it.
	for (const FTWHullDef& Hull : Hulls)
	{
		bAnyPainted |= Hull.GetContentKind() == ETWHullContent::Painted;
		bAnyImported |= Hull.GetContentKind() == ETWHullContent::Imported;
	}
	Result.bMixedContent = bAnyPainted && bAnyImported;

	TArray<const FTWHullDef*> PaintedGroup;
	TArray<const FTWHullDef*> ImportedGroup;
	for (const FTWHullDef& Hull : Hulls)
	{
		const ETWHullContent Kind = Hull.GetContentKind();
		// For example, empty, painted and imported hulls give a painted group of two and an
		// imported group of one, so only the painted merge is made and the imported hull is not
		// listed as removed.
		const bool bPainted = Kind == ETWHullContent::Painted || (Kind == ETWHullContent::Empty && bAnyPainted);
		(bPainted ? PaintedGroup : ImportedGroup).Add(&Hull);
	}

	if (PaintedGroup.Num() >= 2)
	{
		// The merged hull keeps the first hull's id, which is also listed in RemovedHullIds, so a
		// caller matching by id must remove the old hulls before adding this one.
		FTWHullDef Merged = *PaintedGroup[0];
		Merged.Type = ETWHullType::Convex;
		ClearMergeSplitMirrorLink(Merged);
		// A set drops triangles that several hulls share, so each id is assigned once.
		TSet<int32> Union;
		for (const FTWHullDef* Hull : PaintedGroup)
		{
			Union.Append(Hull->Triangles);
			Result.RemovedHullIds.Add(Hull->Id);
		}
		const TArray<int32> Ids = Union.Array();
		Merged.AssignPaint(SampleMap, Ids);
		Merged.ImportedShapes.Empty();
		Result.MergedHulls.Add(MoveTemp(Merged));
	}
	if (ImportedGroup.Num() >= 2)
	{
		FTWHullDef Merged = *ImportedGroup[0];
		Merged.ClearPaint();
		Merged.ImportedShapes.Reset();
		for (const FTWHullDef* Hull : ImportedGroup)
		{
			Merged.ImportedShapes.Append(Hull->ImportedShapes);
			Result.RemovedHullIds.Add(Hull->Id);
		}
		for (FTWShape& Shape : Merged.ImportedShapes)
		{
			// Shapes gathered from the other hulls still name their old hulls.
			Shape.HullId = Merged.Id;
		}
		ClearMergeSplitMirrorLink(Merged);
		Result.MergedHulls.Add(MoveTemp(Merged));
	}
	return Result;
}

TArray<FTWHullDef> SplitHullDef(const FTWHullDef& Hull, TConstArrayView<TArray<int32>> Regions,
								const TMap<int32, FTWTriangleSample>& SampleMap, int32 HullCountBefore)
{
	const ETWHullContent Kind = Hull.GetContentKind();
	const int32 Count = Kind == ETWHullContent::Painted	   ? Regions.Num()
						: Kind == ETWHullContent::Imported ? Hull.ImportedShapes.Num()
														   : 0;
	TArray<FTWHullDef> Pieces;
	// An empty hull has a count of 0 and ends here too, so the caller reads an empty result as
	// nothing to split.
	if (Count <= 1)
	{
		return Pieces;
	}
	// Every piece starts from one copy without paint or shapes, so the split costs the size of the hull, not the
	// size times the number of pieces.
	FTWHullDef Template = Hull;
	Template.ClearPaint();
	Template.ImportedShapes.Empty();
	ClearMergeSplitMirrorLink(Template);
	Pieces.Reserve(Count);
	const FString BaseName = Hull.Name.ToString();
	for (int32 K = 0; K < Count; ++K)
	{
		FTWHullDef& Piece = Pieces.Add_GetRef(Template);
		Piece.Id = K == 0 ? Hull.Id : FGuid::NewGuid();
		Piece.Name = FName(*FString::Printf(TEXT("%s_%02d"), *BaseName, K + 1));
		// With HullCountBefore 4, the second and third pieces take colours 4 and 5.
		Piece.Color = K == 0 ? Hull.Color : TW::GetHullColor(HullCountBefore + K - 1);
		if (Kind == ETWHullContent::Painted)
		{
			Piece.AssignPaint(SampleMap, Regions[K]);
		}
		else
		{
			FTWShape& Shape = Piece.ImportedShapes.Add_GetRef(Hull.ImportedShapes[K]);
			Shape.HullId = Piece.Id;
		}
	}
	return Pieces;
}

TArray<TArray<int32>> FindConnectedRegions(const FTWMesh& Mesh, TConstArrayView<int32> Indices,
										   const FTWTriangleNeighborTable& Neighbors)
{
	TSet<int32> Remaining;
	Remaining.Append(Indices);
	TArray<int32> Sorted(Indices.GetData(), Indices.Num());
	Sorted.Sort();
	TArray<TArray<int32>> Regions;
	TArray<int32> Queue;
	for (const int32 Seed : Sorted)
	{
		// Remaining doubles as the visited mark: a seed already absorbed by an earlier region, or
		// repeated in Indices, is no longer in it.
		if (!Remaining.Remove(Seed))
		{
			continue;
		}
		Queue.Reset();
		Queue.Add(Seed);
		TArray<int32>& Region = Regions.AddDefaulted_GetRef();
		// The queue grows while it is read, so the loop goes by index and checks Num each time.
		for (int32 Read = 0; Read < Queue.Num(); ++Read)
		{
			const int32 Triangle = Queue[Read];
			Region.Add(Mesh.GetSourceTriangleId(Triangle));
			// A triangle without a neighbour entry still joins its region, but the search does not
			// continue from it.
			if (!Neighbors.IsValidIndex(Triangle))
			{
				continue;
			}
			for (const int32 Neighbor : Neighbors.Get(Triangle))
			{
				// Removing on discovery queues a triangle once even when two neighbours reach it,
				// and keeps out triangles not in Indices. With indices 5, 2, 3 and only 2 and 3
				// adjacent, the regions come from 2, 3 and then 5.
				if (Remaining.Remove(Neighbor))
				{
					Queue.Add(Neighbor);
				}
			}
		}
	}
	return Regions;
}
} // namespace TW
