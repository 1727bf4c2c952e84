// The level-editor selection actions: collision generation for the actors selected in the level. Game thread only.
#pragma once

#include "CoreMinimal.h"

class FTWEditorSelectionActions
{
public:
	// Called once by the module's shut-down: from then on no selection job starts. The jobs themselves are not
	// waited for.
	static void CancelAllOnShutdown();

	// True once CancelAllOnShutdown has run.
	static bool IsShuttingDown();
};
