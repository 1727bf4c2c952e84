/*
 * Carries a finished generation result into assets, and offers a blocking route that starts a job,
 * waits for it and applies what it returned. A result that holds an error is turned away before an
 * asset is touched; otherwise the request's kind selects the character or the collection writer.
 * The blocking route polls the job's task on the game thread, passes its progress to a slow task
 * and turns a dialog cancel into a token cancel. It then applies the job's own request and result,
 * because the caller's request was moved into the job.
 */
#include "Jobs/TWContextGenerationApply.h"

#include "Authoring/TWCollectionAuthoringData.h"
#include "CoreGlobals.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"
#include "Engine/SkeletalMesh.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "GeometryCollection/TWCollectionCollisionWrite.h"
#include "HAL/PlatformProcess.h"
#include "IAssetTools.h"
#include "Internationalization/Internationalization.h"
#include "Misc/ScopedSlowTask.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Jobs/TWSkeletalCollisionLibrary.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"

#define LOCTEXT_NAMESPACE "Tarnwick"

namespace
{
// OutOutcome is filled only after the body write has succeeded, so a failed apply leaves the empty
// outcome that ApplyContextGenerationResult has set. After the mesh check, the messages in
// OutError come from the asset creation and the write themselves.
bool ApplyCharacter(USkeletalMesh* Mesh, UPhysicsAsset* Target, const FTWContextGenerationRequest& Request,
					const FTWContextGenerationResult& Result, FString& OutError, bool bReplaceAll, FTWApplyOutcome& OutOutcome)
{
	if (!IsValid(Mesh))
	{
		OutError = TEXT("A valid Skeletal Mesh is required.");
		return false;
	}
	UPhysicsAsset* Asset = Target;
	if (!Asset)
	{
		FString PackageName, AssetName;
		IAssetTools::Get().CreateUniqueAssetName(Mesh->GetOutermost()->GetName(), TEXT("_TWPhysics"), PackageName, AssetName);
		Asset = UTWSkeletalCollisionLibrary::CreatePhysicsAsset(Mesh, PackageName, OutError);
		if (!Asset)
		{
			return false;
		}
	}
	const FTWCharacterCollisionSettings& Settings = Request.CharacterSettings;
	int32 Replaced = 0;
	if (!FTWSkeletalCollisionService::WriteBoneBodies(
			Mesh, Asset, Result.Bodies, Settings.bCreateConstraints, Settings.bAssignToMesh, OutError, Settings.BoneRules,
			bReplaceAll, Replaced, Settings.bLimitJointsByType, Result.RetiredHullIds, Settings.AngularDamping))
	{
		return false;
	}
	OutOutcome.PhysicsAsset = Asset;
	// Target is tested rather than Asset, which is non-null by now in both cases.
	OutOutcome.bCreatedPhysicsAsset = Target == nullptr;
	return true;
}

bool ApplyCollection(UGeometryCollection* Collection, const FTWContextGenerationResult& Result, FString& OutError,
					 TArray<FString>& OutWarnings, bool bReplaceAll)
{
	// The three arrays are parallel: entry i of each describes the same piece. The loop below
	// reads them all with one index, so unequal lengths are refused before the collection is
	// written.
	if (Result.Pieces.Num() != Result.PieceHulls.Num() || Result.Pieces.Num() != Result.PieceFingerprints.Num())
	{
		OutError = TEXT("Collection snapshot settings do not match its pieces.");
		return false;
	}
	if (!TW::WriteCollectionPieceCollision(Collection, Result.Pieces, OutError, OutWarnings, bReplaceAll))
	{
		return false;
	}
	// The write has given every piece its id, so each hull is recorded under its own piece.
	const TManagedArray<FGuid>& Ids =
		Collection->GetGeometryCollection()->ModifyAttribute<FGuid>(TW::PieceIdAttribute, FGeometryCollection::TransformGroup);
	UTWCollectionAuthoringData* Authoring =
		Cast<UTWCollectionAuthoringData>(Collection->GetAssetUserDataOfClass(UTWCollectionAuthoringData::StaticClass()));
	if (!Authoring)
	{
		// The collection is the outer, so the new object belongs to the collection's package;
		// RF_Transactional lets undo record its changes.
		Authoring = NewObject<UTWCollectionAuthoringData>(Collection, NAME_None, RF_Transactional);
		Collection->AddAssetUserData(Authoring);
	}
	for (int32 Index = 0; Index < Result.Pieces.Num(); ++Index)
	{
		const FGuid PieceId = Ids[Result.Pieces[Index].TransformIndex];
		// Adding an existing key replaces its value, so a regenerated piece gets its new hull and
		// fingerprint while the entries of pieces outside Result stay as they were.
		Authoring->PieceHulls.Add(PieceId, Result.PieceHulls[Index]);
		Authoring->SourceFingerprints.Add(PieceId, Result.PieceFingerprints[Index]);
	}
	return true;
}

// Keeps the asset and the target alive while a blocking generation waits.
class FBlockingReferences final : public FGCObject
{
public:
	FBlockingReferences(UObject* Asset, UObject* Target) : Objects({Asset, Target}) {}
	void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObjects(Objects); }
	FString GetReferencerName() const override { return TEXT("TW::GenerateAndApplyBlocking"); }

private:
	TArray<UObject*> Objects;
};
} // namespace

bool TW::ApplyContextGenerationResult(UObject* Asset, UPhysicsAsset* Target, const FTWContextGenerationRequest& Request,
									  const FTWContextGenerationResult& Result, FString& OutError, TArray<FString>& OutWarnings,
									  bool bReplaceAllCollision, FTWApplyOutcome& OutOutcome)
{
	check(IsInGameThread());
	OutError.Reset();
	OutOutcome = FTWApplyOutcome();
	// Copied before the error check, so the caller receives the warnings of a failed result too.
	OutWarnings = Result.Warnings;
	if (!Result.Error.IsEmpty())
	{
		OutError = Result.Error;
		return false;
	}
	if (Request.bSkeletal)
	{
		// An asset of another class casts to null, which ApplyCharacter rejects with its own
		// message.
		return ApplyCharacter(Cast<USkeletalMesh>(Asset), Target, Request, Result, OutError, bReplaceAllCollision, OutOutcome);
	}
	UGeometryCollection* Collection = Cast<UGeometryCollection>(Asset);
	if (!IsValid(Collection))
	{
		OutError = TEXT("A valid Geometry Collection is required.");
		return false;
	}
	return ApplyCollection(Collection, Result, OutError, OutWarnings, bReplaceAllCollision);
}

bool TW::GenerateAndApplyBlocking(UObject* Asset, UPhysicsAsset* Target, FTWContextGenerationRequest Request, FString& OutError,
								  TArray<FString>& OutWarnings)
{
	check(IsInGameThread());
	OutError.Reset();
	OutWarnings.Reset();
	// Built before the job starts and destroyed on return, so both objects stay referenced through
	// the wait and the apply.
	const FBlockingReferences References(Asset, Target);
	const TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> Job = TW::StartContextGeneration(MoveTemp(Request));
	if (!Job)
	{
		OutError = TEXT("Editor collision generation is shutting down.");
		return false;
	}
	{
		FScopedSlowTask SlowTask(1.0f, LOCTEXT("ContextGeneration", "Generating collision"));
		if (!IsRunningCommandlet())
		{
			// The arguments ask for a cancel button and do not allow the dialog during Play In
			// Editor.
			SlowTask.MakeDialog(true, false);
		}
		double Shown = 0.0;
		while (!Job->Task.IsCompleted())
		{
			if (SlowTask.ShouldCancel())
			{
				// This only asks the worker to stop. The loop goes on until the task has
				// completed, because Result may not be read earlier.
				Job->Token.Cancel();
			}
			double Progress = 0.0;
			FString Stage;
			Job->GetProgress(Progress, Stage);
			// The slow task expects the amount of work of the coming frame, not a total, so only
			// the growth since the last poll is passed: 0.30 after 0.25 gives 0.05. Because the
			// job's progress never decreases, the amounts add up to at most the 1.0 the task was
			// created with.
			SlowTask.EnterProgressFrame(static_cast<float>(Progress - Shown), FText::FromString(Stage));
			Shown = Progress;
			FPlatformProcess::Sleep(0.01f);
		}
	}
	// Tested after the wait, so a cancel that comes in when the worker has already finished still
	// prevents the apply.
	if (Job->Token.ShouldStop())
	{
		OutError = TEXT("Collision generation cancelled; no collision was applied.");
		OutWarnings.Reset();
		return false;
	}
	FTWApplyOutcome Outcome;
	return ApplyContextGenerationResult(Asset, Target, Job->Request, Job->Result, OutError, OutWarnings, false, Outcome);
}

#undef LOCTEXT_NAMESPACE
