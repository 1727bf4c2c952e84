// Process services: sleeping, the executable's location, shared libraries and synchronisation events.
#pragma once

#include "HAL/Platform.h"

class FEvent;

struct CORE_API FPlatformProcess
{
	// Blocks the calling thread for at least Seconds of real time (0 or less yields). The fake clock of
	// FPlatformTime does not move.
	static void Sleep(float Seconds);
	static void SleepNoStats(float Seconds);

	// Absolute folder of the running executable, with a trailing '/'. Valid for the process lifetime.
	static const TCHAR* BaseDir();
	// Absolute path of the running executable. Valid for the process lifetime.
	static const TCHAR* ExecutablePath();

	// Opens a shared library (dlopen, symbols local, resolved now); null on failure, with the reason in
	// GetLastDllError(). The caller frees the handle with FreeDllHandle.
	static void* GetDllHandle(const TCHAR* Filename);
	// Address of an exported symbol of an open library, or null.
	static void* GetDllExport(void* DllHandle, const TCHAR* ProcName);
	static void FreeDllHandle(void* DllHandle);
	// dlerror() text of the last failed GetDllHandle on this thread; empty when none.
	static const TCHAR* GetLastDllError();

	// Events from the engine's pool: the caller gives each one back through ReturnSynchEventToPool.
	static FEvent* GetSynchEventFromPool(bool bIsManualReset = false);
	static void ReturnSynchEventToPool(FEvent* Event);
	// A new event owned by the caller (delete it).
	static FEvent* CreateSynchEvent(bool bIsManualReset = false);
};
