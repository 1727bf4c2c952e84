// Skeletal and Geometry Collection generation jobs: their process-wide registry and its shut-down. Game thread only.
#pragma once

#include "CoreMinimal.h"

namespace TW
{
// Marks generation as shutting down (no job starts afterwards), cancels every registered job that is still alive
// and waits for its task. After it returns no generation task runs.
void ShutdownContextGeneration();

// True once ShutdownContextGeneration has run; never cleared.
bool IsContextGenerationShuttingDown();
} // namespace TW
