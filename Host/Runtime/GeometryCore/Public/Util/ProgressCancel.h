// Cancellation hook that long GeometryCore operations poll.
#pragma once

#include "CoreTypes.h"
#include "Templates/Function.h"

// Holds a cancel function and remembers the first time it answered true. Algorithms that take an FProgressCancel*
// accept null (never cancelled) and poll Cancelled() from the thread they run on.
class FProgressCancel
{
public:
	// Asked by Cancelled() until it first returns true; may be unbound (never cancels).
	TFunction<bool()> CancelF = []() { return false; };

	// True once cancellation has been requested; after the first true the cancel function is not asked again.
	bool Cancelled()
	{
		if (!bWasCancelled && CancelF)
		{
			bWasCancelled = CancelF();
		}
		return bWasCancelled;
	}

	// Whether a cancel was recorded by an earlier Cancelled(), without asking the cancel function.
	bool WasCancelled() const { return bWasCancelled; }

protected:
	bool bWasCancelled = false;
};
