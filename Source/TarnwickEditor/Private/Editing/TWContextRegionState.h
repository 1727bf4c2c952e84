// FTWContextRegionState: the regions the context editor edits and the rows of its bone or piece tree, keyed by region
// id, with the draft that holds each region's working hull, the selected region, the count of stored regions the mesh
// no longer gives triangles, and the LOD and twist-bone choice the regions were built with. No widgets; the owner
// reports DraftData to the garbage collector. Game thread.
#pragma once

#include "CoreMinimal.h"
#include "Editing/TWContextRegion.h"
#include "UObject/ObjectPtr.h"

class FTWTriangleTree;
class UTWContextDraftData;
struct FTWHullDef;

class FTWContextRegionState
{
public:
	int32 GetRegionCount() const { return Regions.Num(); }
	int32 GetSelectedRegionIndex() const { return SelectedRegionId; }
	// The selected tree row's name; None when no region is selected or the row has no region.
	FName GetSelectedRegionName() const;
	const TMap<int32, FTWContextRegion>& GetRegions() const { return Regions; }
	const TMap<int32, TSharedPtr<FTWContextTreeItem>>& GetTreeItems() const { return TreeItemsById; }
	const TArray<TSharedPtr<FTWContextTreeItem>>& GetRootTreeItems() const { return RootTreeItems; }
	int32 GetOrphanedRegionCount() const { return OrphanedRegionCount; }
	const FTWContextRegion* GetSelectedRegion() const;
	const FTWTriangleTree* GetSelectedRegionTree() const;
	// The working hull of a region in the draft; null without a draft or hull. Valid until the draft's hulls change.
	FTWHullDef* FindHull(int32 RegionId) const;
	FTWHullDef* GetSelectedHull() const { return FindHull(SelectedRegionId); }
	int32 GetSelectedTriangleCount() const;
	TArray<int32> GetSelectedRegionTriangles() const;
	// The regions whose working hull is stale.
	int32 CountStaleRegions() const;

protected:
	TObjectPtr<UTWContextDraftData> DraftData;
	TArray<TSharedPtr<FTWContextTreeItem>> RootTreeItems;
	TMap<int32, TSharedPtr<FTWContextTreeItem>> TreeItemsById;
	TMap<int32, FTWContextRegion> Regions;
	int32 SelectedRegionId = INDEX_NONE;
	int32 OrphanedRegionCount = 0;
	int32 BuiltLOD = 0;
	bool bBuiltSeparateTwistBones = false;
};
