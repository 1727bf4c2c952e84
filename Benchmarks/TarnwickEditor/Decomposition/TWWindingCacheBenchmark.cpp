#include "Async/ParallelFor.h"
#include "Core/Decomposition/TWWindingCache.h"
#include "HAL/PlatformTime.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace
{
// A march's worth of distinct grid corners stored from the task workers, then all read back from them, as the two stages of
// the surface closing do; CpuS counts every thread.
void BM_WindingCacheStoreThenRead(benchmark::State& State)
{
	const int32 Count = int32(State.range(0));
	// Corners of a grid of 0.0137 cm cubes from an offset origin, as a march evaluates them.
	auto PointOf = [](int32 Index)
	{
		const double Cell = 0.0137;
		return FVector3d(-3.171 + Cell * (Index % 97), 1.093 + Cell * ((Index / 97) % 89), 0.377 + Cell * (Index / (97 * 89)));
	};
	const double StartCpu = FPlatformTime::GetProcessCPUTimeSeconds();
	for (auto _ : State)
	{
		FTWWindingCache Cache;
		ParallelFor(Count, [&](int32 Index) { Cache.Add(PointOf(Index), double(Index)); });
		std::atomic<int32> Found = 0;
		ParallelFor(Count,
					[&](int32 Index)
					{
						double Value = 0.0;
						if (Cache.Find(PointOf(Index), Value))
						{
							Found.fetch_add(1, std::memory_order_relaxed);
						}
					});
		benchmark::DoNotOptimize(Found.load());
	}
	State.counters["CpuS"] =
		(FPlatformTime::GetProcessCPUTimeSeconds() - StartCpu) / double(FMath::Max<int64>(State.iterations(), 1));
}
BENCHMARK(BM_WindingCacheStoreThenRead)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
