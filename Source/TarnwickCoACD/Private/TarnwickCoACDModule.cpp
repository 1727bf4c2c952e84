/*
 * Hands the solver's entry points out once per module object and registers the module with the
 * engine.
 */
#include "TarnwickCoACDModule.h"

#include "CoACDEntryPoints.h"
#include "Modules/ModuleManager.h"

bool FTarnwickCoACDModule::GetApi(tw_coacd::Api* OutApi)
{
	if (bApiHandedOut)
	{
		return false;
	}
	bApiHandedOut = true;
	OutApi->Decompose = &tw_coacd::Decompose;
	OutApi->DecomposeParallel = &tw_coacd::DecomposeParallel;
	OutApi->FreeResult = &tw_coacd::FreeResult;
	return true;
}

IMPLEMENT_MODULE(FTarnwickCoACDModule, TarnwickCoACD)
