// The authoring tool's generation cycle: one background job at a time over the hulls that need a preview, dropped
// when a newer edit raised the preview generation, with its progress notification.
#include "Mode/TWMeshAuthoringTool.h"

#include "Authoring/TWWalkableSlope.h"
#include "Components/StaticMeshComponent.h"
#include "Core/Bake/TWShapeConversion.h"
#include "Core/Decomposition/TWDecompositionPresets.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "Editing/TWBrushStamp.h"
#include "Editing/TWToolJob.h"
#include "Framework/Notifications/NotificationManager.h"
#include "HAL/PlatformTime.h"
#include "InteractiveToolManager.h"
#include "Editing/TWModeHullOperations.h"
#include "Widgets/Notifications/SNotificationList.h"
#include "UObject/WeakObjectPtrTemplates.h"

// Keeps the collision previews in step with the hulls by running one background job at a time.
// Edits raise the preview generation, cancel the running job and set the dirty flag; TickJobs
// later collects the finished task, applies or drops its result, and launches the next job.
// LaunchJob gathers the task's input up front, and ApplyJobResult spreads the outcome over the
// per-hull previews, errors, status text and quality report. The tool's own state is changed only
// by these methods, not by the task, so TickJobs has to be called regularly for anything to
// appear.
#define LOCTEXT_NAMESPACE "TarnwickMode"

namespace
{
// [s] Shortest time between two job launches.
constexpr double ModeToolLaunchInterval = 0.03;
// [s] A job that runs longer than this shows its progress notification.
constexpr double ModeToolNotificationDelay = 0.6;

FText FormatModeToolDistance(double Value, int32 Digits)
{
	FNumberFormattingOptions Options;
	Options.SetMinimumFractionalDigits(Digits).SetMaximumFractionalDigits(Digits);
	return FText::AsNumber(Value, &Options);
}

FText FormatModeToolProgress(double Fraction)
{
	// Adding 0.5 before the floor rounds to the nearest percent: 0.456 gives 46.1 and shows 46.
	// From 0.995 on, the text reads 100 although the job may still be running.
	const int32 Percent = FMath::FloorToInt32(FMath::Clamp(Fraction, 0.0, 1.0) * 100.0 + 0.5);
	return FText::Format(LOCTEXT("JobProgress", "Generating collision... {0}%"), FText::AsNumber(Percent));
}
} // namespace

// Queues one hull for a new fit and clears its old error. Use it when the hull itself changed;
// MarkPreviewsStale invalidates the running job without naming a hull.
void UTWMeshAuthoringTool::MarkHullDirty(const FGuid& Id)
{
	Previews.RefitHulls.Add(Id);
	Previews.HullErrors.Remove(Id);
	++PreviewGeneration;
	// Clearing the flag marks this as a replacement, not a cancel by the user, so TickJobs drops
	// the old job without reporting a cancellation.
	bJobCancelled = false;
	if (bJobRunning)
	{
		JobCancel.Cancel();
	}
	bPreviewsDirty = true;
}

void UTWMeshAuthoringTool::MarkPreviewsStale()
{
	++PreviewGeneration;
	bJobCancelled = false;
	if (bJobRunning)
	{
		JobCancel.Cancel();
	}
	bPreviewsDirty = true;
}

// Asks for all hulls whatever the current operation is. The request outlives a job launched during
// a stroke, because only a job over all hulls clears it in ApplyJobResult.
void UTWMeshAuthoringTool::RequestGenerateAll()
{
	bGenerateAll = true;
	bRefitUnlockedHulls = true;
	MarkPreviewsStale();
	// A launch time of zero lifts the wait between launches, so the next tick may start the job.
	NextLaunchTime = 0.0;
	SetStatus(LOCTEXT("GeneratingAll", "Generating collision for every unlocked hull..."));
	RequestRedraw();
}

void UTWMeshAuthoringTool::Recompute()
{
	const bool bAll = Operation == ETWModeOperation::Bake || Operation == ETWModeOperation::QA;
	for (const FTWHullDef& Hull : WorkingHulls)
	{
		// In Bake and QA all unlocked hulls are queued; in the other operations it is the active
		// hull alone, and its lock isn't looked at.
		if (bAll ? !Hull.bLocked : Hull.Id == ActiveHullId)
		{
			Previews.RefitHulls.Add(Hull.Id);
		}
	}
	Previews.LastJobResult = FTWToolJobResult();
	Previews.bQualityValid = false;
	bGenerateAll = false;
	bRefitUnlockedHulls = false;
	MarkPreviewsStale();
	NextLaunchTime = 0.0;
	SetStatus(LOCTEXT("Generating", "Generating collision..."));
	RequestRedraw();
}

// Only requests the stop; TickJobs reports it once the task has ended. The dirty flag is cleared
// so that no new job follows by itself, while the queued hulls stay queued for the next launch.
void UTWMeshAuthoringTool::CancelJob()
{
	bGenerateAll = false;
	bRefitUnlockedHulls = false;
	bPreviewsDirty = false;
	bJobCancelled = true;
	JobCancel.Cancel();
	SetStatus(LOCTEXT("Cancelling", "Cancelling..."));
}

void UTWMeshAuthoringTool::ForgetHullPreview(const FGuid& Id)
{
	Previews.Forget(Id);
	HullMaterials.Remove(Id);
}

bool UTWMeshAuthoringTool::IsHullPreviewCurrent(const FTWHullDef& Hull) const
{
	// Whether the hull would be decomposed is part of the comparison, so switching the active hull
	// or the operation can outdate a preview without any edit to its paint.
	return Previews.IsCurrent(Hull, TW::WillHullDecompose(Hull, ActiveHullId, Operation == ETWModeOperation::Auto));
}

// Blocks until the task ends, then lets TickJobs take the result. That same tick may launch
// another job if the previews are dirty, so a job can be running on return.
void UTWMeshAuthoringTool::WaitForJob()
{
	if (JobTask.IsValid())
	{
		JobTask.Wait();
	}
	TickJobs();
}

// Collects a finished job first, then reports progress or launches. It never waits for the task.
void UTWMeshAuthoringTool::TickJobs()
{
	if (bShuttingDown)
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	if (bJobRunning && JobTask.IsCompleted())
	{
		// The result is moved out before the handle is reset, since the reference points into the
		// task.
		FTWToolJobResult Result = MoveTemp(JobTask.GetResult());
		JobTask = {};
		bJobRunning = false;
		// The token is checked as well as the result, because a cancel can arrive after the task
		// has finished its work. Only a cancel by the user is put in the status; a superseded job
		// just has its notification closed.
		if (JobCancel.ShouldStop() || Result.Collision.bCancelled)
		{
			if (bJobCancelled)
			{
				bJobCancelled = false;
				Previews.LastJobResult = FTWToolJobResult();
				Previews.bQualityValid = false;
				SetStatus(
					LOCTEXT("JobCancelled", "Collision generation cancelled. Edit the hull or use Recompute to run it again."));
				FinishJobNotification(LOCTEXT("JobCancelledToast", "Collision generation cancelled."), false);
			}
			else
			{
				FinishJobNotification(FText(), false);
			}
		}
		else if (JobGeneration == PreviewGeneration || (bStrokeActive && bJobLaunchedInStroke))
		{
			ApplyJobResult(MoveTemp(Result));
		}
		else
		{
			FinishJobNotification(FText(), false);
		}
		RequestRedraw();
	}
	else if (bJobRunning && !bJobLaunchedInStroke)
	{
		if (!bJobNotificationShown && !bJobCancelled && Now - JobStartTime > ModeToolNotificationDelay)
		{
			ShowJobNotification();
		}
		if (Now >= NextProgressTime)
		{
			NextProgressTime = Now + 0.15;
			const FText Progress = FormatModeToolProgress(JobProgress ? JobProgress->load() : 0.0);
			if (!bJobCancelled)
			{
				SetStatus(Progress);
			}
			if (const TSharedPtr<SNotificationItem> Item = JobNotification.Pin())
			{
				Item->SetText(Progress);
			}
		}
	}
	// Not an else branch, so a tick that has just collected a job can launch the next one.
	if (!bJobRunning && bPreviewsDirty && Now >= NextLaunchTime)
	{
		LaunchJob();
	}
}

// Decides what to fit, then either settles the matter without a task or starts one. Returning
// before the dirty flag is cleared leaves the request standing, so a job asked for before the
// source is ready starts later.
void UTWMeshAuthoringTool::LaunchJob()
{
	if (bShuttingDown || bJobRunning || !bSourceReady || SourceMesh.GetAuthoringMesh().Triangles.IsEmpty() ||
		!SourceMesh.GetSharedAuthoringMesh())
	{
		return;
	}
	bPreviewsDirty = false;
	const bool bAllScope = bGenerateAll || Operation == ETWModeOperation::Bake || Operation == ETWModeOperation::QA;
	// Scope 0 is the stroke's working copy, 1 the active hull and 2 all hulls. An active stroke
	// goes first, even when all hulls were requested.
	const uint8 Scope = bStrokeActive ? 0 : (bAllScope ? 2 : 1);
	const FTWHullDef* Active = GetActiveHull();
	if (Scope != 2 && !Active)
	{
		return;
	}
	const auto IsFittable = [](const FTWHullDef& Hull)
	{ return !Hull.bStale && (!Hull.Triangles.IsEmpty() || !Hull.ImportedShapes.IsEmpty()); };
	// Skipped in a stroke, where the stored hull may still be empty while the working copy already
	// has paint to fit.
	if (Scope != 0)
	{
		for (const FTWHullDef& Hull : WorkingHulls)
		{
			if (Previews.RefitHulls.Contains(Hull.Id) && !IsFittable(Hull))
			{
				ForgetHullPreview(Hull.Id);
			}
		}
	}
	const bool bBakeOrQA = Operation == ETWModeOperation::Bake || Operation == ETWModeOperation::QA;
	FTWModeHullJobOptions Options;
	Options.Scope = Scope;
	Options.bSkipStaleOrEmpty = Scope == 1 || (Scope == 2 && !bBakeOrQA);
	Options.bForceRefitUnlocked = Scope == 2 && bRefitUnlockedHulls;
	Options.bAutoTool = Operation == ETWModeOperation::Auto;
	TSet<FGuid> Current;
	for (const FTWHullDef& Hull : WorkingHulls)
	{
		if (IsHullPreviewCurrent(Hull))
		{
			Current.Add(Hull.Id);
		}
	}
	TArray<FTWModeHullJobEntry> Entries =
		TW::BuildHullJobEntries(WorkingHulls, ActiveHullId, Options, Current, Previews.RefitHulls);
	if (Scope == 0 && !Entries.IsEmpty())
	{
		// A box or lasso drag's working copy is the hull's paint, which the entry holds already.
		if (!ScreenDrag.bScreenPolygonActive)
		{
			Entries[0].Hull.Triangles = Stroke ? Stroke->Triangles.Array() : TArray<int32>();
		}
		// The list may come from a set, whose order isn't fixed; sorting gives the job the same
		// input for the same paint.
		TW::SortUniqueTriangleIds(Entries[0].Hull.Triangles);
	}
	// No entries for a fittable active hull means that nothing is outdated, not that there is
	// nothing to fit. That case is left to the branch for empty entries below.
	const bool bNothing = Scope == 0 ? (Entries.IsEmpty() || !IsFittable(Entries[0].Hull))
									 : (Scope == 1 && Entries.IsEmpty() && !IsFittable(*Active));
	if (bNothing)
	{
		for (const FTWHullDef& Hull : WorkingHulls)
		{
			if (Previews.RefitHulls.Contains(Hull.Id) && !IsFittable(Hull))
			{
				Previews.HullErrors.Remove(Hull.Id);
			}
		}
		ForgetHullPreview(ActiveHullId);
		Previews.LastJobResult = FTWToolJobResult();
		SetStatus(Active && Active->bStale
					  ? LOCTEXT("ResolveStale", "Resolve the stale paint on this hull before generating collision.")
					  : LOCTEXT("PaintToGenerate", "Paint or select triangles to generate collision for this hull."));
		RequestRedraw();
		return;
	}
	// No hull needs work, so no task is started. The overall result is put together from the
	// stored previews and stamped with the current generation.
	if (Entries.IsEmpty())
	{
		Previews.RefitHulls.Empty();
		bGenerateAll = false;
		bRefitUnlockedHulls = false;
		Previews.LastJobResult = FTWToolJobResult();
		for (const FTWHullDef& Hull : WorkingHulls)
		{
			Previews.LastJobResult.Collision.Shapes.Append(Previews.PreviewShapes.FindRef(Hull.Id));
		}
		JobGeneration = PreviewGeneration;
		RequestRedraw();
		return;
	}
	TMap<FGuid, TArray<FTWShape>> Reused;
	JobHullIds.Empty();
	JobDecomposedHulls.Empty();
	for (const FTWModeHullJobEntry& Entry : Entries)
	{
		// The ids are kept because a hull can come back without shapes or an error, and
		// ApplyJobResult still has to clear its old preview.
		JobHullIds.Add(Entry.Hull.Id);
		if (Entry.bKeepResult)
		{
			Reused.Add(Entry.Hull.Id, Previews.PreviewShapes.FindRef(Entry.Hull.Id));
		}
		// A reused result keeps the decomposed mark it had; a new fit takes the one planned for
		// it.
		if (Entry.bKeepResult ? Previews.DecomposedHulls.Contains(Entry.Hull.Id) : Entry.bDecompose)
		{
			JobDecomposedHulls.Add(Entry.Hull.Id);
		}
	}
	const double Now = FPlatformTime::Seconds();
	// Each job needs its own token: the last one may already be cancelled and would stop the new
	// job at once.
	JobCancel = FTWCancellationToken();
	JobGeneration = PreviewGeneration;
	JobStartTime = Now;
	bJobRunning = true;
	bJobCancelled = false;
	bJobNotificationShown = false;
	bJobLaunchedInStroke = bStrokeActive;
	bJobAllHulls = Scope == 2;
	NextProgressTime = 0.0;
	NextLaunchTime = Now + ModeToolLaunchInterval;
	JobProgress = MakeShared<std::atomic<double>>(0.0);
	SetStatus(FormatModeToolProgress(0.0));
	// The task captures no pointer to the tool. It owns its entries, shares the mesh, and takes
	// the slope and the quality flag as they are at launch, so later edits can't change a running
	// job; the cancel token and the progress value are its only links back.
	JobTask = UE::Tasks::Launch(
		TEXT("TWMeshAuthoringTool.LaunchJob"),
		[Mesh = SourceMesh.GetSharedAuthoringMesh(), Entries = MoveTemp(Entries), Reused = MoveTemp(Reused), Cancel = JobCancel,
		 Progress = JobProgress, bStroke = bJobLaunchedInStroke, bQuality = Operation == ETWModeOperation::QA,
		 Slope = double(PreviewProperties ? PreviewProperties->WalkableSlope : TW::DefaultWalkableSlopeDegrees)]()
		{ return TW::RunToolJob(Mesh, Entries, Reused, Cancel, Progress, bStroke, bQuality, Slope); },
		UE::Tasks::ETaskPriority::BackgroundNormal);
}

// Replaces the previews of the hulls the job covered and leaves the others alone. The old preview
// goes first, so a hull that failed or gave no shapes ends up with none.
void UTWMeshAuthoringTool::ApplyJobResult(FTWToolJobResult&& Result)
{
	Previews.LastJobResult = MoveTemp(Result);
	if (bJobAllHulls)
	{
		bGenerateAll = false;
	}
	Previews.bQualityValid = false;
	bOverlayRefreshPending = true;
	bWalkableOverlayRefreshPending = true;
	TMap<FGuid, TArray<FTWShape>> ByHull;
	for (const FTWShape& Shape : Previews.LastJobResult.Collision.Shapes)
	{
		ByHull.FindOrAdd(Shape.HullId).Add(Shape);
	}
	for (const FGuid& Id : JobHullIds)
	{
		// The hull keeps its fill material across the refit.
		Previews.PreviewShapes.Remove(Id);
		Previews.PreviewGeoms.Remove(Id);
		Previews.DecomposedHulls.Remove(Id);
		// A fit of the working copy doesn't settle the hull itself. It stays queued, and the end
		// of the stroke marks it dirty.
		if (bJobLaunchedInStroke)
		{
			bRefitAfterStroke = true;
		}
		else
		{
			Previews.RefitHulls.Remove(Id);
		}
		if (const FString* Error = Previews.LastJobResult.HullErrors.Find(Id))
		{
			Previews.HullErrors.Add(Id, *Error);
			continue;
		}
		Previews.HullErrors.Remove(Id);
		const TArray<FTWShape>* Shapes = ByHull.Find(Id);
		if (!Shapes)
		{
			continue;
		}
		FKAggregateGeom Geometry;
		FString Error;
		// A failed conversion counts against its own hull; the first one also becomes the overall
		// error if the job reported none, so that it reaches the status.
		if (!TW::ConvertShapesToAggregateGeom(*Shapes, Geometry, Error))
		{
			Previews.HullErrors.Add(Id, Error);
			if (Previews.LastJobResult.Collision.Error.IsEmpty())
			{
				Previews.LastJobResult.Collision.Error = Error;
			}
			continue;
		}
		Previews.PreviewGeoms.Add(Id, MoveTemp(Geometry));
		Previews.PreviewShapes.Add(Id, *Shapes);
		if (JobDecomposedHulls.Contains(Id))
		{
			Previews.DecomposedHulls.Add(Id);
		}
		const FTWHullDef* Hull = FindHull(Id);
		// The active hull or the operation may have changed since the launch. The check needs the
		// shapes and the decomposed mark stored just above, and queues another fit if they no
		// longer suit.
		if (!bJobLaunchedInStroke && Hull && !IsHullPreviewCurrent(*Hull))
		{
			Previews.RefitHulls.Add(Id);
			bPreviewsDirty = true;
		}
	}
	OnHullsChanged.Broadcast();
	const FTWCollisionResult& Collision = Previews.LastJobResult.Collision;
	const FTWQualityMetrics* Quality = Previews.LastJobResult.Quality.Get();
	FText Status;
	// The cases go from failure to success, so an error hides any figures. The quality result is
	// dereferenced only after the third case has ruled out a missing one.
	if (!Collision.Error.IsEmpty())
	{
		Status = FText::FromString(Collision.Error);
	}
	else if (Collision.bCancelled || Collision.Shapes.IsEmpty())
	{
		Status = LOCTEXT("NoElements", "No collision elements were generated.");
	}
	else if (Operation == ETWModeOperation::QA && (!Quality || Quality->bCancelled || !Quality->Error.IsEmpty()))
	{
		Status = FText::FromString(Quality ? Quality->Error : FString());
	}
	else if (Operation == ETWModeOperation::QA)
	{
		ApplyQualityResult();
		Status = FText::Format(LOCTEXT("QualityStatus", "Sampled distance {0} cm | {1} overlapping pairs | Cost {2}"),
							   FormatModeToolDistance(Quality->Hausdorff, 3), FText::AsNumber(Quality->OverlapPairs.Num()),
							   FormatModeToolDistance(Quality->TotalCost, 1));
	}
	else
	{
		Status = FText::Format(LOCTEXT("JobSummary", "{0}: {1} collision {1}|plural(one=element,other=elements) in {2} s. {3}"),
							   TW::DecompositionPresets::GetBackendDisplayName(Collision.BackendUsed), Collision.Shapes.Num(),
							   FormatModeToolDistance(Collision.SolveSeconds, 3),
							   FText::FromString(FString::Join(Collision.Warnings, TEXT(" "))));
	}
	SetStatus(Status);
	const bool bGenerated = Collision.Error.IsEmpty() && !Collision.bCancelled && !Collision.Shapes.IsEmpty();
	// With neither shapes nor an error the text is empty, and the notification fades without a
	// verdict.
	FinishJobNotification(bGenerated ? LOCTEXT("JobDoneToast", "Collision generated.") : FText::FromString(Collision.Error),
						  bGenerated);
}

// Stores the quality result and writes its report. LastJobResult.Quality must be set, which the
// caller checks beforehand.
void UTWMeshAuthoringTool::ApplyQualityResult()
{
	const FTWQualityMetrics& Quality = *Previews.LastJobResult.Quality;
	Previews.QualityShapes = Previews.LastJobResult.Collision.Shapes;
	Previews.QualityGeneration = JobGeneration;
	Previews.bQualityValid = true;
	Previews.QualityWalkableFaces = Previews.LastJobResult.WalkableFaces;
	const int32 Pairs = Quality.OverlapPairs.Num();
	// The chosen pair may not exist in the new result. With three pairs the valid indices are 0 to
	// 2, so 3 falls back to -1, which is accepted as it is.
	if (PreviewProperties && (PreviewProperties->OverlapPairIndex < -1 || PreviewProperties->OverlapPairIndex >= Pairs))
	{
		PreviewProperties->OverlapPairIndex = -1;
	}
	Previews.QualityGeoms.Empty();
	TArray<FString> Lines;
	Lines.Add(FText::Format(LOCTEXT("QualityReport", "Sampled Hausdorff: {0} cm (mesh to collision {1}, collision to mesh {2}). "
													 "Chamfer: {3} cm. Overlap pairs: {4}. Cost estimate: {5}."),
							FormatModeToolDistance(Quality.Hausdorff, 4), FormatModeToolDistance(Quality.MaxMeshToCollision, 4),
							FormatModeToolDistance(Quality.MaxCollisionToMesh, 4), FormatModeToolDistance(Quality.Chamfer, 4),
							FText::AsNumber(Pairs), FormatModeToolDistance(Quality.TotalCost, 2))
				  .ToString());
	for (int32 Pair = 0; Pair < Pairs; ++Pair)
	{
		const FIntPoint Indices = Quality.OverlapPairs[Pair];
		for (const int32 Index : {Indices.X, Indices.Y})
		{
			// Geometry is built only for shapes that overlap, and once for each: pairs (0, 2) and
			// (2, 5) convert shape 2 a single time.
			if (!Previews.QualityShapes.IsValidIndex(Index) || Previews.QualityGeoms.Contains(Index))
			{
				continue;
			}
			FKAggregateGeom Geometry;
			FString Error;
			if (TW::ConvertShapesToAggregateGeom({Previews.QualityShapes[Index]}, Geometry, Error))
			{
				Previews.QualityGeoms.Add(Index, MoveTemp(Geometry));
			}
		}
		// A pair with an index outside the shape list gets no report line, as there is no name to
		// print.
		if (!Previews.QualityShapes.IsValidIndex(Indices.X) || !Previews.QualityShapes.IsValidIndex(Indices.Y))
		{
			continue;
		}
		Lines.Add(FText::Format(LOCTEXT("QualityPair", "Overlap {0}: {1} [{2}] / {3} [{4}]"), FText::AsNumber(Pair),
								FText::FromName(Previews.QualityShapes[Indices.X].Name), FText::AsNumber(Indices.X),
								FText::FromName(Previews.QualityShapes[Indices.Y].Name), FText::AsNumber(Indices.Y))
					  .ToString());
	}
	if (PreviewProperties)
	{
		PreviewProperties->QualityReport = FString::Join(Lines, TEXT("\n"));
	}
}

void UTWMeshAuthoringTool::ShowJobNotification()
{
	bJobNotificationShown = true;
	FNotificationInfo Info(LOCTEXT("GeneratingCollisionToast", "Generating collision..."));
	// The notification has to stay up for as long as the job runs, so it is closed by
	// FinishJobNotification and not by a timer.
	Info.bFireAndForget = false;
	// The notification can outlive the tool, so its button holds a weak pointer and does nothing
	// once the tool is gone.
	const TWeakObjectPtr<UTWMeshAuthoringTool> WeakTool(this);
	Info.ButtonDetails.Add(FNotificationButtonInfo(LOCTEXT("CancelJobToast", "Cancel"),
												   LOCTEXT("CancelJobToastTip", "Stop the running job. The tool stays open."),
												   FSimpleDelegate::CreateLambda(
													   [WeakTool]()
													   {
														   if (UTWMeshAuthoringTool* Tool = WeakTool.Get())
														   {
															   Tool->ExecuteToolAction(ETWModeToolAction::Cancel);
														   }
													   }),
												   SNotificationItem::CS_Pending));
	const TSharedPtr<SNotificationItem> Item = FSlateNotificationManager::Get().AddNotification(Info);
	JobNotification = Item;
	if (Item)
	{
		// The Cancel button is visible only in the pending state, so the item has to be put in it.
		Item->SetCompletionState(SNotificationItem::CS_Pending);
	}
}

// Closes the notification if one is up; short jobs never show one. An empty text keeps the last
// progress text and ends without a success or failure mark, whatever bSuccess says.
void UTWMeshAuthoringTool::FinishJobNotification(const FText& Text, bool bSuccess)
{
	if (const TSharedPtr<SNotificationItem> Item = JobNotification.Pin())
	{
		if (!Text.IsEmpty())
		{
			Item->SetText(Text);
		}
		Item->SetCompletionState(Text.IsEmpty() ? SNotificationItem::CS_None
								 : bSuccess		? SNotificationItem::CS_Success
												: SNotificationItem::CS_Fail);
		Item->ExpireAndFadeout();
	}
	JobNotification.Reset();
}

#undef LOCTEXT_NAMESPACE
