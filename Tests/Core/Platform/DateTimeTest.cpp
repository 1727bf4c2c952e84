/*
 * Checks date formatting, the conversion between calendar fields and ticks, and date arithmetic,
 * mostly at the edges of the leap-year rule and of the day.
 */
#include "Misc/DateTime.h"

#include <gtest/gtest.h>

TEST(FDateTime, FormatsWithTheEngineSpecifiers)
{
	const FDateTime Moment(2026, 12, 15, 15, 4, 5, 678);
	EXPECT_EQ(Moment.ToString(), TEXT("2026.12.15-15.04.05"));
	EXPECT_EQ(Moment.ToString(TEXT("%Y-%m-%d %H:%M")), TEXT("2026-12-15 15:04"));
	// 15 December is day 334 + 15 = 349 of 2026, and hour 15 is 03 on the 12-hour clock. An
	// unknown specifier such as %q loses its percent sign and keeps the letter.
	EXPECT_EQ(Moment.ToString(TEXT("%y|%D|%h|%a|%A|%S.%s|%%|%q")), TEXT("26|349|03|pm|PM|05.678|%|q"));
	EXPECT_EQ(Moment.ToIso8601(), TEXT("2026-12-15T15:04:05.678Z"));
	// Midnight is hour 12 on the 12-hour clock, not 0.
	EXPECT_EQ(FDateTime(2000, 1, 1).ToString(TEXT("%h %a")), TEXT("12 am"));
}

TEST(FDateTime, CalendarFieldsSurviveTicks)
{
	struct FCase
	{
		int32 Year, Month, Day;
	};
	// 1600 and 2000 divide by 400 and are leap years; 1900 and 2100 are not. The first and last
	// rows are the ends of the year range 1 to 9999.
	const FCase Cases[] = {{1, 1, 1},	  {1600, 2, 29},  {1900, 2, 28}, {1900, 3, 1}, {1970, 1, 1},
						   {2000, 2, 29}, {2000, 12, 31}, {2024, 2, 29}, {2100, 3, 1}, {9999, 12, 31}};
	for (const FCase& Case : Cases)
	{
		// The last millisecond of the day: any rounding up in the ticks would show as the next
		// date.
		const FDateTime Date(Case.Year, Case.Month, Case.Day, 23, 59, 59, 999);
		int32 Year, Month, Day;
		FDateTime(Date.GetTicks()).GetDate(Year, Month, Day);
		EXPECT_EQ(Year, Case.Year);
		EXPECT_EQ(Month, Case.Month);
		EXPECT_EQ(Day, Case.Day);
		EXPECT_EQ(Date.GetHour(), 23);
		EXPECT_EQ(Date.GetMillisecond(), 999);
	}
	EXPECT_EQ(FDateTime(1970, 1, 1).ToUnixTimestamp(), 0);
	EXPECT_EQ(FDateTime::FromUnixTimestamp(86400 + 3600), FDateTime(1970, 1, 2, 1));
	EXPECT_FALSE(FDateTime::Validate(2023, 2, 29, 0, 0, 0, 0));
	// 2024 has a 29 February, so the difference is two days.
	EXPECT_EQ(FDateTime(2024, 3, 1) - FDateTime(2024, 2, 28), FTimespan(2, 0, 0, 0));
	EXPECT_LT(FDateTime(2024, 3, 1), FDateTime(2024, 3, 1) + FTimespan::FromSeconds(0.001));
	EXPECT_GT(FDateTime::UtcNow(), FDateTime(2024, 1, 1));
}
