// Generate All: every region of the edited asset generated as one context generation job, whose finished result the
// tick keeps as the regions' previews and writes to the asset.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "ContextEditor/STWContextViewport.h"
#include "Core/Bake/TWShapeConversion.h"
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "Engine/SkeletalMesh.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Jobs/TWContextGeneration.h"
#include "Jobs/TWContextGenerationApply.h"
#include "Jobs/TWContextGenerationPrepare.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Recipes/TWCollectionCollisionRecipe.h"
#include "Editing/TWContextEditorLogic.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "Templates/Casts.h"

// Generates collision for all regions of the edited asset in one job and writes the outcome to the
// asset. GenerateAll builds a request from the character or collection settings, marks the locked
// regions in it and starts the job. TickGeneration, called from Tick, reports progress until the
// task ends, then either discards the whole result or keeps it as previews and applies it. The
// target, the replace choice and the edit serial are recorded at launch, so that the result is
// judged and applied against the state it was made for.
#define LOCTEXT_NAMESPACE "TarnwickContextEditor"

void FTWContextEditorToolkit::GenerateAll(bool bUseRecipe)
{
	check(IsInGameThread());
	if (bJobRunning)
	{
		return;
	}
	FTWContextGenerationRequest Request;
	GenerationTarget.Reset();
	bGenerationHadTarget = false;
	TSet<int32> Locked;
	for (const TPair<int32, FTWHullDef>& Entry : DraftData->Hulls)
	{
		if (Entry.Value.bLocked)
		{
			Locked.Add(Entry.Key);
		}
	}
	FString Error;
	if (USkeletalMesh* Mesh = Cast<USkeletalMesh>(EditedAsset))
	{
		// A recipe applies to Geometry Collections only, so a recipe run on a skeletal mesh ends
		// here.
		if (bUseRecipe || !CharacterSettings)
		{
			return;
		}
		GenerationTarget = TargetPhysicsAsset;
		bGenerationHadTarget = IsValid(TargetPhysicsAsset);
		FTWCharacterCollisionSettings Settings;
		if (!FTWContextEditorLogic::ToCharacterSettings(*CharacterSettings, Settings, Error))
		{
			StatusText = FText::FromString(Error);
			return;
		}
		if (!Settings.bAssignToMesh && !bGenerationHadTarget)
		{
			StatusText = LOCTEXT("ChooseTargetFirst", "Choose or create a Target Physics Asset first, or enable Assign To Mesh.");
			return;
		}
		if (!TW::PrepareCharacterGeneration(Mesh, bGenerationHadTarget ? TargetPhysicsAsset : nullptr, Settings, Request, Error))
		{
			StatusText = FText::FromString(Error);
			return;
		}
	}
	else if (UGeometryCollection* Collection = Cast<UGeometryCollection>(EditedAsset))
	{
		if (!CollectionSettings)
		{
			return;
		}
		FTWCollectionCollisionSettings Settings = FTWContextEditorLogic::ToCollectionSettings(*CollectionSettings);
		TArray<FTWCollectionPieceOverride> Overrides;
		if (bUseRecipe)
		{
			if (!DraftData->Recipe)
			{
				return;
			}
			// The recipe's settings replace the editor's as a whole, with no merging, and piece
			// overrides come only from a recipe.
			Settings = DraftData->Recipe->Settings;
			Overrides = DraftData->Recipe->PieceOverrides;
		}
		if (!TW::PrepareCollectionGeneration(Collection, Settings, Overrides, Request, Error))
		{
			StatusText = FText::FromString(Error);
			return;
		}
	}
	else
	{
		return;
	}
	// Locks are applied last because they act on the regions the preparation has put into the
	// request.
	FTWContextEditorLogic::LockRegionsInRequest(Request, Locked);
	GenerationJob = TW::StartContextGeneration(FTWContextGenerationRequest(Request));
	// bJobRunning is still false at this point, so a refused start leaves nothing to undo.
	if (!GenerationJob)
	{
		StatusText = LOCTEXT("GenerationShuttingDown", "Editor generation is shutting down.");
		return;
	}
	// Kept from launch time, so switching the option during the job does not change how its result
	// is written.
	bGenerationReplaceAll = HullDetails && HullDetails->bReplaceAllCollision;
	LaunchSerial = EditSerial;
	bJobRunning = true;
	StatusText = LOCTEXT("Generating", "Generating collision on a worker. Cancel discards the complete pending result.");
}

void FTWContextEditorToolkit::TickGeneration()
{
	double Fraction = 0.0;
	FString Stage;
	GenerationJob->GetProgress(Fraction, Stage);
	StatusText = FText::Format(LOCTEXT("BulkProgress", "{0} \u2014 {1}"), FText::AsPercent(Fraction), FText::FromString(Stage));
	if (!GenerationJob->Task.IsCompleted())
	{
		return;
	}
	// Moving the job into a local takes it out of Tick's sight before any return below, while its
	// request and result stay alive until the end of this method.
	const TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> Job = MoveTemp(GenerationJob);
	GenerationJob.Reset();
	bJobRunning = false;
	const FTWContextGenerationResult& Result = Job->Result;
	// The serial is compared besides the cancel flags, so an edit that only raised EditSerial
	// discards the result as well.
	if (Job->Token.ShouldStop() || Result.bCancelled || EditSerial != LaunchSerial)
	{
		StatusText = LOCTEXT("BulkCancelled", "Generation cancelled or source changed; no collision was applied.");
		return;
	}
	UPhysicsAsset* Target = GenerationTarget.Get();
	// The flag separates two kinds of null target: none at launch, which is allowed, and one that
	// has vanished since, for which the result must be discarded.
	if (bGenerationHadTarget && !Target)
	{
		StatusText = LOCTEXT("BulkTargetRemoved", "The target Physics Asset was removed; result discarded.");
		return;
	}
	if (!Result.Error.IsEmpty() || (Result.Bodies.IsEmpty() && Result.Pieces.IsEmpty()))
	{
		StatusText = FText::FromString(Result.Error);
		return;
	}

	const USkeletalMesh* Mesh = Cast<USkeletalMesh>(EditedAsset);
	// A region with no valid id, no shapes or a failed conversion is left out on its own. Its
	// earlier preview stays and the other regions still get theirs.
	const auto KeepPreview = [this](int32 RegionId, const TArray<FTWShape>& Shapes)
	{
		FKAggregateGeom Geometry;
		FString Error;
		if (RegionId == INDEX_NONE || Shapes.IsEmpty() || !TW::ConvertShapesToAggregateGeom(Shapes, Geometry, Error))
		{
			return;
		}
		PreviewShapes.Add(RegionId, Shapes);
		PreviewGeometry.Add(RegionId, MoveTemp(Geometry));
	};
	if (Mesh)
	{
		for (const FTWBoneBodyUpdate& Body : Result.Bodies)
		{
			// Bodies are addressed by bone name but previews by bone index, so the name is looked
			// up first. Pieces already carry their index.
			KeepPreview(Body.BoneName.IsNone() ? INDEX_NONE : Mesh->GetRefSkeleton().FindBoneIndex(Body.BoneName), Body.Shapes);
		}
	}
	else
	{
		for (const FTWPieceCollisionUpdate& Piece : Result.Pieces)
		{
			KeepPreview(Piece.TransformIndex, Piece.Shapes);
		}
	}
	// Collision display is switched on, since the new previews would otherwise stay hidden.
	if (HullDetails && !HullDetails->bShowCollision)
	{
		HullDetails->bShowCollision = true;
		RefreshDetails();
	}

	FString Error;
	TArray<FString> Warnings;
	FTWApplyOutcome Outcome;
	// The previews were stored before this write, so they survive a failed one, and a region can
	// then still be baked by itself from PreviewShapes.
	if (!TW::ApplyContextGenerationResult(EditedAsset, Mesh ? Target : nullptr, Job->Request, Result, Error, Warnings,
										  bGenerationReplaceAll, Outcome))
	{
		StatusText = FText::FromString(Error);
	}
	else
	{
		// A Physics Asset the apply had to create becomes the target, so the next Generate updates it instead of
		// creating another, as Bake keeps the one it creates.
		if (Outcome.bCreatedPhysicsAsset && Outcome.PhysicsAsset)
		{
			TargetPhysicsAsset = Outcome.PhysicsAsset;
			DraftData->PhysicsTarget = Outcome.PhysicsAsset;
		}
		StatusText = Warnings.IsEmpty()
						 ? LOCTEXT("BulkApplied", "Generated collision for every region and wrote it to the asset. Save to "
												  "retain the result.")
						 : FText::Format(LOCTEXT("BulkAppliedWarnings", "Generated collision for every region and wrote it to "
																		"the asset. Save to retain the result. {0}"),
										 FText::FromString(FString::Join(Warnings, TEXT(" "))));
	}
	// This runs after a failed write too, because the previews have changed either way.
	if (Viewport)
	{
		Viewport->RefreshPreview();
		Viewport->FocusOnBox(GetAllRegionsBounds());
	}
}

// Works in one direction only: it can switch separate twist bones on when the target holds a
// stored hull, but never switches the setting off.
void FTWContextEditorToolkit::SyncTwistBoneSetting()
{
	const USkeletalMesh* Mesh = Cast<USkeletalMesh>(EditedAsset);
	if (!Mesh || !CharacterSettings || CharacterSettings->bSeparateTwistBones)
	{
		return;
	}
	if (FTWSkeletalCollisionService::HasStoredHull(TargetPhysicsAsset, Mesh->GetRefSkeleton()))
	{
		CharacterSettings->bSeparateTwistBones = true;
	}
}

#undef LOCTEXT_NAMESPACE
