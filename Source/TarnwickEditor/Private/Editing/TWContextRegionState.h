// FTWContextRegionState: the regions the context editor edits and the rows of its bone or piece tree, keyed by region
// id, with the selected region, the count of stored regions the mesh no longer gives triangles, and the LOD and
// twist-bone choice the regions were built with. Plain values without widgets or objects. Game thread.
#pragma once

#include "CoreMinimal.h"
#include "Editing/TWContextRegion.h"

class FTWTriangleTree;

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

protected:
	TArray<TSharedPtr<FTWContextTreeItem>> RootTreeItems;
	TMap<int32, TSharedPtr<FTWContextTreeItem>> TreeItemsById;
	TMap<int32, FTWContextRegion> Regions;
	int32 SelectedRegionId = INDEX_NONE;
	int32 OrphanedRegionCount = 0;
	int32 BuiltLOD = 0;
	bool bBuiltSeparateTwistBones = false;
};
