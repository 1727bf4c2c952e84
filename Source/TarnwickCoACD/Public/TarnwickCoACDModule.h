// The TarnwickCoACD module object. The module exports no functions of its own: the editor loads it by name through the
// module manager and asks it once for the solver's function table.
#pragma once

#include "Modules/ModuleInterface.h"
#include "TarnwickCoACDApi.h"

class FTarnwickCoACDModule : public IModuleInterface
{
public:
	// Fills the table with the three entry points and returns true the first time; every later call returns false and
	// leaves the table untouched. OutApi must not be null.
	virtual bool GetApi(tw_coacd::Api* OutApi);

private:
	bool bApiHandedOut = false;
};
