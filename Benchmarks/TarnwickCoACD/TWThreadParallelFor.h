// A parallel-for host for the solver's ParallelOptions that runs every batch on its own std::threads, taking item
// indices from a shared counter; used where no engine task system runs (benchmarks, tests).
#pragma once

#include "TarnwickCoACDApi.h"

namespace TW::Benchmark
{
struct FThreadParallelFor
{
	int32 ThreadCount = 1; // threads started per batch [Limit: >= 1]

	// The ParallelFor callback: User is the FThreadParallelFor. Returns after every item has run.
	static int32 Run(void* User, uint32 Count, tw_coacd::WorkFunction Work, void* Job);
	// Options that declare Concurrency and route batches to this host; this object must outlive the solve.
	tw_coacd::ParallelOptions Options(int32 Concurrency);
};
} // namespace TW::Benchmark
