// The module object of TarnwickEditor; the engine creates it when the plug-in loads.
#pragma once

#include "Modules/ModuleInterface.h"

class FTarnwickEditorModule final : public IModuleInterface
{
public:
	// Registers the style set, then binds the solver module (a failed binding is logged and start-up goes on).
	void StartupModule() override;
	// Undoes start-up in reverse; the solver module stays loaded until the process ends.
	void ShutdownModule() override;
};
