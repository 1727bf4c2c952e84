#include "Async/ParallelFor.h"
#include "Async/TaskGraphInterfaces.h"
#include "Tasks/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
struct FScopedTaskGraph
{
	FScopedTaskGraph(int32 Foreground, int32 Background) { FTaskGraphInterface::Startup(Foreground, Background); }
	~FScopedTaskGraph() { FTaskGraphInterface::Shutdown(); }
};

// Launches two tasks at one priority where the first waits (up to Patience) for the second to start, and reports
// whether they ran at the same time.
bool RunConcurrently(UE::Tasks::ETaskPriority Priority, std::chrono::milliseconds Patience)
{
	std::atomic<bool> bFirstStarted{false};
	std::atomic<bool> bSecondStarted{false};
	std::atomic<bool> bReleaseSecond{false};
	UE::Tasks::TTask<bool> First = UE::Tasks::Launch(
		TEXT("First"),
		[&]
		{
			bFirstStarted.store(true);
			const auto Deadline = std::chrono::steady_clock::now() + Patience;
			while (!bSecondStarted.load() && std::chrono::steady_clock::now() < Deadline)
			{
				std::this_thread::yield();
			}
			return bSecondStarted.load();
		},
		Priority);
	// The first task must hold its worker before the second is queued; waiting on it earlier would run it here.
	while (!bFirstStarted.load())
	{
		std::this_thread::yield();
	}
	UE::Tasks::FTask Second = UE::Tasks::Launch(
		TEXT("Second"),
		[&]
		{
			bSecondStarted.store(true);
			while (!bReleaseSecond.load() && !First.IsCompleted())
			{
				std::this_thread::yield();
			}
		},
		Priority);
	const bool bConcurrent = First.GetResult();
	bReleaseSecond.store(true);
	Second.Wait();
	return bConcurrent;
}
} // namespace

TEST(UETasks, LaunchReturnsTheBodysResultAndWaitRunsUnstartedTasks)
{
	FScopedTaskGraph TaskGraph(2, 1);
	EXPECT_TRUE(FTaskGraphInterface::IsRunning());
	EXPECT_EQ(FTaskGraphInterface::Get().GetNumWorkerThreads(), 2);
	EXPECT_EQ(FTaskGraphInterface::Get().GetNumBackgroundThreads(), 1);

	std::vector<UE::Tasks::TTask<int32>> Tasks;
	for (int32 Index = 0; Index < 64; ++Index)
	{
		Tasks.push_back(UE::Tasks::Launch(TEXT("Square"), [Index] { return Index * Index; }));
	}
	for (int32 Index = 0; Index < 64; ++Index)
	{
		EXPECT_EQ(Tasks[Index].GetResult(), Index * Index);
		EXPECT_TRUE(Tasks[Index].IsCompleted());
	}
}

TEST(UETasks, DroppedHandleKeepsTheTaskRunning)
{
	FScopedTaskGraph TaskGraph(1, 0);
	std::atomic<int32> Runs{0};
	UE::Tasks::Launch(TEXT("Dropped"), [&Runs] { ++Runs; });
	FTaskGraphInterface::Shutdown(); // drains the queue
	EXPECT_EQ(Runs.load(), 1);
}

TEST(UETasks, BackgroundTasksRunOnlyOnBackgroundWorkersWhileNormalTasksUseEveryWorker)
{
	FScopedTaskGraph TaskGraph(1, 1);
	// One background worker: two background tasks can never overlap, even with foreground workers idle.
	EXPECT_FALSE(RunConcurrently(UE::Tasks::ETaskPriority::BackgroundNormal, std::chrono::milliseconds(200)));
	// Normal tasks may take the foreground and the background worker at once.
	EXPECT_TRUE(RunConcurrently(UE::Tasks::ETaskPriority::Normal, std::chrono::seconds(30)));
}

TEST(UETasks, WithoutWorkersOrInInlineModeTasksRunInsideLaunch)
{
	struct FCase
	{
		int32 Foreground;
		int32 Background;
		bool bInline;
		UE::Tasks::ETaskPriority Priority;
	};
	const FCase Cases[] = {
		{0, 0, false, UE::Tasks::ETaskPriority::Normal},
		{2, 0, false, UE::Tasks::ETaskPriority::BackgroundNormal}, // no worker may take it
		{2, 2, true, UE::Tasks::ETaskPriority::Normal},
	};
	for (const FCase& Case : Cases)
	{
		FScopedTaskGraph TaskGraph(Case.Foreground, Case.Background);
		FTaskGraphInterface::SetRunInlineForTesting(Case.bInline);
		const std::thread::id Caller = std::this_thread::get_id();
		std::thread::id Runner;
		UE::Tasks::FTask Task = UE::Tasks::Launch(
			TEXT("Inline"), [&Runner] { Runner = std::this_thread::get_id(); }, Case.Priority);
		EXPECT_TRUE(Task.IsCompleted());
		EXPECT_EQ(Runner, Caller);
		FTaskGraphInterface::SetRunInlineForTesting(false);
	}
}

TEST(ParallelFor, CallsTheBodyOnceForEveryIndex)
{
	FScopedTaskGraph TaskGraph(3, 1);
	struct FCase
	{
		int32 Num;
		EParallelForFlags Flags;
	};
	const FCase Cases[] = {{0, EParallelForFlags::None},
						   {1, EParallelForFlags::None},
						   {1000, EParallelForFlags::None},
						   {1000, EParallelForFlags::BackgroundPriority},
						   {257, EParallelForFlags::ForceSingleThread}};
	for (const FCase& Case : Cases)
	{
		std::vector<std::atomic<int32>> Counts(Case.Num);
		ParallelFor(
			Case.Num, [&](int32 Index) { Counts[Index].fetch_add(1); }, Case.Flags);
		for (int32 Index = 0; Index < Case.Num; ++Index)
		{
			ASSERT_EQ(Counts[Index].load(), 1) << Case.Num << " index " << Index;
		}
	}
}

TEST(ParallelFor, TheCallerDoesTheWorkWhileEveryWorkerIsBusy)
{
	FScopedTaskGraph TaskGraph(1, 1);
	std::atomic<bool> bRelease{false};
	std::vector<UE::Tasks::FTask> Blockers;
	// Normal tasks may run on both workers; the queue hands them out first come, first served.
	for (int32 Index = 0; Index < 2; ++Index)
	{
		Blockers.push_back(UE::Tasks::Launch(TEXT("Blocker"),
											 [&bRelease]
											 {
												 while (!bRelease.load())
												 {
													 std::this_thread::yield();
												 }
											 }));
	}
	std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let both workers pick up a blocker
	const std::thread::id Caller = std::this_thread::get_id();
	std::atomic<int32> OnCaller{0};
	ParallelFor(100, [&](int32) { OnCaller.fetch_add(std::this_thread::get_id() == Caller ? 1 : 0); });
	bRelease.store(true);
	for (const UE::Tasks::FTask& Blocker : Blockers)
	{
		Blocker.Wait();
	}
	EXPECT_EQ(OnCaller.load(), 100);
}

TEST(ParallelFor, NestedCallsFromWorkersFinish)
{
	FScopedTaskGraph TaskGraph(2, 0);
	std::atomic<int32> Total{0};
	ParallelFor(8, [&](int32) { ParallelFor(50, [&](int32) { Total.fetch_add(1); }); });
	EXPECT_EQ(Total.load(), 400);
}
