/*
 * Looks up hulls by id in the mesh's authoring data, fetching that data afresh on each hull query.
 * GetAuthoringData is the single gate: when it gives null, the hull queries answer 0, -1, null or
 * false. Preview results live in separate maps keyed by hull id, so counting or restamping them
 * does not touch the hull array.
 */
#include "Editing/TWHullEditingState.h"

#include "Authoring/TWAuthoringData.h"
#include "Editing/TWHullVisibility.h"
#include "Engine/StaticMesh.h"

UTWAuthoringData* FTWHullEditingState::GetAuthoringData() const
{
	UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	return Data && !Data->IsFromNewerSchema() ? Data : nullptr;
}

int32 FTWHullEditingState::GetHullCount() const
{
	const UTWAuthoringData* Data = GetAuthoringData();
	return Data ? Data->Hulls.Num() : 0;
}

int32 FTWHullEditingState::GetActiveHullIndex() const
{
	const UTWAuthoringData* Data = GetAuthoringData();
	if (!Data)
	{
		return -1;
	}
	// The active hull is remembered by id, so its index is searched for each time and stays right
	// when hulls are reordered or removed.
	for (int32 Index = 0; Index < Data->Hulls.Num(); ++Index)
	{
		if (Data->Hulls[Index].Id == ActiveHullId)
		{
			return Index;
		}
	}
	return -1;
}

FTWHullDef* FTWHullEditingState::GetActiveHull() const
{
	return FindHull(ActiveHullId);
}

FTWHullDef* FTWHullEditingState::FindHull(const FGuid& HullId) const
{
	UTWAuthoringData* Data = GetAuthoringData();
	if (!Data)
	{
		return nullptr;
	}
	for (FTWHullDef& Hull : Data->Hulls)
	{
		if (Hull.Id == HullId)
		{
			return &Hull;
		}
	}
	return nullptr;
}

int32 FTWHullEditingState::GetStaleHullCount() const
{
	const UTWAuthoringData* Data = GetAuthoringData();
	int32 Count = 0;
	if (Data)
	{
		for (const FTWHullDef& Hull : Data->Hulls)
		{
			Count += Hull.bStale ? 1 : 0;
		}
	}
	return Count;
}

bool FTWHullEditingState::IsHullShownInPreview(const FTWHullDef& Hull) const
{
	const UTWAuthoringData* Data = GetAuthoringData();
	// The whole hull list is passed along because a soloed id matters only while a hull with that
	// id exists.
	return Data && TW::IsHullVisible(Hull, Data->Hulls, SoloHullIds);
}

int32 FTWHullEditingState::GetPreviewElementCount() const
{
	int32 Count = 0;
	for (const TPair<FGuid, FKAggregateGeom>& Entry : HullPreviewGeometry)
	{
		Count += Entry.Value.GetElementCount();
	}
	return Count;
}

void FTWHullEditingState::RestampHullPreviewShapes(const FTWHullDef& Hull)
{
	// Only the stored shapes change, with no refit; a hull without a preview entry does not gain
	// one.
	if (TArray<FTWShape>* Shapes = HullPreviewShapes.Find(Hull.Id))
	{
		Hull.ApplyIdentityToShapes(*Shapes);
	}
}
