// A 64-bit counter that every thread may change at once (FThreadSafeCounter's twin).
#pragma once

#include "HAL/ThreadSafeCounter.h"

class FThreadSafeCounter64 : public TThreadSafeCounterBase<int64>
{
public:
	using TThreadSafeCounterBase<int64>::TThreadSafeCounterBase;
};
