#include "CoreGlobals.h"

#include "Logging/LogMacros.h"

#include <atomic>

bool GIsEditor = false;
bool GIsRequestingExit = false;
uint64 GFrameCounter = 0;
bool PRIVATE_GIsRunningCommandlet = false;
bool PRIVATE_GAllowCommandletRendering = false;

// Core is loaded by the process's main thread before main() runs, so that thread is the game thread until the
// engine start-up says otherwise.
uint32 GGameThreadId = FPlatformTLS::GetCurrentThreadId();
bool GIsGameThreadIdInitialized = true;

namespace
{
std::atomic<bool> GExitRequested{false};
}

bool IsEngineExitRequested()
{
	return GExitRequested.load();
}

void RequestEngineExit(const TCHAR* ReasonString)
{
	UE_LOG(LogCore, Log, TEXT("Engine exit requested (reason: %s)"), ReasonString ? ReasonString : TEXT("none"));
	GExitRequested.store(true);
	GIsRequestingExit = true;
}
