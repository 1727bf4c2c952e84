// The background job slot of the Static Mesh collision editor: launching Fit, Fit All, Auto and live fits, the
// live-fit schedule, and cancelling or forgetting a running job. The tick collects and applies the results.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Editor/TWHullDetails.h"
#include "HAL/PlatformTime.h"
#include "Misc/CoreMiscDefines.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"

// Runs one background job at a time. LaunchFit picks the hulls, copies them, records the job's
// identity in the Job members and starts a task that works only on what it was handed.
// ScheduleLiveFit collects hull ids and a due time for a later fit, while ClearPendingLiveFits
// withdraws that schedule and asks a running job to stop.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
// What a fit task owns: its own hull copies and shared references to the immutable mesh and id map.
struct FTWFitJobInput
{
	TSharedPtr<const FTWMesh> SharedAuthoringMesh;
	TSharedPtr<const TMap<int32, int32>> SharedSourceTriangleIds;
	TArray<FTWHullDef> Hulls;
	bool bAuto = false;
	bool bContinueOnFailure = false;
	bool bLiveFit = false;
	FTWCancellationToken CancelToken;
	// Shared with the toolkit's JobProgress and atomic, since the task writes it from another
	// thread.
	TSharedPtr<std::atomic<double>> Progress;
};
} // namespace

// Does nothing while a job runs or without data or a mesh. bOnlyHullsNeedingFit and OnlyHullIds
// matter only with bFitAll; otherwise the active hull is fitted, or the open stroke on it.
void FTWStaticMeshEditorToolkit::LaunchFit(bool bFitAll, bool bAuto, bool bOnlyHullsNeedingFit, const TSet<FGuid>* OnlyHullIds)
{
	UTWAuthoringData* Data = GetAuthoringData();
	if (bJobRunning || !Data || !SharedAuthoringMesh.IsValid())
	{
		return;
	}
	const bool bStrokeOpen = StrokeTransaction.IsValid();
	// While a stroke is open, only a live fit of the active hull may start.
	if (bStrokeOpen && (bFitAll || bAuto || !HullDetails || !HullDetails->bLiveFit))
	{
		return;
	}
	bLiveFitPending = false;

	TArray<FTWHullDef> Hulls;
	bool bContinueOnFailure = false;
	if (bFitAll)
	{
		for (const FTWHullDef& Hull : Data->Hulls)
		{
			if (OnlyHullIds && !OnlyHullIds->Contains(Hull.Id))
			{
				continue;
			}
			// Keeps hulls that have content, are not stale and hold no preview shapes. Locked
			// hulls pass in this mode, as they have no result to preserve.
			if (bOnlyHullsNeedingFit &&
				(Hull.bStale || HullPreviewShapes.Contains(Hull.Id) || Hull.GetContentKind() == ETWHullContent::Empty))
			{
				continue;
			}
			// A locked hull keeps the collision it has.
			if (Hull.bLocked && !bOnlyHullsNeedingFit)
			{
				continue;
			}
			Hulls.Add(Hull.MakeWorkingCopy());
		}
		// A request for named hulls that leaves none ends silently; a plain Fit All goes on to the
		// status message below.
		if (OnlyHullIds && Hulls.IsEmpty())
		{
			return;
		}
		bContinueOnFailure = true;
	}
	else if (FTWHullDef* Active = GetActiveHull())
	{
		if (Active->bLocked && !bStrokeOpen)
		{
			ShowLockedHullNotice(*Active);
			return;
		}
		if (bAuto && Active->Type != ETWHullType::AutoDecompose)
		{
			// Modify comes before the type changes so that undo can restore the old one. The
			// invalidation raises EditRevision before the job records it below, so this change
			// does not make the new job look outdated.
			FScopedTransaction Transaction(LOCTEXT("AutoHullTransaction", "Set Automatic Collision Hull"));
			Data->Modify();
			Active->Type = ETWHullType::AutoDecompose;
			InvalidateHullResults(Active->Id);
			RefreshHullDetails();
		}
		Active = GetActiveHull();
		// Copy points into Hulls, and later additions may move that storage, so it is used only
		// before them.
		FTWHullDef& Copy = Hulls.Add_GetRef(Active->MakeWorkingCopy());
		if (bStrokeOpen)
		{
			// The open stroke's triangles replace the stored ones. A set has no dependable order,
			// so they are sorted.
			Copy.Triangles = Stroke.Triangles.Array();
			Copy.Triangles.Sort();
		}
		else if (!bAuto)
		{
			// Linked mirrors that lack a result join the fit. With one such mirror Hulls holds 2
			// entries, so a failure of one does not stop the other.
			for (const FGuid& MirrorId : TW::CollectMirrorDescendants(Data->Hulls, Active->Id))
			{
				const FTWHullDef* Mirror = FindHull(MirrorId);
				if (Mirror && !Mirror->bStale && !Mirror->bLocked && Mirror->GetContentKind() == ETWHullContent::Painted &&
					!HullPreviewShapes.Contains(MirrorId))
				{
					Hulls.Add(Mirror->MakeWorkingCopy());
				}
			}
		}
		bContinueOnFailure = Hulls.Num() > 1;
	}
	if (Hulls.IsEmpty())
	{
		StatusText = LOCTEXT("FitNothing", "Add a hull and select triangles before fitting.");
		return;
	}

	// The job's ids and copies are recorded before Hulls is moved into the task input.
	JobHullIds.Reset(Hulls.Num());
	for (const FTWHullDef& Hull : Hulls)
	{
		JobHullIds.Add(Hull.Id);
	}
	JobHulls = Hulls;
	// A fresh token, so cancelling an earlier job does not carry over to this one.
	JobCancelToken = FTWCancellationToken();
	JobEditRevision = EditRevision;
	JobProgress = MakeShared<std::atomic<double>>(0.0);
	HullsEditedDuringJob.Empty();
	bJobRunning = true;
	bJobIsQuality = false;
	bJobIsLiveFit = bStrokeOpen;
	JobStrokeSerial = StrokeSerial;
	if (bStrokeOpen)
	{
		LastLiveFitStartTime = FPlatformTime::Seconds();
	}
	else
	{
		StatusText = LOCTEXT("Generating", "Generating collision...");
	}

	FTWFitJobInput Input;
	Input.SharedAuthoringMesh = SharedAuthoringMesh;
	Input.SharedSourceTriangleIds = SharedSourceTriangleIds;
	Input.Hulls = MoveTemp(Hulls);
	Input.bAuto = bAuto;
	Input.bContinueOnFailure = bContinueOnFailure;
	Input.bLiveFit = bStrokeOpen;
	Input.CancelToken = JobCancelToken;
	Input.Progress = JobProgress;
	// The lambda owns its input and does not capture the toolkit, so edits made meanwhile cannot
	// change the hulls being fitted.
	JobTask = UE::Tasks::Launch(
		UE_SOURCE_LOCATION,
		[Input = MoveTemp(Input)]()
		{
			FTWEditorJobResult Job;
			const TSharedPtr<std::atomic<double>> Progress = Input.Progress;
			const TFunction<void(double)> Report = [Progress](double Fraction) { Progress->exchange(Fraction); };
			static const TMap<int32, int32> NoSourceIds;
			TW::RunHullFitJob(Job, *Input.SharedAuthoringMesh,
							  Input.SharedSourceTriangleIds ? *Input.SharedSourceTriangleIds : NoSourceIds, Input.Hulls,
							  Input.bAuto, Input.bContinueOnFailure, Input.CancelToken, Report, Input.bLiveFit);
			return Job;
		},
		UE::Tasks::ETaskPriority::BackgroundNormal);
}

// Cancels a running job of any kind, not just a live fit. bJobRunning stays set, so LaunchFit
// refuses new work until it is cleared.
void FTWStaticMeshEditorToolkit::ClearPendingLiveFits()
{
	bLiveFitPending = false;
	bFitAllPending = false;
	LiveFitHullIds.Empty();
	DropHeldLivePreview();
	if (bJobRunning)
	{
		JobCancelToken.Cancel();
	}
}

void FTWStaticMeshEditorToolkit::DropHeldLivePreview()
{
	if (!HeldLivePreviewHullId.IsValid())
	{
		return;
	}
	// Geometry without stored shapes exists only for the held preview and goes with it; where
	// shapes exist, the geometry belongs to a stored result and stays.
	if (!HullPreviewShapes.Contains(HeldLivePreviewHullId))
	{
		HullPreviewGeometry.Remove(HeldLivePreviewHullId);
	}
	HeldLivePreviewHullId.Invalidate();
	RedrawViewport();
}

// Ids add up over calls, and each successful call restarts the wait: with a delay of 0.25, calls
// at 10.0 and 10.1 give a due time of 10.35. Negative delays count as zero. If no hull qualifies,
// an earlier schedule stands.
void FTWStaticMeshEditorToolkit::ScheduleLiveFit(TConstArrayView<FGuid> HullIds, double DelaySeconds)
{
	if (!HullDetails || !HullDetails->bLiveFit || HullIds.IsEmpty())
	{
		return;
	}
	bool bAdded = false;
	for (const FGuid& Id : HullIds)
	{
		if (const FTWHullDef* Hull = FindHull(Id); Hull && !Hull->bStale && Hull->GetContentKind() == ETWHullContent::Painted)
		{
			LiveFitHullIds.Add(Id);
			bAdded = true;
		}
	}
	if (bAdded)
	{
		bLiveFitPending = true;
		LiveFitDueTime = FPlatformTime::Seconds() + FMath::Max(DelaySeconds, 0.0);
	}
}

namespace TW
{
FText FormatTextWithString(const FText& Pattern, const FString& Value)
{
	return FText::Format(Pattern, FText::FromString(Value));
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
