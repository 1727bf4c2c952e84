/*
 * Formats printf-style log calls and passes the text to GLog; the fatal form then flushes the
 * devices and raises an assertion failure.
 */
#include "Logging/LogMacros.h"

#include "CoreGlobals.h"
#include "LogFormatting.h"
#include "Misc/OutputDeviceRedirector.h"

void FMsg::Logf(const ANSICHAR* /*File*/, int32 /*Line*/, const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Fmt,
				...)
{
	va_list Args;
	va_start(Args, Fmt);
	const std::string Message = LogFormatting::FormatV(Fmt, Args);
	va_end(Args);
	GLog->Serialize(Message.c_str(), Verbosity, Category);
}

void FMsg::LogfFatal(const ANSICHAR* File, int32 Line, const FName& Category, const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	const std::string Message = LogFormatting::FormatV(Fmt, Args);
	va_end(Args);
	GLog->Serialize(Message.c_str(), ELogVerbosity::Fatal, Category);
	// Must come before AssertFailed, which ends in std::abort, and that need not write out
	// buffered output.
	GLog->Flush();
	FDebug::AssertFailed("", File, Line, "%s", Message.c_str());
}
