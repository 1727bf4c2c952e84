/*
 * Funnels the Log and Logf overloads into the device's Serialize, filling in Log verbosity and
 * NAME_None where the caller gives none. FormatLogLine builds the common text form of a line for
 * devices that print or compare it.
 */
#include "Misc/OutputDevice.h"

#include "Containers/UnrealString.h"
#include "LogFormatting.h"

void FOutputDevice::Log(const TCHAR* S)
{
	Serialize(S, ELogVerbosity::Log, NAME_None);
}

void FOutputDevice::Log(ELogVerbosity::Type Verbosity, const TCHAR* S)
{
	Serialize(S, Verbosity, NAME_None);
}

void FOutputDevice::Log(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* S)
{
	Serialize(S, Verbosity, Category);
}

void FOutputDevice::Log(const FString& S)
{
	Serialize(*S, ELogVerbosity::Log, NAME_None);
}

void FOutputDevice::Log(ELogVerbosity::Type Verbosity, const FString& S)
{
	Serialize(*S, Verbosity, NAME_None);
}

void FOutputDevice::Log(const FName& Category, ELogVerbosity::Type Verbosity, const FString& S)
{
	Serialize(*S, Verbosity, Category);
}

void FOutputDevice::Logf(const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	// A null Fmt gives an empty message, and Serialize is still called with it.
	const std::string Message = LogFormatting::FormatV(Fmt, Args);
	va_end(Args);
	Serialize(Message.c_str(), ELogVerbosity::Log, NAME_None);
}

void FOutputDevice::Logf(ELogVerbosity::Type Verbosity, const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	const std::string Message = LogFormatting::FormatV(Fmt, Args);
	va_end(Args);
	Serialize(Message.c_str(), Verbosity, NAME_None);
}

void FOutputDevice::CategorizedLogf(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	const std::string Message = LogFormatting::FormatV(Fmt, Args);
	va_end(Args);
	Serialize(Message.c_str(), Verbosity, Category);
}

// With category LogCore and verbosity Warning, "x" becomes "LogCore: Warning: x"; at Log verbosity
// it is "LogCore: x", and with no category as well just "x".
FString FOutputDeviceHelper::FormatLogLine(ELogVerbosity::Type Verbosity, const FName& Category, const TCHAR* Message)
{
	FString Line;
	if (!Category.IsNone())
	{
		Line += Category.ToString();
		Line += TEXT(": ");
	}
	// Flag bits are dropped first, or Log combined with a flag would fail the comparison below and
	// gain a prefix.
	const ELogVerbosity::Type Level = ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask);
	if (Level != ELogVerbosity::Log)
	{
		Line += ToString(Level);
		Line += TEXT(": ");
	}
	Line += Message ? Message : TEXT("");
	return Line;
}
