#include "Misc/AssertionMacros.h"

#include "String/FormatVarArgs.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace
{
std::mutex GHandlerMutex;
FDebug::FEnsureHandler GEnsureHandler;
FDebug::FAssertHandler GAssertHandler;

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
	std::lock_guard<std::mutex> Lock(GHandlerMutex);
	std::swap(GEnsureHandler, Handler);
	return Handler;
}

FDebug::FAssertHandler FDebug::SetAssertHandler(FAssertHandler Handler)
{
	std::lock_guard<std::mutex> Lock(GHandlerMutex);
	std::swap(GAssertHandler, Handler);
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
		std::lock_guard<std::mutex> Lock(GHandlerMutex);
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
	if (!Report(GEnsureHandler, Expr, File, Line, Message))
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
	Report(GAssertHandler, Expr, File, Line, Message); // a handler may throw to let a test observe the failure
	std::fprintf(stderr, "Fatal error: Assertion failed: %s [File:%s] [Line: %d]%s%s\n", Expr, File, Line,
				 Message.empty() ? "" : " ", Message.c_str());
	std::fflush(stderr);
	std::abort();
}
