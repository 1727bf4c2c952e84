#include "Editing/TWStrokeEndChange.h"

#include "Authoring/TWHullPaintChange.h"
#include "Editing/TWBrushStamp.h"

namespace TW
{
TUniquePtr<FTWHullPaintChange> MakeStrokeEndChange(const FTWHullDef& Hull, const TSharedRef<const FTWTriangleSampleTable>& Table,
												   FTWPaintStrokeState& Stroke)
{
	TArray<int32> ChangedIds = MoveTemp(Stroke.ChangedIds);
	TW::SortUniqueTriangleIds(ChangedIds);
	const bool bById = Stroke.bIdWeightsCurrent && Stroke.IdWeights.Num() == Stroke.IdSelected.Num() &&
					   (ChangedIds.IsEmpty() || (ChangedIds[0] >= 0 && ChangedIds.Last() < Stroke.IdWeights.Num()));
	if (!bById)
	{
		return FTWHullPaintChange::MakeStroke(Hull, Table, ChangedIds, Stroke.Triangles, Stroke.Weights);
	}
	return FTWHullPaintChange::MakeStroke(Hull, Table, ChangedIds,
										  [&Stroke](int32 Id)
										  {
											  FTWHullPaintChange::FStrokePaint Paint;
											  Paint.bSelected = Stroke.IdSelected[Id];
											  Paint.Weight = Stroke.IdWeights[Id];
											  Paint.bWeighted = Paint.Weight > 0.0f;
											  return Paint;
										  });
}
} // namespace TW
