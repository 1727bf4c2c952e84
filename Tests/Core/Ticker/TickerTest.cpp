/*
 * Drives FTSTicker by hand with fixed time steps, so the results do not depend on the real clock.
 * A callback returns true to stay registered and false to end, and it may add or remove callbacks
 * while a tick is running.
 */
#include "Containers/Ticker.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FTSTicker, DelayedCallbackFiresOnTheFirstTickPastItsDelayThenEveryDelay)
{
	FTSTicker Ticker;
	std::vector<int32> FiredFrames;
	int32 Frame = 0;
	Ticker.AddTicker(TEXT("Every quarter second"), 0.25f,
					 [&](float)
					 {
						 FiredFrames.push_back(Frame);
						 return true;
					 });
	// The callback captures Frame by reference, so each firing records the tick it happened in.
	// Eight ticks reach about 0.8, short of a third firing.
	for (Frame = 1; Frame <= 8; ++Frame)
	{
		Ticker.Tick(0.1f);
	}
	// 0.3 is the first time past 0.25; it fires again once 0.25 more have passed (0.6) and again at 0.9 > 0.85.
	EXPECT_EQ(FiredFrames, (std::vector<int32>{3, 6}));
}

TEST(FTSTicker, ReturningFalseOrRemovingEndsTheCallback)
{
	FTSTicker Ticker;
	int32 OnceRuns = 0;
	int32 RemovedRuns = 0;
	int32 EveryFrameRuns = 0;
	Ticker.AddTicker(TEXT("Once"), 0.0f,
					 [&](float)
					 {
						 ++OnceRuns;
						 return false;
					 });
	FTSTicker::FDelegateHandle Removed = Ticker.AddTicker(TEXT("Removed"), 0.0f,
														  [&](float)
														  {
															  ++RemovedRuns;
															  return true;
														  });
	// A callback may remove another one that is due in the same tick; the removed one is not called.
	Ticker.AddTicker(TEXT("Remover"), 0.0f,
					 [&](float)
					 {
						 ++EveryFrameRuns;
						 // This runs again on the second tick, so removing a handle that is
						 // already gone must be harmless.
						 FTSTicker::RemoveTicker(Removed);
						 return true;
					 });
	Ticker.Tick(0.016f);
	Ticker.Tick(0.016f);
	EXPECT_EQ(OnceRuns, 1);
	EXPECT_EQ(RemovedRuns, 1) << "ran on the first tick before the remover, never after";
	EXPECT_EQ(EveryFrameRuns, 2);
	EXPECT_TRUE(Ticker.HasTickers());
}

TEST(FTSTicker, CallbackAddedDuringATickWaitsForTheNextTick)
{
	FTSTicker Ticker;
	int32 InnerRuns = 0;
	Ticker.AddTicker(TEXT("Outer"), 0.0f,
					 [&](float)
					 {
						 // InnerRuns belongs to the test body, so the inner callback's reference
						 // stays valid after the outer callback has ended.
						 Ticker.AddTicker(TEXT("Inner"), 0.0f,
										  [&](float)
										  {
											  ++InnerRuns;
											  return false;
										  });
						 return false;
					 });
	Ticker.Tick(0.0f);
	EXPECT_EQ(InnerRuns, 0);
	Ticker.Tick(0.0f);
	EXPECT_EQ(InnerRuns, 1);
}
