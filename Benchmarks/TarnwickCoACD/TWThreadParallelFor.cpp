/*
 * Options hands the solver this object's address and Run; for each batch Run starts fresh threads
 * that draw item indices from one counter, and joins them before returning.
 */
#include "TWThreadParallelFor.h"

#include <atomic>
#include <thread>
#include <vector>

namespace TW::Benchmark
{
int32 FThreadParallelFor::Run(void* User, uint32 Count, tw_coacd::WorkFunction Work, void* Job)
{
	const FThreadParallelFor& Host = *static_cast<const FThreadParallelFor*>(User);
	std::atomic<uint32> Next{0};
	const auto Worker = [&]()
	{
		// Each fetch_add yields a different index, so no item runs twice; with Count 3, a thread
		// stops once it draws 3 or more.
		for (uint32 Index = Next.fetch_add(1); Index < Count; Index = Next.fetch_add(1))
		{
			Work(Job, static_cast<int32>(Index));
		}
	};
	std::vector<std::thread> Threads;
	for (int32 Thread = 0; Thread < Host.ThreadCount; ++Thread)
	{
		Threads.emplace_back(Worker);
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	return 0;
}

tw_coacd::ParallelOptions FThreadParallelFor::Options(int32 Concurrency)
{
	return tw_coacd::ParallelOptions{sizeof(tw_coacd::ParallelOptions), Concurrency, this, &FThreadParallelFor::Run};
}
} // namespace TW::Benchmark
