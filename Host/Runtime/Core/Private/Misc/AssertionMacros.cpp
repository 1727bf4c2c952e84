#include "Misc/AssertionMacros.h"

#include "String/FormatVarArgs.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace
{
// The handlers are set from other files' start-up code (the log installs its ensure handler while Core loads), so they
// are built on first use rather than in this file's turn of static initialisation, which could come later and wipe them.
std::mutex& HandlerMutex()
{
	static std::mutex Mutex;
	return Mutex;
}

FDebug::FEnsureHandler& EnsureHandler()
{
	static FDebug::FEnsureHandler Handler;
	return Handler;
}

FDebug::FAssertHandler& AssertHandler()
{
	static FDebug::FAssertHandler Handler;
	return Handler;
}

// The formatted message, or empty when there is none.
std::string FormatMessage(const char* Format, va_list Args)
{
	std::string Out;
	if (Format)
	{
		UE::String::Private::AppendFormatted(Out, Format, Args);
	}
	return Out;
}
} // namespace

FDebug::FEnsureHandler FDebug::SetEnsureHandler(FEnsureHandler Handler)
{
	std::lock_guard<std::mutex> Lock(HandlerMutex());
	std::swap(EnsureHandler(), Handler);
	return Handler;
}

FDebug::FAssertHandler FDebug::SetAssertHandler(FAssertHandler Handler)
{
	std::lock_guard<std::mutex> Lock(HandlerMutex());
	std::swap(AssertHandler(), Handler);
	return Handler;
}

namespace
{
// Hands the failure to the installed handler; false when none is installed.
bool Report(const FDebug::FEnsureHandler& InstalledHandler, const char* Expr, const char* File, int32 Line,
			const std::string& Message)
{
	FDebug::FEnsureHandler Handler;
	{
		std::lock_guard<std::mutex> Lock(HandlerMutex());
		Handler = InstalledHandler;
	}
	if (!Handler)
	{
		return false;
	}
	Handler(FAssertInfo{Expr, File, Line, Message.c_str()});
	return true;
}
} // namespace

void FDebug::EnsureFailed(const char* Expr, const char* File, int32 Line, const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const std::string Message = FormatMessage(Format, Args);
	va_end(Args);
	if (!Report(EnsureHandler(), Expr, File, Line, Message))
	{
		std::fprintf(stderr, "Error: Ensure condition failed: %s [File:%s] [Line: %d]%s%s\n", Expr, File, Line,
					 Message.empty() ? "" : " ", Message.c_str());
	}
}

void FDebug::AssertFailed(const char* Expr, const char* File, int32 Line, const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const std::string Message = FormatMessage(Format, Args);
	va_end(Args);
	Report(AssertHandler(), Expr, File, Line, Message); // a handler may throw to let a test observe the failure
	std::fprintf(stderr, "Fatal error: Assertion failed: %s [File:%s] [Line: %d]%s%s\n", Expr, File, Line,
				 Message.empty() ? "" : " ", Message.c_str());
	std::fflush(stderr);
	std::abort();
}
