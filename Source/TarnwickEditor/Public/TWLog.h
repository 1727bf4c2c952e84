// The editor module's log categories, all with default verbosity Log.
#pragma once

#include "CoreMinimal.h"
#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogTarnwick, Log, All)			// start-up, solver, benchmark lines
DECLARE_LOG_CATEGORY_EXTERN(LogTarnwickPaint, Log, All)		// paint-stroke profiling
DECLARE_LOG_CATEGORY_EXTERN(LogTarnwickReplay, Log, All)	// paint replay diagnostics
DECLARE_LOG_CATEGORY_EXTERN(LogTarnwickScripting, Log, All) // scripting library and tw.* commands
