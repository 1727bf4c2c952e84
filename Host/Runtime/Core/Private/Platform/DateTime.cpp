/*
 * Converts between calendar fields, Unix seconds and a single tick count that starts at 0001-01-01
 * 00:00. Constructors add up whole days and the time of day, while GetDate takes the day count
 * apart again for the getters and the formatter. The calendar is Gregorian throughout, and no time
 * zone enters the tick count, so callers must know whether a value is local or UTC.
 */
#include "Misc/DateTime.h"

#include <ctime>
#include <sys/time.h>

namespace
{
// Days from 0001-01-01 to 1970-01-01.
constexpr int64 UnixEpochDays = 719162;

// Counts one leap day per 4 years, less one per 100, plus one per 400. For 1970, Y is 1969 and
// 718685 + 492 - 19 + 4 = 719162, which is UnixEpochDays.
int64 DaysBeforeYear(int64 Year)
{
	const int64 Y = Year - 1;
	return Y * 365 + Y / 4 - Y / 100 + Y / 400;
}

// Month must be 1 to 12, as it indexes the table. March 2024 gives 59 + 1 = 60.
int32 DaysBeforeMonth(int32 Year, int32 Month)
{
	static const int32 Cumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
	return Cumulative[Month - 1] + (Month > 2 && FDateTime::IsLeapYear(Year) ? 1 : 0);
}

FDateTime FromTimeval(const timeval& Time, bool bLocal)
{
	std::tm Fields{};
	const time_t Seconds = Time.tv_sec;
	if (bLocal)
	{
		localtime_r(&Seconds, &Fields);
	}
	else
	{
		gmtime_r(&Seconds, &Fields);
	}
	// tm counts years from 1900 and months from 0. Microseconds are added separately because the
	// constructor takes nothing finer than milliseconds.
	return FDateTime(Fields.tm_year + 1900, Fields.tm_mon + 1, Fields.tm_mday, Fields.tm_hour, Fields.tm_min, Fields.tm_sec) +
		   FTimespan(static_cast<int64>(Time.tv_usec) * ETimespan::TicksPerMicrosecond);
}
} // namespace

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	checkf(Validate(Year, Month, Day, Hour, Minute, Second, Millisecond), "Invalid date %04d-%02d-%02d %02d:%02d:%02d.%03d", Year,
		   Month, Day, Hour, Minute, Second, Millisecond);
	// Day 1 adds nothing, so 0001-01-01 is day 0. For 2024-03-01 the sum is 738885 + 60 + 0 =
	// 738945.
	const int64 Days = DaysBeforeYear(Year) + DaysBeforeMonth(Year, Month) + (Day - 1);
	Ticks = Days * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour + Minute * ETimespan::TicksPerMinute +
			Second * ETimespan::TicksPerSecond + Millisecond * ETimespan::TicksPerMillisecond;
}

FDateTime FDateTime::UtcNow()
{
	timeval Time;
	gettimeofday(&Time, nullptr);
	return FromTimeval(Time, false);
}

// The zone offset ends up inside the ticks. ToUnixTimestamp reads ticks as UTC, so its result for
// this value is shifted by that offset.
FDateTime FDateTime::Now()
{
	timeval Time;
	gettimeofday(&Time, nullptr);
	return FromTimeval(Time, true);
}

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime)
{
	return FDateTime(UnixEpochDays * ETimespan::TicksPerDay + UnixTime * ETimespan::TicksPerSecond);
}

int64 FDateTime::ToUnixTimestamp() const
{
	// Half a second before 1970 gives -1, not 0, and exactly one second before also gives -1.
	const int64 Offset = Ticks - UnixEpochDays * ETimespan::TicksPerDay;
	// Rounds towards minus infinity so moments before 1970 map to the second that contains them.
	return Offset >= 0 ? Offset / ETimespan::TicksPerSecond
					   : -((-Offset + ETimespan::TicksPerSecond - 1) / ETimespan::TicksPerSecond);
}

// 2024 and 2000 are leap years; 1900 is not.
bool FDateTime::IsLeapYear(int32 Year)
{
	return (Year % 4 == 0) && (Year % 100 != 0 || Year % 400 == 0);
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	checkf(Month >= 1 && Month <= 12, "Invalid month %d", Month);
	static const int32 Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	// The month range is tested before DaysInMonth is called, which would fail its own check on a
	// bad month.
	return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) && Hour >= 0 &&
		   Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0 && Millisecond <= 999;
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	// Civil-from-days in 400-year cycles: 146097 days per cycle, then 100-year, 4-year and single years.
	int64 Days = Ticks / ETimespan::TicksPerDay;
	int64 Year = 1 + 400 * (Days / 146097);
	Days %= 146097;
	int64 Centuries = Days / 36524;
	// The last day of a 400-year cycle divides to 4, as 146096 / 36524 does, but belongs to the
	// fourth century, index 3. For 2000-12-31 this leads to 1601 + 300 = 1901 with 36524 days
	// left.
	if (Centuries == 4)
	{
		Centuries = 3;
	}
	Year += 100 * Centuries;
	Days -= Centuries * 36524;
	Year += 4 * (Days / 1461);
	Days %= 1461;
	int64 Years = Days / 365;
	// The same correction for the last day of a leap year. The example goes on with 1997 and 1460
	// days; 1460 / 365 is 4, so 3 is used, giving 2000 and day index 365.
	if (Years == 4)
	{
		Years = 3;
	}
	Year += Years;
	Days -= Years * 365;
	OutYear = static_cast<int32>(Year);
	OutMonth = 1;
	// Days is now the zero-based day of the year. The bound of 12 comes first, so the month table
	// is never asked for month 13.
	while (OutMonth < 12 && Days >= DaysBeforeMonth(OutYear, OutMonth + 1))
	{
		++OutMonth;
	}
	OutDay = static_cast<int32>(Days - DaysBeforeMonth(OutYear, OutMonth)) + 1;
}

int32 FDateTime::GetYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Year;
}

int32 FDateTime::GetMonth() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Month;
}

int32 FDateTime::GetDay() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Day;
}

int32 FDateTime::GetDayOfYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return DaysBeforeMonth(Year, Month) + Day;
}

// Hours 0 and 12 both show as 12, and 13 shows as 1.
int32 FDateTime::GetHour12() const
{
	const int32 Hour = GetHour() % 12;
	return Hour == 0 ? 12 : Hour;
}

FString FDateTime::ToString() const
{
	return ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
}

// A null format gives an empty string. Here %s means milliseconds, unlike in strftime.
FString FDateTime::ToString(const TCHAR* Format) const
{
	FString Result;
	if (!Format)
	{
		return Result;
	}
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	for (const TCHAR* Char = Format; *Char; ++Char)
	{
		// A percent sign at the very end has no specifier after it and is copied as it is.
		if (*Char != '%' || Char[1] == '\0')
		{
			Result.AppendChar(*Char);
			continue;
		}
		++Char;
		switch (*Char)
		{
			case 'a':
				Result += GetHour() < 12 ? TEXT("am") : TEXT("pm");
				break;
			case 'A':
				Result += GetHour() < 12 ? TEXT("AM") : TEXT("PM");
				break;
			case 'd':
				Result.Appendf("%02d", Day);
				break;
			case 'D':
				Result.Appendf("%03d", GetDayOfYear());
				break;
			case 'm':
				Result.Appendf("%02d", Month);
				break;
			case 'y':
				Result.Appendf("%02d", Year % 100);
				break;
			case 'Y':
				Result.Appendf("%04d", Year);
				break;
			case 'h':
				Result.Appendf("%02d", GetHour12());
				break;
			case 'H':
				Result.Appendf("%02d", GetHour());
				break;
			case 'M':
				Result.Appendf("%02d", GetMinute());
				break;
			case 'S':
				Result.Appendf("%02d", GetSecond());
				break;
			case 's':
				Result.Appendf("%03d", GetMillisecond());
				break;
			default:
				// An unknown specifier yields its own character, which is how %% produces a single
				// percent sign.
				Result.AppendChar(*Char);
				break;
		}
	}
	return Result;
}

// The Z is appended without any conversion, so the text is correct only for a value that is
// already in UTC.
FString FDateTime::ToIso8601() const
{
	return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ"));
}
