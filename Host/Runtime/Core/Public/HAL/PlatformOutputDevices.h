// The output devices the host program puts on GLog at start-up.
#pragma once

#include "Containers/UnrealString.h"

class FOutputDevice;

struct CORE_API FPlatformOutputDevices
{
	// Adds the standard-output device and the log file (GetAbsoluteLogFilename) to GLog. Safe to call more than once.
	static void SetupOutputDevices();
	// ProjectLogDir()/<ProjectName>.log ("Tarnwick.log" while no project name is set).
	static FString GetAbsoluteLogFilename();
	// The log file device, created on first use.
	static FOutputDevice* GetLog();
	// The standard-output device.
	static FOutputDevice* GetStdOutput();
};
