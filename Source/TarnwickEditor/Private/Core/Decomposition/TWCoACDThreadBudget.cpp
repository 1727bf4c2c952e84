/*
 * Decides how many threads a solve may use and lends helpers from one atomic counter shared by all
 * solves. The limits are read from console variables on each call, so a change takes effect at the
 * next borrow without touching helpers already lent. Every successful borrow must be matched by a
 * return of the same count, or the budget stays reduced for the rest of the process.
 */
#include "Core/Decomposition/TWCoACDThreadBudget.h"

#include "Async/TaskGraphInterfaces.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformMisc.h"

#include <algorithm>

namespace TW
{
namespace
{
// The console variables this budget reads on every solve; registered when the library loads.
TAutoConsoleVariable<int32> CVarCoACDMaxThreads(
	TEXT("tw.CoACD.MaxThreads"), 0,
	TEXT("Threads one CoACD collision solve may use, its own included. 0: automatic (up to 8 on desktop, never more than "
		 "the task workers that may run its extra threads; 2 on Android and iOS). 1: every solve on its own thread. "
		 "Results are the same for every value."));

TAutoConsoleVariable<int32> CVarCoACDHelperBudget(
	TEXT("tw.CoACD.HelperBudget"), 0,
	TEXT("Extra threads all CoACD solves running at once may borrow together. 0: one fewer than tw.CoACD.MaxThreads "
		 "allows. A solve that finds none free runs on its own thread, with the same result."));

TAutoConsoleVariable<int32> CVarCoACDBackgroundHelpers(
	TEXT("tw.CoACD.BackgroundHelpers"), 0,
	TEXT("Windows, macOS and Linux. 0 (default): a solve's extra threads run as normal-priority tasks, which every task "
		 "worker may take. 1: they run as background-priority tasks, which only the background workers take, so the "
		 "foreground workers stay free for frame work; the automatic tw.CoACD.MaxThreads then counts only the background "
		 "workers. Android and iOS always use background priority. Results are the same for every value."));
} // namespace

std::atomic<int32> GCoACDBorrowedHelpers{0};

bool UseCoACDBackgroundHelpers()
{
	return CVarCoACDBackgroundHelpers.GetValueOnAnyThread() != 0;
}

int32 GetCoACDMaxThreads()
{
	const int32 Requested = CVarCoACDMaxThreads.GetValueOnAnyThread();
	// Zero and negative values both select the automatic count.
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
	// 12 workers give 8 threads and 3 give 3; with none the answer is 1, the solving thread
	// itself.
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

// With a budget of 7, 5 already lent and 4 wanted, the caller gets 2.
int32 BorrowCoACDHelpers(int32 Wanted)
{
	const int32 Budget = GetCoACDHelperBudget();
	int32 Borrowed = GCoACDBorrowedHelpers.load();
	// The difference is negative when the budget was lowered below what is already lent; the clamp
	// turns that into no helpers.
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
	// A borrow that yielded nothing has nothing to give back, so returning its count leaves the
	// counter alone.
	if (Count > 0)
	{
		GCoACDBorrowedHelpers.fetch_sub(Count);
	}
}
} // namespace TW
