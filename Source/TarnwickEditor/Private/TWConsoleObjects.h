// The module's console variables that other files read. The variables are registered by static objects when the
// library loads; their values may be read from any thread.
#pragma once

#include "HAL/IConsoleManager.h"

namespace TW
{
extern TAutoConsoleVariable<int32> CVarCoACDMaxThreads;
extern TAutoConsoleVariable<int32> CVarCoACDHelperBudget;
extern TAutoConsoleVariable<int32> CVarCoACDBackgroundHelpers;
} // namespace TW
