// The Static Mesh collision editor's tick: it starts the automatic work that is due (deferred fits, refits, live
// fits), throttles the viewport preview, and applies a finished job's result on the game thread. Also the two
// queries through which scripts wait for the editor.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Bake/TWShapeConversion.h"
#include "Editor/TWHullDetails.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "IDetailsView.h"
#include "Misc/Timespan.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "Widgets/STWHullList.h"

#include <cmath>
#include <limits>

// Drives the editor frame by frame on the game thread. Tick first turns pending flags into
// LaunchFit calls, then redraws the preview when it is due, and last collects a completed task.
// Its result goes to ApplyLiveFitResult, ApplyFitResult or ApplyQualityResult, unless
// cancellation, a newer stroke or a newer edit revision makes it obsolete. The apply methods write
// the per-hull caches, the QA members and StatusText, which the widgets read. WaitUntilIdle calls
// Tick itself, because a blocked game thread would otherwise never collect the job it waits for.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
// Caps preview updates at 20 per second: after an update at 10.00 s, a change at 10.01 s is shown
// by the first tick from 10.05 s on.
constexpr double PreviewUpdateIntervalSeconds = 0.05;
constexpr double LiveFitStatusIntervalSeconds = 0.5;

// The separator goes in only once some text exists, so an empty first line leaves no leading
// separator. A later empty line still gets one: "a", "", "b" with a comma becomes "a,,b".
FText JoinTickLines(const TArray<FText>& Lines, const TCHAR* Separator)
{
	FString Joined;
	for (const FText& Line : Lines)
	{
		if (!Joined.IsEmpty())
		{
			Joined += Separator;
		}
		Joined += Line.ToString();
	}
	return FText::FromString(Joined);
}
} // namespace

// The launch conditions are tested one after another, each with bJobRunning read anew, so when an
// earlier one starts a job the later requests stay pending for a following tick.
void FTWStaticMeshEditorToolkit::Tick(float)
{
	if (bDetailsRefreshPending)
	{
		bDetailsRefreshPending = false;
		if (DetailsView.IsValid())
		{
			DetailsView->ForceRefresh();
		}
	}
	if (bFitAllPending && !bJobRunning)
	{
		// Cleared before the launch, so a refused launch is not retried on each tick.
		bFitAllPending = false;
		LaunchFit(true, false, true, nullptr);
	}
	// Refits also wait for an open stroke to end; their ids stay queued meanwhile.
	if (!PendingRefitHullIds.IsEmpty() && !bJobRunning && !StrokeTransaction.IsValid())
	{
		// The ids move to a local set that outlives the call, and the member is emptied explicitly
		// because the test above relies on it being empty after a move.
		const TSet<FGuid> Refit = MoveTemp(PendingRefitHullIds);
		PendingRefitHullIds.Empty();
		LaunchFit(true, false, true, &Refit);
	}
	if (bPreviewDirty && Viewport.IsValid())
	{
		const double Now = FPlatformTime::Seconds();
		// bPreviewDirty stays set on a tick that comes too early, so the last change of a burst is
		// still shown.
		if (Now >= NextPreviewUpdateTime)
		{
			UpdateViewportPreview();
			NextPreviewUpdateTime = Now + PreviewUpdateIntervalSeconds;
		}
	}
	if (bLiveFitPending && !bJobRunning && FPlatformTime::Seconds() >= LiveFitDueTime)
	{
		bLiveFitPending = false;
		// During a stroke the live fit is a preview only; outside one, the scheduled hulls get an
		// ordinary fit limited to those ids.
		if (StrokeTransaction.IsValid())
		{
			LaunchFit(false, false, false, nullptr);
		}
		else if (!LiveFitHullIds.IsEmpty())
		{
			const TSet<FGuid> Scheduled = MoveTemp(LiveFitHullIds);
			LiveFitHullIds.Empty();
			LaunchFit(true, false, true, &Scheduled);
		}
	}
	if (!bJobRunning || !JobTask.IsCompleted())
	{
		return;
	}

	// GetResult returns a reference into the task, so the result is moved out before JobTask is
	// replaced below.
	FTWEditorJobResult Job = MoveTemp(JobTask.GetResult());
	// The job state is cleared before any of the returns below, so a discarded result still leaves
	// the editor free to start the next job.
	bJobRunning = false;
	JobTask = UE::Tasks::TTask<FTWEditorJobResult>();
	JobProgress.Reset();
	if (bJobIsLiveFit)
	{
		bJobIsLiveFit = false;
		// A live result belongs to its own stroke; any stamp since only made it older, not wrong.
		if (StrokeTransaction.IsValid() && JobStrokeSerial == StrokeSerial && !Job.Result.bCancelled &&
			!JobCancelToken.ShouldStop())
		{
			ApplyLiveFitResult(Job);
		}
		return;
	}
	// The token is asked as well as the result, since a cancel can arrive after the task has
	// finished its work but before this tick collects it.
	if (Job.Result.bCancelled || JobCancelToken.ShouldStop())
	{
		StatusText = LOCTEXT("GenerationCancelled", "Collision generation cancelled.");
		return;
	}
	// A job launched at revision 7 is dropped once an edit has made it 8, because its shapes or
	// measurements describe inputs that are gone. Live results skip this test and rely on the
	// stroke serial.
	if (JobEditRevision != EditRevision)
	{
		StatusText = LOCTEXT("GenerationOutdated", "The source or hull settings changed. Run Fit again.");
		return;
	}
	if (bJobIsQuality)
	{
		ApplyQualityResult(Job);
	}
	else
	{
		ApplyFitResult(Job);
	}
}

// Replaces the drawn geometry of the active hull only. An error, an empty result or a job that did
// not include that hull leaves the previous preview on screen, so the display does not flicker out
// in mid-stroke.
void FTWStaticMeshEditorToolkit::ApplyLiveFitResult(FTWEditorJobResult& Job)
{
	const FTWCollisionResult& Result = Job.Result;
	if (!Result.Error.IsEmpty() || Result.Shapes.IsEmpty() || !JobHullIds.Contains(ActiveHullId))
	{
		return;
	}
	// Converted into a local first, so a failed conversion cannot damage the preview being shown.
	FKAggregateGeom Geometry;
	FString Error;
	if (!TW::ConvertShapesToAggregateGeom(Result.Shapes, Geometry, Error))
	{
		StatusText =
			TW::FormatTextWithString(LOCTEXT("LiveFitConversionFailed", "Live fit preview could not be built: {0}"), Error);
		return;
	}
	// Only the drawable geometry changes; HullPreviewShapes, which holds the fitted shapes, is
	// left alone.
	HullPreviewGeometry.Add(ActiveHullId, MoveTemp(Geometry));
	const double Now = FPlatformTime::Seconds();
	// Live results can arrive many times a second, so the text changes at most every half second
	// while the geometry is updated each time.
	if (Now - LastLiveFitStatusTime >= LiveFitStatusIntervalSeconds)
	{
		LastLiveFitStatusTime = Now;
		StatusText = FText::Format(
			LOCTEXT("LiveFitStatus", "Live fit: {0} {0}|plural(one=collision element,other=collision elements) in {1} s."),
			Result.Shapes.Num(), TW::FormatFixed(Result.SolveSeconds, 3));
	}
	RedrawViewport();
}

// Replaces the results of every hull the job covered, including those that got no shapes; hulls
// outside the job keep theirs. JobHulls holds the definitions the job worked from, while FindHull
// returns the current ones.
void FTWStaticMeshEditorToolkit::ApplyFitResult(FTWEditorJobResult& Job)
{
	FTWCollisionResult& Result = Job.Result;
	TMap<FGuid, TArray<FTWShape>> ShapesByHull;
	for (const FTWShape& Shape : Result.Shapes)
	{
		ShapesByHull.FindOrAdd(Shape.HullId).Add(Shape);
	}
	for (const FTWHullDef& Copy : JobHulls)
	{
		if (Copy.Id == HeldLivePreviewHullId)
		{
			HeldLivePreviewHullId.Invalidate();
		}
		// Old results are removed before it is known whether new ones exist, so a hull that
		// produced nothing does not keep showing an outdated preview.
		HullPreviewShapes.Remove(Copy.Id);
		HullPreviewGeometry.Remove(Copy.Id);
		HullPreviewSources.Remove(Copy.Id);
		HullFitErrors.Remove(Copy.Id);
		const FTWHullDef* Hull = FindHull(Copy.Id);
		TArray<FTWShape>* Shapes = ShapesByHull.Find(Copy.Id);
		if (Hull && Shapes)
		{
			SetHullPreviewShapes(*Hull, MoveTemp(*Shapes));
			// Stores the definition that was fitted, so a later comparison can tell whether the
			// preview still matches the hull.
			HullPreviewSources.Add(Copy.Id, Copy);
		}
	}
	// Runs after the loop above, which would otherwise erase these errors again. Failed hulls also
	// get their source recorded, tying the failure to the inputs that caused it.
	for (const FTWHullFitStatus& Status : Job.HullStatuses)
	{
		HullFitErrors.Add(Status.HullId, TW::MakeHullFitStatusText(Status).ToString());
		if (const FTWHullDef* Copy =
				JobHulls.FindByPredicate([&Status](const FTWHullDef& Hull) { return Hull.Id == Status.HullId; }))
		{
			HullPreviewSources.Add(Status.HullId, *Copy);
		}
	}
	// One shape is enough to count as a generation. Without any, the warnings, backend and time of
	// the previous generation stay as they were.
	if (!Result.Shapes.IsEmpty())
	{
		LastGenerationWarnings = Result.Warnings;
		LastBackendUsed = Result.BackendUsed;
		LastSolveSeconds = Result.SolveSeconds;
		bHasLastGeneration = true;
		const FText Backend =
			Result.BackendUsed.IsNone() ? LOCTEXT("ImportedBackend", "Imported") : TW::GetBackendDisplayName(Result.BackendUsed);
		TArray<FText> Lines;
		// The notice left by a stroke leads the message once and is then cleared, so it does not
		// reappear with the next fit.
		if (!StrokeNotice.IsEmpty())
		{
			Lines.Add(StrokeNotice);
		}
		const FText Seconds = TW::FormatFixed(Result.SolveSeconds, 3);
		Lines.Add(
			Result.Warnings.IsEmpty()
				? FText::Format(
					  LOCTEXT("GenerationDone", "{0}: {1} {1}|plural(one=collision element,other=collision elements) in {2} s."),
					  Backend, Result.Shapes.Num(), Seconds)
				: FText::Format(LOCTEXT("GenerationDoneWarnings", "{0}: {1} {1}|plural(one=collision element,other=collision "
																  "elements) in {2} s. See the warnings in the stats bar."),
								Backend, Result.Shapes.Num(), Seconds));
		if (!Job.HullStatuses.IsEmpty())
		{
			Lines.Add(
				FText::Format(LOCTEXT("GenerationSomeFailed",
									  "{0} {0}|plural(one=hull,other=hulls) could not be fitted; see the Hull List warnings."),
							  Job.HullStatuses.Num()));
		}
		if (Job.SkippedEmptyHulls > 0)
		{
			Lines.Add(FText::Format(LOCTEXT("GenerationSkippedEmpty", "Skipped {0} empty {0}|plural(one=hull,other=hulls)."),
									Job.SkippedEmptyHulls));
		}
		StatusText = JoinTickLines(Lines, TEXT(" "));
		StrokeNotice = FText::GetEmpty();
	}
	else
	{
		// A failure takes precedence over the other explanations, and only the first is shown.
		// With no failure, a skipped hull count of 0 means the fit itself gave nothing, while 1 or
		// more means the hulls were empty.
		if (!Job.HullStatuses.IsEmpty())
		{
			StatusText = TW::MakeHullFitStatusText(Job.HullStatuses[0]);
		}
		else if (Job.SkippedEmptyHulls < 1)
		{
			StatusText = LOCTEXT("FitNoElementsAny", "Collision generation produced no elements.");
		}
		else
		{
			StatusText = LOCTEXT("FitAllEmpty", "Nothing to fit: the hulls have no painted triangles or imported shapes.");
		}
		if (!StrokeNotice.IsEmpty())
		{
			StatusText = FText::Format(LOCTEXT("StrokeNoticeThenStatus", "{0} {1}"), StrokeNotice, StatusText);
			StrokeNotice = FText::GetEmpty();
		}
	}
	RedrawViewport();
	RefreshHullList();
}

// Takes over the measurements, then builds overlays, report and status from them. A QA error
// returns before any member is touched, so earlier results remain.
void FTWStaticMeshEditorToolkit::ApplyQualityResult(FTWEditorJobResult& Job)
{
	const FTWQualityMetrics& Quality = Job.Quality;
	if (!Quality.Error.IsEmpty())
	{
		StatusText = TW::FormatTextWithString(LOCTEXT("QAFailed", "QA failed: {0}"), Quality.Error);
		return;
	}
	// Job.Quality is emptied by this move, so everything below reads QualityMetrics instead.
	QualityMetrics = MoveTemp(Job.Quality);
	QualityShapes = MoveTemp(Job.Result.Shapes);
	WalkableFacesMesh = MakeShared<const FTWMesh>(MoveTemp(Job.WalkableFaces));
	OverlapShapeGeometry.Empty();
	const int32 ShapeCount = QualityShapes.Num();
	// Converts each overlapping shape once: pairs (0, 2) and (2, 5) build geometry for 0, 2 and 5.
	// Indices outside the shape list are skipped.
	for (const FIntPoint& Pair : QualityMetrics.OverlapPairs)
	{
		for (const int32 Index : {Pair.X, Pair.Y})
		{
			if (Index < 0 || Index >= ShapeCount || OverlapShapeGeometry.Contains(Index))
			{
				continue;
			}
			// A conversion error is dropped on purpose of the cast to void: the overlay is only a
			// display aid, and the entry added for the index keeps it from being tried again.
			FString Ignored;
			(void)TW::ConvertShapesToAggregateGeom({QualityShapes[Index]}, OverlapShapeGeometry.Add(Index), Ignored);
		}
	}
	bQualityCurrent = true;
	bQualityOutOfDate = false;
	bPreviewDirty = true;

	TArray<FText> Report;
	Report.Add(FText::Format(
		LOCTEXT("QAReportSummary", "Sampled Hausdorff: {0} cm (mesh to collision {1}, collision to mesh {2}). "
								   "Chamfer: {3} cm. Overlap pairs: {4}. Cost estimate: {5}. Walkable samples: {6}."),
		TW::FormatFixed(QualityMetrics.Hausdorff, 4), TW::FormatFixed(QualityMetrics.MaxMeshToCollision, 4),
		TW::FormatFixed(QualityMetrics.MaxCollisionToMesh, 4), TW::FormatFixed(QualityMetrics.Chamfer, 4),
		QualityMetrics.OverlapPairs.Num(), TW::FormatFixed(QualityMetrics.TotalCost, 2), QualityMetrics.WalkablePoints.Num()));
	Report.Add(LOCTEXT("QAReportHeatmap",
					   "Heatmap samples render vertices in centimeters: default blue means collision is inside the render mesh "
					   "(undersized); default red means collision extends outside (oversized); white is zero. Colors are "
					   "configurable in Tarnwick settings. Interior overlap magnitude is estimated."));
	Report.Add(LOCTEXT("QAReportWalkable", "Walkable faces show outward collision-boundary slope. Curved primitives use display "
										   "tessellation; face visibility is sampled at centroids. This is not a navigation "
										   "clearance proof."));
	// The label uses the position in OverlapPairs, so skipping an invalid pair 1 leaves the lines
	// Overlap 0 and Overlap 2.
	for (int32 PairIndex = 0; PairIndex < QualityMetrics.OverlapPairs.Num(); ++PairIndex)
	{
		const FIntPoint& Pair = QualityMetrics.OverlapPairs[PairIndex];
		if (Pair.X < 0 || Pair.X >= ShapeCount || Pair.Y < 0 || Pair.Y >= ShapeCount)
		{
			continue;
		}
		Report.Add(FText::Format(LOCTEXT("QAReportOverlap", "Overlap {0}: {1} [{2}] / {3} [{4}]"), PairIndex,
								 FText::FromName(QualityShapes[Pair.X].Name), Pair.X, FText::FromName(QualityShapes[Pair.Y].Name),
								 Pair.Y));
	}
	TArray<FText> ShapeLines;
	// Bounded by the shorter of costs and shapes, since each line needs both; a missing volume is
	// shown as 0.
	for (int32 Index = 0; Index < FMath::Min(QualityMetrics.ShapeCosts.Num(), ShapeCount); ++Index)
	{
		const double Volume = QualityMetrics.ShapeVolumes.IsValidIndex(Index) ? QualityMetrics.ShapeVolumes[Index] : 0.0;
		ShapeLines.Add(FText::Format(LOCTEXT("QAReportShapeCost", "{0} [{1}]: cost {2}, volume {3} cm^3"),
									 FText::FromName(QualityShapes[Index].Name), Index,
									 TW::FormatFixed(QualityMetrics.ShapeCosts[Index], 2), TW::FormatFixed(Volume, 3)));
	}
	const FText ReportText = JoinTickLines(Report, TEXT("\n"));
	StatusText = FText::Format(
		LOCTEXT("QAStatus", "QA: sampled Hausdorff {0} cm | Chamfer {1} cm | {2} overlap {2}|plural(one=pair,other=pairs) | {3} "
							"walkable {3}|plural(one=sample,other=samples). Inspect the QA Details report and Preview overlays."),
		TW::FormatFixed(QualityMetrics.Hausdorff, 4), TW::FormatFixed(QualityMetrics.Chamfer, 4),
		QualityMetrics.OverlapPairs.Num(), QualityMetrics.WalkablePoints.Num());
	if (HullDetails)
	{
		HullDetails->QualityReport = ReportText;
		HullDetails->ShapeCostsAndVolumes = JoinTickLines(ShapeLines, TEXT("\n"));
	}
	// Wraps the status and report built above, so it must come after them.
	if (bQualityOfSavedCollision)
	{
		StatusText =
			FText::Format(LOCTEXT("QAExistingStatus", "Existing collision ({0} {0}|plural(one=element,other=elements)). {1}"),
						  ShapeCount, StatusText);
		if (HullDetails)
		{
			HullDetails->QualityReport = FText::Format(
				LOCTEXT("QAExistingReport", "Measured the collision the mesh already has; it has no hulls yet.\n{0}"),
				ReportText);
		}
	}
	// The report was written straight into HullDetails, which the details view has to be told to
	// read again.
	if (DetailsView.IsValid())
	{
		DetailsView->ForceRefresh();
	}
	RedrawViewport();
	RefreshHullList();
}

// Scheduled work counts as busy before its job starts. A pending details refresh or preview update
// does not.
bool FTWStaticMeshEditorToolkit::IsBusy() const
{
	return bJobRunning || bLiveFitPending || bFitAllPending || !PendingRefitHullIds.IsEmpty() || StrokeTransaction.IsValid() ||
		   (Viewport.IsValid() && Viewport->IsStrokeInProgress());
}

// Returns true only when no job, pending fit or stroke is left. A stroke gives false at once,
// because it ends through user input that cannot arrive while this loop holds the game thread.
bool FTWStaticMeshEditorToolkit::WaitUntilIdle(double TimeoutSeconds)
{
	check(IsInGameThread());
	if (!std::isfinite(TimeoutSeconds))
	{
		return false;
	}
	// A negative timeout becomes 0, which makes this a plain check without a tick; 5000 s becomes
	// 3600 s.
	const double Deadline = FPlatformTime::Seconds() + FMath::Clamp(TimeoutSeconds, 0.0, MaxWaitUntilIdleSeconds);
	for (;;)
	{
		const bool bViewportStroke = Viewport.IsValid() && Viewport->IsStrokeInProgress();
		// Tested before the deadline, so work completed by the last tick counts as success even if
		// the time has just run out.
		if (!bJobRunning && !bLiveFitPending && !bFitAllPending && PendingRefitHullIds.IsEmpty())
		{
			return !StrokeTransaction.IsValid() && !bViewportStroke;
		}
		if (StrokeTransaction.IsValid() || bViewportStroke)
		{
			return false;
		}
		const double Now = FPlatformTime::Seconds();
		if (Now >= Deadline)
		{
			return false;
		}
		if (bJobRunning && JobTask.IsValid() && !JobTask.IsCompleted())
		{
			// 100-nanosecond ticks, saturated so that no remaining time overflows the count.
			const double Ticks = std::floor((Deadline - Now) * double(ETimespan::TicksPerSecond) + 0.5);
			// As a double this limit rounds up to 2^63, so the comparison must be >= for the cast
			// to stay in range. An ordinary wait of 0.05 s is 500000 ticks.
			const int64 MaxTicks = std::numeric_limits<int64>::max();
			JobTask.Wait(FTimespan(Ticks >= double(MaxTicks) ? MaxTicks : int64(Ticks)));
		}
		else if (!bJobRunning && bLiveFitPending && Now < LiveFitDueTime)
		{
			// Sleeps until the fit is due or the time is up, whichever is first: due in 0.3 s with
			// 0.1 s left sleeps 0.1 s.
			FPlatformProcess::Sleep(float(FMath::Min(LiveFitDueTime - Now, Deadline - Now)));
		}
		// Starts due work or applies the finished job, which is what moves the loop towards idle.
		Tick(0.0f);
	}
}

#undef LOCTEXT_NAMESPACE
