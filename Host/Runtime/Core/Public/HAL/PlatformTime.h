// High-resolution clocks. Seconds() and Cycles64() follow a fake clock while a test has set one.
#pragma once

#include "HAL/Platform.h"

struct CORE_API FPlatformTime
{
	// Seconds since an arbitrary start (monotonic), or the fake time while it is set.
	static double Seconds();

	// Ticks of a monotonic counter; GetSecondsPerCycle() converts them to seconds. Cycles() wraps after
	// about 71 minutes (microsecond ticks); Cycles64() uses the same tick and follows the fake clock.
	static uint32 Cycles();
	static uint64 Cycles64();
	static double GetSecondsPerCycle();
	static double GetSecondsPerCycle64();

	static double ToSeconds(uint32 Cycles) { return GetSecondsPerCycle() * Cycles; }
	static double ToSeconds64(uint64 Cycles) { return GetSecondsPerCycle64() * static_cast<double>(Cycles); }
	static float ToMilliseconds(uint32 Cycles) { return static_cast<float>(ToSeconds(Cycles) * 1000.0); }
	static double ToMilliseconds64(uint64 Cycles) { return ToSeconds64(Cycles) * 1000.0; }

	// Fake clock for tests: while set, Seconds() returns the fake time and Cycles64() the same moment in ticks.
	// Only tests call these; the clock is process-wide and safe to read from any thread. Sleep is not affected.
	static void SetFakeTimeForTesting(double FakeSeconds);
	static void AdvanceFakeTimeForTesting(double DeltaSeconds); // requires a set fake clock
	static void ClearFakeTimeForTesting();
	static bool IsFakeTimeSet();

	// Linux stand-ins for the Windows cycle counters a benchmark reads.
	// The processor's time-stamp counter (rdtsc on x86-64; nanoseconds of a raw monotonic clock elsewhere).
	static uint64 ReadTimeStampCounter();
	// Time-stamp counter ticks per second, measured once per process over at least 0.05 s of wall clock.
	static double GetTimeStampCounterFrequency();
	// CPU time used so far by the calling thread (CLOCK_THREAD_CPUTIME_ID) or by the whole process (getrusage,
	// user + system), in seconds and in time-stamp counter ticks at the measured frequency.
	static double GetThreadCPUTimeSeconds();
	static double GetProcessCPUTimeSeconds();
	static uint64 GetThreadCPUCycles();
	static uint64 GetProcessCPUCycles();
};
