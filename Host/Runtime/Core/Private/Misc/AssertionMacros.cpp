#include "Misc/AssertionMacros.h"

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

std::string FormatMessage(const char* Format, va_list Args)
{
	if (!Format)
	{
		return std::string();
	}
	va_list Copy;
	va_copy(Copy, Args);
	const int Needed = std::vsnprintf(nullptr, 0, Format, Copy);
	va_end(Copy);
	std::string Out(Needed > 0 ? static_cast<size_t>(Needed) : 0, '\0');
	if (Needed > 0)
	{
		std::vsnprintf(Out.data(), Out.size() + 1, Format, Args);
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

void FDebug::EnsureFailed(const char* Expr, const char* File, int32 Line, const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const std::string Message = FormatMessage(Format, Args);
	va_end(Args);
	const FAssertInfo Info{Expr, File, Line, Message.c_str()};
	FEnsureHandler Handler;
	{
		std::lock_guard<std::mutex> Lock(GHandlerMutex);
		Handler = GEnsureHandler;
	}
	if (Handler)
	{
		Handler(Info);
		return;
	}
	std::fprintf(stderr, "Error: Ensure condition failed: %s [File:%s] [Line: %d]%s%s\n", Expr, File, Line,
		Message.empty() ? "" : " ", Message.c_str());
}

void FDebug::AssertFailed(const char* Expr, const char* File, int32 Line, const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const std::string Message = FormatMessage(Format, Args);
	va_end(Args);
	const FAssertInfo Info{Expr, File, Line, Message.c_str()};
	FAssertHandler Handler;
	{
		std::lock_guard<std::mutex> Lock(GHandlerMutex);
		Handler = GAssertHandler;
	}
	if (Handler)
	{
		Handler(Info); // may throw to let a test observe the failure
	}
	std::fprintf(stderr, "Fatal error: Assertion failed: %s [File:%s] [Line: %d]%s%s\n", Expr, File, Line,
		Message.empty() ? "" : " ", Message.c_str());
	std::fflush(stderr);
	std::abort();
}
