#include "RendererInterface.h"

#include "Modules/ModuleManager.h"

IRendererModule* GetRendererModulePtr()
{
	return FModuleManager::LoadModulePtr<IRendererModule>(TEXT("Renderer"));
}

IRendererModule& GetRendererModule()
{
	IRendererModule* Module = GetRendererModulePtr();
	checkf(Module, TEXT("The Renderer module could not be loaded"));
	return *Module;
}
