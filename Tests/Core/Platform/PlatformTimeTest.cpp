/*
 * Checks the clock functions, first under a fake time that a test sets and advances, then against
 * the real clocks. The fake time is shared by the whole process, so a scope object clears it
 * before other tests read the time. Real clocks are compared only with their own earlier readings.
 */
#include "HAL/PlatformTime.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Sets the fake time for one scope. The destructor clears it on any way out, including a failed
// ASSERT that returns early.
struct FFakeClockScope
{
	explicit FFakeClockScope(double Start) { FPlatformTime::SetFakeTimeForTesting(Start); }
	~FFakeClockScope() { FPlatformTime::ClearFakeTimeForTesting(); }
};
} // namespace

TEST(FPlatformTime, FakeClockDrivesSecondsAndCycles64)
{
	{
		FFakeClockScope Clock(100.0);
		EXPECT_TRUE(FPlatformTime::IsFakeTimeSet());
		EXPECT_EQ(FPlatformTime::Seconds(), 100.0);
		EXPECT_EQ(FPlatformTime::Seconds(), 100.0); // frozen until advanced
		FPlatformTime::AdvanceFakeTimeForTesting(2.5);
		EXPECT_EQ(FPlatformTime::Seconds(), 102.5);
		// The value goes through cycles and back, so rounding is allowed here, unlike in the exact
		// checks above.
		EXPECT_DOUBLE_EQ(FPlatformTime::ToSeconds64(FPlatformTime::Cycles64()), 102.5);

		// Shows that the fake time holds for other threads too and is not kept per thread.
		double SeenOnWorker = 0.0;
		std::thread Worker([&SeenOnWorker] { SeenOnWorker = FPlatformTime::Seconds(); });
		Worker.join();
		EXPECT_EQ(SeenOnWorker, 102.5);
	}
	EXPECT_FALSE(FPlatformTime::IsFakeTimeSet());
	EXPECT_NE(FPlatformTime::Seconds(), 102.5);
}

TEST(FPlatformTime, RealClocksNeverRunBackwards)
{
	const double S0 = FPlatformTime::Seconds();
	const uint64 C0 = FPlatformTime::Cycles64();
	const double S1 = FPlatformTime::Seconds();
	const uint64 C1 = FPlatformTime::Cycles64();
	// Two readings may fall on the same tick, so equal values pass.
	EXPECT_LE(S0, S1);
	EXPECT_LE(C0, C1);
	EXPECT_GT(FPlatformTime::GetSecondsPerCycle(), 0.0);
	EXPECT_GT(FPlatformTime::GetSecondsPerCycle64(), 0.0);
}

TEST(FPlatformTime, CPUTimeCountersGrowWithWork)
{
	const uint64 ThreadStart = FPlatformTime::GetThreadCPUCycles();
	const double ProcessStart = FPlatformTime::GetProcessCPUTimeSeconds();
	// Being volatile keeps the compiler from removing the loop, which would leave no work to
	// measure.
	volatile double Sink = 0.0;
	for (int Index = 0; Index < 5000000; ++Index)
	{
		Sink = Sink + Index * 0.5;
	}
	EXPECT_GT(FPlatformTime::GetThreadCPUCycles(), ThreadStart);
	EXPECT_GE(FPlatformTime::GetProcessCPUTimeSeconds(), ProcessStart);
	EXPECT_GT(FPlatformTime::GetTimeStampCounterFrequency(), 0.0);
}
