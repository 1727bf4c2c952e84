// The parallel-for that the solver is lent: the calling thread and up to a given number of helper tasks claim work
// items one at a time from a shared index until none are left.
#pragma once

#include "CoreMinimal.h"
#include "Tasks/Task.h"
#include "TarnwickCoACDApi.h"

namespace TW
{
// Runs Work(Job, i) once for every i in [0, Count) on the calling thread plus at most min(HelperCount, Count - 1)
// engine tasks at Priority, and returns once every item has run and no helper can start another. Returns the number of
// threads, the caller included, that ran at least one item (0 when Count < 1). A helper that cannot be launched only
// leaves more items to the others. Any thread.
int32 RunParallelWork(int32 Count, tw_coacd::WorkFunction Work, void* Job, int32 HelperCount,
					  UE::Tasks::ETaskPriority Priority);
} // namespace TW
