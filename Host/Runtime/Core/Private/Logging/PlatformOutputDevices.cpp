/*
 * Registers the standard output and log file devices with GLog, in that order. Both are created on
 * first request and shared afterwards.
 */
#include "HAL/PlatformOutputDevices.h"

#include "CoreGlobals.h"
#include "Misc/App.h"
#include "Misc/OutputDeviceFile.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/OutputDeviceStdOutput.h"
#include "Misc/Paths.h"

void FPlatformOutputDevices::SetupOutputDevices()
{
	// Repeating the setup changes nothing, since the getters return the same pointers and the
	// redirector skips a device it already holds.
	GLog->AddOutputDevice(GetStdOutput());
	GLog->AddOutputDevice(GetLog());
}

FString FPlatformOutputDevices::GetAbsoluteLogFilename()
{
	const FString ProjectName = FApp::GetProjectName();
	return FPaths::ProjectLogDir() + (ProjectName.IsEmpty() ? FString(TEXT("Tarnwick")) : ProjectName) + TEXT(".log");
}

// The file name is worked out once, on the first call, so a later change of project name does not
// move the log.
FOutputDevice* FPlatformOutputDevices::GetLog()
{
	// Kept for the process lifetime: GLog may still write to it during static destruction.
	static FOutputDeviceFile* const LogFile = new FOutputDeviceFile(*GetAbsoluteLogFilename());
	return LogFile;
}

FOutputDevice* FPlatformOutputDevices::GetStdOutput()
{
	static FOutputDeviceStdOutput StdOutput;
	return &StdOutput;
}
