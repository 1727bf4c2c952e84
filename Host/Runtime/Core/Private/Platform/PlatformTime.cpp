/*
 * Supplies wall, cycle and CPU-time clocks. Seconds and Cycles64 follow the fake time while it is
 * set; Cycles, the time stamp counter and the CPU times keep reading real clocks. CPU cycle counts
 * are not measured directly but derived from CPU seconds and the measured counter frequency.
 */
#include "HAL/PlatformTime.h"

#include "Misc/AssertionMacros.h"

#include <atomic>
#include <mutex>
#include <sys/resource.h>
#include <time.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace
{
constexpr double SecondsPerCycle = 1.0e-6;	 // Cycles() counts microseconds
constexpr double SecondsPerCycle64 = 1.0e-7; // Cycles64() counts 100 ns ticks, as the engine's Linux clock does

// Atomics, so a test thread may move the fake clock while workers read it.
std::atomic<bool> GFakeTimeSet{false};
std::atomic<double> GFakeSeconds{0.0};

// The monotonic clock has no tie to the calendar, so only differences between readings mean
// anything.
double MonotonicSeconds()
{
	timespec Now;
	clock_gettime(CLOCK_MONOTONIC, &Now);
	return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1.0e-9;
}

uint64 MonotonicNanoseconds(clockid_t Clock)
{
	timespec Now;
	clock_gettime(Clock, &Now);
	return static_cast<uint64>(Now.tv_sec) * 1000000000ull + static_cast<uint64>(Now.tv_nsec);
}

// Counts ticks over at least 50 ms of monotonic time: 150000000 ticks in 0.05 s make 3000000000
// per second. An interrupted nanosleep does no harm, because the loop goes by the clock and not by
// the number of pauses.
double MeasureTimeStampCounterFrequency()
{
	const double StartSeconds = MonotonicSeconds();
	const uint64 StartTicks = FPlatformTime::ReadTimeStampCounter();
	double Elapsed = 0.0;
	uint64 EndTicks = StartTicks;
	do
	{
		timespec Pause{0, 5 * 1000 * 1000};
		nanosleep(&Pause, nullptr);
		EndTicks = FPlatformTime::ReadTimeStampCounter();
		Elapsed = MonotonicSeconds() - StartSeconds;
	} while (Elapsed < 0.05);
	return static_cast<double>(EndTicks - StartTicks) / Elapsed;
}
} // namespace

double FPlatformTime::Seconds()
{
	if (GFakeTimeSet.load())
	{
		return GFakeSeconds.load();
	}
	return MonotonicSeconds();
}

uint32 FPlatformTime::Cycles()
{
	// The cast wraps after 2^32 microseconds, about 71.6 minutes. Unsigned subtraction of two
	// readings still gives the right interval if it is shorter than that.
	return static_cast<uint32>(MonotonicNanoseconds(CLOCK_MONOTONIC) / 1000ull);
}

uint64 FPlatformTime::Cycles64()
{
	if (GFakeTimeSet.load())
	{
		return static_cast<uint64>(GFakeSeconds.load() / SecondsPerCycle64);
	}
	// 1.5 seconds is 1500000000 ns and becomes 15000000 ticks.
	return MonotonicNanoseconds(CLOCK_MONOTONIC) / 100ull;
}

double FPlatformTime::GetSecondsPerCycle()
{
	return SecondsPerCycle;
}

double FPlatformTime::GetSecondsPerCycle64()
{
	return SecondsPerCycle64;
}

void FPlatformTime::SetFakeTimeForTesting(double FakeSeconds)
{
	// The value is stored before the flag, so a reader that sees the flag set cannot pick up the
	// seconds from before this call.
	GFakeSeconds.store(FakeSeconds);
	GFakeTimeSet.store(true);
}

void FPlatformTime::AdvanceFakeTimeForTesting(double DeltaSeconds)
{
	checkf(GFakeTimeSet.load(), "AdvanceFakeTimeForTesting needs SetFakeTimeForTesting first");
	double Current = GFakeSeconds.load();
	// A failed exchange reloads Current, so when two threads advance the clock together both
	// deltas count.
	while (!GFakeSeconds.compare_exchange_weak(Current, Current + DeltaSeconds))
	{
	}
}

void FPlatformTime::ClearFakeTimeForTesting()
{
	GFakeTimeSet.store(false);
}

bool FPlatformTime::IsFakeTimeSet()
{
	return GFakeTimeSet.load();
}

uint64 FPlatformTime::ReadTimeStampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
	return __rdtsc();
#else
	return MonotonicNanoseconds(CLOCK_MONOTONIC_RAW);
#endif
}

double FPlatformTime::GetTimeStampCounterFrequency()
{
	// The first caller waits for the measurement, at least 50 ms; later calls return the stored
	// value.
	static const double Frequency = MeasureTimeStampCounterFrequency();
	return Frequency;
}

double FPlatformTime::GetThreadCPUTimeSeconds()
{
	return static_cast<double>(MonotonicNanoseconds(CLOCK_THREAD_CPUTIME_ID)) * 1.0e-9;
}

double FPlatformTime::GetProcessCPUTimeSeconds()
{
	rusage Usage;
	getrusage(RUSAGE_SELF, &Usage);
	const auto ToSeconds = [](const timeval& Value)
	{ return static_cast<double>(Value.tv_sec) + static_cast<double>(Value.tv_usec) * 1.0e-6; };
	// User and kernel time are summed over all threads, so this can grow faster than wall time.
	return ToSeconds(Usage.ru_utime) + ToSeconds(Usage.ru_stime);
}

uint64 FPlatformTime::GetThreadCPUCycles()
{
	return static_cast<uint64>(GetThreadCPUTimeSeconds() * GetTimeStampCounterFrequency());
}

uint64 FPlatformTime::GetProcessCPUCycles()
{
	return static_cast<uint64>(GetProcessCPUTimeSeconds() * GetTimeStampCounterFrequency());
}
