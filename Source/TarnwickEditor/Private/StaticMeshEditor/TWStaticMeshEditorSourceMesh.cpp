// The Static Mesh collision editor's authoring mesh: extraction with every cache derived from it, and the tools that
// resolve stale hulls.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "PhysicsEngine/BodySetup.h"

#include "UObject/UObjectGlobals.h"
#include "Authoring/TWAuthoringData.h"
#include "Core/Bake/TWBakeService.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Editor/TWHullDetails.h"
#include "Engine/StaticMesh.h"
#include "Settings/TWSettings.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "StaticMeshEditor/TWPaintSampleMapping.h"

// Reads the source mesh, replaces what was derived from the previous one and moves the hulls'
// paint over to it. RefreshSourceIfChanged compares fingerprints and runs ExtractSourceMesh when
// they differ; that drops the caches, extracts, remaps the paint and shows the saved collision as
// a preview. Hulls whose paint does not carry over are stale. KeepMappedTriangles resolves them by
// discarding the unmapped samples, and RemapStalePaint by running the remap again with the current
// tolerance. Both work inside a transaction and need an extracted mesh.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
constexpr double RemapNormalAngleDegrees = 45.0;
constexpr double StaleResolveLiveFitDelay = 0.15; // [s] before the live fit of hulls whose stale paint was resolved

double GetRemapTolerance()
{
	// Read again on each call, so a changed setting takes effect at the next remap.
	return double(GetDefault<UTWSettings>()->RemapDistanceTolerance);
}
} // namespace

void FTWStaticMeshEditorToolkit::ExtractSourceMesh()
{
	// What was derived from the old mesh is dropped before the new extraction is tried. If the
	// extraction fails, bSourceExtracted stays false: RefreshSourceIfChanged then tries again on
	// its next call, while KeepMappedTriangles and RemapStalePaint refuse to run.
	ClearPendingLiveFits();
	bPreviewDirty = true;
	bOverlayMeshDirty = true;
	bQualityCurrent = false;
	++EditRevision;
	HullPreviewShapes.Empty();
	HullPreviewGeometry.Empty();
	HullPreviewSources.Empty();
	HullFitErrors.Empty();
	PendingRefitHullIds.Empty();
	bSourceExtracted = false;
	TriangleCentroidGrid.Reset();

	// Everything is built into temporaries and swapped in only when it succeeded, so the caches never describe
	// another mesh than AuthoringMesh.
	FTWMesh Extracted;
	FString Error;
	FString* Description = HullDetails ? &HullDetails->AuthoringSourceDescription : nullptr;
	if (!GetDefault<UTWSettings>()->ExtractAuthoringMesh(Mesh, Extracted, Error, Description))
	{
		StatusText = FText::Format(LOCTEXT("ExtractFailed", "The source mesh could not be read: {0}"), FText::FromString(Error));
		return;
	}
	if (!SetAuthoringMesh(MoveTemp(Extracted), Error))
	{
		StatusText = FText::Format(LOCTEXT("QueryFailed", "The source mesh could not be prepared for painting: {0}"),
								   FText::FromString(Error));
		return;
	}

	if (UTWAuthoringData* AnySchema = TW::FindAuthoringData(Mesh))
	{
		// Has to run before the saved shapes are sorted below, since that step skips hulls by
		// bStale and a remap can change the flag. A failure is reported but does not stop the
		// rest.
		if (!AnySchema->RemapPaint(AuthoringMesh, Error, GetRemapTolerance(), RemapNormalAngleDegrees))
		{
			StatusText = FText::Format(LOCTEXT("RemapFailed", "Collision paint could not be remapped to the source mesh: {0}"),
									   FText::FromString(Error));
		}
	}

	const FTWCollisionResult Baked = FTWBakeService::BuildBakedPreview(Mesh);
	if (UTWAuthoringData* Data = GetAuthoringData())
	{
		// Collects the shapes per hull and remembers the order in which hulls first appear. Shapes
		// of hulls A, B, A give the order A, B, with two shapes for A and one for B.
		TArray<FGuid> GroupOrder;
		TMap<FGuid, TArray<FTWShape>> Groups;
		for (const FTWShape& Shape : Baked.Shapes)
		{
			const FTWHullDef* Hull = FindHull(Shape.HullId);
			// Saved shapes are shown just for painted hulls whose paint fits the current mesh.
			// Shapes without a matching hull are skipped too.
			if (!Hull || Hull->bStale || Hull->GetContentKind() != ETWHullContent::Painted)
			{
				continue;
			}
			if (!Groups.Contains(Shape.HullId))
			{
				GroupOrder.Add(Shape.HullId);
			}
			Groups.FindOrAdd(Shape.HullId).Add(Shape);
		}
		for (const FGuid& Id : GroupOrder)
		{
			if (const FTWHullDef* Hull = FindHull(Id))
			{
				// An id is added to GroupOrder once, so its shapes can be moved out here without
				// being needed again.
				SetHullPreviewShapes(*Hull, MoveTemp(Groups[Id]));
			}
		}
		bFitAllPending = false;
		for (const FTWHullDef& Hull : Data->Hulls)
		{
			// One current, painted hull without saved shapes is enough to mark the full fit as
			// pending.
			if (!Hull.bStale && Hull.GetContentKind() == ETWHullContent::Painted && !HullPreviewShapes.Contains(Hull.Id))
			{
				bFitAllPending = true;
			}
		}
		if (HullPreviewShapes.Num() > 0)
		{
			StatusText =
				LOCTEXT("ShowingSavedCollision",
						"Showing saved authored collision. Fit or Auto regenerates it from the current regions and settings.");
		}
		if (Baked.Warnings.Num() > 0)
		{
			// Replaces the message about saved collision set just above, as warnings matter more.
			StatusText = FText::Format(LOCTEXT("SavedCollisionWarnings", "Saved collision: {0}"),
									   FText::FromString(FString::Join(Baked.Warnings, TEXT(" "))));
		}
		LastGenerationWarnings = Baked.Warnings;
	}
	const UBodySetup* BodySetup = Mesh ? Mesh->GetBodySetup() : nullptr;
	const int32 Existing = BodySetup ? BodySetup->AggGeom.GetElementCount() : 0;
	// Written only if the status line is still empty, so it does not hide an earlier message.
	if (StatusText.IsEmpty() && Existing > 0)
	{
		const UTWAuthoringData* Data = GetAuthoringData();
		// Capped at the number of elements present, so the remainder in the message cannot be
		// negative. With 5 elements and 3 links it reports 3 and 2; with 2 elements and 3 links it
		// reports 2 and 0.
		const int32 ByTarnwick = FMath::Min(Existing, Data ? Data->BakedLinks.Num() : 0);
		StatusText = FText::Format(LOCTEXT("ExistingCollision",
										   "This mesh has {0} simple collision {0}|plural(one=element,other=elements): {1} baked "
										   "by Tarnwick, {2} from elsewhere. Bake replaces the Tarnwick elements and keeps the "
										   "others unless Replace All Collision is on."),
								   Existing, ByTarnwick, Existing - ByTarnwick);
	}

	SyncHullState(true);
	if (Viewport.IsValid())
	{
		Viewport->RefreshPreviewMesh();
	}
}

bool FTWStaticMeshEditorToolkit::RefreshSourceIfChanged()
{
	bool bChanged = !bSourceExtracted;
	if (bSourceExtracted && bSourceMayHaveChanged)
	{
		FTWMesh Trial;
		FString Error;
		// A trial extraction that fails counts as a change, so that ExtractSourceMesh runs and
		// puts the error in the status line.
		bChanged = !GetDefault<UTWSettings>()->ExtractAuthoringMesh(Mesh, Trial, Error) ||
				   !(TW::MakeMeshFingerprint(Trial) == SourceFingerprint);
	}
	// Catches authoring data whose stored fingerprint differs from that of the extracted mesh,
	// even if the mesh itself was not flagged as changed.
	if (const UTWAuthoringData* Data = GetAuthoringData();
		Data && Data->bHasSourceFingerprint && !(Data->SourceFingerprint == SourceFingerprint))
	{
		bChanged = true;
	}
	bSourceMayHaveChanged = false;
	if (bChanged)
	{
		ExtractSourceMesh();
	}
	// True means that an extraction was started, not that it succeeded.
	return bChanged;
}

void FTWStaticMeshEditorToolkit::KeepMappedTriangles()
{
	UTWAuthoringData* Data = GetAuthoringData();
	if (!Data || bJobRunning || StrokeTransaction.IsValid() || !bSourceExtracted || !TriangleTree.IsValid())
	{
		return;
	}
	const FTWHullDef* Active = GetActiveHull();
	// If the active hull is stale, it alone is resolved. Otherwise the command covers all stale
	// hulls.
	const bool bActiveOnly = Active && Active->bStale;
	if (!bActiveOnly && GetStaleHullCount() == 0)
	{
		return;
	}
	FScopedTransaction Transaction(
		bActiveOnly ? LOCTEXT("KeepMappedOneTransaction", "Keep Mapped Collision Triangles")
					: LOCTEXT("KeepMappedAllTransaction", "Keep Mapped Collision Triangles (All Stale Hulls)"));
	Data->Modify();
	TArray<FGuid> Kept;
	int32 KeptTriangles = 0;
	int32 DiscardedSamples = 0;
	for (FTWHullDef& Hull : Data->Hulls)
	{
		if (!Hull.bStale || (bActiveOnly && Hull.Id != ActiveHullId))
		{
			continue;
		}
		const int32 Discarded = TW::KeepMappedPaint(Hull, TriangleSampleMap, GetRemapTolerance(), RemapNormalAngleDegrees);
		// A negative result marks a hull to pass over, which is then neither counted nor notified.
		if (Discarded < 0)
		{
			continue;
		}
		Kept.Add(Hull.Id);
		KeptTriangles += Hull.Triangles.Num();
		DiscardedSamples += Discarded;
	}
	// Notifying waits until the loop above is done, so nothing it triggers runs while Data->Hulls
	// is being iterated.
	for (const FGuid& Id : Kept)
	{
		NotifyHullPaintChanged(Id, StaleResolveLiveFitDelay);
	}
	StatusText = FText::Format(LOCTEXT("KeptMapped", "Kept {0} mapped {0}|plural(one=triangle,other=triangles) on {1} "
													 "{1}|plural(one=hull,other=hulls); discarded {2} unmapped paint "
													 "{2}|plural(one=sample,other=samples)."),
							   KeptTriangles, Kept.Num(), DiscardedSamples);
	SyncHullState(true);
}

void FTWStaticMeshEditorToolkit::RemapStalePaint()
{
	UTWAuthoringData* Data = GetAuthoringData();
	if (!Data || bJobRunning || StrokeTransaction.IsValid() || AuthoringMesh.Triangles.IsEmpty() || !bSourceExtracted)
	{
		return;
	}
	// Noted before the remap, because afterwards bStale no longer tells which hulls were stale to
	// begin with.
	TArray<FGuid> StaleIds;
	for (const FTWHullDef& Hull : Data->Hulls)
	{
		if (Hull.bStale)
		{
			StaleIds.Add(Hull.Id);
		}
	}
	if (StaleIds.IsEmpty())
	{
		return;
	}
	FScopedTransaction Transaction(LOCTEXT("RemapStaleTransaction", "Remap Stale Collision Paint"));
	Data->Modify();
	// The zeroed fingerprint makes RemapPaint treat the source as changed. It is put back by hand on failure, so the
	// stored fingerprint never depends on the transaction being cancelled.
	const FTWMeshFingerprint Previous = Data->SourceFingerprint;
	Data->SourceFingerprint = FTWMeshFingerprint();
	FString Error;
	if (!Data->RemapPaint(AuthoringMesh, Error, GetRemapTolerance(), RemapNormalAngleDegrees))
	{
		Data->SourceFingerprint = Previous;
		Transaction.Cancel();
		StatusText =
			FText::Format(LOCTEXT("RemapStaleFailed", "Stale paint could not be remapped: {0}"), FText::FromString(Error));
		return;
	}
	int32 Remapped = 0;
	for (const FGuid& Id : StaleIds)
	{
		// Counts hulls that were stale before and are not any more. If one of three stays stale,
		// Remapped is 2.
		const FTWHullDef* Hull = FindHull(Id);
		if (Hull && !Hull->bStale)
		{
			++Remapped;
		}
	}
	// RemapPaint works on the whole data and not on chosen hulls, so the results of all hulls are
	// invalidated and fitted again, including those that were not stale.
	TArray<FGuid> AllIds;
	for (const FTWHullDef& Hull : Data->Hulls)
	{
		AllIds.Add(Hull.Id);
	}
	for (const FGuid& Id : AllIds)
	{
		InvalidateHullResults(Id);
	}
	ScheduleLiveFit(AllIds, StaleResolveLiveFitDelay);
	const int32 Still = GetStaleHullCount();
	if (Still > 0)
	{
		StatusText = FText::Format(
			LOCTEXT("RemapStalePartial",
					"Remapped {0} stale {0}|plural(one=hull,other=hulls); {1} still {1}|plural(one=has,other=have) too much "
					"unmapped paint. Raise the Remap Distance Tolerance in Tarnwick settings, or use Keep Mapped Triangles."),
			Remapped, Still);
	}
	else
	{
		StatusText = FText::Format(LOCTEXT("RemapStaleDone", "Remapped {0} stale {0}|plural(one=hull,other=hulls)."), Remapped);
	}
	SyncHullState(true);
}

void FTWStaticMeshEditorToolkit::SelectNextStaleHull()
{
	const UTWAuthoringData* Data = GetAuthoringData();
	if (!Data)
	{
		return;
	}
	const FGuid Next = TW::FindNextStaleHullId(Data->Hulls, ActiveHullId);
	// An invalid id means that there is no hull to go to, and the active hull then stays as it is.
	if (Next.IsValid())
	{
		SetActiveHullId(Next);
	}
}

#undef LOCTEXT_NAMESPACE
