#include "Core/Generation/TWHullCountWarning.h"

#include <atomic>

namespace TW
{
namespace
{
// Workers only need to see the old or the new value, never an order with other memory, so relaxed access suffices.
std::atomic<int32> GHullCountWarningThreshold{32};
} // namespace

int32 GetHullCountWarningThreshold()
{
	return GHullCountWarningThreshold.load(std::memory_order_relaxed);
}

void SetHullCountWarningThreshold(int32 Threshold)
{
	GHullCountWarningThreshold.store(FMath::Max(Threshold, 0), std::memory_order_relaxed);
}
} // namespace TW
