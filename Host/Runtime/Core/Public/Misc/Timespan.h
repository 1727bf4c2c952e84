// A signed length of time in ticks of 100 nanoseconds.
#pragma once

#include "HAL/Platform.h"

#include <compare>

namespace ETimespan
{
// Stores a duration as one 64-bit tick count, so that adding, subtracting and comparing are plain
// integer operations. Doubles appear only at the edges: the From functions multiply by one of
// these constants and round, and the GetTotal functions divide by the same constant.
inline constexpr int64 TicksPerMicrosecond = 10;
inline constexpr int64 TicksPerMillisecond = 10000;
inline constexpr int64 TicksPerSecond = 10000000;
inline constexpr int64 TicksPerMinute = 600000000;
inline constexpr int64 TicksPerHour = 36000000000;
inline constexpr int64 TicksPerDay = 864000000000;
} // namespace ETimespan

struct FTimespan
{
	constexpr FTimespan() = default;
	// Takes ticks, not seconds: FTimespan(5) is 500 nanoseconds. Being explicit, it stops a bare
	// integer from turning into a span unnoticed.
	explicit constexpr FTimespan(int64 InTicks) : Ticks(InTicks) {}
	// The int64 constants widen each product before it can overflow 32 bits. Parts are summed
	// without range limits, so (0, 90, 0) equals (1, 30, 0), both 54000000000 ticks.
	constexpr FTimespan(int32 Hours, int32 Minutes, int32 Seconds)
		: Ticks(Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute + Seconds * ETimespan::TicksPerSecond)
	{
	}
	constexpr FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds)
		: Ticks(Days * ETimespan::TicksPerDay + FTimespan(Hours, Minutes, Seconds).Ticks)
	{
	}

	// Rounded to the nearest tick.
	static FTimespan FromSeconds(double Seconds) { return FTimespan(RoundTicks(Seconds * ETimespan::TicksPerSecond)); }
	static FTimespan FromMilliseconds(double Milliseconds)
	{
		return FTimespan(RoundTicks(Milliseconds * ETimespan::TicksPerMillisecond));
	}
	static FTimespan FromMinutes(double Minutes) { return FTimespan(RoundTicks(Minutes * ETimespan::TicksPerMinute)); }
	static FTimespan FromHours(double Hours) { return FTimespan(RoundTicks(Hours * ETimespan::TicksPerHour)); }
	static FTimespan FromDays(double Days) { return FTimespan(RoundTicks(Days * ETimespan::TicksPerDay)); }
	static constexpr FTimespan Zero() { return FTimespan(0); }

	constexpr int64 GetTicks() const { return Ticks; }
	// Ticks is cast before the division to keep the fraction: 15000000 ticks give 1.5.
	double GetTotalSeconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerSecond; }
	double GetTotalMilliseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMillisecond; }
	double GetTotalMinutes() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMinute; }
	double GetTotalHours() const { return static_cast<double>(Ticks) / ETimespan::TicksPerHour; }
	double GetTotalDays() const { return static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
	bool IsZero() const { return Ticks == 0; }

	constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
	constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
	constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
	FTimespan& operator+=(const FTimespan& Other)
	{
		Ticks += Other.Ticks;
		return *this;
	}
	FTimespan& operator-=(const FTimespan& Other)
	{
		Ticks -= Other.Ticks;
		return *this;
	}
	constexpr auto operator<=>(const FTimespan&) const = default;

private:
	// The cast cuts toward zero, so half a tick is first added away from zero: 2.6 becomes 3.1 and
	// then 3, -2.6 becomes -3.1 and then -3. Value must be a number that fits in int64, because
	// the cast is undefined otherwise.
	static int64 RoundTicks(double Value) { return static_cast<int64>(Value < 0.0 ? Value - 0.5 : Value + 0.5); }

	int64 Ticks = 0;
};
