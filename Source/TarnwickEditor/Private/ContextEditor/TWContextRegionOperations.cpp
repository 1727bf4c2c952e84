// Edits and selections of one region of the context editor as a whole, and the choice of the Physics Asset target.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "Authoring/TWHullPaintChange.h"
#include "Authoring/TWHullSettingsCopy.h"
#include "ContextEditor/TWContextHullPaintChange.h"
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "Engine/SkeletalMesh.h"
#include "IDetailsView.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "ScopedTransaction.h"
#include "Editing/TWContextEditorLogic.h"

#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"

#define LOCTEXT_NAMESPACE "TarnwickContextEditor"

// Refuses while a paint transaction is open, so a stroke cannot change region halfway. The result
// tells whether the region is selected at the end, which is also true if it already was.
bool FTWContextEditorToolkit::SelectRegionById(int32 RegionId)
{
	const TSharedPtr<FTWContextTreeItem>* Item = TreeItemsById.Find(RegionId);
	if (!Item || !*Item || PaintTransaction)
	{
		return false;
	}
	if (Tree)
	{
		Tree->SetSelection(*Item, ESelectInfo::Direct);
		Tree->RequestScrollIntoView(*Item);
	}
	// Setting the tree's selection may already have run the handler. This call covers the cases
	// where it did not, such as when there is no tree, without running it twice.
	if (SelectedRegionId != RegionId)
	{
		OnRegionSelectionChanged(*Item, ESelectInfo::Direct);
	}
	return SelectedRegionId == RegionId;
}

bool FTWContextEditorToolkit::SelectRegionByName(FName Name)
{
	for (const TPair<int32, TSharedPtr<FTWContextTreeItem>>& Entry : TreeItemsById)
	{
		if (Entry.Value && Entry.Value->Name == Name)
		{
			return SelectRegionById(Entry.Value->Id);
		}
	}
	return false;
}

// Replaces the whole paint of one region: with nothing, with all its triangles or with its default
// ones. Each refusal sets the status text and returns before anything is changed.
bool FTWContextEditorToolkit::SetRegionPaint(int32 RegionId, ETWRegionPaintAction Action)
{
	FTWHullDef* Hull = FindHull(RegionId);
	const FTWContextRegion* Region = Regions.Find(RegionId);
	if (bJobRunning)
	{
		StatusText = LOCTEXT("JobBeforePaint", "A job is running. Wait for it to finish or press Cancel before painting.");
		return false;
	}
	if (!Hull || !Region)
	{
		StatusText = LOCTEXT("SelectRegion", "Select a weighted bone or rigid piece with mesh geometry.");
		return false;
	}
	if (Hull->bLocked)
	{
		StatusText = LOCTEXT("LockedBeforePaint", "This bone or piece is locked. Unlock it to change its paint.");
		return false;
	}
	const FText Names[] = {LOCTEXT("ClearRegion", "Clear Bone or Piece Paint"),
						   LOCTEXT("SelectAllRegion", "Select All Bone or Piece Triangles"),
						   LOCTEXT("ResetRegion", "Reset Bone or Piece Paint")};
	{
		// The action's numeric value is the index, so the order of the names must follow the enum.
		FScopedTransaction Transaction(Names[uint8(Action)]);
		const TArray<int32> None;
		const TArray<int32>& Painted = Action == ETWRegionPaintAction::Clear	   ? None
									   : Action == ETWRegionPaintAction::SelectAll ? Region->Mesh.SourceTriangleIds
																				   : Region->DefaultTriangles;
		// The record holds what the action changed in the region's paint, and makes the edit.
		TUniquePtr<FTWHullPaintChange> Change =
			FTWHullPaintChange::MakeAssignment(*Hull, Region->SampleTable.ToSharedRef(), Painted);
		// Applied before the undo record is stored, because storing hands the change over and
		// leaves Change empty.
		Change->ApplyTo(*Hull, true);
		if (RegionId == SelectedRegionId)
		{
			// The details panel edits its own copy of the hull, which must follow the working hull
			// while this region is selected.
			TW::CopyHullSettings(*Hull, HullDetails->Hull);
		}
		// GUndo is set only while a transaction is being recorded. Without it, or when the paint
		// did not differ, the edit stands but no undo record is kept.
		if (GUndo && DraftData->HasAnyFlags(RF_Transactional) && Change->HasChanges())
		{
			GUndo->StoreUndo(DraftData, MakeUnique<FTWContextHullPaintChange>(RegionId, MoveTemp(Change), SharedThis(this)));
		}
	}
	InvalidatePendingWork();
	// The previews were made for the former paint, so this region's are dropped; other regions
	// keep theirs.
	PreviewShapes.Remove(RegionId);
	PreviewGeometry.Remove(RegionId);
	if (RegionId == SelectedRegionId)
	{
		RefreshSelectedRegionStatus();
	}
	RefreshDetails();
	if (Viewport)
	{
		Viewport->Invalidate();
	}
	return true;
}

void FTWContextEditorToolkit::SetRegionFlag(int32 RegionId, bool FTWHullDef::*Flag, bool bValue, const FText& TransactionName)
{
	FTWHullDef* Hull = FindHull(RegionId);
	// Setting a flag to the value it already has leaves no empty step in the undo history.
	if (!Hull || Hull->*Flag == bValue)
	{
		return;
	}
	{
		FScopedTransaction Transaction(TransactionName);
		// Must precede the write, as it records the draft's state for undo.
		DraftData->Modify();
		FindHull(RegionId)->*Flag = bValue;
	}
	if (RegionId == SelectedRegionId)
	{
		HullDetails->Hull.*Flag = bValue;
		RefreshDetails();
	}
	if (Viewport)
	{
		Viewport->Invalidate();
	}
}

void FTWContextEditorToolkit::SetRegionHidden(int32 RegionId, bool bHidden)
{
	SetRegionFlag(RegionId, &FTWHullDef::bHidden, bHidden,
				  NSLOCTEXT("Tarnwick", "HideRegion", "Change Bone or Piece Visibility"));
}

void FTWContextEditorToolkit::SetRegionLocked(int32 RegionId, bool bLocked)
{
	SetRegionFlag(RegionId, &FTWHullDef::bLocked, bLocked, NSLOCTEXT("Tarnwick", "LockRegion", "Lock Bone or Piece"));
}

void FTWContextEditorToolkit::SetJointType(UTWCharacterGenerationSettings* Settings, FName BoneName,
										   TFunction<void(FTWBoneRule&)> Edit)
{
	if (!Settings)
	{
		return;
	}
	FScopedTransaction Transaction(NSLOCTEXT("Tarnwick", "SetJointType", "Set Joint Type"));
	// Modify records an object for undo only if it carries this flag.
	Settings->SetFlags(RF_Transactional);
	Settings->Modify();
	const FString Bone = BoneName.ToString();
	// Only rules whose pattern is this bone's exact name, ignoring case, are removed. A broader
	// pattern that also matches the bone stays and takes effect again once the bone's own rule is
	// gone.
	Settings->BoneRules.RemoveAll([&Bone](const FTWBoneRule& Rule)
								  { return Rule.Pattern.Equals(Bone, ESearchCase::IgnoreCase); });
	if (Edit)
	{
		FTWBoneRule Rule;
		Rule.Pattern = Bone;
		Edit(Rule);
		// The first matching rule wins, so the new one goes to the front, ahead of broader
		// patterns.
		Settings->BoneRules.Insert(MoveTemp(Rule), 0);
	}
}

// A null asset stands for a Physics Asset still to be created. Nothing is changed while a job
// runs, for an asset that is not a skeletal mesh, or when the target fails validation.
void FTWContextEditorToolkit::SetPhysicsTarget(UPhysicsAsset* Asset)
{
	const USkeletalMesh* Mesh = Cast<USkeletalMesh>(EditedAsset);
	if (!Mesh || bJobRunning)
	{
		return;
	}
	// Picking the current target again keeps the working hulls: only a real change replaces them.
	if (Asset == TargetPhysicsAsset)
	{
		return;
	}
	FString Error;
	if (!FTWContextEditorLogic::ValidatePhysicsTarget(Mesh, Asset, Error))
	{
		StatusText = FText::FromString(Error);
		return;
	}
	{
		// The draft holds both the target and the working hulls, so undo restores the hulls the change discarded.
		FScopedTransaction Transaction(LOCTEXT("ChangePhysicsTarget", "Change Physics Asset Target"));
		DraftData->Modify();
		DraftData->PhysicsTarget = Asset;
		DraftData->Hulls.Empty();
	}
	TargetPhysicsAsset = Asset;
	InvalidatePendingWork();
	// Every hull was discarded, so the previews of all regions go, not just those of the selected
	// one.
	PreviewShapes.Empty();
	PreviewGeometry.Empty();
	SyncTwistBoneSetting();
	// Runs after the hulls are emptied and the target is set, so the regions are built for the new
	// target.
	BuildRegions();
	StatusText =
		Asset ? LOCTEXT("PhysicsTargetSelected", "Selected Physics Asset. Bake/Generate updates it and assigns it to this mesh.")
			  : LOCTEXT("PhysicsTargetNew", "A new Physics Asset will be created after successful generation.");
}

#undef LOCTEXT_NAMESPACE
