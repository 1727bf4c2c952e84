/*
 * Resolves the selected region, its tree row and its working hull by id on each call, so no
 * pointer is cached here. Regions, tree rows and draft hulls are separate stores, and an id
 * missing from one falls back to null, None, zero or an empty list.
 */
#include "Editing/TWContextRegionState.h"

#include "Editor/TWContextAssetEditor.h"

const FTWContextRegion* FTWContextRegionState::GetSelectedRegion() const
{
	return Regions.Find(SelectedRegionId);
}

const FTWTriangleTree* FTWContextRegionState::GetSelectedRegionTree() const
{
	const FTWContextRegion* Region = GetSelectedRegion();
	return Region ? Region->Tree.Get() : nullptr;
}

FName FTWContextRegionState::GetSelectedRegionName() const
{
	const TSharedPtr<FTWContextTreeItem>* Item = TreeItemsById.Find(SelectedRegionId);
	return Item && Regions.Contains(SelectedRegionId) ? (*Item)->Name : FName(NAME_None);
}

FTWHullDef* FTWContextRegionState::FindHull(int32 RegionId) const
{
	return DraftData ? DraftData->Hulls.Find(RegionId) : nullptr;
}

int32 FTWContextRegionState::GetSelectedTriangleCount() const
{
	const FTWHullDef* Hull = GetSelectedHull();
	return Hull ? Hull->Triangles.Num() : 0;
}

TArray<int32> FTWContextRegionState::GetSelectedRegionTriangles() const
{
	const FTWHullDef* Hull = GetSelectedHull();
	return Hull ? Hull->Triangles : TArray<int32>();
}

int32 FTWContextRegionState::CountStaleRegions() const
{
	int32 Count = 0;
	if (DraftData)
	{
		for (const TPair<int32, FTWHullDef>& Entry : DraftData->Hulls)
		{
			// A stale hull without a built region is skipped: stale hulls 3 and 7 with only region
			// 3 built count 1.
			Count += Entry.Value.bStale && Regions.Contains(Entry.Key);
		}
	}
	return Count;
}
