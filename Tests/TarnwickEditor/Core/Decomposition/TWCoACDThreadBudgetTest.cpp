/*
 * Checks how many threads a CoACD solve may use, how concurrent solves share one process-wide
 * budget of helpers, and how the parallel loop hands out its items. The limits are read from
 * console variables and, on automatic, from the running task pool, so each case starts a pool
 * before it asks for them. A lease borrows helpers when it is built and returns them when it is
 * destroyed; the shared counter must therefore be zero after each scope. The last two cases run
 * the loop on its own, with jobs that count their items.
 */
#include "Core/Decomposition/TWCoACDThreadBudget.h"
#include "Core/Decomposition/TWParallelWork.h"
#include "TWCoACDTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using TWCoACDTest::FScopedConsoleVariable;
using TWCoACDTest::FScopedTaskPool;

TEST(TWCoACDThreadBudget, ExplicitSettingsAreCappedAndAutomaticFollowsTheTaskPool)
{
	// Automatic threads stop at 8 although the pool has 16 foreground workers, and fall to 3 when
	// the background workers are chosen. Explicit values win over the pool but are capped: 100
	// threads become 64, a budget of 1000 becomes 256. An automatic budget is the thread count
	// less the caller, as in 64 - 1 = 63, and a negative one counts as automatic.
	struct FCase
	{
		int32 MaxThreads;
		int32 HelperBudget;
		int32 BackgroundHelpers;
		int32 ExpectedMaxThreads;
		int32 ExpectedBudget;
	};
	// The pool below has 16 foreground and 3 background workers.
	const FCase Cases[] = {
		{1, 0, 0, 1, 0},	 {100, 0, 0, 64, 63}, {0, 1000, 0, 8, 256}, {0, 0, 0, 8, 7},
		{0, 0, 1, 3, 2},	 {5, 3, 1, 5, 3},	  {0, -4, 0, 8, 7},
	};
	const FScopedTaskPool Pool(16, 3);
	for (const FCase& Case : Cases)
	{
		const FScopedConsoleVariable MaxThreads(TEXT("tw.CoACD.MaxThreads"), Case.MaxThreads);
		const FScopedConsoleVariable Budget(TEXT("tw.CoACD.HelperBudget"), Case.HelperBudget);
		const FScopedConsoleVariable Background(TEXT("tw.CoACD.BackgroundHelpers"), Case.BackgroundHelpers);
		EXPECT_EQ(TW::GetCoACDMaxThreads(), Case.ExpectedMaxThreads) << Case.MaxThreads << " " << Case.BackgroundHelpers;
		EXPECT_EQ(TW::GetCoACDHelperBudget(), Case.ExpectedBudget) << Case.HelperBudget;
		EXPECT_EQ(TW::UseCoACDBackgroundHelpers(), Case.BackgroundHelpers != 0);
	}
}

TEST(TWCoACDThreadBudget, ConcurrentSolvesShareOneBudgetAndGiveItBack)
{
	const FScopedTaskPool Pool(16, 8);
	{
		const FScopedConsoleVariable Budget(TEXT("tw.CoACD.HelperBudget"), 3);
		TW::FTWCoACDHelperLease First;
		EXPECT_EQ(First.GetCount(), 3) << "the first solve takes the whole budget of 3";
		// A lease never waits: with nothing left it holds 0 helpers, and its solve can go on with
		// its own thread.
		TW::FTWCoACDHelperLease Second;
		EXPECT_EQ(Second.GetCount(), 0) << "a concurrent solve finds none free";
		EXPECT_EQ(TW::GCoACDBorrowedHelpers.load(), 3);
	}
	EXPECT_EQ(TW::GCoACDBorrowedHelpers.load(), 0);
	{
		// Automatic: one solve takes every helper its thread count allows (7 of 8 threads).
		TW::FTWCoACDHelperLease First;
		TW::FTWCoACDHelperLease Second;
		EXPECT_EQ(First.GetCount(), 7);
		EXPECT_EQ(Second.GetCount(), 0);
	}
	{
		const FScopedConsoleVariable MaxThreads(TEXT("tw.CoACD.MaxThreads"), 1);
		TW::FTWCoACDHelperLease Alone;
		// One thread is the caller itself, so there is no helper to ask for, whatever the budget.
		EXPECT_EQ(Alone.GetCount(), 0);
	}
	EXPECT_EQ(TW::GCoACDBorrowedHelpers.load(), 0);
}

TEST(TWCoACDThreadBudget, ManyThreadsBorrowingAtOnceNeverExceedTheBudget)
{
	const FScopedTaskPool Pool(16, 8);
	// Each lease wants 3 - 1 = 2 helpers. The budget of 5 is odd, so a third lease at the same
	// moment may get just 1, and eight threads always compete for it.
	const FScopedConsoleVariable Budget(TEXT("tw.CoACD.HelperBudget"), 5);
	const FScopedConsoleVariable MaxThreads(TEXT("tw.CoACD.MaxThreads"), 3);
	std::atomic<int32> MostSeen{0};
	std::vector<std::thread> Threads;
	for (int32 Index = 0; Index < 8; ++Index)
	{
		Threads.emplace_back(
			[&MostSeen]()
			{
				for (int32 Round = 0; Round < 2000; ++Round)
				{
					TW::FTWCoACDHelperLease Lease;
					EXPECT_LE(Lease.GetCount(), 2);
					// Read while the lease is still held, so the caller's own helpers are in the
					// count.
					const int32 Seen = TW::GCoACDBorrowedHelpers.load();
					int32 Most = MostSeen.load();
					// A failed exchange reloads Most, so the loop ends once this thread has stored
					// its value or another has stored one at least as high.
					while (Seen > Most && !MostSeen.compare_exchange_weak(Most, Seen))
					{
					}
				}
			});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_LE(MostSeen.load(), 5);
	EXPECT_EQ(TW::GCoACDBorrowedHelpers.load(), 0);
}

namespace
{
// One counter per item, atomic because the caller and the helpers add to them from different
// threads. The vector gets its size in the constructor, as atomics cannot be moved by a later
// resize.
struct FCountingJob
{
	std::vector<std::atomic<int32>> Runs;
	explicit FCountingJob(int32 Count) : Runs(Count) {}
	static void Work(void* Job, int32 Index) { static_cast<FCountingJob*>(Job)->Runs[Index].fetch_add(1); }
};
} // namespace

TEST(TWParallelWork, EveryItemRunsOnceOnTheCallerAndAtMostTheGivenHelpers)
{
	const FScopedTaskPool Pool(6, 2);
	struct FCase
	{
		int32 Count;
		int32 Helpers;
		int32 MaxThreads;
	};
	// The caller always counts: 3 helpers give at most 4 threads. A single item uses one thread
	// even with 4 helpers on offer, and no items use none.
	const FCase Cases[] = {{0, 4, 0}, {1, 4, 1}, {2, 0, 1}, {1000, 3, 4}, {5000, 7, 8}};
	for (const FCase& Case : Cases)
	{
		FCountingJob Job(Case.Count);
		const int32 Used =
			TW::RunParallelWork(Case.Count, &FCountingJob::Work, &Job, Case.Helpers, UE::Tasks::ETaskPriority::Normal);
		EXPECT_LE(Used, Case.MaxThreads) << Case.Count;
		EXPECT_EQ(Used == 0, Case.Count == 0);
		for (int32 Index = 0; Index < Case.Count; ++Index)
		{
			ASSERT_EQ(Job.Runs[Index].load(), 1) << "item " << Index << " of " << Case.Count;
		}
	}
}

TEST(TWParallelWork, ReturnsOnlyAfterEveryHelperHasLeft)
{
	const FScopedTaskPool Pool(4, 4);
	// Slow items keep helpers busy; the job lives on this stack, so a helper still running after the return would
	// write to a dead frame (caught by the sanitizers) and the count below would be short.
	for (int32 Round = 0; Round < 20; ++Round)
	{
		struct FSlowJob
		{
			std::atomic<int32> Done{0};
			static void Work(void* Job, int32)
			{
				std::this_thread::sleep_for(std::chrono::microseconds(50));
				static_cast<FSlowJob*>(Job)->Done.fetch_add(1);
			}
		} Job;
		TW::RunParallelWork(64, &FSlowJob::Work, &Job, 3, UE::Tasks::ETaskPriority::BackgroundNormal);
		// Read straight after the return with no further wait, so an item still in progress would
		// leave the count under 64.
		ASSERT_EQ(Job.Done.load(), 64);
	}
}
