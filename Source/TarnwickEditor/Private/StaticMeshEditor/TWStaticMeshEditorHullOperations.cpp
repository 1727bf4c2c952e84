// The Static Mesh collision editor's edits of single hull definitions: add, delete, duplicate, rename, reorder, type,
// visibility, lock, solo, colour, mirror link, the scripted details-proxy edit, and the refusal checks of painting.
// Each edit of the authoring data is one transaction, followed by the refresh of the caches, list, details and
// viewport.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWHullListChange.h"
#include "Authoring/TWMirrorLinks.h"
#include "Core/Decomposition/TWDecompositionPresets.h"
#include "Editing/TWHullCopy.h"
#include "Editor/TWHullDetails.h"
#include "Engine/StaticMesh.h"
#include "IDetailsView.h"
#include "Misc/ITransaction.h"
#include "Settings/TWSettings.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "Widgets/Colors/SColorPicker.h"
#include "Widgets/STWHullList.h"
#include "Widgets/TWHullListSource.h"

#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
constexpr double AddHullRemapAngleDegrees = 45.0;
constexpr double DuplicateLiveFitDelay = 0.15; // [s] before the live fit of a copy that took no preview

// Returns INDEX_NONE when no hull has the Id. An index holds only until the list is next changed.
int32 FindHullIndexById(const TArray<FTWHullDef>& Hulls, const FGuid& Id)
{
	return Hulls.IndexOfByPredicate([&Id](const FTWHullDef& Hull) { return Hull.Id == Id; });
}
} // namespace

void FTWStaticMeshEditorToolkit::AddHull()
{
	// Closes an open stroke first, so that its transaction ends before this edit opens its own;
	// the other list edits below begin the same way.
	EndPaintStroke();
	if (AuthoringMesh.Triangles.IsEmpty() || bJobRunning)
	{
		return;
	}
	// Opened before FindOrAddAuthoringData, because that call may create the data and the creation
	// belongs to the same undo step.
	FScopedTransaction Transaction(LOCTEXT("AddHullTransaction", "Add Collision Hull"));
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	if (!Data)
	{
		return;
	}
	if (Data->IsFromNewerSchema())
	{
		StatusText = LOCTEXT("NewerSchema", "This mesh's collision authoring data was saved by a newer version of the plugin "
											"and is read-only.");
		return;
	}
	// Paint already matched to this mesh needs no remap, and the record holds the one new hull; otherwise the remap's
	// changes and the addition are recorded with the whole data.
	const bool bRecordsWholeData = !GUndo || !Data->HasAnyFlags(RF_Transactional) || !Data->bHasSourceFingerprint ||
								   !(Data->SourceFingerprint == TW::MakeMeshFingerprint(AuthoringMesh));
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	// Modify has to come before the remap, since it saves the state that undo returns to. This
	// branch also covers a missing undo buffer, so GUndo is known to be set where the single-hull
	// record is stored below.
	if (bRecordsWholeData)
	{
		Data->Modify();
		FString Ignored;
		Data->RemapPaint(AuthoringMesh, Ignored, double(Settings->RemapDistanceTolerance), AddHullRemapAngleDegrees);
	}
	// The reference points into the array and is valid only until the list grows again; nothing in
	// this method adds a second hull.
	FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
	const int32 Count = Data->Hulls.Num();
	// The number comes from the new count, so a third hull is called Hull_03, or Hull_03_2 if that
	// name is taken. The hull is already in the list, so its own Id is passed as the one to
	// ignore.
	Hull.Name = TW::MakeUniqueHullName(FString::Printf(TEXT("Hull_%02d"), Count), Data->Hulls, Hull.Id);
	Hull.Color = TW::GetHullColor(Count - 1);
	Hull.Decomposition.BackendName = Settings->DefaultBackend;
	Hull.Fit.MaxVertices = Settings->MaxHullVertices;
	if (!bRecordsWholeData)
	{
		// Stored only once name, colour and fit settings are filled in, so the record describes
		// the finished hull.
		GUndo->StoreUndo(Data, FTWHullListChange::MakeAdded(Hull, Count - 1));
	}
	ActiveHullId = Hull.Id;
	++EditRevision;
	Data->MarkPackageDirty();
	SyncHullState(true);
	StatusText = LOCTEXT("AddHullHint", "Select All or enable Paint to assign triangles to the new hull.");
}

void FTWStaticMeshEditorToolkit::DeleteActiveHull()
{
	EndPaintStroke();
	UTWAuthoringData* Data = GetAuthoringData();
	const FTWHullDef* Active = GetActiveHull();
	if (!Data || !Active || bJobRunning)
	{
		return;
	}
	if (Active->bLocked)
	{
		ShowLockedHullNotice(*Active);
		return;
	}
	FScopedTransaction Transaction(LOCTEXT("RemoveHullTransaction", "Delete Collision Hull"));
	// A copy, because the Active pointer is of no use once the hull leaves the list and
	// ActiveHullId is invalidated at the end.
	const FGuid Id = ActiveHullId;
	// Without mirror links elsewhere the deletion touches the one hull, and the record holds it alone.
	const bool bOtherLinks =
		Data->Hulls.ContainsByPredicate([&Id](const FTWHullDef& Hull) { return Hull.Id != Id && Hull.MirrorOf.IsValid(); });
	const int32 Index = FindHullIndexById(Data->Hulls, Id);
	// Deleting a hull can also clear the mirror links of others in ClearBrokenMirrorLinks. A
	// record of the one removed hull could not undo that, so any link elsewhere in the list forces
	// a snapshot of the whole data.
	const bool bRecordsWholeData = bOtherLinks || !GUndo || !Data->HasAnyFlags(RF_Transactional);
	if (bRecordsWholeData)
	{
		Data->Modify();
	}
	InvalidateHullResults(Id);
	if (bRecordsWholeData)
	{
		Data->Hulls.RemoveAll([&Id](const FTWHullDef& Hull) { return Hull.Id == Id; });
	}
	else
	{
		// The record takes the hull out of the list rather than a copy of it.
		GUndo->StoreUndo(Data, FTWHullListChange::MakeRemoved(MoveTemp(Data->Hulls[Index]), Index));
		// The hull's contents were moved into the undo record, so this takes out the emptied
		// element at the same index the record keeps for undo.
		Data->Hulls.RemoveAt(Index);
	}
	// Runs after the removal, so that links to the deleted hull no longer find a target and are
	// counted as broken.
	const int32 Unlinked = TW::ClearBrokenMirrorLinks(Data->Hulls);
	if (Unlinked > 0)
	{
		StatusText =
			FText::Format(LOCTEXT("DeleteUnlinked", "Deleting the hull broke {0} mirror {0}|plural(one=link,other=links); "
													"the mirrored hulls keep their triangles."),
						  Unlinked);
	}
	ActiveHullId.Invalidate();
	Data->MarkPackageDirty();
	SyncHullState(true);
}

void FTWStaticMeshEditorToolkit::DuplicateActiveHull()
{
	EndPaintStroke();
	UTWAuthoringData* Data = GetAuthoringData();
	const FTWHullDef* Active = GetActiveHull();
	if (!Data || !Active || bJobRunning)
	{
		return;
	}
	// Everything still needed from the source is read before the copy is added: the list may
	// reallocate when it grows, and Active would then point to freed memory.
	const FGuid SourceId = Active->Id;
	const bool bSourcePaintedCurrent = Active->GetContentKind() == ETWHullContent::Painted && !Active->bStale;
	FScopedTransaction Transaction(LOCTEXT("DuplicateHullTransaction", "Duplicate Collision Hull"));
	const bool bRecordsWholeData = !GUndo || !Data->HasAnyFlags(RF_Transactional);
	if (bRecordsWholeData)
	{
		Data->Modify();
	}
	// Duplicating Hull_01 gives Hull_01_Copy, and duplicating it again gives Hull_01_Copy_2.
	const FName CopyName = TW::MakeUniqueHullName(Active->Name.ToString() + TEXT("_Copy"), Data->Hulls, FGuid());
	FTWHullDef NewHull =
		TW::MakeHullCopy(*Active, CopyName, TW::GetHullColor(Data->Hulls.Num()), ETWHullCopyMirror::ClearAxis, false);
	const FTWHullDef& Copy = Data->Hulls.Add_GetRef(MoveTemp(NewHull));
	if (!bRecordsWholeData)
	{
		GUndo->StoreUndo(Data, FTWHullListChange::MakeAdded(Copy, Data->Hulls.Num() - 1));
	}
	ActiveHullId = Copy.Id;
	++EditRevision;
	const TArray<FTWShape>* SourcePreview = HullPreviewShapes.Find(SourceId);
	// The copy takes over the finished preview only when the source is painted and not stale. Any
	// other copy starts without a preview and is picked up by the live fit at the end.
	if (SourcePreview && bSourcePaintedCurrent)
	{
		SetHullPreviewShapes(Copy, *SourcePreview);
	}
	// Taken by value for use after SyncHullState, so the code below does not depend on the
	// reference into the list.
	const FGuid CopyId = Copy.Id;
	Data->MarkPackageDirty();
	SyncHullState(true);
	// Asks the map instead of repeating the condition above, so a copy left without a preview for
	// whatever reason is fitted.
	if (!HullPreviewShapes.Contains(CopyId))
	{
		ScheduleLiveFit({CopyId}, DuplicateLiveFitDelay);
	}
}

// Makes a scripted change through the details proxy, with the same change notifications as an edit
// in the panel. True means that the edit was applied to the proxy; a caller that must know whether
// the stored hull took it has to look, as SetActiveHullType does.
bool FTWStaticMeshEditorToolkit::EditActiveHull(const FText& TransactionText, TFunctionRef<void(FTWHullDef&)> Edit)
{
	const FTWHullDef* Active = GetActiveHull();
	// Found by its reflected name, so renaming the Hull property in the details class makes every
	// edit through here return false.
	FProperty* HullProperty = HullDetails ? HullDetails->GetClass()->FindPropertyByName(TEXT("Hull")) : nullptr;
	if (!Active || Active->bLocked || bJobRunning || StrokeTransaction.IsValid() || !HullProperty)
	{
		return false;
	}
	// Brings the proxy up to date with the active hull first. Otherwise the edit would carry old
	// values of the other settings along with it.
	RefreshHullDetails();
	FScopedTransaction Transaction(TransactionText);
	// PreEditChange must run before the edit, while the proxy still holds its old state, and
	// PostEditChangeProperty after it, to announce the new one.
	HullDetails->PreEditChange(HullProperty);
	Edit(HullDetails->Hull);
	FPropertyChangedEvent Event(HullProperty, EPropertyChangeType::ValueSet);
	HullDetails->PostEditChangeProperty(Event);
	return true;
}

bool FTWStaticMeshEditorToolkit::ApplyDecompositionPreset(ETWQualityPreset Preset)
{
	// The preset is applied on top of the hull's present decomposition settings, which are passed
	// in, and not on a default set.
	return EditActiveHull(LOCTEXT("ScriptHullPresetTransaction", "Apply Decomposition Preset"), [Preset](FTWHullDef& Hull)
						  { Hull.Decomposition = TW::DecompositionPresets::ApplyPreset(Hull.Decomposition, Preset); });
}

bool FTWStaticMeshEditorToolkit::SetActiveHullType(ETWHullType Type)
{
	// A hull that already has the type counts as success, even when it is locked or a job is
	// running, and no undo step is made.
	if (const FTWHullDef* Active = GetActiveHull(); Active && Active->Type == Type)
	{
		return true;
	}
	const bool bApplied = EditActiveHull(LOCTEXT("ScriptHullTypeTransaction", "Set Collision Hull Type"),
										 [Type](FTWHullDef& Hull) { Hull.Type = Type; });
	// Reads the hull again, because the true from EditActiveHull speaks only for the proxy.
	const FTWHullDef* Active = GetActiveHull();
	return bApplied && Active && Active->Type == Type;
}

// Changes the type of several hulls in one undo step. Unknown Ids and hulls that already have the
// type are passed over, and locked hulls are left as they are.
void FTWStaticMeshEditorToolkit::SetHullsType(TConstArrayView<FGuid> HullIds, ETWHullType Type)
{
	UTWAuthoringData* Data = GetAuthoringData();
	if (!Data || StrokeTransaction.IsValid())
	{
		return;
	}
	if (bJobRunning)
	{
		StatusText = LOCTEXT("TypeWhileBusy", "A collision job is running. Change the type when it has finished, or cancel it.");
		return;
	}
	TArray<FGuid> Changed;
	const FTWHullDef* FirstLocked = nullptr;
	for (const FGuid& Id : HullIds)
	{
		const FTWHullDef* Hull = FindHull(Id);
		if (!Hull || Hull->Type == Type)
		{
			continue;
		}
		if (Hull->bLocked)
		{
			FirstLocked = FirstLocked ? FirstLocked : Hull;
			continue;
		}
		Changed.Add(Id);
	}
	// The locked notice appears only if nothing else could be changed. With an unlocked A and a
	// locked B, A changes and no notice is shown; with B alone, the notice names B. Returning here
	// also avoids an empty undo step.
	if (Changed.IsEmpty())
	{
		if (FirstLocked)
		{
			ShowLockedHullNotice(*FirstLocked);
		}
		return;
	}
	{
		FScopedTransaction Transaction(LOCTEXT("HullTypeTransaction", "Change Collision Hull Type"));
		Data->Modify();
		for (const FGuid& Id : Changed)
		{
			if (FTWHullDef* Hull = FindHull(Id))
			{
				Hull->Type = Type;
			}
			// The shapes were fitted for the old type, so each changed hull loses its results.
			InvalidateHullResults(Id);
		}
		bPreviewDirty = true;
	}
	// Placed after the inner scope, so the transaction is already closed when the panel is
	// refreshed.
	RefreshHullDetails();
}

void FTWStaticMeshEditorToolkit::SetHullHidden(const FGuid& HullId, bool bHidden)
{
	UTWAuthoringData* Data = GetAuthoringData();
	FTWHullDef* Hull = FindHull(HullId);
	// Setting the present state again returns early and leaves no undo step. The lock is not
	// tested, so a locked hull can still be hidden and shown.
	if (!Data || !Hull || Hull->bHidden == bHidden)
	{
		return;
	}
	FScopedTransaction Transaction(LOCTEXT("HullVisibilityTransaction", "Change Collision Hull Visibility"));
	Data->Modify();
	Hull->bHidden = bHidden;
	Data->MarkPackageDirty();
	RefreshHullDetails();
}

void FTWStaticMeshEditorToolkit::SetHullLocked(const FGuid& HullId, bool bLocked)
{
	UTWAuthoringData* Data = GetAuthoringData();
	FTWHullDef* Hull = FindHull(HullId);
	if (!Data || !Hull || Hull->bLocked == bLocked)
	{
		return;
	}
	FScopedTransaction Transaction(bLocked ? LOCTEXT("HullLockTransaction", "Lock Collision Hull")
										   : LOCTEXT("HullUnlockTransaction", "Unlock Collision Hull"));
	Data->Modify();
	Hull->bLocked = bLocked;
	Data->MarkPackageDirty();
	RefreshHullDetails();
}

void FTWStaticMeshEditorToolkit::ToggleHullSolo(const FGuid& HullId)
{
	// Remove returns how many entries it took out, so 0 means the hull was not solo and is added.
	// The set belongs to the toolkit and not to the authoring data, hence no transaction and no
	// dirty package.
	if (SoloHullIds.Remove(HullId) == 0)
	{
		SoloHullIds.Add(HullId);
	}
	bPreviewDirty = true;
	RedrawViewport();
}

void FTWStaticMeshEditorToolkit::RenameHull(const FGuid& HullId, const FString& NewName)
{
	UTWAuthoringData* Data = GetAuthoringData();
	FTWHullDef* Hull = FindHull(HullId);
	// FName compares without regard to case, so changing Hull_01 to hull_01 counts as no change
	// and returns here.
	if (!Data || !Hull || NewName.IsEmpty() || FName(*NewName) == Hull->Name)
	{
		return;
	}
	if (Hull->bLocked)
	{
		ShowLockedHullNotice(*Hull);
		return;
	}
	FScopedTransaction Transaction(LOCTEXT("RenameHullTransaction", "Rename Collision Hull"));
	Data->Modify();
	// Another hull's name is never taken, so each baked element keeps mapping back to one hull.
	Hull->Name = TW::MakeUniqueHullName(NewName, Data->Hulls, HullId);
	// A new name does not affect the fit, so the preview shapes are kept and only given the hull's
	// new identity.
	RestampHullPreviewShapes(*Hull);
	Data->MarkPackageDirty();
	RefreshHullDetails();
}

// Moves one hull to just before or after another. Both indices are looked up by Id at the time of
// the drop, so a hull deleted during the drag ends the move without a change.
void FTWStaticMeshEditorToolkit::MoveHull(const FGuid& DraggedId, const FGuid& TargetId, bool bAfter)
{
	EndPaintStroke();
	UTWAuthoringData* Data = GetAuthoringData();
	if (!Data || DraggedId == TargetId || bJobRunning)
	{
		return;
	}
	const int32 From = FindHullIndexById(Data->Hulls, DraggedId);
	int32 To = FindHullIndexById(Data->Hulls, TargetId);
	if (From == INDEX_NONE || To == INDEX_NONE)
	{
		return;
	}
	FScopedTransaction Transaction(LOCTEXT("ReorderHullTransaction", "Reorder Collision Hulls"));
	Data->Modify();
	// A copy, not a reference: RemoveAt destroys the element before it is inserted again.
	const FTWHullDef Dragged = Data->Hulls[From];
	Data->Hulls.RemoveAt(From);
	// Removing an earlier element shifts the target down by one. In A B C D, moving A after C has
	// From 0 and To 2; To becomes 1, the insert goes to 2, and the result is B C A D. Moving D
	// before B needs no correction and gives A D B C.
	if (From < To)
	{
		--To;
	}
	Data->Hulls.Insert(Dragged, bAfter ? To + 1 : To);
	Data->MarkPackageDirty();
	SyncHullState(true);
}

void FTWStaticMeshEditorToolkit::MoveActiveHull(int32 Delta)
{
	EndPaintStroke();
	UTWAuthoringData* Data = GetAuthoringData();
	const int32 Index = GetActiveHullIndex();
	// The ends of the list stop the move: Delta -1 on the first hull gives index -1, which is not
	// valid.
	if (!Data || bJobRunning || Index == INDEX_NONE || !Data->Hulls.IsValidIndex(Index + Delta))
	{
		return;
	}
	FScopedTransaction Transaction(LOCTEXT("MoveHullTransaction", "Reorder Collision Hulls"));
	Data->Modify();
	if (Delta != 0)
	{
		// Swaps the two hulls and does not shift those in between, so a Delta of 2 on A in A B C
		// gives C B A; for one step there is no difference.
		Data->Hulls.Swap(Index, Index + Delta);
	}
	Data->MarkPackageDirty();
	SyncHullState(true);
}

void FTWStaticMeshEditorToolkit::BreakActiveHullMirrorLink()
{
	UTWAuthoringData* Data = GetAuthoringData();
	FTWHullDef* Active = GetActiveHull();
	if (!Data || !Active || !Active->MirrorOf.IsValid() || bJobRunning || StrokeTransaction.IsValid())
	{
		return;
	}
	FScopedTransaction Transaction(LOCTEXT("BreakMirrorLinkTransaction", "Break Collision Hull Mirror Link"));
	Data->Modify();
	// The three mirror fields describe one link and are cleared together. The triangles are not
	// touched, so the hull keeps its present shape as an independent one.
	Active->MirrorOf.Invalidate();
	Active->MirrorAxis = ETWMirrorAxis::None;
	Active->MirrorUnmatchedCount = 0;
	Data->MarkPackageDirty();
	RefreshHullDetails();
	RefreshHullList();
}

void FTWStaticMeshEditorToolkit::OpenHullColorPicker(const FGuid& HullId)
{
	const FTWHullDef* Hull = FindHull(HullId);
	if (!Hull || bJobRunning || StrokeTransaction.IsValid())
	{
		return;
	}
	if (Hull->bLocked)
	{
		ShowLockedHullNotice(*Hull);
		return;
	}
	// A colour still being picked for an earlier hull is written first. The commit refreshes the
	// details, so the hull is looked up again afterwards and may turn out to be gone.
	if (HullColorEdit.bActive)
	{
		CommitHullColorEdit();
		Hull = FindHull(HullId);
		if (!Hull)
		{
			return;
		}
	}
	// The serial ties the callbacks below to this one edit. A late callback from an earlier picker
	// window carries another number and cannot change or commit the new edit.
	const int32 Serial = HullColorEdit.Begin(*Hull);
	// The callbacks hold the editor weakly: the picker can outlive it.
	const TWeakPtr<FTWStaticMeshEditorToolkit> WeakThis = StaticCastSharedRef<FTWStaticMeshEditorToolkit>(AsShared());
	FColorPickerArgs Args(Hull->Color, FOnLinearColorValueChanged::CreateLambda(
										   [WeakThis, Serial](FLinearColor Color)
										   {
											   const TSharedPtr<FTWStaticMeshEditorToolkit> This = WeakThis.Pin();
											   // Only the pending colour changes while the user
											   // drags; the hull itself is written once, on commit,
											   // so one session makes at most one undo step.
											   if (!This || !This->HullColorEdit.SetPending(Serial, Color))
											   {
												   return;
											   }
											   // The picker is not modal, so the hull can be
											   // deleted or undone away while it is open; the edit
											   // is then dropped.
											   if (!This->FindHull(This->HullColorEdit.HullId))
											   {
												   This->HullColorEdit.Cancel();
											   }
											   This->bPreviewDirty = true;
											   This->RedrawViewport();
										   }));
	Args.bIsModal = false;
	Args.ParentWidget = HullList.IsValid() ? TSharedPtr<SWidget>(HullList->GetListView()) : nullptr;
	Args.bUseAlpha = false;
	Args.bOnlyRefreshOnMouseUp = false;
	Args.bOnlyRefreshOnOk = false;
	Args.bExpandAdvancedSection = true;
	Args.DisplayGamma = 2.2f;
	Args.OnColorPickerCancelled = FOnColorPickerCancelled::CreateLambda(
		[WeakThis, Serial](FLinearColor)
		{
			const TSharedPtr<FTWStaticMeshEditorToolkit> This = WeakThis.Pin();
			if (!This || !This->HullColorEdit.bActive || This->HullColorEdit.Serial != Serial)
			{
				return;
			}
			// Dropping the pending colour is enough to go back, since the stored one was never
			// written. It also clears bActive, so the window's closing callback finds nothing to
			// commit.
			This->HullColorEdit.Cancel();
			This->bPreviewDirty = true;
			This->RedrawViewport();
		});
	// Closing the window without cancelling accepts the colour.
	Args.OnColorPickerWindowClosed = FOnWindowClosed::CreateLambda(
		[WeakThis, Serial](const TSharedRef<SWindow>&)
		{
			const TSharedPtr<FTWStaticMeshEditorToolkit> This = WeakThis.Pin();
			if (This && This->HullColorEdit.bActive && This->HullColorEdit.Serial == Serial)
			{
				This->CommitHullColorEdit();
			}
		});
	OpenColorPicker(Args);
}

void FTWStaticMeshEditorToolkit::CommitHullColorEdit()
{
	// Called before any check, so the edit is taken even if the hull no longer exists. HullId and
	// PendingColor are still read from it afterwards.
	const bool bChanged = HullColorEdit.TakeChange();
	UTWAuthoringData* Data = GetAuthoringData();
	if (FTWHullDef* Hull = FindHull(HullColorEdit.HullId); Data && Hull && bChanged)
	{
		FScopedTransaction Transaction(LOCTEXT("HullColorTransaction", "Change Collision Hull Color"));
		Data->Modify();
		Hull->Color = HullColorEdit.PendingColor;
		Data->MarkPackageDirty();
	}
	// Refreshed even when nothing was written, since the preview may have been showing a pending
	// colour.
	RefreshHullDetails();
	bPreviewDirty = true;
	RedrawViewport();
}

void FTWStaticMeshEditorToolkit::CloseHullColorPicker()
{
	// The edit is cancelled before the window goes, so its closing writes nothing.
	if (HullColorEdit.bActive)
	{
		HullColorEdit.Cancel();
		DestroyColorPicker();
	}
}

// Only hulls with imported content are refused; empty and painted ones pass. A refusal also sets
// the status line, and the lock is not tested here, so callers have to check it separately.
bool FTWStaticMeshEditorToolkit::CanPaintHull(const FTWHullDef& Hull)
{
	if (Hull.GetContentKind() != ETWHullContent::Imported)
	{
		return true;
	}
	StatusText = FText::Format(LOCTEXT("ImportedHullNoPaint", "Hull {0} is generated from imported shapes. Add a new hull to "
															  "paint triangles, so the imported collision is kept."),
							   FText::FromName(Hull.Name));
	return false;
}

void FTWStaticMeshEditorToolkit::ShowLockedHullNotice(const FTWHullDef& Hull)
{
	StatusText = TW::MakeLockedHullText(Hull.Name);
	TW::ShowLockedHullNotification(StatusText);
}

void FTWStaticMeshEditorToolkit::RefreshHullList()
{
	if (HullList.IsValid())
	{
		HullList->RefreshItems();
	}
}

namespace TW
{
FText GetBackendDisplayName(FName BackendName)
{
	// "Fit" is handled here, and every other name is passed on to the decomposition presets.
	if (BackendName == TEXT("Fit"))
	{
		return LOCTEXT("FitBackendName", "Fit");
	}
	return TW::DecompositionPresets::GetBackendDisplayName(BackendName);
}

// Returns the first free name of Base, Base_2, Base_3 and so on. The hull with ExceptId is
// ignored, so a hull being renamed does not collide with itself. The comparison is by FName and
// ignores case, so "hull" is taken when "Hull" exists. The list is finite, so the loop ends.
FName MakeUniqueHullName(const FString& Base, TConstArrayView<FTWHullDef> Hulls, const FGuid& ExceptId)
{
	auto IsTaken = [&](FName Candidate)
	{
		for (const FTWHullDef& Hull : Hulls)
		{
			if (Hull.Id != ExceptId && Hull.Name == Candidate)
			{
				return true;
			}
		}
		return false;
	};
	FName Name(*Base);
	for (int32 Suffix = 2; IsTaken(Name); ++Suffix)
	{
		Name = FName(*FString::Printf(TEXT("%s_%d"), *Base, Suffix));
	}
	return Name;
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
