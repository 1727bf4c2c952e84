// The authoring tool's generation cycle: one background job at a time over the hulls that need a preview, dropped
// when a newer edit raised the preview generation, with its progress notification.
#include "Mode/TWMeshAuthoringTool.h"

#include "Authoring/TWWalkableSlope.h"
#include "Components/StaticMeshComponent.h"
#include "Core/Bake/TWShapeConversion.h"
#include "Core/Decomposition/TWDecompositionPresets.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "Core/Queries/TWWalkableFacesMesh.h"
#include "Editing/TWBrushStamp.h"
#include "Editing/TWHullFit.h"
#include "Editing/TWPaintedTriangles.h"
#include "Framework/Notifications/NotificationManager.h"
#include "HAL/PlatformTime.h"
#include "InteractiveToolManager.h"
#include "Editing/TWModeHullOperations.h"
#include "Widgets/Notifications/SNotificationList.h"
#include "UObject/WeakObjectPtrTemplates.h"

#define LOCTEXT_NAMESPACE "TarnwickMode"

namespace
{
// [s] Shortest time between two job launches.
constexpr double ModeToolLaunchInterval = 0.03;
// [s] A job that runs longer than this shows its progress notification.
constexpr double ModeToolNotificationDelay = 0.6;

void StoreModeToolProgress(const TSharedPtr<std::atomic<double>>& Progress, double Value)
{
	if (Progress)
	{
		Progress->exchange(Value);
	}
}

// The job body, on a worker: every entry is fitted, decomposed or passed through; a failing hull never stops the job.
// In the QA tool the shapes are then measured against the mesh and their walkable faces built.
FTWToolJobResult RunModeToolJob(const TSharedPtr<const FTWMesh>& Mesh, const TArray<FTWModeHullJobEntry>& Entries,
								const TMap<FGuid, TArray<FTWShape>>& Reused, const FTWCancellationToken& Cancel,
								const TSharedPtr<std::atomic<double>>& Progress, bool bStroke, bool bQuality,
								double WalkableSlope)
{
	FTWToolJobResult Result;
	const double Start = FPlatformTime::Seconds();
	const int32 Count = Entries.Num();
	int32 Done = 0;
	for (const FTWModeHullJobEntry& Entry : Entries)
	{
		if (Cancel.ShouldStop())
		{
			Result.Collision.bCancelled = true;
			return Result;
		}
		const FTWHullDef& Hull = Entry.Hull;
		FTWCollisionResult Hulled;
		if (Entry.bKeepResult)
		{
			Hulled.Shapes = Reused.FindRef(Hull.Id);
		}
		else if (Hull.bStale)
		{
			Hulled.Error =
				FText::Format(LOCTEXT("JobStale", "Resolve the stale paint on hull '{0}' before generating collision."),
							  FText::FromName(Hull.Name))
					.ToString();
		}
		else
		{
			const TArray<int32> Triangles = TW::FindHullTriangleIndices(*Mesh, Hull);
			if (!Triangles.IsEmpty())
			{
				const FTWGenerationProgress OnProgress = [&Progress, Done, Count](double Fraction, const FString&)
				{ StoreModeToolProgress(Progress, (FMath::Clamp(Fraction, 0.0, 1.0) + Done) / Count); };
				FTWHullFitOptions Options;
				Options.bDecompose = Entry.bDecompose;
				Options.bContained = bStroke;
				Hulled = TW::FitHullTriangles(*Mesh, Triangles, Hull, Options, Cancel, OnProgress);
			}
			else if (!Hull.ImportedShapes.IsEmpty())
			{
				Hulled.Shapes = Hull.ImportedShapes;
			}
			else
			{
				Hulled.Error =
					FText::Format(LOCTEXT("JobEmpty", "Hull '{0}' has no selected triangles."), FText::FromName(Hull.Name))
						.ToString();
			}
		}
		if (Hulled.bCancelled || Cancel.ShouldStop())
		{
			Result.Collision.bCancelled = true;
			return Result;
		}
		++Done;
		if (Hulled.Error.IsEmpty() && !Hulled.Shapes.IsEmpty())
		{
			Hull.ApplyIdentityToShapes(Hulled.Shapes);
			Result.Collision.Shapes.Append(Hulled.Shapes);
			Result.Collision.Warnings.Append(Hulled.Warnings);
			Result.Collision.Notes.Append(Hulled.Notes);
			if (!Entry.bKeepResult)
			{
				Result.Collision.BackendUsed = Hulled.BackendUsed;
			}
			StoreModeToolProgress(Progress, double(Done) / Count);
			continue;
		}
		const FString Error = !Hulled.Error.IsEmpty()
								  ? Hulled.Error
								  : FText::Format(LOCTEXT("JobNoShapes", "No collision elements were generated for hull '{0}'."),
												  FText::FromName(Hull.Name))
										.ToString();
		Result.HullErrors.Add(Hull.Id, Error);
		if (Result.Collision.Error.IsEmpty())
		{
			Result.Collision.Error = Error;
		}
	}
	Result.Collision.SolveSeconds = FPlatformTime::Seconds() - Start;
	if (bQuality && Result.Collision.Error.IsEmpty() && !Result.Collision.Shapes.IsEmpty())
	{
		FTWQualitySettings Settings;
		Settings.SamplesPerShape = 128;
		Settings.WalkableSlopeDegrees = WalkableSlope;
		Settings.OverlapMargin = 1e-5;
		Settings.bFindOverlapPairs = true;
		Settings.bMeasureCollisionToMesh = true;
		Settings.ShouldCancel = [&Cancel]() { return Cancel.ShouldStop(); };
		const TSharedRef<FTWQualityMetrics> Quality =
			MakeShared<FTWQualityMetrics>(TW::ComputeQualityMetrics(*Mesh, Result.Collision.Shapes, Settings));
		if (Quality->Error.IsEmpty() && !Quality->bCancelled)
		{
			Result.WalkableFaces =
				MakeShared<const FTWMesh>(TW::BuildWalkableFacesMesh(Result.Collision.Shapes, WalkableSlope, Cancel));
		}
		Result.Quality = Quality;
	}
	return Result;
}

FText FormatModeToolDistance(double Value, int32 Digits)
{
	FNumberFormattingOptions Options;
	Options.SetMinimumFractionalDigits(Digits).SetMaximumFractionalDigits(Digits);
	return FText::AsNumber(Value, &Options);
}

FText FormatModeToolProgress(double Fraction)
{
	const int32 Percent = FMath::FloorToInt32(FMath::Clamp(Fraction, 0.0, 1.0) * 100.0 + 0.5);
	return FText::Format(LOCTEXT("JobProgress", "Generating collision... {0}%"), FText::AsNumber(Percent));
}
} // namespace

void UTWMeshAuthoringTool::MarkHullDirty(const FGuid& Id)
{
	RefitHulls.Add(Id);
	HullErrors.Remove(Id);
	++PreviewGeneration;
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

void UTWMeshAuthoringTool::RequestGenerateAll()
{
	bGenerateAll = true;
	bRefitUnlockedHulls = true;
	MarkPreviewsStale();
	NextLaunchTime = 0.0;
	SetStatus(LOCTEXT("GeneratingAll", "Generating collision for every unlocked hull..."));
	RequestRedraw();
}

void UTWMeshAuthoringTool::Recompute()
{
	const bool bAll = Operation == ETWModeOperation::Bake || Operation == ETWModeOperation::QA;
	for (const FTWHullDef& Hull : WorkingHulls)
	{
		if (bAll ? !Hull.bLocked : Hull.Id == ActiveHullId)
		{
			RefitHulls.Add(Hull.Id);
		}
	}
	LastJobResult = FTWToolJobResult();
	bQualityValid = false;
	bGenerateAll = false;
	bRefitUnlockedHulls = false;
	MarkPreviewsStale();
	NextLaunchTime = 0.0;
	SetStatus(LOCTEXT("Generating", "Generating collision..."));
	RequestRedraw();
}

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
	PreviewShapes.Remove(Id);
	PreviewGeoms.Remove(Id);
	HullMaterials.Remove(Id);
	DecomposedHulls.Remove(Id);
}

bool UTWMeshAuthoringTool::IsHullPreviewCurrent(const FTWHullDef& Hull) const
{
	if (!PreviewGeoms.Contains(Hull.Id) || RefitHulls.Contains(Hull.Id))
	{
		return false;
	}
	return Hull.bLocked ||
		   DecomposedHulls.Contains(Hull.Id) == TW::WillHullDecompose(Hull, ActiveHullId, Operation == ETWModeOperation::Auto);
}

void UTWMeshAuthoringTool::WaitForJob()
{
	if (JobTask.IsValid())
	{
		JobTask.Wait();
	}
	TickJobs();
}

void UTWMeshAuthoringTool::TickJobs()
{
	if (bShuttingDown)
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	if (bJobRunning && JobTask.IsCompleted())
	{
		FTWToolJobResult Result = MoveTemp(JobTask.GetResult());
		JobTask = {};
		bJobRunning = false;
		if (JobCancel.ShouldStop() || Result.Collision.bCancelled)
		{
			if (bJobCancelled)
			{
				bJobCancelled = false;
				LastJobResult = FTWToolJobResult();
				bQualityValid = false;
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
	if (!bJobRunning && bPreviewsDirty && Now >= NextLaunchTime)
	{
		LaunchJob();
	}
}

void UTWMeshAuthoringTool::LaunchJob()
{
	if (bShuttingDown || bJobRunning || !bSourceReady || AuthoringMesh->Triangles.IsEmpty() || !SharedAuthoringMesh)
	{
		return;
	}
	bPreviewsDirty = false;
	const bool bAllScope = bGenerateAll || Operation == ETWModeOperation::Bake || Operation == ETWModeOperation::QA;
	const uint8 Scope = bStrokeActive ? 0 : (bAllScope ? 2 : 1);
	const FTWHullDef* Active = GetActiveHull();
	if (Scope != 2 && !Active)
	{
		return;
	}
	const auto IsFittable = [](const FTWHullDef& Hull)
	{ return !Hull.bStale && (!Hull.Triangles.IsEmpty() || !Hull.ImportedShapes.IsEmpty()); };
	if (Scope != 0)
	{
		for (const FTWHullDef& Hull : WorkingHulls)
		{
			if (RefitHulls.Contains(Hull.Id) && !IsFittable(Hull))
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
	TArray<FTWModeHullJobEntry> Entries = TW::BuildHullJobEntries(WorkingHulls, ActiveHullId, Options, Current, RefitHulls);
	if (Scope == 0 && !Entries.IsEmpty())
	{
		Entries[0].Hull.Triangles = Stroke ? Stroke->Triangles.Array() : TArray<int32>();
		Entries[0].Hull.Triangles.Sort();
	}
	const bool bNothing = Scope == 0 ? (Entries.IsEmpty() || !IsFittable(Entries[0].Hull))
									 : (Scope == 1 && Entries.IsEmpty() && !IsFittable(*Active));
	if (bNothing)
	{
		for (const FTWHullDef& Hull : WorkingHulls)
		{
			if (RefitHulls.Contains(Hull.Id) && !IsFittable(Hull))
			{
				HullErrors.Remove(Hull.Id);
			}
		}
		ForgetHullPreview(ActiveHullId);
		LastJobResult = FTWToolJobResult();
		SetStatus(Active && Active->bStale
					  ? LOCTEXT("ResolveStale", "Resolve the stale paint on this hull before generating collision.")
					  : LOCTEXT("PaintToGenerate", "Paint or select triangles to generate collision for this hull."));
		RequestRedraw();
		return;
	}
	if (Entries.IsEmpty())
	{
		RefitHulls.Empty();
		bGenerateAll = false;
		bRefitUnlockedHulls = false;
		LastJobResult = FTWToolJobResult();
		for (const FTWHullDef& Hull : WorkingHulls)
		{
			LastJobResult.Collision.Shapes.Append(PreviewShapes.FindRef(Hull.Id));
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
		JobHullIds.Add(Entry.Hull.Id);
		if (Entry.bKeepResult)
		{
			Reused.Add(Entry.Hull.Id, PreviewShapes.FindRef(Entry.Hull.Id));
		}
		if (Entry.bKeepResult ? DecomposedHulls.Contains(Entry.Hull.Id) : Entry.bDecompose)
		{
			JobDecomposedHulls.Add(Entry.Hull.Id);
		}
	}
	const double Now = FPlatformTime::Seconds();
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
	JobTask = UE::Tasks::Launch(
		TEXT("TWMeshAuthoringTool.LaunchJob"),
		[Mesh = SharedAuthoringMesh, Entries = MoveTemp(Entries), Reused = MoveTemp(Reused), Cancel = JobCancel,
		 Progress = JobProgress, bStroke = bJobLaunchedInStroke, bQuality = Operation == ETWModeOperation::QA,
		 Slope = double(PreviewProperties ? PreviewProperties->WalkableSlope : TW::DefaultWalkableSlopeDegrees)]()
		{ return RunModeToolJob(Mesh, Entries, Reused, Cancel, Progress, bStroke, bQuality, Slope); },
		UE::Tasks::ETaskPriority::BackgroundNormal);
}

void UTWMeshAuthoringTool::ApplyJobResult(FTWToolJobResult&& Result)
{
	LastJobResult = MoveTemp(Result);
	if (bJobAllHulls)
	{
		bGenerateAll = false;
	}
	bQualityValid = false;
	bOverlayRefreshPending = true;
	bWalkableOverlayRefreshPending = true;
	TMap<FGuid, TArray<FTWShape>> ByHull;
	for (const FTWShape& Shape : LastJobResult.Collision.Shapes)
	{
		ByHull.FindOrAdd(Shape.HullId).Add(Shape);
	}
	for (const FGuid& Id : JobHullIds)
	{
		// The hull keeps its fill material across the refit.
		PreviewShapes.Remove(Id);
		PreviewGeoms.Remove(Id);
		DecomposedHulls.Remove(Id);
		if (bJobLaunchedInStroke)
		{
			bRefitAfterStroke = true;
		}
		else
		{
			RefitHulls.Remove(Id);
		}
		if (const FString* Error = LastJobResult.HullErrors.Find(Id))
		{
			HullErrors.Add(Id, *Error);
			continue;
		}
		HullErrors.Remove(Id);
		const TArray<FTWShape>* Shapes = ByHull.Find(Id);
		if (!Shapes)
		{
			continue;
		}
		FKAggregateGeom Geometry;
		FString Error;
		if (!TW::ConvertShapesToAggregateGeom(*Shapes, Geometry, Error))
		{
			HullErrors.Add(Id, Error);
			if (LastJobResult.Collision.Error.IsEmpty())
			{
				LastJobResult.Collision.Error = Error;
			}
			continue;
		}
		PreviewGeoms.Add(Id, MoveTemp(Geometry));
		PreviewShapes.Add(Id, *Shapes);
		if (JobDecomposedHulls.Contains(Id))
		{
			DecomposedHulls.Add(Id);
		}
		const FTWHullDef* Hull = FindHull(Id);
		if (!bJobLaunchedInStroke && Hull && !IsHullPreviewCurrent(*Hull))
		{
			RefitHulls.Add(Id);
			bPreviewsDirty = true;
		}
	}
	OnHullsChanged.Broadcast();
	const FTWCollisionResult& Collision = LastJobResult.Collision;
	const FTWQualityMetrics* Quality = LastJobResult.Quality.Get();
	FText Status;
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
	FinishJobNotification(bGenerated ? LOCTEXT("JobDoneToast", "Collision generated.") : FText::FromString(Collision.Error),
						  bGenerated);
}

void UTWMeshAuthoringTool::ApplyQualityResult()
{
	const FTWQualityMetrics& Quality = *LastJobResult.Quality;
	QualityShapes = LastJobResult.Collision.Shapes;
	QualityGeneration = JobGeneration;
	bQualityValid = true;
	QualityWalkableFaces = LastJobResult.WalkableFaces;
	const int32 Pairs = Quality.OverlapPairs.Num();
	if (PreviewProperties && (PreviewProperties->OverlapPairIndex < -1 || PreviewProperties->OverlapPairIndex >= Pairs))
	{
		PreviewProperties->OverlapPairIndex = -1;
	}
	QualityGeoms.Empty();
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
			if (!QualityShapes.IsValidIndex(Index) || QualityGeoms.Contains(Index))
			{
				continue;
			}
			FKAggregateGeom Geometry;
			FString Error;
			if (TW::ConvertShapesToAggregateGeom({QualityShapes[Index]}, Geometry, Error))
			{
				QualityGeoms.Add(Index, MoveTemp(Geometry));
			}
		}
		if (!QualityShapes.IsValidIndex(Indices.X) || !QualityShapes.IsValidIndex(Indices.Y))
		{
			continue;
		}
		Lines.Add(FText::Format(LOCTEXT("QualityPair", "Overlap {0}: {1} [{2}] / {3} [{4}]"), FText::AsNumber(Pair),
								FText::FromName(QualityShapes[Indices.X].Name), FText::AsNumber(Indices.X),
								FText::FromName(QualityShapes[Indices.Y].Name), FText::AsNumber(Indices.Y))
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
	Info.bFireAndForget = false;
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
		Item->SetCompletionState(SNotificationItem::CS_Pending);
	}
}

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
