// The Static Mesh collision editor's per-hull caches: keeping them in line with the hull list, invalidating a hull's
// results after an edit, and the previews of hulls.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWHullSettingsCopy.h"
#include "Core/Bake/TWShapeConversion.h"
#include "Editing/TWHullRules.h"
#include "Editor/TWHullDetails.h"
#include "IDetailsView.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/STWHullList.h"

// Keeps the maps keyed by hull id (preview shapes, geometry, fit inputs, errors and materials) in
// line with the hulls of the authoring data. SyncHullState is the pass over the whole list,
// InvalidateHullResults drops what is held for one hull, and SetHullPreviewShapes stores a new
// result. That result carries a copy of the hull it was made from, which SyncHullState and
// DiffHullsAfterUndo compare with the current hull to tell whether the preview still holds.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

void FTWStaticMeshEditorToolkit::SyncHullState(bool bInvalidateQuality)
{
	if (bInvalidateQuality)
	{
		bQualityCurrent = false;
	}
	UTWAuthoringData* Data = GetAuthoringData();
	// Stands in when there is no authoring data, so the cleanup below runs with an empty id set.
	// It must outlive the reference bound to it.
	const TArray<FTWHullDef> NoHulls;
	const TArray<FTWHullDef>& Hulls = Data ? Data->Hulls : NoHulls;
	TSet<FGuid> CurrentIds;
	for (const FTWHullDef& Hull : Hulls)
	{
		CurrentIds.Add(Hull.Id);
		if (PreviewBaseMaterial && !HullMaterials.Contains(Hull.Id))
		{
			HullMaterials.Add(Hull.Id, UMaterialInstanceDynamic::Create(PreviewBaseMaterial, GetTransientPackage()));
		}
		if (Hull.GetContentKind() == ETWHullContent::Imported)
		{
			// Imported hulls carry their own shapes and need no fit. The preview is rebuilt only
			// when none was stored or the fit inputs differ, so repeated syncs cost little.
			const FTWHullDef* Source = HullPreviewSources.Find(Hull.Id);
			if (!Source || !TW::HasSameFitInputs(*Source, Hull))
			{
				SetHullPreviewShapes(Hull, Hull.ImportedShapes);
			}
		}
	}
	TW::RemoveEntriesOfMissingHulls(CurrentIds, HullPreviewShapes);
	TW::RemoveEntriesOfMissingHulls(CurrentIds, HullPreviewGeometry);
	TW::RemoveEntriesOfMissingHulls(CurrentIds, HullPreviewSources);
	TW::RemoveEntriesOfMissingHulls(CurrentIds, HullFitErrors);
	TW::RemoveEntriesOfMissingHulls(CurrentIds, HullMaterials);
	if (Data)
	{
		TW::RetainExistingHullIds(SoloHullIds, Hulls);
	}
	else
	{
		SoloHullIds.Empty();
	}
	for (auto It = PendingRefitHullIds.CreateIterator(); It; ++It)
	{
		if (!CurrentIds.Contains(*It))
		{
			It.RemoveCurrent();
		}
	}
	// Picks a new active hull before the list and details refresh below, so both show the
	// replacement. With no hulls the id is left alone.
	if (!GetActiveHull() && Hulls.Num() > 0)
	{
		ActiveHullId = Hulls[0].Id;
	}
	RefreshHullList();
	bPreviewDirty = true;
	if (const FTWHullDef* Active = GetActiveHull(); Active && HullDetails)
	{
		TW::CopyHullSettings(*Active, HullDetails->Hull);
	}
	if (DetailsView.IsValid())
	{
		DetailsView->ForceRefresh();
	}
}

// Call after an edit to a hull's fit inputs. LaunchFit records EditRevision, so raising it here
// marks a running job as started before this edit.
void FTWStaticMeshEditorToolkit::InvalidateHullResults(const FGuid& HullId)
{
	++EditRevision;
	if (bJobRunning)
	{
		JobCancelToken.Cancel();
		if (!bJobIsQuality && !bJobIsLiveFit)
		{
			// The other hulls of the interrupted job are fitted again; the edited ones wait for their next fit.
			HullsEditedDuringJob.Add(HullId);
			// For a job on A, B and C, editing A queues B and C; editing B while the job still
			// runs then removes B, leaving only C.
			for (const FGuid& JobHull : JobHullIds)
			{
				if (HullsEditedDuringJob.Contains(JobHull))
				{
					PendingRefitHullIds.Remove(JobHull);
				}
				else
				{
					PendingRefitHullIds.Add(JobHull);
				}
			}
		}
	}
	bQualityCurrent = false;
	bPreviewDirty = true;
	if (HeldLivePreviewHullId == HullId)
	{
		HeldLivePreviewHullId.Invalidate();
	}
	HullPreviewShapes.Remove(HullId);
	HullPreviewGeometry.Remove(HullId);
	HullPreviewSources.Remove(HullId);
	HullFitErrors.Remove(HullId);
	// An imported hull gets its preview back at once from its own shapes; other kinds stay without
	// one until a fit supplies it.
	if (const FTWHullDef* Hull = FindHull(HullId); Hull && Hull->GetContentKind() == ETWHullContent::Imported)
	{
		SetHullPreviewShapes(*Hull, Hull->ImportedShapes);
	}
	if (UTWAuthoringData* Data = GetAuthoringData())
	{
		Data->MarkPackageDirty();
	}
	RedrawViewport();
}

void FTWStaticMeshEditorToolkit::RefreshHullDetails()
{
	bPreviewDirty = true;
	if (const FTWHullDef* Active = GetActiveHull(); Active && HullDetails)
	{
		TW::CopyHullSettings(*Active, HullDetails->Hull);
	}
	if (DetailsView.IsValid())
	{
		DetailsView->ForceRefresh();
	}
}

// Takes Shapes by value because the hull's identity is written into them. If conversion fails, the
// geometry is removed but shapes and source are still stored, so the hull does not count as
// lacking a result in LaunchFit.
void FTWStaticMeshEditorToolkit::SetHullPreviewShapes(const FTWHullDef& Hull, TArray<FTWShape> Shapes)
{
	Hull.ApplyIdentityToShapes(Shapes);
	FKAggregateGeom Geometry;
	FString Error;
	if (TW::ConvertShapesToAggregateGeom(Shapes, Geometry, Error))
	{
		HullPreviewGeometry.Add(Hull.Id, MoveTemp(Geometry));
	}
	else
	{
		HullPreviewGeometry.Remove(Hull.Id);
		StatusText = FText::Format(LOCTEXT("PreviewConversionFailed", "Collision preview could not be built: {0}"),
								   FText::FromString(Error));
	}
	HullPreviewShapes.Add(Hull.Id, MoveTemp(Shapes));
	// The fit inputs are what later edits are compared against; the paint samples and weights are left out.
	HullPreviewSources.Add(Hull.Id, Hull.MakeWorkingCopy());
	HullFitErrors.Remove(Hull.Id);
}

void FTWStaticMeshEditorToolkit::SetActiveHullId(const FGuid& HullId)
{
	ActiveHullId = HullId;
	RefreshHullList();
	if (HullList.IsValid())
	{
		HullList->ScrollToHull(HullId);
	}
	RefreshHullDetails();
	RedrawViewport();
}

// For picks made in the list itself, hence no list refresh or scroll. The stroke is ended while
// ActiveHullId still names the previous hull.
void FTWStaticMeshEditorToolkit::SetActiveHullFromList(const FGuid& HullId)
{
	EndPaintStroke();
	ActiveHullId = HullId;
	RefreshHullDetails();
	RedrawViewport();
}

namespace TW
{
// Sorts hulls into Stale (drop results), Refit (fit again) and Removed. A null Snapshot leaves
// PreviewSources as the only evidence of change.
FTWHullUndoDiff DiffHullsAfterUndo(const TMap<FGuid, FTWHullDef>* Snapshot, const TMap<FGuid, FTWHullDef>& PreviewSources,
								   TConstArrayView<FTWHullDef> Hulls)
{
	FTWHullUndoDiff Diff;
	TSet<FGuid> CurrentIds;
	for (const FTWHullDef& Hull : Hulls)
	{
		CurrentIds.Add(Hull.Id);
		const FTWHullDef* Source = PreviewSources.Find(Hull.Id);
		const bool bSame = Source && HasSameFitInputs(*Source, Hull);
		bool bEdited = false;
		bool bNew = false;
		if (Snapshot)
		{
			const FTWHullDef* Before = Snapshot->Find(Hull.Id);
			bEdited = Before && !HasSameFitInputs(*Before, Hull);
			bNew = !Before;
		}
		// A preview made from the same inputs is still valid, even if the snapshot differs.
		if (bSame)
		{
			continue;
		}
		if (Source || bEdited)
		{
			Diff.Stale.Add(Hull.Id);
		}
		// A painted hull brought back by undo, in neither map, has only bNew set: it is refitted
		// but not listed as stale, having no result to drop.
		if ((Source || bEdited || bNew) && !Hull.bStale && Hull.GetContentKind() == ETWHullContent::Painted)
		{
			Diff.Refit.Add(Hull.Id);
		}
	}
	for (const TPair<FGuid, FTWHullDef>& Entry : PreviewSources)
	{
		if (!CurrentIds.Contains(Entry.Key))
		{
			Diff.Stale.Add(Entry.Key);
		}
	}
	if (Snapshot)
	{
		for (const TPair<FGuid, FTWHullDef>& Entry : *Snapshot)
		{
			if (CurrentIds.Contains(Entry.Key))
			{
				continue;
			}
			Diff.Removed.Add(Entry.Key);
			// AddUnique, because a removed hull that also had a preview source was already added
			// by the loop above.
			Diff.Stale.AddUnique(Entry.Key);
		}
	}
	return Diff;
}

// Returns whether Ids changed. Kept is a subset of Ids, so equal counts mean equal sets: {A, B}
// against hulls A and C keeps {A}, 1 differs from 2, and Ids is replaced.
bool RetainExistingHullIds(TSet<FGuid>& Ids, TConstArrayView<FTWHullDef> Hulls)
{
	TSet<FGuid> Kept;
	for (const FTWHullDef& Hull : Hulls)
	{
		if (Ids.Contains(Hull.Id))
		{
			Kept.Add(Hull.Id);
		}
	}
	if (Kept.Num() == Ids.Num())
	{
		return false;
	}
	Ids = MoveTemp(Kept);
	return true;
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
