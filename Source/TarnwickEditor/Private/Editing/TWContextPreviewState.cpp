/*
 * Counts previewed shapes by region id; a region stored with an empty list counts the same as one
 * never stored.
 */
#include "Editing/TWContextPreviewState.h"

int32 FTWContextPreviewState::GetPreviewShapeCount(int32 RegionId) const
{
	const TArray<FTWShape>* Shapes = PreviewShapes.Find(RegionId);
	return Shapes ? Shapes->Num() : 0;
}

int32 FTWContextPreviewState::GetPreviewRegionCount() const
{
	int32 Count = 0;
	for (const TPair<int32, TArray<FTWShape>>& Entry : PreviewShapes)
	{
		Count += !Entry.Value.IsEmpty();
	}
	return Count;
}
