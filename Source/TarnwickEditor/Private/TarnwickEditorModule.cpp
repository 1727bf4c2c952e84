#include "TarnwickEditorModule.h"

#include "Core/Decomposition/TWCoACDBinding.h"
#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FTarnwickEditorModule, TarnwickEditor)

void FTarnwickEditorModule::StartupModule()
{
	TW::LoadCoACDModule();
}
