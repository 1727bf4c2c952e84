// How important a log line is. A category shows lines at or above its verbosity (lower values are more severe).
#pragma once

#include "HAL/Platform.h"

namespace ELogVerbosity
{
enum Type : uint8
{
	NoLogging = 0,
	Fatal, // always shown; logs and then stops the process through the fatal-error path
	Error,
	Warning,
	Display,
	Log,
	Verbose,
	VeryVerbose,
	All = VeryVerbose,
	NumVerbosity,
	VerbosityMask = 0xf
};
} // namespace ELogVerbosity

// "Fatal", "Error", ..., "VeryVerbose"; "NoLogging" for NoLogging; "UknownVerbosity" for values out of range.
CORE_API const TCHAR* ToString(ELogVerbosity::Type Verbosity);
