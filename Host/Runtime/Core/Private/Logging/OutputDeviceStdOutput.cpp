#include "Misc/OutputDeviceStdOutput.h"

#include "Containers/UnrealString.h"

#include <cstdio>

void FOutputDeviceStdOutput::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	const FString Line = FOutputDeviceHelper::FormatLogLine(Verbosity, Category, V);
	std::fwrite(*Line, 1, static_cast<size_t>(Line.Len()), stdout);
	std::fputc('\n', stdout);
	// Flushed per line so the log interleaves correctly with anything else the process prints.
	std::fflush(stdout);
}

void FOutputDeviceStdOutput::Flush()
{
	std::fflush(stdout);
}
