// Batches of independent work items, run through the host's parallel-for when the solve may fan out and
// inline otherwise. Results never depend on the host's scheduling: a failing batch reports the failure of its
// lowest-numbered failing item, and every item runs with the caller's floating-point control state.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <vector>

namespace tw_coacd
{
struct Callbacks;

// Runs one item: Closure is the caller's item data, Index in [0, count).
using WorkItemBody = void (*)(void* Closure, int32_t Index);

// One batch handed to the host; lives on the caller's stack for the duration of ParallelFor.
struct ParallelJob
{
	WorkItemBody Body = nullptr;
	void* Closure = nullptr;
	const Callbacks* HostCallbacks = nullptr;
	// The caller's floating-point control and status register (x86-64 MXCSR) at the start of the batch.
	uint32_t FloatControl = 0;
	bool bCollectFailures = false;
	std::atomic<bool> bCancelled{false};
	std::atomic<int32_t> LowestFailure{2147483647};
	std::vector<std::exception_ptr> Failures;
	std::vector<uint8_t> Ran;
	int32_t Count = 0;

	// Stores the item's exception and lowers LowestFailure to Index (never raises it).
	void RecordFailure(int32_t Index, std::exception_ptr Failure);
};

// Runs items 0 .. Count - 1. Throws Cancelled on cancellation; std::logic_error "The parallel-for callback returned
// before running every work item." when the host skipped an index; otherwise, without bCollectFailures, the
// exception of the lowest failing item. With bCollectFailures (OutFailures required), each item's non-cancellation
// exception stays in its entry of OutFailures (empty entries for items that succeeded).
void RunWorkItems(int32_t Count, WorkItemBody Body, void* Closure, bool bCollectFailures = false,
				  std::vector<std::exception_ptr>* OutFailures = nullptr);

// The work function handed to the host's ParallelFor (the WorkFunction of the API): Job is a ParallelJob*; indices
// outside the batch are ignored.
void RunWorkItem(void* Job, int32_t Index);

// Convenience over RunWorkItems for a callable taking the item index.
template <typename FunctionType>
void RunWorkItems(int32_t Count, FunctionType& Function, bool bCollectFailures = false,
				  std::vector<std::exception_ptr>* OutFailures = nullptr)
{
	RunWorkItems(
		Count, [](void* Closure, int32_t Index) { (*static_cast<FunctionType*>(Closure))(Index); }, &Function, bCollectFailures,
		OutFailures);
}
} // namespace tw_coacd
