#include "TarnwickEditorModule.h"

#include "Core/Decomposition/TWCoACDBinding.h"
#include "Modules/ModuleManager.h"
#include "TWStyle.h"

IMPLEMENT_MODULE(FTarnwickEditorModule, TarnwickEditor)

void FTarnwickEditorModule::StartupModule()
{
	FTWStyle::Initialize();
	TW::LoadCoACDModule();
}

void FTarnwickEditorModule::ShutdownModule()
{
	FTWStyle::Shutdown();
}
