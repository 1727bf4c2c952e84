// Processor and environment facts of the host machine.
#pragma once

#include "Containers/UnrealString.h"

struct CORE_API FPlatformMisc
{
	// Physical cores the process may use (at least 1).
	static int32 NumberOfCores();
	// Logical processors the process may use, hyperthreads included (at least 1).
	static int32 NumberOfCoresIncludingHyperthreads();
	// Foreground task workers the task graph starts by default: logical processors - 1 (at least 1).
	static int32 NumberOfWorkerThreadsToSpawn();

	// The processor's brand string as the processor reports it (cpuid leaves 0x80000002-4 on x86-64; the
	// "model name" of /proc/cpuinfo elsewhere), which may carry blanks at either end; "Unknown" when unavailable.
	static FString GetCPUBrand();
	// The vendor string ("GenuineIntel", "AuthenticAMD", ...); "Unknown" when unavailable.
	static FString GetCPUVendor();

	// The text of a system error number into OutBuffer (BufferCount characters, at least 1), the last one the
	// calling thread saw when Error is 0; returns OutBuffer.
	static const TCHAR* GetSystemErrorMessage(TCHAR* OutBuffer, int32 BufferCount, int32 Error);

	// The value of an environment variable, or an empty string when it is not set.
	static FString GetEnvironmentVariable(const TCHAR* VariableName);

	// Asks the processor to bring the cache line holding Ptr + Offset closer; never faults.
	static FORCEINLINE void Prefetch(const void* Ptr, int32 Offset = 0)
	{
		__builtin_prefetch(static_cast<const char*>(Ptr) + Offset);
	}
};
