// The selection generation jobs of FTWEditorSelectionActions: starting them with their notifications, watching them
// from the core ticker, applying their results and cancelling them at shut-down.
#include "Authoring/TWHullTypes.h"
#include "Core/Generation/TWQualityPresets.h"
#include "CoreGlobals.h"
#include "Engine/SkeletalMesh.h"
#include "Framework/Application/IMenu.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Notifications/NotificationManager.h"
#include "GeometryCollection/GeometryCollectionComponent.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Jobs/TWContextGenerationApply.h"
#include "Jobs/TWContextGenerationPrepare.h"
#include "LevelEditor/TWEditorSelectionActions.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Settings/TWSettings.h"
#include "Editing/TWContextEditorLogic.h"
#include "TWLog.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Notifications/SNotificationList.h"

#define LOCTEXT_NAMESPACE "TarnwickSelectionActions"

namespace
{
// The project settings are read anew for each request, so a changed vertex limit applies from the
// next job on.
FTWCharacterCollisionSettings MakeSelectionCharacterSettings()
{
	FTWCharacterCollisionSettings Settings;
	Settings.Fit.MaxVertices = GetDefault<UTWSettings>()->MaxHullVertices;
	return Settings;
}

FTWCollectionCollisionSettings MakeSelectionCollectionSettings()
{
	const UTWSettings* ProjectSettings = GetDefault<UTWSettings>();
	FTWCollectionCollisionSettings Settings;
	Settings.Type = ETWHullType::AutoDecompose;
	// The preset replaces the whole Decomposition struct, so it must come before the backend and
	// vertex limit, which would otherwise be overwritten.
	Settings.Decomposition = TW::MakePresetDecompositionSettings(ETWQualityPreset::Balanced);
	Settings.Decomposition.BackendName = ProjectSettings->DefaultBackend;
	Settings.Decomposition.MaxVertices = ProjectSettings->MaxHullVertices;
	return Settings;
}

FText GetSelectionObjectName(const UObject* Object)
{
	return FText::FromString(Object ? Object->GetName() : FString(TEXT("None")));
}
} // namespace

void FTWEditorSelectionActions::GenerateForSelectedCollections()
{
	check(IsInGameThread());
	// Several components can share one collection; without this set the second would run into
	// StartJob's refusal and show a needless toast.
	TSet<const UGeometryCollection*> Handled;
	for (const UGeometryCollectionComponent* Component : GatherSelectedGeometryCollectionComponents())
	{
		UGeometryCollection* Collection = Component->RestCollection;
		if (!Collection || Handled.Contains(Collection))
		{
			continue;
		}
		Handled.Add(Collection);
		FTWContextGenerationRequest Request;
		FString Error;
		// A refused collection gets its own toast and the loop goes on to the rest.
		if (TW::PrepareCollectionGeneration(Collection, MakeSelectionCollectionSettings(), {}, Request, Error))
		{
			StartJob(Collection, nullptr, MoveTemp(Request));
		}
		else
		{
			ShowFailureToast(MakeNamedFailureText(Collection->GetName(), Error));
		}
	}
}

void FTWEditorSelectionActions::GenerateForSkeletalMesh(USkeletalMesh* Mesh, UPhysicsAsset* Target)
{
	check(IsInGameThread());
	if (!IsValid(Mesh))
	{
		return;
	}
	FString Error;
	// The pair is checked before any request is built. Either refusal ends in a toast that starts
	// with the mesh's name, and no job is started.
	if (!FTWContextEditorLogic::ValidatePhysicsTarget(Mesh, Target, Error))
	{
		ShowFailureToast(MakeNamedFailureText(Mesh->GetName(), Error));
		return;
	}
	FTWContextGenerationRequest Request;
	if (TW::PrepareCharacterGeneration(Mesh, Target, MakeSelectionCharacterSettings(), Request, Error))
	{
		StartJob(Mesh, Target, MoveTemp(Request));
	}
	else
	{
		ShowFailureToast(MakeNamedFailureText(Mesh->GetName(), Error));
	}
}

void FTWEditorSelectionActions::StartJob(UObject* Target, UPhysicsAsset* PhysicsTarget, FTWContextGenerationRequest Request)
{
	check(IsInGameThread() && Target);
	for (const FTWSelectionJob& Running : Jobs)
	{
		// Only the target is compared, so a second job for the same mesh is refused even when it
		// would write into a different Physics Asset.
		if (Running.Target.Get() == Target)
		{
			ShowFailureToast(LOCTEXT("JobAlreadyRunning", "Collision generation is already running for this asset."));
			return;
		}
	}
	const TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> Job = TW::StartContextGeneration(MoveTemp(Request));
	// Leaving here on null means that each entry in Jobs has a job, which TickJobs, SettleJob and
	// the shutdown code dereference without a test.
	if (!Job)
	{
		ShowFailureToast(LOCTEXT("JobShuttingDown", "Collision generation is shutting down."));
		return;
	}
	FTWSelectionJob Entry;
	Entry.Target = Target;
	Entry.PhysicsTarget = PhysicsTarget;
	// An empty weak pointer cannot tell "no asset was named" from "the named asset has gone". This
	// flag keeps the difference for SettleJob.
	Entry.bHadPhysicsTarget = PhysicsTarget != nullptr;
	Entry.Job = Job;

	// Stays empty for collections. For a mesh Hero with the asset Hero_Phys the text becomes
	// "Generating collision for Hero into Hero_Phys"; the leading space belongs to the inserted
	// part.
	FText Into;
	if (Target->IsA<USkeletalMesh>())
	{
		Into = PhysicsTarget ? FText::Format(LOCTEXT("JobIntoExisting", " into {0}"), GetSelectionObjectName(PhysicsTarget))
							 : LOCTEXT("JobIntoNew", " into a new Physics Asset");
	}
	FNotificationInfo Info(
		FText::Format(LOCTEXT("JobStarted", "Generating collision for {0}{1}"), GetSelectionObjectName(Target), Into));
	// The notification must stay for as long as the job runs, so it is ended by hand in SettleJob
	// or at shutdown.
	Info.bFireAndForget = false;
	// The button holds the job weakly because the notification can outlive it while fading out; a
	// late click then does nothing.
	const TWeakPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> WeakJob = Job;
	Info.ButtonDetails.Add(
		FNotificationButtonInfo(NSLOCTEXT("Tarnwick", "CancelContextJob", "Cancel"), FText(),
								FSimpleDelegate::CreateLambda(
									[WeakJob]()
									{
										if (const TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> Pinned = WeakJob.Pin())
										{
											// This only asks the task to stop. The entry stays in
											// Jobs until the task has ended, and SettleJob then
											// reports the cancellation.
											Pinned->Token.Cancel();
										}
									}),
								SNotificationItem::CS_Pending));
	const TSharedPtr<SNotificationItem> Item = FSlateNotificationManager::Get().AddNotification(Info);
	if (Item)
	{
		// The Cancel button is bound to the pending state, so it shows only once this state is
		// set.
		Item->SetCompletionState(SNotificationItem::CS_Pending);
	}
	Entry.Notification = Item;
	Jobs.Add(MoveTemp(Entry));

	// One ticker serves all jobs, about 20 times a second at 0.05 s. The handle test keeps a
	// second job from registering it again.
	if (!JobTickerHandle.IsValid())
	{
		JobTickerHandle =
			FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateStatic(&FTWEditorSelectionActions::TickJobs), 0.05f);
	}
}

bool FTWEditorSelectionActions::TickJobs(float)
{
	check(IsInGameThread());
	// Runs backwards so that removing an entry shifts only those already visited.
	for (int32 Index = Jobs.Num() - 1; Index >= 0; --Index)
	{
		// Settling a job runs apply code that may change Jobs. If the list held three entries and
		// settling index 2 emptied it, indices 1 and 0 are skipped here instead of being read out
		// of range.
		if (Index >= Jobs.Num())
		{
			continue;
		}
		FTWSelectionJob& Entry = Jobs[Index];
		if (!Entry.Job->Task.IsCompleted())
		{
			if (const TSharedPtr<SNotificationItem> Item = Entry.Notification.Pin())
			{
				double Fraction = 0.0;
				FString Stage;
				Entry.Job->GetProgress(Fraction, Stage);
				Item->SetText(FText::Format(LOCTEXT("JobProgress", "{0} \u2014 {1}"), FText::AsPercent(Fraction),
											FText::FromString(Stage)));
			}
			continue;
		}
		// The entry is moved out and removed before it is settled, because Entry refers into the
		// array and would dangle if Jobs changed during the apply. It also means the target no
		// longer counts as busy by then.
		FTWSelectionJob Finished = MoveTemp(Entry);
		Jobs.RemoveAt(Index);
		SettleJob(Finished);
	}
	if (!Jobs.IsEmpty())
	{
		return true;
	}
	// Returning false ends the registration, so the handle is cleared with it; otherwise StartJob
	// would take the ticker for running and new jobs would never be settled.
	JobTickerHandle.Reset();
	return false;
}

void FTWEditorSelectionActions::SettleJob(FTWSelectionJob& Entry)
{
	UObject* Target = Entry.Target.Get();
	UPhysicsAsset* PhysicsTarget = Entry.PhysicsTarget.Get();
	bool bSuccess = false;
	FText Text;
	// The token is tested before the result, so a Cancel pressed after the task ended but before
	// this tick still discards the result.
	if (Entry.Job->Token.ShouldStop())
	{
		Text = LOCTEXT("JobCancelled", "Collision generation cancelled; no collision was applied.");
	}
	else if (IsValid(Target) && (!Entry.bHadPhysicsTarget || IsValid(PhysicsTarget)))
	{
		// Reached only with a live target and, if a Physics Asset was named at the start, with
		// that asset alive too. A vanished one does not fall through to a null PhysicsTarget,
		// which would mean making a new asset.
		FString Error;
		TArray<FString> Warnings;
		FTWApplyOutcome Outcome;
		bSuccess = TW::ApplyContextGenerationResult(Target, PhysicsTarget, Entry.Job->Request, Entry.Job->Result, Error, Warnings,
													false, Outcome);
		if (!bSuccess)
		{
			Text = FText::FromString(Error);
		}
		else if (Warnings.IsEmpty())
		{
			Text = MakeCompletionText(Target, Outcome);
		}
		else
		{
			// Warnings do not make the job a failure; they follow the completion sentence, joined
			// by spaces.
			Text = FText::Format(LOCTEXT("JobWithWarnings", "{0} {1}"), MakeCompletionText(Target, Outcome),
								 FText::FromString(FString::Join(Warnings, TEXT(" "))));
		}
	}
	else
	{
		Text = LOCTEXT("JobTargetRemoved", "The generation target was removed; result discarded.");
	}
	UE_LOG(LogTarnwick, Display, TEXT("Collision generation for %s ended: %s"), Target ? *Target->GetName() : TEXT("None"),
		   *Text.ToString());
	if (const TSharedPtr<SNotificationItem> Item = Entry.Notification.Pin())
	{
		Item->SetText(Text);
		Item->SetCompletionState(bSuccess ? SNotificationItem::CS_Success : SNotificationItem::CS_Fail);
		// A notification that is not fire-and-forget stays on screen until it is told to expire.
		Item->ExpireAndFadeout();
	}
}

FText FTWEditorSelectionActions::MakeCompletionText(const UObject* Target, const FTWApplyOutcome& Outcome)
{
	if (IsValid(Target) && Target->IsA<USkeletalMesh>())
	{
		// For a mesh Hero and a newly made asset this reads "Generated collision for Hero in
		// Hero_Phys (new). Save the modified assets."
		return FText::Format(LOCTEXT("GeneratedCharacter", "Generated collision for {0} in {1}{2}. Save the modified assets."),
							 GetSelectionObjectName(Target),
							 Outcome.PhysicsAsset ? GetSelectionObjectName(Outcome.PhysicsAsset)
												  : LOCTEXT("UnknownPhysics", "a Physics Asset"),
							 Outcome.bCreatedPhysicsAsset ? LOCTEXT("NewSuffix", " (new)") : FText());
	}
	// A target that is null or no longer valid also ends up here and is named "None".
	return FText::Format(LOCTEXT("GeneratedCollection", "Generated collision for {0}. Save the modified asset."),
						 GetSelectionObjectName(IsValid(Target) ? Target : nullptr));
}

void FTWEditorSelectionActions::CancelAllOnShutdown()
{
	check(IsInGameThread());
	// Must be set before the popup is dismissed: the dismissal handler tests it, and would
	// otherwise show a skip toast and register a ticker for the next popup.
	bShuttingDown = true;
	PendingTargetMeshes.Empty();
	if (const TSharedPtr<IMenu> Menu = OpenTargetMenu)
	{
		// The shared pointer is released first, while the local copy keeps the menu alive through
		// Dismiss.
		OpenTargetMenu.Reset();
		if (FSlateApplication::IsInitialized())
		{
			Menu->Dismiss();
		}
	}
	// The tickers call static functions of this module, so neither may stay registered once the
	// module has shut down. Removing an unset handle does nothing.
	FTSTicker::RemoveTicker(JobTickerHandle);
	JobTickerHandle.Reset();
	FTSTicker::RemoveTicker(PromptTickerHandle);
	PromptTickerHandle.Reset();
	for (const FTWSelectionJob& Entry : Jobs)
	{
		Entry.Job->Token.Cancel();
		if (const TSharedPtr<SNotificationItem> Item = Entry.Notification.Pin())
		{
			Item->SetText(NSLOCTEXT("Tarnwick", "ContextShutdown", "Generation cancelled during shutdown."));
			Item->SetCompletionState(SNotificationItem::CS_Fail);
			Item->ExpireAndFadeout();
		}
	}
	// Tasks may still be running, but with their entries gone and the ticker removed nothing here
	// will apply what they produce.
	Jobs.Empty();
}

#undef LOCTEXT_NAMESPACE
