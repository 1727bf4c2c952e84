#include "TWCancellationToken.h"

#include "HAL/PlatformTime.h"

FTWCancellationToken::FTWCancellationToken() : Flag(MakeShared<std::atomic<bool>, ESPMode::ThreadSafe>(false)) {}

void FTWCancellationToken::Cancel() const
{
	// Nothing else is published through the flag, so relaxed ordering is enough.
	Flag->store(true, std::memory_order_relaxed);
}

bool FTWCancellationToken::ShouldStop() const
{
	if (Flag->load(std::memory_order_relaxed))
	{
		return true;
	}
	// A NaN deadline fails this comparison and counts as none.
	if (!(Deadline > 0.0))
	{
		return false;
	}
	return FPlatformTime::Seconds() >= Deadline;
}

double FTWCancellationToken::SetTimeBudget(double Seconds)
{
	Deadline = Seconds > 0.0 ? FPlatformTime::Seconds() + Seconds : 0.0;
	return Deadline;
}
