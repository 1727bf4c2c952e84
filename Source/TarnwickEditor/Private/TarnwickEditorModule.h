// The module object of TarnwickEditor; the engine creates it when the plug-in loads.
#pragma once

#include "Modules/ModuleInterface.h"

class FTarnwickEditorModule final : public IModuleInterface
{
public:
	// Binds the solver module; a failed binding is logged and start-up goes on.
	void StartupModule() override;
};
