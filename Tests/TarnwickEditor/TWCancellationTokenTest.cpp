/*
 * Checks that copies of a token share one cancel flag while each copy carries its own deadline.
 * Cancel() on one copy reaches copies made before and after it, also on other threads;
 * SetTimeBudget() acts on the copy it is called on and on copies taken from that one later. The
 * deadline tests put a fake platform clock in place and move it by hand, so they never sleep.
 */
#include "TWCancellationToken.h"

#include "HAL/PlatformTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
struct FScopedFakeClock
{
	explicit FScopedFakeClock(double Seconds) { FPlatformTime::SetFakeTimeForTesting(Seconds); }
	~FScopedFakeClock() { FPlatformTime::ClearFakeTimeForTesting(); }
};
} // namespace

TEST(FTWCancellationToken, CancelThroughOneCopyStopsEveryCopyIncludingOnesOnWorkers)
{
	FTWCancellationToken Launcher;
	const FTWCancellationToken Before = Launcher;
	EXPECT_FALSE(Launcher.ShouldStop());

	std::atomic<bool> bWorkerSawStop{false};
	std::thread Worker(
		[Copy = Launcher, &bWorkerSawStop]
		{
			// Launcher has no deadline when it is copied, so only the shared flag ends this loop.
			// If Cancel() did not reach the copy, join() below would hang instead of an
			// expectation failing.
			while (!Copy.ShouldStop())
			{
				std::this_thread::yield();
			}
			bWorkerSawStop.store(true);
		});
	Before.Cancel();
	Worker.join();
	EXPECT_TRUE(bWorkerSawStop.load());
	EXPECT_TRUE(Launcher.ShouldStop());
	const FTWCancellationToken After = Launcher;
	EXPECT_TRUE(After.ShouldStop());

	// A relaunch makes a new token; the old job stays cancelled.
	Launcher = FTWCancellationToken();
	EXPECT_FALSE(Launcher.ShouldStop());
	EXPECT_TRUE(Before.ShouldStop());
}

TEST(FTWCancellationToken, DeadlineStopsOnlyTheCopiesThatCarryIt)
{
	FScopedFakeClock Clock(100.0);
	FTWCancellationToken Token;
	const FTWCancellationToken MadeBefore = Token;
	// The result is the absolute deadline on the platform clock: 100.0 + 0.01 = 100.01. The step
	// of 0.02 below moves the clock to about 100.02, just past it.
	EXPECT_DOUBLE_EQ(Token.SetTimeBudget(0.01), 100.01);
	const FTWCancellationToken MadeAfter = Token;
	EXPECT_FALSE(Token.ShouldStop());
	FPlatformTime::AdvanceFakeTimeForTesting(0.02);
	EXPECT_TRUE(Token.ShouldStop());
	EXPECT_TRUE(MadeAfter.ShouldStop());
	EXPECT_FALSE(MadeBefore.ShouldStop());
	// A new budget on the same copy moves the deadline again.
	Token.SetTimeBudget(1.0);
	EXPECT_FALSE(Token.ShouldStop());
}

TEST(FTWCancellationToken, BudgetsThatAreNotPositiveClearTheDeadline)
{
	FScopedFakeClock Clock(50.0);
	// NaN compares false with everything, so a plain "Budget <= 0" test would not catch it.
	const double Budgets[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()};
	for (const double Budget : Budgets)
	{
		FTWCancellationToken Token;
		Token.SetTimeBudget(0.5);
		EXPECT_EQ(Token.SetTimeBudget(Budget), 0.0) << Budget;
		// Goes well past the first 0.5 s budget, so a deadline that was kept would show. The clock
		// runs on from case to case (50, 60, 70, 80).
		FPlatformTime::AdvanceFakeTimeForTesting(10.0);
		EXPECT_FALSE(Token.ShouldStop()) << Budget;
		Token.Cancel();
		EXPECT_TRUE(Token.ShouldStop()) << Budget;
		Token.SetTimeBudget(100.0);
		EXPECT_TRUE(Token.ShouldStop()) << "a cancelled token stays stopped";
	}
}

TEST(FTWCancellationToken, WorkerCopyKeepsTheFlagAliveAfterTheLauncherGoesAway)
{
	FTWCancellationToken* Launcher = new FTWCancellationToken();
	const FTWCancellationToken Worker = *Launcher;
	Launcher->Cancel();
	delete Launcher;
	EXPECT_TRUE(Worker.ShouldStop());
}
