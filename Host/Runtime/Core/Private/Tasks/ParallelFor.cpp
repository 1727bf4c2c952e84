#include "Async/ParallelFor.h"

#include "Async/TaskGraphInterfaces.h"
#include "Tasks/Task.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace
{
// Indices are claimed in batches from one counter by the caller and by helper tasks. The caller keeps claiming
// until none are left and then waits for the helpers; a helper that never started is run (and finds nothing to do)
// by that wait, so the call cannot hang on a busy pool.
void RunParallel(const TCHAR* DebugName, int32 Num, int32 BatchSize, TFunctionRef<void(int32)> Body, EParallelForFlags Flags)
{
	if (Num <= 0)
	{
		return;
	}
	FTaskGraphInterface& TaskGraph = FTaskGraphInterface::Get();
	const bool bBackground = EnumHasAnyFlags(Flags, EParallelForFlags::BackgroundPriority);
	const int32 Workers =
		bBackground ? TaskGraph.GetNumBackgroundThreads() : TaskGraph.GetNumWorkerThreads() + TaskGraph.GetNumBackgroundThreads();
	if (Num == 1 || EnumHasAnyFlags(Flags, EParallelForFlags::ForceSingleThread) || Workers <= 0 ||
		FTaskGraphInterface::IsRunningInline())
	{
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Body(Index);
		}
		return;
	}

	const int32 Batch = std::max(1, BatchSize);
	const int32 Batches = (Num + Batch - 1) / Batch;
	std::atomic<int32> NextBatch{0};
	auto Drain = [&]()
	{
		for (;;)
		{
			const int32 Claimed = NextBatch.fetch_add(1, std::memory_order_relaxed);
			if (Claimed >= Batches)
			{
				return;
			}
			const int32 End = std::min(Num, (Claimed + 1) * Batch);
			for (int32 Index = Claimed * Batch; Index < End; ++Index)
			{
				Body(Index);
			}
		}
	};

	const int32 Helpers = std::min(Workers, Batches - 1);
	std::vector<UE::Tasks::FTask> Tasks;
	Tasks.reserve(Helpers);
	const UE::Tasks::ETaskPriority Priority =
		bBackground ? UE::Tasks::ETaskPriority::BackgroundNormal : UE::Tasks::ETaskPriority::Normal;
	for (int32 Helper = 0; Helper < Helpers; ++Helper)
	{
		Tasks.push_back(UE::Tasks::Launch(DebugName, Drain, Priority));
	}
	Drain();
	for (const UE::Tasks::FTask& Task : Tasks)
	{
		Task.Wait();
	}
}
} // namespace

void ParallelFor(int32 Num, TFunctionRef<void(int32)> Body, EParallelForFlags Flags)
{
	RunParallel(TEXT("ParallelFor"), Num, 1, Body, Flags);
}

void ParallelFor(int32 Num, TFunctionRef<void(int32)> Body, bool bForceSingleThread)
{
	RunParallel(TEXT("ParallelFor"), Num, 1, Body,
				bForceSingleThread ? EParallelForFlags::ForceSingleThread : EParallelForFlags::None);
}

void ParallelFor(const TCHAR* DebugName, int32 Num, int32 MinBatchSize, TFunctionRef<void(int32)> Body, EParallelForFlags Flags)
{
	RunParallel(DebugName, Num, MinBatchSize, Body, Flags);
}
