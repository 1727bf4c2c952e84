// What the batch benchmarks need before their first run: task workers for the recipe tasks and the solver's helpers,
// and the solver module bound, once per process.
#pragma once

#include "Async/TaskGraphInterfaces.h"
#include "Core/Decomposition/TWCoACDBinding.h"

inline void StartEngineOnce()
{
	static const bool bStarted = []
	{
		FTaskGraphInterface::Startup(8, 2);
		TW::LoadCoACDModule();
		return true;
	}();
	(void)bStarted;
}
