// check/ensure/verify. check and verify are fatal; ensure reports once per call site and goes on. Release builds
// keep all of them. Tests can capture both channels through FDebug's handlers.
#pragma once

#include "HAL/Platform.h"

#include <functional>

struct FAssertInfo
{
	const char* Expression = "";
	const char* File = "";
	int32 Line = 0;
	const char* Message = ""; // formatted checkf/ensureMsgf text, empty when none
};

struct CORE_API FDebug
{
	// Called for a failed ensure; the default writes the report to the error output device (or stderr before the log
	// is up). Returns the previous handler.
	using FEnsureHandler = std::function<void(const FAssertInfo&)>;
	// Called for a failed check before the process aborts. A handler that throws lets tests observe a fatal check.
	using FAssertHandler = std::function<void(const FAssertInfo&)>;

	static FEnsureHandler SetEnsureHandler(FEnsureHandler Handler);
	static FAssertHandler SetAssertHandler(FAssertHandler Handler);

	static void EnsureFailed(const char* Expr, const char* File, int32 Line, const char* Format = nullptr, ...)
		__attribute__((format(printf, 4, 5)));
	[[noreturn]] static void AssertFailed(const char* Expr, const char* File, int32 Line, const char* Format = nullptr, ...)
		__attribute__((format(printf, 4, 5)));
};

#define check(expr)                                                                                                    \
	do                                                                                                                 \
	{                                                                                                                  \
		if (UNLIKELY(!(expr)))                                                                                         \
			FDebug::AssertFailed(#expr, __FILE__, __LINE__);                                                           \
	} while (0)
#define checkf(expr, fmt, ...)                                                                                         \
	do                                                                                                                 \
	{                                                                                                                  \
		if (UNLIKELY(!(expr)))                                                                                         \
			FDebug::AssertFailed(#expr, __FILE__, __LINE__, fmt __VA_OPT__(, ) __VA_ARGS__);                           \
	} while (0)
#define checkNoEntry() FDebug::AssertFailed("Enclosing block should never be called", __FILE__, __LINE__)
#define checkSlow(expr) check(expr)
#define checkfSlow(expr, fmt, ...) checkf(expr, fmt __VA_OPT__(, ) __VA_ARGS__)
#define unimplemented() FDebug::AssertFailed("Unimplemented function called", __FILE__, __LINE__)

#define verify(expr) check(expr)
#define verifyf(expr, fmt, ...) checkf(expr, fmt __VA_OPT__(, ) __VA_ARGS__)

// ensure(x) evaluates to x; the first failure at a call site is reported, later ones only with ensureAlways.
#define UE_ENSURE_IMPL(bAlways, expr, ...)                                                                             \
	([&]() -> bool {                                                                                                   \
		const bool bOk_ = static_cast<bool>(expr);                                                                     \
		if (UNLIKELY(!bOk_))                                                                                           \
		{                                                                                                              \
			static bool bReported_ = false;                                                                            \
			if ((bAlways) || !bReported_)                                                                              \
			{                                                                                                          \
				bReported_ = true;                                                                                     \
				FDebug::EnsureFailed(#expr, __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__);                            \
			}                                                                                                          \
		}                                                                                                              \
		return bOk_;                                                                                                   \
	}())
#define ensure(expr) UE_ENSURE_IMPL(false, expr)
#define ensureMsgf(expr, fmt, ...) UE_ENSURE_IMPL(false, expr, fmt __VA_OPT__(, ) __VA_ARGS__)
#define ensureAlways(expr) UE_ENSURE_IMPL(true, expr)
#define ensureAlwaysMsgf(expr, fmt, ...) UE_ENSURE_IMPL(true, expr, fmt __VA_OPT__(, ) __VA_ARGS__)
