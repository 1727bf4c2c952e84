#include "Misc/OutputDeviceRedirector.h"

#include "CoreGlobals.h"
#include "Logging/LogMacros.h"

#include <algorithm>
#include <cstdio>

struct FOutputDeviceRedirectorAccess
{
	static bool HasDevices(const FOutputDeviceRedirector& Redirector)
	{
		std::lock_guard<std::recursive_mutex> Lock(Redirector.Mutex);
		return !Redirector.OutputDevices.empty();
	}
};

namespace
{
// Failed ensures become Error lines of LogOutputDevice once the log exists. With no device registered yet the
// report still goes to standard error, so an ensure is never silent.
void ReportEnsureToLog(const FAssertInfo& Info)
{
	const bool bHasMessage = Info.Message && Info.Message[0] != '\0';
	if (!FOutputDeviceRedirectorAccess::HasDevices(*GLog))
	{
		std::fprintf(stderr, "Error: Ensure condition failed: %s [File:%s] [Line: %d]%s%s\n", Info.Expression, Info.File,
					 Info.Line, bHasMessage ? " " : "", bHasMessage ? Info.Message : "");
		return;
	}
	UE_LOG(LogOutputDevice, Error, TEXT("Ensure condition failed: %s [File:%s] [Line: %d]%s%s"), Info.Expression, Info.File,
		   Info.Line, bHasMessage ? " " : "", bHasMessage ? Info.Message : "");
}
} // namespace

FOutputDeviceRedirector* FOutputDeviceRedirector::Get()
{
	static FOutputDeviceRedirector* const Singleton = []
	{
		// Never destroyed: log lines may still arrive from static destructors of other libraries.
		FOutputDeviceRedirector* Redirector = new FOutputDeviceRedirector();
		// Ensures go to the log unless someone (a test) already handles them.
		if (FDebug::FEnsureHandler Previous = FDebug::SetEnsureHandler(&ReportEnsureToLog))
		{
			FDebug::SetEnsureHandler(std::move(Previous));
		}
		return Redirector;
	}();
	return Singleton;
}

namespace
{
// The log starts with Core, before any code can install an ensure handler of its own.
const FOutputDeviceRedirector* const GLogAtLoad = FOutputDeviceRedirector::Get();
} // namespace

FOutputDeviceRedirector* GetGlobalLogSingleton()
{
	return FOutputDeviceRedirector::Get();
}

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* OutputDevice)
{
	if (!OutputDevice)
	{
		return;
	}
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	if (std::find(OutputDevices.begin(), OutputDevices.end(), OutputDevice) == OutputDevices.end())
	{
		OutputDevices.push_back(OutputDevice);
	}
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* OutputDevice)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	OutputDevices.erase(std::remove(OutputDevices.begin(), OutputDevices.end(), OutputDevice), OutputDevices.end());
}

bool FOutputDeviceRedirector::IsRedirectingTo(FOutputDevice* OutputDevice) const
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return std::find(OutputDevices.begin(), OutputDevices.end(), OutputDevice) != OutputDevices.end();
}

void FOutputDeviceRedirector::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// A copy, so a device may add or remove devices (or log again) while it handles the line.
	const std::vector<FOutputDevice*> Devices = OutputDevices;
	for (FOutputDevice* Device : Devices)
	{
		Device->Serialize(V, Verbosity, Category);
	}
}

void FOutputDeviceRedirector::Flush()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const std::vector<FOutputDevice*> Devices = OutputDevices;
	for (FOutputDevice* Device : Devices)
	{
		Device->Flush();
	}
}

void FOutputDeviceRedirector::TearDown()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const std::vector<FOutputDevice*> Devices = std::move(OutputDevices);
	OutputDevices.clear();
	for (FOutputDevice* Device : Devices)
	{
		Device->Flush();
		Device->TearDown();
	}
}
