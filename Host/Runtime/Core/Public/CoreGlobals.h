// Process-wide engine state: editor and commandlet flags, the frame counter, the exit request and the game thread.
#pragma once

#include "HAL/Platform.h"
#include "HAL/PlatformTLS.h"

class FOutputDeviceRedirector;

// True in an editor process (the host program sets it before loading the editor modules).
extern CORE_API bool GIsEditor;

// The engine's older exit flag; RequestEngineExit sets it, IsEngineExitRequested reads it.
extern CORE_API bool GIsRequestingExit;

// Frames the engine loop has completed; incremented once per tick by the engine loop.
extern CORE_API uint64 GFrameCounter;

// The global log: every UE_LOG line goes through it. Created on first use, valid for the whole process lifetime,
// never null (Misc/OutputDeviceRedirector.h has its interface).
CORE_API FOutputDeviceRedirector* GetGlobalLogSingleton();
#define GLog GetGlobalLogSingleton()

// Set while a commandlet runs; the host program sets it before running one.
extern CORE_API bool PRIVATE_GIsRunningCommandlet;

// Thread id of the game thread. It starts as the thread that loads Core (the main thread of a program or test);
// the engine start-up sets it again to the thread that calls it.
extern CORE_API uint32 GGameThreadId;
extern CORE_API bool GIsGameThreadIdInitialized;

// Set when a commandlet may still render (the host program's -AllowCommandletRendering).
extern CORE_API bool PRIVATE_GAllowCommandletRendering;

inline bool IsRunningCommandlet()
{
	return PRIVATE_GIsRunningCommandlet;
}

inline bool IsAllowCommandletRendering()
{
	return PRIVATE_GAllowCommandletRendering;
}

// The host is an editor; it never runs as a dedicated server.
inline bool IsRunningDedicatedServer()
{
	return false;
}

CORE_API bool IsEngineExitRequested();

// Asks the engine loop to stop after the current frame and logs the reason (may be null) to LogCore.
CORE_API void RequestEngineExit(const TCHAR* ReasonString);

inline bool IsInGameThread()
{
	return !GIsGameThreadIdInitialized || FPlatformTLS::GetCurrentThreadId() == GGameThreadId;
}
