#include "Editing/TWStrokeEndChange.h"

#include "Authoring/TWHullPaintChange.h"
#include "Core/Geometry/TWMesh.h"
#include "Editing/TWBrushStamp.h"
#include "Editing/TWScreenPolygonPick.h"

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

TUniquePtr<FTWHullPaintChange> MakePickStrokeEndChange(const FTWHullDef& Hull,
													   const TSharedRef<const FTWTriangleSampleTable>& Table, const FTWMesh& Mesh,
													   TConstArrayView<int32> Triangles, bool bErase, int32 IdCount,
													   FTWPaintStrokeState& Stroke)
{
	bool bById = IdCount > 0;
	for (int32 Index = 0; bById && Index < Triangles.Num(); ++Index)
	{
		const int32 Id = Mesh.GetSourceTriangleId(Triangles[Index]);
		bById = Id >= 0 && Id < IdCount;
	}
	bById = bById && Stroke.SyncIdPaint(IdCount);
	if (!bById)
	{
		ApplyPickedTrianglesToStroke(Mesh, Triangles, bErase, Stroke);
		return MakeStrokeEndChange(Hull, Table, Stroke);
	}
	// A pick sets its ids' weight to 1 and selects them, or with bErase drops both.
	const float Weight = bErase ? 0.0f : 1.0f;
	Stroke.ChangedIds.Reserve(Stroke.ChangedIds.Num() + Triangles.Num());
	for (const int32 Triangle : Triangles)
	{
		const int32 Id = Mesh.GetSourceTriangleId(Triangle);
		Stroke.IdWeights[Id] = Weight;
		Stroke.IdSelected[Id] = !bErase;
		Stroke.ChangedIds.Add(Id);
	}
	TUniquePtr<FTWHullPaintChange> Change = MakeStrokeEndChange(Hull, Table, Stroke);
	Stroke.InvalidateIdWeights();
	return Change;
}
} // namespace TW
