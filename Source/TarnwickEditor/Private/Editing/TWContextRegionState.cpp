#include "Editing/TWContextRegionState.h"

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
