/*
 * Reads a job's progress through a shared atomic and abandons a job by signalling its token before
 * the task handle is replaced.
 */
#include "StaticMeshEditor/TWEditorJobState.h"

TOptional<float> FTWEditorJobState::GetJobProgress() const
{
	if (!JobProgress.IsValid())
	{
		return TOptional<float>();
	}
	return float(JobProgress->load());
}

void FTWEditorJobState::DiscardRunningJob()
{
	if (!bJobRunning)
	{
		return;
	}
	JobCancelToken.Cancel();
	JobTask = UE::Tasks::TTask<FTWEditorJobResult>();
	bJobRunning = false;
	bJobIsLiveFit = false;
	JobProgress.Reset();
}
