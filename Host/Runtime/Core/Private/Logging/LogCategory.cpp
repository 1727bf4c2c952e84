/*
 * Keeps the runtime verbosity of a log category at or below its compile-time level, and defines
 * four categories.
 */
#include "Logging/LogCategory.h"

#include "Logging/LogMacros.h"

#include <algorithm>

FLogCategoryBase::FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type InDefaultVerbosity,
								   ELogVerbosity::Type InCompileTimeVerbosity)
	: Verbosity(std::min(InDefaultVerbosity, InCompileTimeVerbosity)), DefaultVerbosity(InDefaultVerbosity),
	  CompileTimeVerbosity(InCompileTimeVerbosity), CategoryFName(CategoryName)
{
}

void FLogCategoryBase::SetVerbosity(ELogVerbosity::Type NewVerbosity)
{
	const ELogVerbosity::Type Level = ELogVerbosity::Type(NewVerbosity & ELogVerbosity::VerbosityMask);
	// A request above the cap is lowered, not refused: VeryVerbose on a category compiled at Log
	// stores Log.
	Verbosity.store(std::min(Level, CompileTimeVerbosity), std::memory_order_relaxed);
}

DEFINE_LOG_CATEGORY(LogTemp)
DEFINE_LOG_CATEGORY(LogCore)
DEFINE_LOG_CATEGORY(LogOutputDevice)
DEFINE_LOG_CATEGORY(LogConsoleManager)
