/*
 * Checks the recorded profiling events and bookmarks, then timeouts on a fake clock that the test
 * moves by hand. Both rest on process-wide state, so it is reset around use.
 */
#include "HAL/PlatformTime.h"
#include "Misc/Timeout.h"
#include "ProfilingDebugging/CsvProfiler.h"
#include "ProfilingDebugging/MiscTrace.h"
#include "Tasks/Task.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ProfilingRecords, CsvEventsAndBookmarksAreKeptInOrderFromAnyThread)
{
	FCsvProfiler::Get()->ClearRecordedEvents();
	FMiscTrace::ClearBookmarks();
	CSV_EVENT_GLOBAL(TEXT("Begin"));
	TRACE_BOOKMARK(TEXT("Mark %d"), 1);
	// Waiting for the task fixes the order: without it, End could be recorded before the worker's
	// event.
	UE::Tasks::Launch(TEXT("ProfilingRecordsWorker"), [] { CSV_EVENT_GLOBAL(TEXT("Worker %s"), TEXT("A")); }).Wait();
	CSV_EVENT_GLOBAL(TEXT("End"));
	EXPECT_EQ(FCsvProfiler::Get()->GetRecordedEvents(), (TArray<FString>{TEXT("Begin"), TEXT("Worker A"), TEXT("End")}));
	EXPECT_EQ(FMiscTrace::GetBookmarks(), (TArray<FString>{TEXT("Mark 1")}));
	FCsvProfiler::Get()->ClearRecordedEvents();
	EXPECT_TRUE(FCsvProfiler::Get()->GetRecordedEvents().IsEmpty());
}

TEST(Timeout, ExpiresOnThePlatformClockAndNeverOneNeverDoes)
{
	// The fake clock must be set before the timeouts are built, as they count from their creation.
	FPlatformTime::SetFakeTimeForTesting(100.0);
	const UE::FTimeout Timeout(2.0);
	const UE::FTimeout Span(FTimespan::FromSeconds(0.5));
	const UE::FTimeout Never = UE::FTimeout::Never();
	const UE::FTimeout NotANumber(std::numeric_limits<double>::quiet_NaN());
	EXPECT_FALSE(Timeout.IsExpired());
	// Comparisons with NaN are false, so a plain elapsed >= limit test would never expire.
	EXPECT_TRUE(NotANumber.IsExpired());
	EXPECT_DOUBLE_EQ(Timeout.GetRemainingSeconds(), 2.0);
	FPlatformTime::AdvanceFakeTimeForTesting(1.5);
	EXPECT_FALSE(Timeout.IsExpired());
	EXPECT_TRUE(Span.IsExpired());
	EXPECT_DOUBLE_EQ(Timeout.GetElapsedSeconds(), 1.5);
	EXPECT_DOUBLE_EQ(Timeout.GetRemainingSeconds(), 0.5);
	FPlatformTime::AdvanceFakeTimeForTesting(0.5);
	// Exactly 2.0 seconds have passed, so reaching the limit already counts as expired.
	EXPECT_TRUE(Timeout.IsExpired());
	EXPECT_TRUE(bool(Timeout));
	EXPECT_DOUBLE_EQ(Timeout.GetRemainingSeconds(), 0.0);
	FPlatformTime::AdvanceFakeTimeForTesting(1e9);
	EXPECT_FALSE(Never.IsExpired());
	EXPECT_TRUE(Never.WillNeverExpire());
	EXPECT_EQ(Never.GetRemainingSeconds(), std::numeric_limits<double>::infinity());
	FPlatformTime::ClearFakeTimeForTesting();
}
