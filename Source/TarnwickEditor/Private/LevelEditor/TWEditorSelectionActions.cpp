#include "LevelEditor/TWEditorSelectionActions.h"

#include "CoreGlobals.h"

namespace
{
bool bShuttingDown = false;
} // namespace

void FTWEditorSelectionActions::CancelAllOnShutdown()
{
	check(IsInGameThread());
	bShuttingDown = true;
}

bool FTWEditorSelectionActions::IsShuttingDown()
{
	return bShuttingDown;
}
