// The Static Mesh collision editor as an undo client: which transactions concern it, and how its per-hull caches
// follow an undo or redo.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Bake/TWBakeService.h"
#include "Editor/TWHullDetails.h"
#include "Editor/TransBuffer.h"
#include "Engine/StaticMesh.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"

// Says whether an undo or redo concerns this editor, which is so if the transaction touched the
// hull details object, the mesh or an object inside the mesh. As a side result it sets
// bSourceMayHaveChanged, which depends on the mesh object's own event alone.
bool FTWStaticMeshEditorToolkit::MatchesContext(
	const FTransactionContext&, const TArray<TPair<UObject*, FTransactionObjectEvent>>& TransactionObjectContexts) const
{
	bSourceMayHaveChanged = false;
	bool bMatches = false;
	for (const TPair<UObject*, FTransactionObjectEvent>& Entry : TransactionObjectContexts)
	{
		const UObject* Object = Entry.Key;
		if (!Object || !Mesh)
		{
			continue;
		}
		if (Object == HullDetails || Object == Mesh || Object->IsIn(Mesh))
		{
			bMatches = true;
		}
		if (Object != Mesh)
		{
			continue;
		}
		const FTransactionObjectEvent& Event = Entry.Value;
		bool bSourceChange = Event.HasNameChange() || Event.HasOuterChange() || Event.HasExternalPackageChange() ||
							 Event.HasPendingKillChange() || Event.HasNonPropertyChanges();
		for (const FName& Property : Event.GetChangedProperties())
		{
			// A transaction that changed just these two properties on the mesh leaves the flag
			// false, while one that changed AssetUserData and one further property sets it.
			if (Property != TEXT("AssetUserData") && Property != TEXT("BodySetup"))
			{
				bSourceChange = true;
			}
		}
		bSourceMayHaveChanged |= bSourceChange;
	}
	return bMatches;
}

void FTWStaticMeshEditorToolkit::CaptureUndoSnapshot(const FTransactionContext& Context)
{
	UndoTitle = Context.Title;
	UndoSnapshot.Empty();
	bUndoSnapshotValid = false;
	// With a stroke transaction open the snapshot stays invalid, and PostUndo then passes null to
	// the diff.
	if (StrokeTransaction.IsValid())
	{
		return;
	}
	if (const UTWAuthoringData* Data = GetAuthoringData())
	{
		// What decides a refit after the undo (the fit inputs), without the paint samples and weights.
		for (const FTWHullDef& Hull : Data->Hulls)
		{
			UndoSnapshot.Add(Hull.Id, Hull.MakeWorkingCopy());
		}
	}
	// Also set without authoring data: a valid empty snapshot tells the diff there were no hulls,
	// where null tells it nothing is known.
	bUndoSnapshotValid = true;
}

void FTWStaticMeshEditorToolkit::PostRedo(bool bSuccess)
{
	// Runs first because it writes the "Undo" status, which a successful redo then replaces.
	PostUndo(bSuccess);
	if (bSuccess)
	{
		StatusText = FText::Format(NSLOCTEXT("TarnwickEditor", "RedoStatus", "Redo: {0}"), UndoTitle);
	}
}

void FTWStaticMeshEditorToolkit::PostUndo(bool bSuccess)
{
	if (!bSuccess)
	{
		return;
	}
	// The status of the step that was taken back (a fit, a bake) no longer describes the hulls.
	StatusText = FText::Format(NSLOCTEXT("TarnwickEditor", "UndoStatus", "Undo: {0}"), UndoTitle);
	// Read and cleared together, so one snapshot serves one undo, even when the source refresh
	// below returns early.
	const bool bHadSnapshot = bUndoSnapshotValid;
	bUndoSnapshotValid = false;
	DropHeldLivePreview();
	FTWBakeService::RefreshMeshAfterBake(Mesh);
	if (RefreshSourceIfChanged())
	{
		UndoSnapshot.Empty();
		RedrawViewport();
		return;
	}
	const UTWAuthoringData* Data = GetAuthoringData();
	const FTWHullUndoDiff Diff =
		TW::DiffHullsAfterUndo(bHadSnapshot ? &UndoSnapshot : nullptr, HullPreviewSources,
							   Data ? TConstArrayView<FTWHullDef>(Data->Hulls) : TConstArrayView<FTWHullDef>());
	UndoSnapshot.Empty();

	// A live job with a stale hull is outdated as a whole, so its other hulls need a new place in
	// the queue. If it fits A, B and C, A is stale and B already has a preview, C alone is queued
	// here.
	if (bJobRunning && !bJobIsQuality &&
		JobHullIds.ContainsByPredicate([&Diff](const FGuid& Id) { return Diff.Stale.Contains(Id); }))
	{
		ClearPendingLiveFits();
		++EditRevision;
		for (const FGuid& Id : JobHullIds)
		{
			if (!Diff.Stale.Contains(Id) && !HullPreviewShapes.Contains(Id))
			{
				PendingRefitHullIds.Add(Id);
			}
		}
	}
	else if (bJobRunning && bJobIsQuality && Diff.Stale.Num() > 0)
	{
		// For a quality job one stale hull is enough, whether or not it is among JobHullIds.
		ClearPendingLiveFits();
		++EditRevision;
	}
	for (const FGuid& Id : Diff.Stale)
	{
		HullPreviewShapes.Remove(Id);
		HullPreviewGeometry.Remove(Id);
		HullPreviewSources.Remove(Id);
		HullFitErrors.Remove(Id);
	}
	for (const FGuid& Id : Diff.Refit)
	{
		PendingRefitHullIds.Add(Id);
	}
	if (Data)
	{
		for (const FTWHullDef& Hull : Data->Hulls)
		{
			// Previews that survived the diff keep their geometry, so the hull's current identity
			// is written into them in place.
			if (TArray<FTWShape>* Shapes = HullPreviewShapes.Find(Hull.Id))
			{
				Hull.ApplyIdentityToShapes(*Shapes);
			}
		}
	}
	const bool bChanged = Diff.Stale.Num() > 0 || Diff.Refit.Num() > 0 || Diff.Removed.Num() > 0;
	if (bChanged)
	{
		bQualityCurrent = false;
	}
	SyncHullState(bChanged);
	bPreviewDirty = true;
	RedrawViewport();
}
