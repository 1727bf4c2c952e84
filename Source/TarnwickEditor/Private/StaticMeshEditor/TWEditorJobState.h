// FTWEditorJobState: the one background job of a Static Mesh editor (Fit, Fit All, Auto, live fit or QA) with the
// copies it works on and its progress, the live-fit schedule, the hulls edited while the job ran, a pending Fit All,
// and what the tick kept of the last generation (its warnings, backend and solve time). Game thread; the task reads
// only its own copies.
#pragma once

#include "CoreMinimal.h"
#include "StaticMeshEditor/TWHullFitJob.h"
#include "Tasks/Task.h"
#include "TWCancellationToken.h"

#include <atomic>

class FTWEditorJobState
{
public:
	// The running fit job's fraction; unset without one (QA shows an indeterminate bar).
	TOptional<float> GetJobProgress() const;
	// Cancels the running job and forgets it without waiting; nothing of it is applied.
	void DiscardRunningJob();

	bool IsJobRunning() const { return bJobRunning; }
	bool IsJobLiveFit() const { return bJobRunning && bJobIsLiveFit; }
	bool IsLiveFitPending() const { return bLiveFitPending; }
	const TSet<FGuid>& GetLiveFitHullIds() const { return LiveFitHullIds; }
	const FGuid& GetHeldLivePreviewHullId() const { return HeldLivePreviewHullId; }
	bool IsFitAllPending() const { return bFitAllPending; }
	const TArray<FString>& GetLastGenerationWarnings() const { return LastGenerationWarnings; }
	FName GetLastBackendUsed() const { return LastBackendUsed; }
	double GetLastSolveSeconds() const { return LastSolveSeconds; }
	bool HasLastGeneration() const { return bHasLastGeneration; }

protected:
	bool bJobRunning = false;
	bool bJobIsQuality = false;
	bool bJobIsLiveFit = false;
	FTWCancellationToken JobCancelToken;
	TArray<FGuid> JobHullIds;
	UE::Tasks::TTask<FTWEditorJobResult> JobTask;
	TSharedPtr<std::atomic<double>> JobProgress;
	TArray<FTWHullDef> JobHulls;
	uint64 JobEditRevision = 0;
	int32 JobStrokeSerial = 0;

	bool bLiveFitPending = false;
	double LiveFitDueTime = 0.0;
	double LastLiveFitStartTime = 0.0;
	double LastLiveFitStatusTime = -1.0e30;
	TSet<FGuid> LiveFitHullIds;
	FGuid HeldLivePreviewHullId;
	TSet<FGuid> HullsEditedDuringJob;
	bool bFitAllPending = false;

	TArray<FString> LastGenerationWarnings;
	FName LastBackendUsed;
	double LastSolveSeconds = 0.0;
	bool bHasLastGeneration = false;
};
