// Thread identity of the host platform.
#pragma once

#include "HAL/Platform.h"

struct CORE_API FPlatformTLS
{
	// The operating system's id of the calling thread (Linux thread id); never 0.
	static uint32 GetCurrentThreadId();
};
