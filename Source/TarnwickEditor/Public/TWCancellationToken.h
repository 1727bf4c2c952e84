// The one cancellation type of the editor module: a shared cancel flag plus an optional deadline on the platform clock.
// Launchers create a fresh token per job and keep a copy; the work gets copies and polls ShouldStop. Copies share the
// flag (a cancel through any copy is seen by all of them), while the deadline is a per-copy value.
#pragma once

#include "CoreMinimal.h"

#include <atomic>

class TARNWICKEDITOR_API FTWCancellationToken
{
public:
	// A new, running token: flag false, no deadline.
	FTWCancellationToken();

	// Stores true into the shared flag. Any thread, any number of times; a cancelled token never runs again.
	void Cancel() const;

	// True once the flag is set, or once the platform clock has reached the deadline of this copy. Takes no lock,
	// allocates nothing, and reads the clock only when a deadline is set.
	bool ShouldStop() const;

	// Sets this copy's deadline to now + Seconds [s] when Seconds > 0; otherwise (zero, negative, NaN) clears it.
	// Returns the new deadline (0 = none). Set it before handing the copy to another thread.
	double SetTimeBudget(double Seconds);

	double GetDeadline() const { return Deadline; }

private:
	TSharedRef<std::atomic<bool>, ESPMode::ThreadSafe> Flag;
	double Deadline = 0.0; // [s] on FPlatformTime::Seconds; not greater than zero means none
};
