// Paint strokes of the Static Mesh collision editor: opening, stamping, box and lasso selection, committing and
// cancelling a stroke on the active hull, the brush cursor, and the propagation of a paint edit to the hull's results
// and live fit. A stroke works on a copy of the hull's triangles and weights; the hull is written once, at its end.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWHullPaintChange.h"
#include "Misc/ITransaction.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWHullSettingsCopy.h"
#include "Editor/TWHullDetails.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "IDetailsView.h"
#include "SceneView.h"
#include "Editing/TWScreenPolygonPick.h"
#include "Editing/TWStrokeEndChange.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "TWLog.h"

// Runs a paint stroke from its opening to its commit or cancellation, with the working copy in
// Stroke and the open StrokeTransaction as the sign that a stroke is active. Stamps and screen
// selections change only that copy and mark the preview dirty. Ending the stroke writes the copy
// into the hull, records the undo, and then notifies mirrors and live fits while the transaction
// is still open. Cancelling drops the copy instead. How the undo is recorded is decided at the
// beginning and must stay the same until the end.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
// Room reserved for the frame samples of a profiled stroke.
constexpr int32 PaintingFrameSampleReserve = 1024;

// A variable that is not registered counts as off. The value is read when a stroke begins, so
// changing it affects the next stroke and not the open one.
bool IsPaintProfileOn()
{
	const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("tw.PaintProfile"));
	return Variable && Variable->GetInt() != 0;
}
} // namespace

bool FTWStaticMeshEditorToolkit::BeginPaintStroke(bool bForceProfile)
{
	FTWHullDef* Hull = GetActiveHull();
	// A valid transaction means that a stroke is already open. Strokes do not nest.
	if (!Hull || StrokeTransaction.IsValid())
	{
		return false;
	}
	if (Hull->bLocked)
	{
		ShowLockedHullNotice(*Hull);
		return false;
	}
	// The tree, neighbours and sample map must belong to the mesh extracted last.
	if (Hull->bStale || !TriangleTree.IsValid() || !bSourceExtracted || !CanPaintHull(*Hull))
	{
		return false;
	}
	ClearPendingLiveFits();
	StrokeTransaction = MakeUnique<FScopedTransaction>(LOCTEXT("PaintStrokeTransaction", "Paint Collision Triangles"));
	// The stroke paints a working copy; the hull changes when it ends, which records what changed. Linked mirrors
	// follow the stroke and are recorded with the whole data.
	UTWAuthoringData* Data = GetAuthoringData();
	// Must come after the transaction is created, because GUndo is set only while one is open.
	// Without GUndo, or with data that is not transactional, no separate change record can be
	// stored, so the data goes through Modify.
	bStrokeRecordsWholeData =
		!GUndo || !Data->HasAnyFlags(RF_Transactional) || !TW::CollectMirrorDescendants(Data->Hulls, Hull->Id).IsEmpty();
	if (bStrokeRecordsWholeData)
	{
		Data->Modify();
	}

	Stroke.ResetStroke();
	Stroke.Triangles.Append(Hull->Triangles);
	Stroke.Weights = Hull->PaintWeights;
	// The compact record is possible only if the hull's paint already has the form that a stroke
	// writes. Otherwise the end of the stroke rewrites all the paint and records a diff or the
	// whole data.
	bStrokeWritesChangesOnly = !bStrokeRecordsWholeData && FTWHullPaintChange::IsInStrokeForm(*Hull, *TriangleSampleTable);
	if (!bStrokeWritesChangesOnly)
	{
		// Selected triangles without a stored weight get full weight here, because the rewrite at
		// the end takes its weights from Stroke.Weights.
		for (const int32 Id : Hull->Triangles)
		{
			if (!Stroke.Weights.Contains(Id))
			{
				Stroke.Weights.Add(Id, 1.0f);
			}
		}
	}
	StrokeNotice = FText::GetEmpty();
	++StrokeSerial;
	LastLiveFitStartTime = 0.0;
	const FGuid HullId = Hull->Id;
	InvalidateHullResults(HullId);
	DiscardRunningJob();

	bProfilingStroke = bForceProfile || IsPaintProfileOn();
	LastFrameSampleTime = 0.0;
	bFrameSamplesTruncated = false;
	// Allocating up front keeps the array from growing during the first samples of a profiled
	// stroke. Without profiling it holds no memory.
	FrameSampleMs.Empty(bProfilingStroke ? PaintingFrameSampleReserve : 0);
	if (bProfilingStroke)
	{
		LogStrokeProfileBegin();
	}
	return true;
}

void FTWStaticMeshEditorToolkit::EndPaintStroke()
{
	if (!StrokeTransaction.IsValid())
	{
		return;
	}
	if (FTWHullDef* Hull = GetActiveHull())
	{
		int32 Added = 0, Removed = 0;
		TUniquePtr<FTWHullPaintChange> Change;
		if (bStrokeWritesChangesOnly)
		{
			// The change is only built here. The hull still has its old paint until ApplyTo, so
			// the counts compare the state before and after.
			Change = TW::MakeStrokeEndChange(*Hull, TriangleSampleTable, Stroke);
			for (int32 Index = 0; Index < Change->GetChangedTriangleCount(); ++Index)
			{
				const bool bBefore = Change->IsChangedTriangleSelectedBefore(Index);
				const bool bAfter = Change->IsChangedTriangleSelectedAfter(Index);
				Added += !bBefore && bAfter ? 1 : 0;
				Removed += bBefore && !bAfter ? 1 : 0;
			}
		}
		else
		{
			// Counts the differences of two sets. With 1, 2, 3 before and 2, 3, 4, 5 after, two
			// triangles were added and one was removed.
			TSet<int32> Before;
			Before.Append(Hull->Triangles);
			for (const int32 Id : Stroke.Triangles)
			{
				Added += Before.Contains(Id) ? 0 : 1;
			}
			for (const int32 Id : Before)
			{
				Removed += Stroke.Triangles.Contains(Id) ? 0 : 1;
			}
		}
		// Only a brush stroke that left the selection as it was gets an explanation; box and lasso
		// strokes end without one.
		if (Added == 0 && Removed == 0 && HullDetails && HullDetails->Interaction == ETWSelectionInteraction::Brush)
		{
			const FText Notice = TW::DescribeUnchangedStroke(Stroke.Summary, Stroke.Stamps, HullDetails->bErase);
			if (!Notice.IsEmpty())
			{
				StatusText = Notice;
				StrokeNotice = Notice;
			}
		}
		if (bProfilingStroke)
		{
			LogStrokeProfileEnd(Added, Removed);
		}

		if (bStrokeWritesChangesOnly)
		{
			// The hull was in the form the stroke writes, so only the triangles it changed differ: the record holds
			// them and writes them into the hull.
			Change->ApplyTo(*Hull, true);
			GUndo->StoreUndo(GetAuthoringData(), MoveTemp(Change));
		}
		else
		{
			// The paint before the stroke is moved out of the hull, so the record compares the two without a copy.
			const FTWHullDef OldPaint = bStrokeRecordsWholeData ? FTWHullDef() : FTWHullPaintChange::TakePaint(*Hull);
			// Samples are assigned for all weighted triangles, which can be more than the selected
			// ones. The selection is then set from the stroke, so the order of these steps
			// matters.
			TArray<int32> WeightedIds;
			Stroke.Weights.GetKeys(WeightedIds);
			Hull->AssignPaint(TriangleSampleMap, WeightedIds);
			Hull->Triangles = Stroke.Triangles.Array();
			// A set has no dependable order; sorting makes the stored list the same for the same
			// selection.
			Hull->Triangles.Sort();
			Hull->PaintWeights = Stroke.Weights;
			// AssignPaint was given ids without weights, so the weights are copied into the
			// samples here.
			for (FTWTriangleSample& Sample : Hull->PaintSamples)
			{
				const float* Weight = Stroke.Weights.Find(Sample.SourceTriangleId);
				Sample.PaintWeight = Weight ? *Weight : 0.0f;
			}
			if (!bStrokeRecordsWholeData)
			{
				GUndo->StoreUndo(GetAuthoringData(), FTWHullPaintChange::MakeDiff(OldPaint, *Hull));
			}
		}

		const FGuid HullId = Hull->Id;
		const FKAggregateGeom* LivePreview = HullPreviewGeometry.Find(HullId);
		// The live preview is copied before the notification invalidates the hull's results. It is
		// put back only if the hull is waiting for a live fit, so the last shape stays visible
		// until that fit replaces it.
		TOptional<FKAggregateGeom> Held;
		if (LivePreview)
		{
			Held = *LivePreview;
		}
		NotifyHullPaintChanged(HullId, 0.0);
		DiscardRunningJob();
		if (Held.IsSet() && LiveFitHullIds.Contains(HullId))
		{
			HullPreviewGeometry.Add(HullId, MoveTemp(Held.GetValue()));
			HeldLivePreviewHullId = HullId;
		}
	}
	// Closes the undo step, and so comes after the hull and its mirrors have been written.
	StrokeTransaction.Reset();
	bProfilingStroke = false;
	FrameSampleMs.Empty();
	Stroke.ResetStroke();
	bPreviewDirty = true;
	if (const FTWHullDef* Active = GetActiveHull(); Active && HullDetails)
	{
		// The details panel works on its own copy of the hull's settings, which is brought up to
		// date before the view refreshes.
		TW::CopyHullSettings(*Active, HullDetails->Hull);
	}
	if (DetailsView.IsValid())
	{
		DetailsView->ForceRefresh();
	}
}

void FTWStaticMeshEditorToolkit::CancelPaintStroke()
{
	// Without an open stroke there is nothing to undo, and only waiting live fits are dropped.
	if (!StrokeTransaction.IsValid())
	{
		ClearPendingLiveFits();
		return;
	}
	if (bProfilingStroke)
	{
		UE_LOG(LogTarnwickPaint, Display, TEXT("PaintProfile Cancelled ViewportTickSamples=%d"), FrameSampleMs.Num());
	}
	LastStrokeProfile = FTWStrokeProfile();
	bProfilingStroke = false;
	FrameSampleMs.Empty();
	ClearPendingLiveFits();
	DiscardRunningJob();
	++EditRevision;
	HullPreviewGeometry.Remove(ActiveHullId);
	// The stamps changed only the working copy, so the hull needs no restoring. Cancel must come
	// before Reset, which would otherwise commit the step.
	StrokeTransaction->Cancel();
	StrokeTransaction.Reset();
	Stroke.ResetStroke();
	StatusText = LOCTEXT("StrokeCancelled", "Stroke cancelled. The hull's paint and collision are as they were before it.");
	RefreshHullDetails();
	RedrawViewport();
}

FTWBrushSettings FTWStaticMeshEditorToolkit::GetBrushSettings() const
{
	return TW::ReadBrushSettings(HullDetails);
}

void FTWStaticMeshEditorToolkit::ApplyBrushAtRay(const FVector3d& Origin, const FVector3d& Direction, bool bForceErase,
												 bool bFlood)
{
	if (!StrokeTransaction.IsValid() || !GetActiveHull() || !TriangleTree.IsValid())
	{
		return;
	}
	// A forced erase wins over the panel's setting, but it cannot turn erasing off.
	const bool bErase = bForceErase || (HullDetails && HullDetails->bErase);
	const FTWStampResult Stamp = TW::ApplyStrokeStamp(Stroke, AuthoringMesh, *TriangleTree, TriangleNeighbors, GetBrushSettings(),
													  Origin, Direction, bErase, bFlood, &TriangleCentroidGrid);
	if (!Stamp.bHit)
	{
		return;
	}
	BrushHitPoint = Stamp.HitPoint;
	BrushHitNormal = TW::ComputeTriangleNormal(AuthoringMesh, Stamp.HitTriangle);
	bBrushHit = true;
	if (Stamp.bNoAttribute)
	{
		StatusText = LOCTEXT("NoSelectionAttribute", "The selected source mesh has no data for this selection attribute.");
	}
	if (Stamp.bChanged)
	{
		bPreviewDirty = true;
		++EditRevision;
		if (HullDetails && HullDetails->bLiveFit && !Stroke.Triangles.IsEmpty())
		{
			// The due time is set by the first change only. Later stamps do not push it back, so a
			// fit can become due in the middle of a long stroke.
			if (!bLiveFitPending)
			{
				LiveFitDueTime = TW::GetLiveFitDueTime(FPlatformTime::Seconds(), LastLiveFitStartTime);
			}
			bLiveFitPending = true;
		}
	}
	RedrawViewport();
}

void FTWStaticMeshEditorToolkit::PaintTrianglesInScreenPolygon(const FSceneView& View, TConstArrayView<FVector2D> Polygon,
															   bool bForceErase)
{
	// Fewer than three points enclose no area.
	if (!StrokeTransaction.IsValid() || !GetActiveHull() || Polygon.Num() < 3)
	{
		return;
	}
	const bool bErase = bForceErase || (HullDetails && HullDetails->bErase);
	const bool bFrontFacesOnly = HullDetails && HullDetails->bFrontFacesOnly;
	// The preview shows the mesh untransformed, so mesh space is the view's world space.
	const FTWPickViewer Viewer = View.IsPerspectiveProjection() ? FTWPickViewer::MakePerspective(View.ViewLocation)
																: FTWPickViewer::MakeOrthographic(View.GetViewDirection());
	const TArray<int32> Picked = TW::PickTrianglesInScreenPolygon(
		AuthoringMesh, Polygon,
		[&View](const FVector3d& Point, FVector2D& OutPixel) { return View.WorldToPixel(Point, OutPixel); }, Viewer,
		bFrontFacesOnly);
	TW::ApplyPickedTrianglesToStroke(AuthoringMesh, Picked, bErase, Stroke);
	bPreviewDirty = true;
}

void FTWStaticMeshEditorToolkit::UpdateBrushHover(const FVector3d& Origin, const FVector3d& Direction)
{
	// Cleared first, so that a ray that misses, or painting being off, leaves no hit from the
	// previous position.
	bBrushHit = false;
	if (!TriangleTree.IsValid() || !HullDetails || !HullDetails->bPaintEnabled)
	{
		return;
	}
	FVector3d Hit;
	int32 Triangle = -1;
	// The index is checked against the mesh because the normal is computed from that triangle.
	if (TriangleTree->Raycast(Origin, Direction, Hit, Triangle, TNumericLimits<double>::Max()) && Triangle >= 0 &&
		Triangle < AuthoringMesh.Triangles.Num())
	{
		BrushHitPoint = Hit;
		BrushHitNormal = TW::ComputeTriangleNormal(AuthoringMesh, Triangle);
		bBrushHit = true;
	}
}

// Mirrors are refreshed before the live fits are collected, so those fits start from the mirrored
// paint that matches this change.
void FTWStaticMeshEditorToolkit::NotifyHullPaintChanged(const FGuid& HullId, double LiveFitDelaySeconds)
{
	InvalidateHullResults(HullId);
	UpdateLinkedMirrors(HullId);
	if (const UTWAuthoringData* Data = GetAuthoringData())
	{
		ScheduleLiveFit(TW::CollectLiveFitHulls(Data->Hulls, HullId), LiveFitDelaySeconds);
	}
}

FLinearColor FTWStaticMeshEditorToolkit::GetActiveHullColor() const
{
	if (const FTWHullDef* Active = GetActiveHull())
	{
		return GetHullDisplayColor(*Active);
	}
	return HullDetails ? HullDetails->Hull.Color : FLinearColor::White;
}

namespace TW
{
// Follows the MirrorOf links breadth first and returns the descendants without HullId itself. If B
// mirrors A and C mirrors B, the result for A is B, C. Visited starts with HullId, so a cycle back
// to it ends the walk.
TArray<FGuid> CollectMirrorDescendants(TConstArrayView<FTWHullDef> Hulls, const FGuid& HullId)
{
	TArray<FGuid> Queue = {HullId};
	TSet<FGuid> Visited = {HullId};
	TArray<FGuid> Result;
	for (int32 Read = 0; Read < Queue.Num(); ++Read)
	{
		const FGuid Source = Queue[Read];
		for (const FTWHullDef& Hull : Hulls)
		{
			if (Hull.MirrorOf == Source && Hull.Id != Hull.MirrorOf && !Visited.Contains(Hull.Id))
			{
				Visited.Add(Hull.Id);
				Queue.Add(Hull.Id);
				Result.Add(Hull.Id);
			}
		}
	}
	return Result;
}

// Lists the hull first and then its mirrors, keeping those that exist, are not stale and have
// painted content. Hulls with imported shapes are left out, because live fits work from paint.
TArray<FGuid> CollectLiveFitHulls(TConstArrayView<FTWHullDef> Hulls, const FGuid& HullId)
{
	TArray<FGuid> Candidates = {HullId};
	Candidates.Append(CollectMirrorDescendants(Hulls, HullId));
	TArray<FGuid> Result;
	for (const FGuid& Id : Candidates)
	{
		const FTWHullDef* Hull = Hulls.FindByPredicate([&Id](const FTWHullDef& Candidate) { return Candidate.Id == Id; });
		if (Hull && !Hull->bStale && Hull->GetContentKind() == ETWHullContent::Painted)
		{
			Result.Add(Id);
		}
	}
	return Result;
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
