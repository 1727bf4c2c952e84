// UE::FTimeout: a deadline started at construction, on the platform clock (FPlatformTime::Seconds, so it follows a
// test's fake clock). A timeout that never expires answers infinity for its remaining time.
#pragma once

#include "HAL/PlatformTime.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/Timespan.h"

#include <limits>

namespace UE
{
class FTimeout
{
public:
	// [s] from now; a negative or NaN span is already expired, an infinite one never expires.
	explicit FTimeout(double TimeoutSeconds)
		: StartSeconds(FPlatformTime::Seconds()), DurationSeconds(TimeoutSeconds == TimeoutSeconds ? TimeoutSeconds : 0.0)
	{
	}
	explicit FTimeout(const FTimespan& Timeout) : FTimeout(Timeout.GetTotalSeconds()) {}

	static FTimeout Never() { return FTimeout(std::numeric_limits<double>::infinity()); }

	bool WillNeverExpire() const { return DurationSeconds == std::numeric_limits<double>::infinity(); }
	bool IsExpired() const { return !WillNeverExpire() && GetElapsedSeconds() >= DurationSeconds; }
	explicit operator bool() const { return IsExpired(); }
	double GetElapsedSeconds() const { return FPlatformTime::Seconds() - StartSeconds; }
	// [s] left, never below 0.
	double GetRemainingSeconds() const
	{
		return WillNeverExpire() ? DurationSeconds : FMath::Max(DurationSeconds - GetElapsedSeconds(), 0.0);
	}

private:
	double StartSeconds;
	double DurationSeconds;
};
} // namespace UE
