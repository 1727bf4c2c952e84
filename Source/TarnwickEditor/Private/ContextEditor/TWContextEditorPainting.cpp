// Painting and picking in the context editor: paint strokes on the selected region, triangle selections that replace
// its paint, invert, grow and shrink, picking the region under a ray, and the queries the viewport reads.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "Authoring/TWHullPaintChange.h"
#include "Authoring/TWHullSettingsCopy.h"
#include "Authoring/TWTriangleSampleTable.h"
#include "ContextEditor/STWContextViewport.h"
#include "ContextEditor/TWContextHullPaintChange.h"
#include "ContextEditor/TWSortedIdFlips.h"
#include "Editor/TWContextAssetEditor.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Editing/TWSelectionEditChange.h"
#include "Editing/TWTriangleSelection.h"
#include "Jobs/TWContextGeneration.h"
#include "Misc/ITransaction.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "ScopedTransaction.h"

// Paint edits take two routes to the selected hull: strokes, which open a transaction, write dabs
// straight into the hull's triangles and settle the full paint at the end, and whole selection
// changes, which build one change record and apply it at once. Both store that record for undo,
// drop the region's previews and refresh the status. Picking and tree selection decide which
// region is edited, and a change of selection ends an open stroke first.
#define LOCTEXT_NAMESPACE "TarnwickContextEditor"

// Covers both kinds of work: fitting has a token that is always present, while generation has one
// only as long as its job exists.
void FTWContextEditorToolkit::CancelJobs()
{
	FitCancel.Cancel();
	if (GenerationJob)
	{
		GenerationJob->Token.Cancel();
	}
}

// Returns true only when a stroke is open, which PaintAlongRay and EndPaintStroke recognise by
// PaintTransaction. A running job or a stale hull explains itself in the status text; a locked
// hull or a missing region is refused without a message.
bool FTWContextEditorToolkit::BeginPaintStroke()
{
	const FTWHullDef* Hull = GetSelectedHull();
	if (bJobRunning && Hull && Regions.Contains(SelectedRegionId))
	{
		StatusText = LOCTEXT("JobBeforePaint", "A job is running. Wait for it to finish or press Cancel before painting.");
		return false;
	}
	if (!Hull || Hull->bLocked || !Regions.Contains(SelectedRegionId) || bJobRunning)
	{
		return false;
	}
	if (Hull->bStale)
	{
		StatusText = LOCTEXT("StaleBeforeEdit", "Source changed. Clear Paint or Select All before editing this region.");
		return false;
	}
	// The old transaction is closed first. Assigning alone would construct the new one while the
	// old was still open, nesting it inside.
	PaintTransaction.Reset();
	PaintTransaction = MakeUnique<FScopedTransaction>(LOCTEXT("PaintTransaction", "Paint Bone or Piece Collision"));
	PaintStroke.ResetStroke();
	PaintStroke.Triangles.Append(Hull->Triangles);
	PaintStroke.Weights.Reserve(Hull->Triangles.Num());
	// Triangles already selected enter the working paint at full weight.
	for (const int32 Id : Hull->Triangles)
	{
		PaintStroke.Weights.Add(Id, 1.0f);
	}
	// EndPaintStroke puts this copy back before it computes the change, since the dabs overwrite
	// the hull's triangles as they go.
	StrokeStartTriangles = Hull->Triangles;
	// The dabs keep the hull's sorted triangles in step with the working selection by the ids the stamps flip.
	if (TW::AreIdsStrictlyAscending(Hull->Triangles))
	{
		PaintStroke.StartChangeLog();
	}
	const FTWContextRegion* Region = GetSelectedRegion();
	// Decided before the first dab, while the hull still holds its untouched paint. EndPaintStroke
	// relies on the answer to choose between recording flipped triangles and comparing the whole
	// paint.
	bStrokeWritesChangesOnly = Region->SampleTable && FTWHullPaintChange::IsInAssignmentForm(*Hull, *Region->SampleTable);
	return true;
}

// Applies one dab to the working paint and copies the resulting selection to the hull, so the
// viewport shows it at once. Weights and samples in the hull wait for EndPaintStroke.
void FTWContextEditorToolkit::PaintAlongRay(const FVector& Origin, const FVector& Direction, bool bErase, bool bFlood)
{
	FTWHullDef* Hull = GetSelectedHull();
	const FTWContextRegion* Region = GetSelectedRegion();
	if (!PaintTransaction || !Hull || !Region || !Region->Tree)
	{
		return;
	}
	// A region stroke never filters by connectivity, so the stamp needs no neighbour lists.
	static const FTWTriangleNeighborTable NoNeighbors;
	// The ray is brought into the region's own space, where the mesh and tree live. Its direction
	// is normalised again because scale changes its length: under a uniform scale of 2, a unit
	// vector becomes 0.5 long.
	const FTWStampResult Stamp = TW::ApplyStrokeStamp(
		PaintStroke, Region->Mesh, *Region->Tree, NoNeighbors, TW::ReadRegionBrushSettings(HullDetails),
		Region->Transform.InverseTransformPosition(Origin), Region->Transform.InverseTransformVector(Direction).GetSafeNormal(),
		bErase || HullDetails->bErase, bFlood);
	if (!Stamp.bHit)
	{
		return;
	}
	if (Stamp.bChanged && PaintStroke.bLogOverlayChanges)
	{
		// With hull triangles 2, 5, 9 and a dab that drops 5 and adds 7, the log holds 5 and 7 and
		// the hull becomes 2, 7, 9. The log is then emptied so the next dab applies only its own
		// flips.
		const TSet<int32>& Selected = PaintStroke.Triangles;
		TW::ApplySortedIdFlips(Hull->Triangles, PaintStroke.OverlayChangedIds,
							   [&Selected](int32 Id) { return Selected.Contains(Id); });
		PaintStroke.OverlayChangedIds.Reset();
	}
	else if (Stamp.bChanged)
	{
		// Taken when no log is running, as for a hull whose triangles were not strictly ascending.
		// The list is rebuilt and sorted once, and the log started here lets later dabs apply
		// flips alone.
		Hull->Triangles = PaintStroke.Triangles.Array();
		Hull->Triangles.Sort();
		PaintStroke.StartChangeLog();
	}
	if (Viewport)
	{
		Viewport->Invalidate();
	}
}

// Does nothing without an open stroke, so callers may call it freely. Otherwise it turns the
// working selection into the hull's final paint, records the difference and closes the
// transaction.
void FTWContextEditorToolkit::EndPaintStroke()
{
	if (!PaintTransaction)
	{
		return;
	}
	FTWHullDef* Hull = GetSelectedHull();
	const FTWContextRegion* Region = GetSelectedRegion();
	bool bDetailsChanged = false;
	if (Hull && Region)
	{
		// The dabs wrote only the working selection into the hull: with the triangles from before the stroke back, the
		// hull holds its paint from before it.
		Hull->Triangles = MoveTemp(StrokeStartTriangles);
		// A record is stored only if a transaction is being recorded and the draft object takes
		// part in undo.
		const bool bRecord = GUndo && DraftData->HasAnyFlags(RF_Transactional);
		TUniquePtr<FTWHullPaintChange> Change;
		if (bStrokeWritesChangesOnly)
		{
			// Every painted triangle ends at weight 1.0 with the region's sample, so only the triangles whose
			// selection the stroke flipped change.
			TArray<int32> ChangedIds = MoveTemp(PaintStroke.ChangedIds);
			// A triangle flipped more than once must count once: 7, 3, 7 becomes 3, 7. Whether it
			// ends up selected is read from the final working set, not from the number of flips.
			TW::SortUniqueTriangleIds(ChangedIds);
			const TSet<int32>& Selected = PaintStroke.Triangles;
			Change = FTWHullPaintChange::MakeStroke(*Hull, Region->SampleTable.ToSharedRef(), ChangedIds,
													[&Selected](int32 Id)
													{
														FTWHullPaintChange::FStrokePaint Paint;
														Paint.bSelected = Selected.Contains(Id);
														Paint.bWeighted = Paint.bSelected;
														Paint.Weight = 1.0f;
														return Paint;
													});
			Change->ApplyTo(*Hull, true);
		}
		else
		{
			TArray<int32> Painted = PaintStroke.Triangles.Array();
			Painted.Sort();
			// The old paint has to be taken before SetPaintedTriangles rewrites it. Without
			// recording, no change object is made on this path.
			const FTWHullDef OldPaint = bRecord ? FTWHullPaintChange::TakePaint(*Hull) : FTWHullDef();
			Hull->SetPaintedTriangles(Region->Mesh, Painted);
			if (bRecord)
			{
				Change = FTWHullPaintChange::MakeDiff(OldPaint, *Hull);
			}
		}
		// The details show the hull's settings, which a stroke changes only when it ends the region's stale state or
		// its unmapped paint: they are copied and rebuilt only then.
		bDetailsChanged = HullDetails && !TW::HaveSameHullSettings(HullDetails->Hull, *Hull);
		if (bDetailsChanged)
		{
			TW::CopyHullSettings(*Hull, HullDetails->Hull);
		}
		// bRecord is tested first because Change is null when the full repaint ran without
		// recording.
		if (bRecord && Change->HasChanges())
		{
			GUndo->StoreUndo(DraftData,
							 MakeUnique<FTWContextHullPaintChange>(SelectedRegionId, MoveTemp(Change), SharedThis(this)));
		}
	}
	// The working paint stays until the next stroke begins and resets it: emptying a dense region's working selection
	// here would cost the end of the stroke a pass over the whole selection.
	StrokeStartTriangles.Empty();
	// Closing the transaction must follow StoreUndo, or the record would miss the step it belongs
	// to.
	PaintTransaction.Reset();
	++EditSerial;
	// The previews were fitted to the paint from before the stroke.
	PreviewShapes.Remove(SelectedRegionId);
	PreviewGeometry.Remove(SelectedRegionId);
	RefreshSelectedRegionStatus();
	if (bDetailsChanged)
	{
		RefreshDetails();
	}
}

// Leaves the status text alone unless the selection has a hull, a tree item and a region. The
// count picks the word: 1 gives "1 selected triangle", 5 gives "5 selected triangles".
void FTWContextEditorToolkit::RefreshSelectedRegionStatus()
{
	const FTWHullDef* Hull = GetSelectedHull();
	const TSharedPtr<FTWContextTreeItem>* Item = TreeItemsById.Find(SelectedRegionId);
	if (!Hull || !Item || !*Item || !Regions.Contains(SelectedRegionId))
	{
		return;
	}
	StatusText = FText::Format(LOCTEXT("RegionSelected", "{0}: {1} selected {1}|plural(one=triangle,other=triangles). "
														 "Enable Paint, drag to add, Shift to erase, Ctrl to flood. Fit "
														 "previews; Bake writes the asset."),
							   FText::FromName((*Item)->Name), Hull->Triangles.Num());
}

// Replaces the region's whole selection with the given source triangle ids. Capturing them by
// reference is sound because the function is called before this method returns.
void FTWContextEditorToolkit::ApplyTriangleSelection(const TArray<int32>& SourceTriangleIds)
{
	ApplySelectionChange(
		[&SourceTriangleIds](const FTWHullDef& Hull, const FTWContextRegion& Region)
		{ return FTWHullPaintChange::MakeAssignment(Hull, Region.SampleTable.ToSharedRef(), SourceTriangleIds); });
}

// Shared path for edits that arrive as one finished change. MakeChange sees the hull before the
// edit and only describes the result; ApplyTo then makes it.
void FTWContextEditorToolkit::ApplySelectionChange(
	TFunctionRef<TUniquePtr<FTWHullPaintChange>(const FTWHullDef&, const FTWContextRegion&)> MakeChange)
{
	const FTWHullDef* Hull = GetSelectedHull();
	const FTWContextRegion* Region = GetSelectedRegion();
	if (!Hull || !Region || Hull->bLocked || Hull->bStale || bJobRunning)
	{
		StatusText = LOCTEXT("SelectEditableRegion", "Select an editable, current bone or piece region first.");
		return;
	}
	{
		FScopedTransaction Transaction(NSLOCTEXT("Tarnwick", "ContextSelection", "Select Bone or Piece Triangles"));
		FTWHullDef* Edited = GetSelectedHull();
		// The record holds what the selection changed in the region's paint, and makes the edit.
		TUniquePtr<FTWHullPaintChange> Change = MakeChange(*Edited, *Region);
		Change->ApplyTo(*Edited, true);
		// Copied after the change is applied, so the details panel shows the settings the edit
		// left behind.
		TW::CopyHullSettings(*Edited, HullDetails->Hull);
		if (GUndo && DraftData->HasAnyFlags(RF_Transactional) && Change->HasChanges())
		{
			// Stored inside the scope, while the transaction above is still open.
			GUndo->StoreUndo(DraftData,
							 MakeUnique<FTWContextHullPaintChange>(SelectedRegionId, MoveTemp(Change), SharedThis(this)));
		}
	}
	++EditSerial;
	CancelJobs();
	PreviewShapes.Remove(SelectedRegionId);
	PreviewGeometry.Remove(SelectedRegionId);
	RefreshSelectedRegionStatus();
	RefreshDetails();
	if (Viewport)
	{
		Viewport->Invalidate();
	}
}

// Handles edits derived from the current selection; SelectAll is ignored here, as is a call with
// no region selected.
void FTWContextEditorToolkit::ModifySelection(ETWTriangleSelectionEdit Edit)
{
	if (Edit == ETWTriangleSelectionEdit::SelectAll || !GetSelectedRegion())
	{
		return;
	}
	ApplySelectionChange(
		[this, Edit](const FTWHullDef& Hull, const FTWContextRegion& Region)
		{
			static const FTWTriangleNeighborTable NoNeighbors;
			// Only growing and shrinking need to know which triangles touch. Other edits get an
			// empty table, which avoids building adjacency for them.
			const bool bRing = Edit == ETWTriangleSelectionEdit::Grow || Edit == ETWTriangleSelectionEdit::Shrink;
			return TW::MakeSelectionEditChange(Hull, Region.Mesh, Region.SampleTable.ToSharedRef(),
											   bRing ? GetRegionNeighbors(SelectedRegionId) : NoNeighbors, Edit);
		});
}

// Builds a region's neighbour table on first request and keeps it until BuildRegions clears the
// cache. An id without a region gets an empty table. The reference points into the map, so don't
// hold it across a call that may add another region.
const FTWTriangleNeighborTable& FTWContextEditorToolkit::GetRegionNeighbors(int32 RegionId)
{
	if (const FTWTriangleNeighborTable* Found = RegionNeighbors.Find(RegionId))
	{
		return *Found;
	}
	FTWTriangleNeighborTable& Built = RegionNeighbors.Add(RegionId);
	if (const FTWContextRegion* Region = Regions.Find(RegionId))
	{
		Region->Mesh.BuildTriangleNeighbors(Built);
	}
	return Built;
}

// Tests every region and selects the nearest hit in the tree. A miss leaves the current selection
// unchanged.
void FTWContextEditorToolkit::PickRegionAlongRay(const FVector& Origin, const FVector& Direction)
{
	int32 Nearest = INDEX_NONE;
	double NearestDistanceSquared = TNumericLimits<double>::Max();
	for (const TPair<int32, FTWContextRegion>& Entry : Regions)
	{
		const FTWContextRegion& Region = Entry.Value;
		FVector3d Hit;
		int32 Triangle = INDEX_NONE;
		if (!Region.Tree || !Region.Tree->Raycast(Region.Transform.InverseTransformPosition(Origin),
												  Region.Transform.InverseTransformVector(Direction), Hit, Triangle,
												  TNumericLimits<double>::Max()))
		{
			continue;
		}
		// Hits are compared in world space because each region has its own scale: a local distance
		// of 10 is 20 in the world at scale 2. Squared distances order the same way and need no
		// root.
		const double DistanceSquared = FVector::DistSquared(Region.Transform.TransformPosition(Hit), Origin);
		if (DistanceSquared < NearestDistanceSquared)
		{
			NearestDistanceSquared = DistanceSquared;
			Nearest = Entry.Key;
		}
	}
	const TSharedPtr<FTWContextTreeItem>* Item = Nearest != INDEX_NONE ? TreeItemsById.Find(Nearest) : nullptr;
	if (!Item || !Tree)
	{
		return;
	}
	Tree->SetSelection(*Item, ESelectInfo::Direct);
	Tree->RequestScrollIntoView(*Item);
}

void FTWContextEditorToolkit::OnRegionSelectionChanged(TSharedPtr<FTWContextTreeItem> Item, ESelectInfo::Type)
{
	// Must run before ShowRegion changes SelectedRegionId, because ending a stroke writes to
	// whichever region is selected at that moment.
	EndPaintStroke();
	if (Item)
	{
		ShowRegion(Item->Id);
	}
}

// Makes the region current and loads its hull settings into the details. An id without both hull
// and region, such as a bone with no triangles, still becomes the selection but gets a prompt
// instead of a triangle count.
void FTWContextEditorToolkit::ShowRegion(int32 RegionId)
{
	SelectedRegionId = RegionId;
	if (const FTWHullDef* Hull = FindHull(RegionId); Hull && Regions.Contains(RegionId))
	{
		TW::CopyHullSettings(*Hull, HullDetails->Hull);
		RefreshSelectedRegionStatus();
	}
	else
	{
		StatusText = LOCTEXT("SelectRegion", "Select a weighted bone or rigid piece with mesh geometry.");
	}
	RefreshDetails();
	if (Viewport)
	{
		Viewport->Invalidate();
	}
}

#undef LOCTEXT_NAMESPACE
