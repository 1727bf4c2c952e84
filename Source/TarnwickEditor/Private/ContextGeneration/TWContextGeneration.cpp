/*
 * Holds one process-wide flag that starts false and is set on the game thread.
 */
#include "ContextGeneration/TWContextGeneration.h"

#include "CoreGlobals.h"

namespace
{
bool bGenerationShuttingDown = false;
} // namespace

void TW::ShutdownContextGeneration()
{
	check(IsInGameThread());
	bGenerationShuttingDown = true;
}

bool TW::IsContextGenerationShuttingDown()
{
	return bGenerationShuttingDown;
}
