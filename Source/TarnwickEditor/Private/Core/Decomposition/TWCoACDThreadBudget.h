// The process-wide budget of solver helper threads. Every CoACD solve may use up to GetCoACDMaxThreads threads, its
// own included; the extra ones are borrowed from one counter that all solves running at once share, so that many
// concurrent solves cannot flood the task system. Borrowing never blocks: a solve that finds no helper free runs on
// its own thread, with the same result.
#pragma once

#include "CoreMinimal.h"
#include "Tasks/Task.h"

#include <atomic>

namespace TW
{
// Helper threads currently borrowed by all running CoACD solves together; 0 between solves.
extern std::atomic<int32> GCoACDBorrowedHelpers;

// Threads one solve may use, its own included: tw.CoACD.MaxThreads capped at 64 when set; otherwise the task workers
// that may run helpers (the background workers only with tw.CoACD.BackgroundHelpers), capped at 8. At least 1.
int32 GetCoACDMaxThreads();

// Helpers that all solves may hold together: tw.CoACD.HelperBudget capped at 256 when set, else GetCoACDMaxThreads - 1.
int32 GetCoACDHelperBudget();

// Whether tw.CoACD.BackgroundHelpers is non-zero: helper tasks then run at background priority.
bool UseCoACDBackgroundHelpers();

// Borrows up to Wanted helpers (by default GetCoACDMaxThreads - 1) from GCoACDBorrowedHelpers with a compare-and-swap
// loop, within the shared budget; returns how many were taken (possibly 0). The caller gives them back with
// ReturnCoACDHelpers.
int32 BorrowCoACDHelpers();
int32 BorrowCoACDHelpers(int32 Wanted);
void ReturnCoACDHelpers(int32 Count);

// Borrowed helpers given back when the scope ends, on every exit path.
class FTWCoACDHelperLease
{
public:
	FTWCoACDHelperLease() : Count(BorrowCoACDHelpers()) {}
	explicit FTWCoACDHelperLease(int32 Wanted) : Count(BorrowCoACDHelpers(Wanted)) {}
	~FTWCoACDHelperLease() { ReturnCoACDHelpers(Count); }
	FTWCoACDHelperLease(const FTWCoACDHelperLease&) = delete;
	FTWCoACDHelperLease& operator=(const FTWCoACDHelperLease&) = delete;

	int32 GetCount() const { return Count; }

private:
	int32 Count;
};
} // namespace TW
