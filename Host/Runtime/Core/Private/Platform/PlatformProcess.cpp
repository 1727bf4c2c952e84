/*
 * Provides sleeping, the executable's location, shared library loading and events. The location is
 * resolved once into a static, so the pointers handed out stay valid while the program runs.
 * Library load errors are kept per thread and read back through GetLastDllError.
 */
#include "HAL/PlatformProcess.h"

#include "HAL/Event.h"

#include <chrono>
#include <climits>
#include <dlfcn.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
struct FExecutableLocation
{
	std::string Path;
	std::string Dir;

	FExecutableLocation()
	{
		char Buffer[PATH_MAX];
		// readlink does not terminate the buffer, so the returned length bounds the text; failure
		// leaves Path empty.
		const ssize_t Length = ::readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
		Path.assign(Buffer, Length > 0 ? static_cast<size_t>(Length) : 0);
		const size_t Slash = Path.rfind('/');
		// Dir keeps its trailing slash: "/opt/app/run" gives "/opt/app/".
		Dir = Slash == std::string::npos ? std::string("./") : Path.substr(0, Slash + 1);
	}
};

const FExecutableLocation& GetExecutableLocation()
{
	static const FExecutableLocation Location;
	return Location;
}

// Only GetDllHandle writes this, so the text behind GetLastDllError lasts until the same thread's
// next load.
thread_local std::string GLastDllError;
} // namespace

void FPlatformProcess::Sleep(float Seconds)
{
	SleepNoStats(Seconds);
}

void FPlatformProcess::SleepNoStats(float Seconds)
{
	if (Seconds <= 0.0f)
	{
		std::this_thread::yield();
		return;
	}
	std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
}

const TCHAR* FPlatformProcess::BaseDir()
{
	return GetExecutableLocation().Dir.c_str();
}

const TCHAR* FPlatformProcess::ExecutablePath()
{
	return GetExecutableLocation().Path.c_str();
}

void* FPlatformProcess::GetDllHandle(const TCHAR* Filename)
{
	// RTLD_NOW makes unresolved functions fail here rather than at their first call. RTLD_LOCAL
	// keeps the library's symbols out of the lookup for libraries loaded later.
	void* Handle = Filename ? ::dlopen(Filename, RTLD_NOW | RTLD_LOCAL) : nullptr;
	if (Handle)
	{
		GLastDllError.clear();
	}
	else
	{
		const char* Reason = Filename ? ::dlerror() : "no file name";
		GLastDllError = Reason ? Reason : "unknown error";
	}
	return Handle;
}

void* FPlatformProcess::GetDllExport(void* DllHandle, const TCHAR* ProcName)
{
	return DllHandle && ProcName ? ::dlsym(DllHandle, ProcName) : nullptr;
}

void FPlatformProcess::FreeDllHandle(void* DllHandle)
{
	if (DllHandle)
	{
		::dlclose(DllHandle);
	}
}

const TCHAR* FPlatformProcess::GetLastDllError()
{
	return GLastDllError.c_str();
}

FEvent* FPlatformProcess::GetSynchEventFromPool(bool bIsManualReset)
{
	// Events are cheap here, so the pool hands out fresh ones and takes them back by deleting them.
	return CreateSynchEvent(bIsManualReset);
}

void FPlatformProcess::ReturnSynchEventToPool(FEvent* Event)
{
	// The event is destroyed, so it must not be used or returned again.
	delete Event;
}
