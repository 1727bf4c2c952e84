// The authoring tool's hull operations, its action dispatch and the commit of every edit into an undo record.
#include "Mode/TWMeshAuthoringTool.h"

#include "Authoring/TWMirrorLinks.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Editing/TWHullCopy.h"
#include "Editing/TWMirrorMatching.h"
#include "InteractiveToolManager.h"
#include "Mode/TWModeHullChange.h"
#include "Editing/TWModeHullOperations.h"
#include "Settings/TWSettings.h"
#include "UObject/UObjectGlobals.h"

#define LOCTEXT_NAMESPACE "TarnwickMode"

// ExecuteToolAction asks this first, so a rule added here holds for execution too. Cancel is
// tested ahead of IsEditable, so a job can be stopped while editing is blocked. Actions without a
// case of their own, such as deleting, need an unlocked active hull.
bool UTWMeshAuthoringTool::CanExecuteToolAction(ETWModeToolAction Action) const
{
	if (Action == ETWModeToolAction::Cancel)
	{
		return bJobRunning;
	}
	if (!IsEditable())
	{
		return false;
	}
	const FTWHullDef* Active = GetActiveHull();
	const bool bUnlocked = Active && !Active->bLocked;
	switch (Action)
	{
		case ETWModeToolAction::AddHull:
			return true;
		case ETWModeToolAction::DuplicateHull:
			// Duplicating only reads the hull, so a locked one qualifies.
			return Active != nullptr;
		case ETWModeToolAction::MirrorX:
		case ETWModeToolAction::MirrorY:
		case ETWModeToolAction::MirrorZ:
			return bUnlocked && !Active->bStale;
		case ETWModeToolAction::Recompute:
			if (Operation == ETWModeOperation::Bake || Operation == ETWModeOperation::QA)
			{
				return !WorkingHulls.IsEmpty();
			}
			return bUnlocked;
		case ETWModeToolAction::FitAll:
			return !WorkingHulls.IsEmpty();
		case ETWModeToolAction::Split:
			// A split needs at least two parts to distribute, either two painted triangles or two
			// imported shapes. A hull with one triangle and one shape has neither and is refused.
			return bUnlocked && !Active->bStale && (Active->Triangles.Num() > 1 || Active->ImportedShapes.Num() >= 2);
		default:
			return bUnlocked;
	}
}

void UTWMeshAuthoringTool::ExecuteToolAction(ETWModeToolAction Action)
{
	if (!CanExecuteToolAction(Action))
	{
		// A refusal on a locked hull is explained to the user; other refusals stay silent.
		if (const FTWHullDef* Active = GetActiveHull(); Active && bSourceReady && Active->bLocked)
		{
			ShowLockedHullNotice(*Active);
		}
		return;
	}
	if (Action != ETWModeToolAction::Cancel)
	{
		// An open run of panel edits gets its record before the action starts. Left open, its
		// snapshot would later be compared with hulls that already contain this action, and one
		// record would cover both. Cancel changes no hull, so the run may stay open.
		FlushPendingSettingsEdit();
	}
	switch (Action)
	{
		case ETWModeToolAction::AddHull:
			AddHull();
			break;
		case ETWModeToolAction::DuplicateHull:
			DuplicateActiveHull();
			break;
		case ETWModeToolAction::DeleteHull:
			DeleteActiveHull();
			break;
		case ETWModeToolAction::MirrorX:
		case ETWModeToolAction::MirrorY:
		case ETWModeToolAction::MirrorZ:
			// Relies on the three mirror actions being consecutive in the enum: MirrorX gives axis
			// 0, MirrorY 1 and MirrorZ 2.
			MirrorActiveHull(int32(Action) - int32(ETWModeToolAction::MirrorX));
			break;
		case ETWModeToolAction::Recompute:
			Recompute();
			break;
		case ETWModeToolAction::FitAll:
			RequestGenerateAll();
			break;
		case ETWModeToolAction::Cancel:
			CancelJob();
			break;
		case ETWModeToolAction::Split:
			SplitActiveHull();
			break;
		default:
			ApplySelectionEdit(Action);
			break;
	}
}

// Returns true when a stroke or a job absorbed the request. False means that neither was running
// and the caller may use the request for something else.
bool UTWMeshAuthoringTool::HandleCancel()
{
	switch (TW::ChooseCancelTarget(bStrokeActive, bJobRunning))
	{
		case ETWModeCancelTarget::Stroke:
			EndPaintStroke();
			return true;
		case ETWModeCancelTarget::Job:
			ExecuteToolAction(ETWModeToolAction::Cancel);
			return true;
		case ETWModeCancelTarget::Nothing:
			break;
	}
	return false;
}

void UTWMeshAuthoringTool::AddHull()
{
	// The list edits share this pattern: copy the hulls and the active id, change the members,
	// then let CommitHullEdit derive the refits and the undo record from the difference. A change
	// made before the copy would be missing from both.
	const TArray<FTWHullDef> Before = WorkingHulls;
	const FGuid ActiveBefore = ActiveHullId;
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	FTWHullDef Hull;
	Hull.Name = TW::MakeNewHullName(WorkingHulls);
	// The count before the add is the new hull's index, so a fourth hull asks for colour 3.
	Hull.Color = TW::GetHullColor(WorkingHulls.Num());
	Hull.Decomposition.BackendName = Settings->DefaultBackend;
	Hull.Fit.MaxVertices = Settings->MaxHullVertices;
	// The id is read before the move below empties the local hull.
	ActiveHullId = Hull.Id;
	WorkingHulls.Add(MoveTemp(Hull));
	SetStatus(LOCTEXT("AddedHull", "Paint or select triangles to assign them to the new hull."));
	CommitHullEdit(Before, ActiveBefore, LOCTEXT("AddHullTransaction", "Add Collision Hull"));
}

void UTWMeshAuthoringTool::DuplicateActiveHull()
{
	const FTWHullDef* Active = GetActiveHull();
	if (!Active)
	{
		return;
	}
	const TArray<FTWHullDef> Before = WorkingHulls;
	const FGuid ActiveBefore = ActiveHullId;
	// Active points into WorkingHulls, so the copy is complete before Add can reallocate the
	// array.
	FTWHullDef Copy = TW::MakeHullCopy(*Active, TW::MakeUniqueHullName(WorkingHulls, Active->Name.ToString() + TEXT("_Copy")),
									   TW::GetHullColor(WorkingHulls.Num()), ETWHullCopyMirror::KeepAxis, true);
	ActiveHullId = Copy.Id;
	WorkingHulls.Add(MoveTemp(Copy));
	CommitHullEdit(Before, ActiveBefore, LOCTEXT("DuplicateHullTransaction", "Duplicate Collision Hull"));
}

void UTWMeshAuthoringTool::DeleteActiveHull()
{
	const int32 Index = TW::FindHullIndex(WorkingHulls, ActiveHullId);
	if (Index == INDEX_NONE || WorkingHulls[Index].bLocked)
	{
		return;
	}
	const TArray<FTWHullDef> Before = WorkingHulls;
	const FGuid ActiveBefore = ActiveHullId;
	TW::DeleteHullById(WorkingHulls, ActiveHullId);
	// The hull that moved into the freed slot becomes active. Deleting index 1 of three gives
	// min(1, 1) = 1, the former third hull; deleting index 2 gives min(2, 1) = 1, the new last
	// one. An emptied list gets an invalid id.
	ActiveHullId = WorkingHulls.IsEmpty() ? FGuid() : WorkingHulls[FMath::Min(Index, WorkingHulls.Num() - 1)].Id;
	Previews.bQualityValid = false;
	CommitHullEdit(Before, ActiveBefore, LOCTEXT("DeleteHullTransaction", "Delete Collision Hull"));
}

// Builds the mirror from the paint samples reflected onto the source surface and, where the choice
// below allows it, from a list of shapes. If neither yields anything, no hull is added and no
// record is made. The source must be unlocked and its paint not stale.
void UTWMeshAuthoringTool::MirrorActiveHull(int32 AxisIndex)
{
	const FTWHullDef* Source = GetActiveHull();
	if (!Source)
	{
		return;
	}
	const int32 Axis = FMath::Clamp(AxisIndex, 0, 2);
	if (Source->bStale)
	{
		SetStatus(LOCTEXT("MirrorStale", "Resolve the stale paint on this hull before mirroring it."));
		return;
	}
	if (Source->bLocked)
	{
		SetStatus(LOCTEXT("MirrorLocked", "Unlock the hull before mirroring it."));
		return;
	}
	// The tolerance lets a surface that is only nearly symmetric still match.
	const TArray<int32> Mirrored =
		TW::MirrorTriangleIds(SourceMesh.GetAuthoringMesh(), *SourceMesh.GetTriangleTree(), Source->PaintSamples, Axis,
							  double(GetDefault<UTWSettings>()->RemapDistanceTolerance));
	// An unpainted hull mirrors its imported shapes; a painted one whose reflection found no triangle mirrors its
	// current preview.
	const TArray<FTWShape>* SourceShapes = nullptr;
	if (Source->Triangles.IsEmpty())
	{
		SourceShapes = &Source->ImportedShapes;
	}
	else if (!bStrokeActive && IsHullPreviewCurrent(*Source))
	{
		// An outdated preview is not used, since its shapes would no longer correspond to the
		// hull's paint.
		SourceShapes = Previews.PreviewShapes.Find(Source->Id);
	}
	FTWHullDef Mirror = TW::MakeMirrorHull(*Source, Axis, Mirrored, SourceShapes, SourceMesh.GetTriangleSampleMap(),
										   TW::GetHullColor(WorkingHulls.Num()))
							.Hull;
	if (Mirror.Triangles.IsEmpty() && Mirror.ImportedShapes.IsEmpty())
	{
		SetStatus(LOCTEXT("MirrorNothing", "No mirrored source triangles were found. Wait for the hull's collision to finish "
										   "generating to mirror its geometry off the source surface."));
		return;
	}
	// Samples whose reflection found no triangle; the link's axis and this count describe the derivation together.
	Mirror.MirrorUnmatchedCount = Source->Triangles.IsEmpty() ? 0 : FMath::Max(0, Source->PaintSamples.Num() - Mirrored.Num());
	// The tool's mirror takes a name no other hull has.
	Mirror.Name = TW::MakeUniqueHullName(WorkingHulls, Mirror.Name.ToString());
	// Runs after the renaming, so the shapes receive the hull's final identity.
	Mirror.ApplyIdentityToShapes(Mirror.ImportedShapes);
	const TArray<FTWHullDef> Before = WorkingHulls;
	const FGuid ActiveBefore = ActiveHullId;
	ActiveHullId = Mirror.Id;
	WorkingHulls.Add(MoveTemp(Mirror));
	CommitHullEdit(Before, ActiveBefore, LOCTEXT("MirrorHullTransaction", "Mirror Collision Hull"));
}

void UTWMeshAuthoringTool::SplitActiveHull()
{
	const TArray<FTWHullDef> Before = WorkingHulls;
	int32 Pieces = 0;
	FText Error;
	if (!TW::SplitHull(WorkingHulls, ActiveHullId, SourceMesh.GetAuthoringMesh(), SourceMesh.GetTriangleNeighbors(),
					   SourceMesh.GetTriangleSampleMap(), Pieces, Error))
	{
		// An empty error leaves the current status text in place.
		if (!Error.IsEmpty())
		{
			SetStatus(Error);
		}
		return;
	}
	SetStatus(FText::Format(LOCTEXT("SplitDone", "Split the hull into {0} {0}|plural(one=hull,other=hulls)."), Pieces));
	CommitHullEdit(Before, ActiveHullId, LOCTEXT("SplitHullTransaction", "Split Collision Hull"));
}

// Counts hulls in the list and not the ids passed in, so repeated or unknown ids cannot make up a
// pair: the ids A, A and an unknown one count as 1 and are refused. A single locked or stale hull
// among them rules out the whole merge.
bool UTWMeshAuthoringTool::CanMergeHulls(TConstArrayView<FGuid> Ids) const
{
	if (!IsEditable() || Ids.IsEmpty())
	{
		return false;
	}
	int32 Named = 0;
	for (const FTWHullDef& Hull : WorkingHulls)
	{
		if (!Ids.Contains(Hull.Id))
		{
			continue;
		}
		if (Hull.bLocked || Hull.bStale)
		{
			return false;
		}
		++Named;
	}
	return Named >= 2;
}

void UTWMeshAuthoringTool::MergeHulls(TConstArrayView<FGuid> Ids)
{
	if (!CanMergeHulls(Ids))
	{
		return;
	}
	FlushPendingSettingsEdit();
	const TArray<FTWHullDef> Before = WorkingHulls;
	const FGuid ActiveBefore = ActiveHullId;
	FGuid MergedId;
	FText Error;
	if (!TW::MergeHulls(WorkingHulls, Ids, SourceMesh.GetTriangleSampleMap(), MergedId, Error))
	{
		SetStatus(Error);
		return;
	}
	ActiveHullId = MergedId;
	CommitHullEdit(Before, ActiveBefore, LOCTEXT("MergeHullTransaction", "Merge Collision Hulls"));
}

// Switching hulls changes no hull data and gets no undo record. It is refused during a stroke and
// for an id that is not in the list.
void UTWMeshAuthoringTool::SetActiveHull(const FGuid& Id)
{
	if (bShuttingDown || bStrokeActive || Id == ActiveHullId || !FindHull(Id))
	{
		return;
	}
	// The open run of panel edits belongs to the hull being left, so it is recorded before the
	// active id changes and the panel is overwritten.
	FlushPendingSettingsEdit();
	const FGuid Previous = ActiveHullId;
	ActiveHullId = Id;
	SyncActiveHullProperties();
	if (Operation != ETWModeOperation::Bake && Operation != ETWModeOperation::QA)
	{
		const FTWHullDef* Old = FindHull(Previous);
		// The hull being left is queued for a refit if its preview is out of date, or it would go
		// on showing old shapes. A hull that never had a preview is not queued.
		if (Old && Previews.PreviewGeoms.Contains(Previous) && !IsHullPreviewCurrent(*Old))
		{
			Previews.RefitHulls.Add(Previous);
			bPreviewsDirty = true;
		}
		const FTWHullDef* New = FindHull(Id);
		// The check at the top found this id and nothing since has altered the list, so New is not
		// null. A stale hull, or one without paint and imported shapes, has nothing to generate
		// from.
		if (!IsHullPreviewCurrent(*New) && !New->bStale && (!New->Triangles.IsEmpty() || !New->ImportedShapes.IsEmpty()))
		{
			bPreviewsDirty = true;
		}
	}
	OnHullsChanged.Broadcast();
	RequestRedraw();
}

// Unlike solo, visibility is part of the hull, so it gets an undo record and is stored at Accept.
// The lock is not tested, so a locked hull can be hidden as well.
void UTWMeshAuthoringTool::SetHullHidden(const FGuid& Id, bool bHidden)
{
	const FTWHullDef* Hull = FindHull(Id);
	if (!IsEditable() || !Hull || Hull->bHidden == bHidden)
	{
		return;
	}
	FlushPendingSettingsEdit();
	const TArray<FTWHullDef> Before = WorkingHulls;
	FindHull(Id)->bHidden = bHidden;
	CommitHullEdit(Before, ActiveHullId, LOCTEXT("HullVisibilityTransaction", "Change Collision Hull Visibility"));
}

void UTWMeshAuthoringTool::SetHullLocked(const FGuid& Id, bool bLocked)
{
	const FTWHullDef* Hull = FindHull(Id);
	if (!IsEditable() || !Hull || Hull->bLocked == bLocked)
	{
		return;
	}
	FlushPendingSettingsEdit();
	const TArray<FTWHullDef> Before = WorkingHulls;
	FindHull(Id)->bLocked = bLocked;
	CommitHullEdit(Before, ActiveHullId,
				   bLocked ? LOCTEXT("HullLockTransaction", "Lock Collision Hull")
						   : LOCTEXT("HullUnlockTransaction", "Unlock Collision Hull"));
}

// Locked hulls are skipped without stopping the others, and the notice appears only if nothing
// changed. With three ids, one of them locked, the other two change without a notice; with just
// the locked one, the notice names it. A hull that already has the type is skipped before the lock
// test and causes no notice.
void UTWMeshAuthoringTool::SetHullType(TConstArrayView<FGuid> Ids, ETWHullType Type)
{
	if (!IsEditable())
	{
		return;
	}
	FlushPendingSettingsEdit();
	const TArray<FTWHullDef> Before = WorkingHulls;
	const FTWHullDef* FirstLocked = nullptr;
	bool bChanged = false;
	for (FTWHullDef& Hull : WorkingHulls)
	{
		if (!Ids.Contains(Hull.Id) || Hull.Type == Type)
		{
			continue;
		}
		if (Hull.bLocked)
		{
			FirstLocked = FirstLocked ? FirstLocked : &Hull;
			continue;
		}
		Hull.Type = Type;
		bChanged = true;
	}
	if (bChanged)
	{
		CommitHullEdit(Before, ActiveHullId, LOCTEXT("HullTypeTransaction", "Change Collision Hull Type"));
	}
	else if (FirstLocked)
	{
		ShowLockedHullNotice(*FirstLocked);
	}
}

void UTWMeshAuthoringTool::RenameHull(const FGuid& Id, const FString& NewName)
{
	FTWHullDef* Hull = FindHull(Id);
	const FName Name(*NewName);
	// Empty text becomes the None name and is refused. FName comparison ignores case, so a rename
	// that differs only in case counts as no change.
	if (!IsEditable() || !Hull || Name.IsNone() || Hull->Name == Name)
	{
		return;
	}
	if (Hull->bLocked)
	{
		ShowLockedHullNotice(*Hull);
		return;
	}
	FlushPendingSettingsEdit();
	const TArray<FTWHullDef> Before = WorkingHulls;
	FindHull(Id)->Name = Name;
	CommitHullEdit(Before, ActiveHullId, LOCTEXT("RenameHullTransaction", "Rename Collision Hull"));
}

void UTWMeshAuthoringTool::MoveHull(const FGuid& DraggedId, const FGuid& TargetId, bool bAfter)
{
	if (!IsEditable())
	{
		return;
	}
	FlushPendingSettingsEdit();
	const TArray<FTWHullDef> Before = WorkingHulls;
	if (TW::MoveHullRelative(WorkingHulls, DraggedId, TargetId, bAfter))
	{
		CommitHullEdit(Before, ActiveHullId, LOCTEXT("ReorderHullTransaction", "Reorder Collision Hulls"));
	}
}

// Solo is a view state of this session: it lives outside the hulls, gets no undo record and is not
// stored at Accept. That is why it needs no IsEditable test and works during a stroke.
void UTWMeshAuthoringTool::ToggleHullSolo(const FGuid& Id)
{
	if (bShuttingDown || !FindHull(Id))
	{
		return;
	}
	// Remove returns the number of entries it took out, so zero means the hull was not soloed and
	// has to be added.
	if (!SoloedHullIds.Remove(Id))
	{
		SoloedHullIds.Add(Id);
	}
	bOverlayRefreshPending = true;
	OnHullsChanged.Broadcast();
	RequestRedraw();
}

ETWHullWarning UTWMeshAuthoringTool::GetHullWarning(const FGuid& Id, FText& OutText) const
{
	OutText = FText();
	const FTWHullDef* Hull = FindHull(Id);
	return Hull ? Previews.GetHullWarning(*Hull, OutText) : ETWHullWarning::None;
}

namespace
{
// Gives the toggle and the getter the same mapping from position to flag. Any position outside 0
// to 4 yields null, which both callers check.
bool* FindModePreviewFlag(UTWModePreviewProperties& Preview, int32 Position)
{
	switch (Position)
	{
		case 0:
			return &Preview.bShowCollision;
		case 1:
			return &Preview.bShowPaint;
		case 2:
			return &Preview.bShowDistanceHeatmap;
		case 3:
			return &Preview.bShowWalkableFaces;
		case 4:
			return &Preview.bShowOverlapPairs;
		default:
			return nullptr;
	}
}
} // namespace

void UTWMeshAuthoringTool::TogglePreviewOption(int32 Position)
{
	if (!PreviewProperties || bShuttingDown)
	{
		return;
	}
	// Positions 2 to 4 display QA results, so toggling them in another operation does nothing.
	if (Position >= 2 && Operation != ETWModeOperation::QA)
	{
		return;
	}
	if (bool* Flag = FindModePreviewFlag(*PreviewProperties, Position))
	{
		*Flag = !*Flag;
		// A write from code does not arrive through OnPropertyModified, so the refresh is
		// requested here and the panel is told to read the value again.
		bOverlayRefreshPending = true;
		bWalkableOverlayRefreshPending = true;
		NotifyOfPropertyChangeByTool(PreviewProperties);
		RequestRedraw();
	}
}

bool UTWMeshAuthoringTool::GetPreviewFlag(int32 Position) const
{
	if (!PreviewProperties)
	{
		return false;
	}
	const bool* Flag = FindModePreviewFlag(*PreviewProperties, Position);
	return Flag && *Flag;
}

// Expects WorkingHulls to be changed already and Before to hold the list from before that. The
// active id is resolved first, because both the panel sync and the undo record use it.
void UTWMeshAuthoringTool::CommitHullEdit(const TArray<FTWHullDef>& Before, const FGuid& ActiveBefore, const FText& Text)
{
	ActiveHullId = TW::ResolveActiveHullId(WorkingHulls, ActiveHullId, 0);
	ApplyHullDiff(TW::DiffHulls(Before, WorkingHulls));
	EmitHullChange(TW::MakeModeHullDelta(Before, ActiveBefore, WorkingHulls, ActiveHullId), Text);
}

void UTWMeshAuthoringTool::CommitHullPaintEdit(const FTWHullDef& OldPaint, const FText& Text)
{
	if (const FTWHullDef* Hull = FindHull(OldPaint.Id))
	{
		CommitHullPaintChange(FTWHullPaintChange::MakeDiff(OldPaint, *Hull), Text);
	}
}

// The paint counterpart of CommitHullEdit. The record holds the difference in one hull's paint, so
// a stroke needs no comparison of the whole list. A change that altered nothing still refreshes
// the panel but leaves no undo step.
void UTWMeshAuthoringTool::CommitHullPaintChange(TUniquePtr<FTWHullPaintChange> Change, const FText& Text)
{
	const FTWHullDef* Hull = FindHull(Change->GetHullId());
	if (!Hull)
	{
		return;
	}
	MarkPaintOverlayChanged(*Change, true);
	FTWModeHullDiff Diff;
	if (Change->ChangesFitInputs())
	{
		Diff.Refit.Add(Hull->Id);
	}
	ApplyHullDiff(Diff);
	if (Change->HasChanges())
	{
		// Change is moved into the record here, so everything that reads it has to come before
		// this line.
		EmitChangeRecord(MakeUnique<FTWModeHullChange>(ChangeTarget, MoveTemp(Change)), Text);
	}
}

// Plays a paint record back for undo (bRevert true) or redo. It emits no record of its own, since
// the one being applied is already in the undo history.
void UTWMeshAuthoringTool::ApplyHullPaintChange(const FTWHullPaintChange& Change, bool bRevert)
{
	if (bShuttingDown)
	{
		return;
	}
	EndPaintStroke();
	// Undo discards a pending panel edit; it has no record of its own yet.
	bSettingsEditPending = false;
	PendingSettingsBefore.Empty();
	FTWHullDef* Hull = FindHull(Change.GetHullId());
	if (!Hull)
	{
		return;
	}
	Change.ApplyTo(*Hull, !bRevert);
	// Makes the affected hull active, so the panel and the overlay show what the undo or redo
	// changed.
	ActiveHullId = Hull->Id;
	MarkPaintOverlayChanged(Change, !bRevert);
	FTWModeHullDiff Diff;
	if (Change.ChangesFitInputs())
	{
		Diff.Refit.Add(Hull->Id);
	}
	ApplyHullDiff(Diff);
}

// Shared by new edits, undo and redo, which is why it emits no record. It does no more work than
// the diff asks for: metadata changes are applied to the existing preview, and only hulls listed
// under Refit are marked for new geometry.
void UTWMeshAuthoringTool::ApplyHullDiff(const FTWModeHullDiff& Diff)
{
	for (const FGuid& Id : Diff.Removed)
	{
		ForgetHullPreview(Id);
		Previews.RefitHulls.Remove(Id);
		Previews.HullErrors.Remove(Id);
	}
	for (const FGuid& Id : Diff.MetadataOnly)
	{
		if (const FTWHullDef* Hull = FindHull(Id))
		{
			Previews.ApplyHullMetadata(*Hull);
		}
	}
	for (const FGuid& Id : Diff.Refit)
	{
		MarkHullDirty(Id);
	}
	// A removed hull leaves no id to mark dirty, so the previews as a whole are marked stale to
	// bring the combined result up to date.
	if (!Diff.Removed.IsEmpty())
	{
		MarkPreviewsStale();
	}
	// An undo can remove the active hull, so the id is settled before the panel sync reads it.
	ActiveHullId = TW::ResolveActiveHullId(WorkingHulls, ActiveHullId, 0);
	SyncActiveHullProperties();
	OnHullsChanged.Broadcast();
	RequestRedraw();
}

void UTWMeshAuthoringTool::EmitHullChange(FTWModeHullDelta&& Delta, const FText& Text)
{
	// A run of edits that ends where it began, such as 10 to 12 and back to 10, leaves no undo
	// step.
	if (!Delta.IsEmpty())
	{
		EmitChangeRecord(MakeUnique<FTWModeHullChange>(ChangeTarget, MoveTemp(Delta)), Text);
	}
}

void UTWMeshAuthoringTool::EmitChangeRecord(TUniquePtr<FTWModeHullChange> Change, const FText& Text)
{
	if (bShuttingDown)
	{
		return;
	}
	UInteractiveToolManager* Manager = GetToolManager();
	// Only the active mouse tool records changes. If this test fails the edit stays applied but
	// cannot be undone.
	if (!Manager || Manager->GetActiveTool(EToolSide::Mouse) != this)
	{
		return;
	}
	Manager->EmitObjectChange(this, MoveTemp(Change), Text);
}

// Plays back a record of the hull list for undo or redo. The restored list is compared with the
// one it replaces, so hulls that come out the same keep their previews.
void UTWMeshAuthoringTool::ApplyHullSnapshot(const FTWModeHullDelta& Delta, bool bRevert)
{
	if (bShuttingDown)
	{
		return;
	}
	EndPaintStroke();
	// Undo discards a pending panel edit; it has no record of its own yet.
	bSettingsEditPending = false;
	PendingSettingsBefore.Empty();
	const TArray<FTWHullDef> Before = WorkingHulls;
	FGuid Active;
	if (TW::RestoreHullSnapshot(WorkingHulls, Delta, bRevert, Active))
	{
		ActiveHullId = Active;
		ApplyHullDiff(TW::DiffHulls(Before, WorkingHulls));
	}
}

// Only records and applies nothing, as OnPropertyModified has already applied each step. With
// nothing pending it returns at once, so edits can call it first without asking.
void UTWMeshAuthoringTool::FlushPendingSettingsEdit()
{
	if (!bSettingsEditPending)
	{
		return;
	}
	// Cleared before the record is emitted, so a nested call finds nothing pending and cannot
	// record the run twice.
	bSettingsEditPending = false;
	const TArray<FTWHullDef> Before = MoveTemp(PendingSettingsBefore);
	PendingSettingsBefore.Empty();
	EmitHullChange(TW::MakeModeHullDelta(Before, PendingSettingsActiveId, WorkingHulls, ActiveHullId),
				   LOCTEXT("HullSettingsTransaction", "Edit Collision Hull Settings"));
}

#undef LOCTEXT_NAMESPACE
