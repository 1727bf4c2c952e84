#include "HAL/PlatformTLS.h"

#include <sys/syscall.h>
#include <unistd.h>

uint32 FPlatformTLS::GetCurrentThreadId()
{
	// The kernel's id is cached per thread: the syscall is far slower than a thread-local read.
	thread_local const uint32 ThreadId = static_cast<uint32>(::syscall(SYS_gettid));
	return ThreadId;
}
