/*
 * Checks how a task's cancel flag, dialog and progress work together. The dialog and the cancel
 * request are reached through static calls on FSlowTask, so nested tasks share them, and they must
 * be gone when the outermost task ends.
 */
#include "HAL/PlatformTime.h"
#include "Misc/ScopedSlowTask.h"

#include <gtest/gtest.h>

TEST(FScopedSlowTask, CancelFromTheDialogIsSeenByTheCallerAndEndsWithTheTask)
{
	{
		FScopedSlowTask Task(3.0f, INVTEXT("Generating"));
		EXPECT_FALSE(FSlowTask::RequestCancel()); // no dialog yet: no Cancel button to press
		Task.MakeDialog(true);
		EXPECT_TRUE(FSlowTask::IsDialogShown());

		int32 FramesRun = 0;
		for (int32 Frame = 0; Frame < 3 && !Task.ShouldCancel(); ++Frame)
		{
			Task.EnterProgressFrame(1.0f, INVTEXT("Step"));
			++FramesRun;
			if (Frame == 1)
			{
				EXPECT_TRUE(FSlowTask::RequestCancel());
			}
		}
		EXPECT_EQ(FramesRun, 2);
		EXPECT_TRUE(Task.ShouldCancel());
		// Entering a frame completes the one before it: two of three frames were entered, so one
		// is done, which is a third.
		EXPECT_FLOAT_EQ(Task.GetPercentageComplete(), 1.0f / 3.0f);
		{
			// A nested task shares the outer task's dialog and sees the same cancel.
			FScopedSlowTask Inner(1.0f);
			EXPECT_TRUE(Inner.ShouldCancel());
		}
	}
	EXPECT_FALSE(FSlowTask::IsDialogShown());
	FScopedSlowTask Next(1.0f);
	EXPECT_FALSE(Next.ShouldCancel());
}

TEST(FScopedSlowTask, ADialogWithoutCancelButtonRefusesCancel)
{
	FScopedSlowTask Task(1.0f, INVTEXT("Saving"));
	Task.MakeDialog(false);
	EXPECT_FALSE(FSlowTask::RequestCancel());
	EXPECT_FALSE(Task.ShouldCancel());
	EXPECT_EQ(Task.GetCurrentMessage().ToString(), FString(TEXT("Saving")));
	Task.EnterProgressFrame(1.0f, INVTEXT("Writing"));
	EXPECT_EQ(Task.GetCurrentMessage().ToString(), FString(TEXT("Writing")));
}

TEST(FScopedSlowTask, DelayedDialogAppearsOnceTheThresholdHasPassed)
{
	// With a fake clock the delay passes without waiting: the step from 100.0 to 101.5 exceeds the
	// threshold of 1 second.
	FPlatformTime::SetFakeTimeForTesting(100.0);
	{
		FScopedSlowTask Task(2.0f);
		Task.MakeDialogDelayed(1.0f, true);
		Task.EnterProgressFrame();
		EXPECT_FALSE(FSlowTask::IsDialogShown());
		EXPECT_FALSE(FSlowTask::RequestCancel());
		FPlatformTime::AdvanceFakeTimeForTesting(1.5);
		EXPECT_FALSE(Task.ShouldCancel()); // the poll opens the dialog
		EXPECT_TRUE(FSlowTask::IsDialogShown());
		EXPECT_TRUE(FSlowTask::RequestCancel());
		EXPECT_TRUE(Task.ShouldCancel());
	}
	// Later tests in the same process need the real clock back.
	FPlatformTime::ClearFakeTimeForTesting();
}
