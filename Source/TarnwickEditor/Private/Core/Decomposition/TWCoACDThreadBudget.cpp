#include "Core/Decomposition/TWCoACDThreadBudget.h"

#include "Async/TaskGraphInterfaces.h"
#include "HAL/PlatformMisc.h"
#include "TWConsoleObjects.h"

#include <algorithm>

namespace TW
{
std::atomic<int32> GCoACDBorrowedHelpers{0};

bool UseCoACDBackgroundHelpers()
{
	return CVarCoACDBackgroundHelpers.GetValueOnAnyThread() != 0;
}

int32 GetCoACDMaxThreads()
{
	const int32 Requested = CVarCoACDMaxThreads.GetValueOnAnyThread();
	if (Requested > 0)
	{
		return std::min(Requested, 64);
	}
	int32 Workers = 0;
	if (FTaskGraphInterface::IsRunning())
	{
		const FTaskGraphInterface& TaskGraph = FTaskGraphInterface::Get();
		Workers = TaskGraph.GetNumWorkerThreads();
		if (UseCoACDBackgroundHelpers())
		{
			Workers = std::min(Workers, TaskGraph.GetNumBackgroundThreads());
		}
	}
	else
	{
		Workers = FPlatformMisc::NumberOfWorkerThreadsToSpawn();
	}
	return std::max(std::min(Workers, 8), 1);
}

int32 GetCoACDHelperBudget()
{
	const int32 Requested = CVarCoACDHelperBudget.GetValueOnAnyThread();
	if (Requested > 0)
	{
		return std::min(Requested, 256);
	}
	return std::max(GetCoACDMaxThreads() - 1, 0);
}

int32 BorrowCoACDHelpers()
{
	return BorrowCoACDHelpers(GetCoACDMaxThreads() - 1);
}

int32 BorrowCoACDHelpers(int32 Wanted)
{
	const int32 Budget = GetCoACDHelperBudget();
	int32 Borrowed = GCoACDBorrowedHelpers.load();
	int32 Take = std::max(0, std::min(Budget - Borrowed, Wanted));
	while (Take > 0)
	{
		// On failure Borrowed holds the counter's current value, and the share is worked out again from it.
		if (GCoACDBorrowedHelpers.compare_exchange_weak(Borrowed, Borrowed + Take))
		{
			return Take;
		}
		Take = std::max(0, std::min(Budget - Borrowed, Wanted));
	}
	return 0;
}

void ReturnCoACDHelpers(int32 Count)
{
	if (Count > 0)
	{
		GCoACDBorrowedHelpers.fetch_sub(Count);
	}
}
} // namespace TW
