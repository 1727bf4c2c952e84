// A moment in time: ticks of 100 nanoseconds since 0001-01-01 00:00:00 of the proleptic Gregorian calendar, up to
// 9999-12-31 23:59:59.9999999. No time zone is stored; UtcNow and Now say which one a value is in.
#pragma once

#include "Containers/UnrealString.h"
#include "Misc/Timespan.h"

class CORE_API FDateTime
{
public:
	constexpr FDateTime() = default;
	explicit constexpr FDateTime(int64 InTicks) : Ticks(InTicks) {}
	// Fields must form a valid date and time (check).
	FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

	static FDateTime UtcNow();
	static FDateTime Now(); // local time of the machine
	static constexpr FDateTime MinValue() { return FDateTime(0); }
	static constexpr FDateTime MaxValue() { return FDateTime(3652059 * ETimespan::TicksPerDay - 1); }
	static FDateTime FromUnixTimestamp(int64 UnixTime);
	static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);
	static bool IsLeapYear(int32 Year);
	static int32 DaysInMonth(int32 Year, int32 Month);

	constexpr int64 GetTicks() const { return Ticks; }
	int64 ToUnixTimestamp() const;
	void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
	int32 GetYear() const;
	int32 GetMonth() const;
	int32 GetDay() const;
	int32 GetDayOfYear() const;
	int32 GetHour() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
	int32 GetHour12() const;
	int32 GetMinute() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
	int32 GetMillisecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
	FDateTime GetDate() const { return FDateTime(Ticks - Ticks % ETimespan::TicksPerDay); }
	FTimespan GetTimeOfDay() const { return FTimespan(Ticks % ETimespan::TicksPerDay); }

	// "%Y.%m.%d-%H.%M.%S", e.g. "2026.12.15-03.04.05".
	FString ToString() const;
	// Format specifiers: %a am/pm, %A AM/PM, %d day (01-31), %D day of year (001-366), %m month (01-12),
	// %y two-digit year, %Y year, %h hour (01-12), %H hour (00-23), %M minute, %S second, %s millisecond (000-999);
	// %% is a percent sign and any other character after % is copied as it stands.
	FString ToString(const TCHAR* Format) const;
	// "YYYY-MM-DDTHH:MM:SS.sssZ".
	FString ToIso8601() const;

	FDateTime operator+(const FTimespan& Other) const { return FDateTime(Ticks + Other.GetTicks()); }
	FDateTime operator-(const FTimespan& Other) const { return FDateTime(Ticks - Other.GetTicks()); }
	FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FDateTime& operator+=(const FTimespan& Other)
	{
		Ticks += Other.GetTicks();
		return *this;
	}
	constexpr auto operator<=>(const FDateTime&) const = default;

private:
	int64 Ticks = 0;
};
