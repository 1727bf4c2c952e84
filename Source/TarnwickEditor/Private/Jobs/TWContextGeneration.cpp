/*
 * Runs context generation as background tasks and stops them at shutdown. StartContextGeneration
 * wraps a request in a shared job, launches a task that fills the job's result, and registers the
 * job; progress passes between threads under the job's lock. ShutdownContextGeneration refuses new
 * jobs, cancels the registered ones and waits for them.
 */
#include "Jobs/TWContextGeneration.h"

#include "CoreGlobals.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"
#include "Jobs/TWContextGenerationWorker.h"
#include "Misc/ScopeLock.h"

namespace
{
using FJobPtr = TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe>;
using FJobWeakPtr = TWeakPtr<FTWContextGenerationJob, ESPMode::ThreadSafe>;

bool bGenerationShuttingDown = false;

// Entries are weak so that the registry does not keep a finished job and its result in memory.
TArray<FJobWeakPtr>& GetRegistry()
{
	static TArray<FJobWeakPtr> Registry;
	return Registry;
}
} // namespace

void FTWContextGenerationJob::ReportProgress(double Fraction, const FString& InStage)
{
	// NaN is replaced before clamping because comparisons with it are false and would let it
	// through.
	const double Clamped = FMath::Clamp(FMath::IsNaN(Fraction) ? 0.0 : Fraction, 0.0, 1.0);
	FScopeLock Lock(&ProgressLock);
	// Progress does not run backwards: a report of 0.4 after 0.6 leaves 0.6, though the stage text
	// is still replaced.
	Progress = FMath::Max(Progress, Clamped);
	Stage = InStage;
}

void FTWContextGenerationJob::GetProgress(double& OutFraction, FString& OutStage) const
{
	FScopeLock Lock(&ProgressLock);
	OutFraction = Progress;
	OutStage = Stage;
}

TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> TW::StartContextGeneration(FTWContextGenerationRequest&& Request)
{
	check(IsInGameThread());
	if (bGenerationShuttingDown)
	{
		return nullptr;
	}
	GetRegistry().RemoveAll(
		[](const FJobWeakPtr& Entry)
		{
			const FJobPtr Job = Entry.Pin();
			return !Job || !Job->Task.IsValid() || Job->Task.IsCompleted();
		});
	FJobPtr Job = MakeShared<FTWContextGenerationJob, ESPMode::ThreadSafe>();
	Job->Request = MoveTemp(Request);
	// The task holds the job, so a caller that drops its pointer does not end the run.
	Job->Task = UE::Tasks::Launch(
		TEXT(__FILE__ ":StartContextGeneration"),
		[Job]()
		{
			const FTWGenerationProgress Progress = [Job](double Fraction, const FString& Stage)
			{ Job->ReportProgress(Fraction, Stage); };
			FTWContextGenerationResult Local = TW::RunContextGeneration(Job->Request, Job->Token, Progress);
			// Written without a lock, so other threads may read Result only once Task has
			// completed.
			Job->Result = MoveTemp(Local);
		},
		UE::Tasks::ETaskPriority::Normal);
	GetRegistry().Add(Job);
	return Job;
}

void TW::ShutdownContextGeneration()
{
	check(IsInGameThread());
	bGenerationShuttingDown = true;
	TArray<FJobPtr> Running;
	for (const FJobWeakPtr& Entry : GetRegistry())
	{
		if (const FJobPtr Job = Entry.Pin())
		{
			Job->Token.Cancel();
			Running.Add(Job);
		}
	}
	// Waiting starts only after every token is cancelled, so the jobs wind down side by side. The
	// strong pointers in Running keep each job alive until its wait ends.
	for (const FJobPtr& Job : Running)
	{
		if (Job->Task.IsValid())
		{
			Job->Task.Wait();
		}
	}
	GetRegistry().Empty();
}

bool TW::IsContextGenerationShuttingDown()
{
	return bGenerationShuttingDown;
}

void TW::Private::ResetContextGenerationShutdownForTests()
{
	check(IsInGameThread());
	bGenerationShuttingDown = false;
}
