// UE_LOG and the log category macros. Format strings follow printf: TEXT("...") literals, %s takes a const TCHAR*
// (use *MyString for an FString), %d an int32, %f a double.
#pragma once

#include "Logging/LogCategory.h"
#include "Misc/AssertionMacros.h"

struct CORE_API FMsg
{
	// Formats the line and hands it to GLog. A Fatal line is flushed and then stops the process through
	// FDebug's fatal path (a test's assert handler sees it first).
	static void Logf(const ANSICHAR* File, int32 Line, const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Fmt,
					 ...) __attribute__((format(printf, 5, 6)));
	[[noreturn]] static void LogfFatal(const ANSICHAR* File, int32 Line, const FName& Category, const TCHAR* Fmt, ...)
		__attribute__((format(printf, 4, 5)));
};

// Lines below the category's runtime verbosity are skipped without formatting; lines above its compile-time
// verbosity are not compiled in. Fatal always logs and never returns.
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                             \
	do                                                                                                                           \
	{                                                                                                                            \
		if constexpr (ELogVerbosity::Verbosity == ELogVerbosity::Fatal)                                                          \
		{                                                                                                                        \
			FMsg::LogfFatal(__FILE__, __LINE__, (CategoryName).GetCategoryName(), Format __VA_OPT__(, ) __VA_ARGS__);            \
		}                                                                                                                        \
		else if constexpr (ELogVerbosity::Verbosity <= decltype(CategoryName)::CompileTimeVerbosity)                             \
		{                                                                                                                        \
			if (!(CategoryName).IsSuppressed(ELogVerbosity::Verbosity))                                                          \
			{                                                                                                                    \
				FMsg::Logf(__FILE__, __LINE__, (CategoryName).GetCategoryName(), ELogVerbosity::Verbosity,                       \
						   Format __VA_OPT__(, ) __VA_ARGS__);                                                                   \
			}                                                                                                                    \
		}                                                                                                                        \
	} while (0)

// True when a line of this verbosity would be shown now.
#define UE_LOG_ACTIVE(CategoryName, Verbosity)                                                                                   \
	(ELogVerbosity::Verbosity <= decltype(CategoryName)::CompileTimeVerbosity &&                                                 \
	 !(CategoryName).IsSuppressed(ELogVerbosity::Verbosity))

#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                                        \
	extern struct FLogCategory##CategoryName                                                                                     \
		: public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                              \
	{                                                                                                                            \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                                      \
	} CategoryName;

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                                         \
	static struct FLogCategory##CategoryName                                                                                     \
		: public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                              \
	{                                                                                                                            \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                                      \
	} CategoryName;

// Core's own categories.
DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogOutputDevice, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogConsoleManager, Log, All)
