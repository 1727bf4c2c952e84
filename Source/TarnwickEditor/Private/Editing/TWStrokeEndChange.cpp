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
	const int32 First = Stroke.ChangedIds.Num();
	if (First == 0)
	{
		// The stroke changed nothing before the pick, so its paint is the hull's: the record is the pick's on the hull.
		// Listed through the arrays' data: a lasso over a dense mesh picks most of it.
		TArray<int32> Ids;
		Ids.SetNumUninitialized(Triangles.Num());
		int32* const Listed = Ids.GetData();
		const int32* const Picked = Triangles.GetData();
		bool bAscending = true;
		for (int32 Index = 0; Index < Triangles.Num(); ++Index)
		{
			Listed[Index] = Mesh.GetSourceTriangleId(Picked[Index]);
			bAscending &= Index == 0 || Listed[Index - 1] < Listed[Index];
		}
		if (!bAscending)
		{
			TW::SortUniqueTriangleIds(Ids);
		}
		FTWHullPaintChange::FStrokePaint Paint;
		Paint.bSelected = !bErase;
		Paint.bWeighted = !bErase;
		Paint.Weight = bErase ? 0.0f : 1.0f;
		Stroke.InvalidateIdWeights();
		return FTWHullPaintChange::MakeStroke(Hull, Table, Ids, Paint);
	}
	// The picked ids are listed in place, and the pick goes to the stroke instead when one of them, or one the stroke
	// changed before, has no place by id.
	bool bById = IdCount > 0 && Stroke.SyncIdPaint(IdCount);
	for (int32 Index = 0; bById && Index < First; ++Index)
	{
		bById = Stroke.ChangedIds[Index] >= 0 && Stroke.ChangedIds[Index] < IdCount;
	}
	if (bById)
	{
		Stroke.ChangedIds.SetNumUninitialized(First + Triangles.Num());
		int32* const Listed = Stroke.ChangedIds.GetData() + First;
		for (int32 Index = 0; Index < Triangles.Num(); ++Index)
		{
			const int32 Id = Mesh.GetSourceTriangleId(Triangles[Index]);
			bById = bById && Id >= 0 && Id < IdCount;
			Listed[Index] = Id;
		}
		if (!bById)
		{
			Stroke.ChangedIds.SetNum(First, EAllowShrinking::No);
		}
	}
	if (!bById)
	{
		ApplyPickedTrianglesToStroke(Mesh, Triangles, bErase, Stroke);
		return MakeStrokeEndChange(Hull, Table, Stroke);
	}
	// A pick sets its ids' weight to 1 and selects them, or with bErase drops both.
	const float Weight = bErase ? 0.0f : 1.0f;
	float* const IdWeights = Stroke.IdWeights.GetData();
	bool* const IdSelected = Stroke.IdSelected.GetData();
	for (int32 Index = First; Index < Stroke.ChangedIds.Num(); ++Index)
	{
		const int32 Id = Stroke.ChangedIds[Index];
		IdWeights[Id] = Weight;
		IdSelected[Id] = !bErase;
	}
	TUniquePtr<FTWHullPaintChange> Change = MakeStrokeEndChange(Hull, Table, Stroke);
	Stroke.InvalidateIdWeights();
	return Change;
}
} // namespace TW
