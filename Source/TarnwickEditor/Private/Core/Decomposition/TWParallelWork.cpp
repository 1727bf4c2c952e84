#include "Core/Decomposition/TWParallelWork.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace TW
{
namespace
{
// Shared by the caller and every helper task it launched, so that a helper that starts after the caller has returned
// still finds valid state (and then claims nothing).
struct FTWParallelWorkState
{
	int32 Count = 0;
	tw_coacd::WorkFunction Work = nullptr;
	void* Job = nullptr;
	std::atomic<int32> NextIndex{0};
	std::atomic<int32> ActiveHelpers{0};
	std::atomic<bool> bCallerDone{false};
	std::atomic<int32> ThreadsUsed{0};
	std::mutex Mutex;
	std::condition_variable HelpersLeft;
};

void ClaimAndRun(FTWParallelWorkState& State)
{
	bool bCounted = false;
	for (int32 Index = State.NextIndex.fetch_add(1); Index < State.Count; Index = State.NextIndex.fetch_add(1))
	{
		if (!bCounted)
		{
			State.ThreadsUsed.fetch_add(1);
			bCounted = true;
		}
		State.Work(State.Job, Index);
	}
}

void RunHelper(FTWParallelWorkState& State)
{
	// Entering before reading bCallerDone, with the caller setting bCallerDone before reading ActiveHelpers (both
	// sequentially consistent), means the caller never returns while this helper can still claim an item.
	State.ActiveHelpers.fetch_add(1);
	if (!State.bCallerDone.load())
	{
		ClaimAndRun(State);
	}
	if (State.ActiveHelpers.fetch_sub(1) == 1)
	{
		std::lock_guard<std::mutex> Lock(State.Mutex);
		State.HelpersLeft.notify_all();
	}
}
} // namespace

int32 RunParallelWork(int32 Count, tw_coacd::WorkFunction Work, void* Job, int32 HelperCount, UE::Tasks::ETaskPriority Priority)
{
	if (Count < 1)
	{
		return 0;
	}
	const std::shared_ptr<FTWParallelWorkState> State = std::make_shared<FTWParallelWorkState>();
	State->Count = Count;
	State->Work = Work;
	State->Job = Job;

	const int32 Helpers = std::min(HelperCount, Count - 1);
	for (int32 HelperIndex = 0; HelperIndex < Helpers; ++HelperIndex)
	{
		UE::Tasks::Launch(
			UE_SOURCE_LOCATION, [State]() { RunHelper(*State); }, Priority);
	}

	ClaimAndRun(*State);
	State->bCallerDone.store(true);
	if (State->ActiveHelpers.load() != 0)
	{
		std::unique_lock<std::mutex> Lock(State->Mutex);
		State->HelpersLeft.wait(Lock, [&State]() { return State->ActiveHelpers.load() == 0; });
	}
	return State->ThreadsUsed.load();
}
} // namespace TW
