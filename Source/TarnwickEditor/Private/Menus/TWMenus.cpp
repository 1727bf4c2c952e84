#include "Menus/TWMenus.h"

#include "Modules/ModuleManager.h"
#include "ToolMenus.h"

FDelegateHandle FTWMenus::StartupCallbackHandle;

void FTWMenus::Register()
{
	StartupCallbackHandle =
		UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateStatic(&FTWMenus::RegisterMenus));
}

void FTWMenus::Unregister()
{
	UToolMenus::UnRegisterStartupCallback(StartupCallbackHandle);
	StartupCallbackHandle.Reset();
	if (FModuleManager::Get().IsModuleLoaded(TEXT("ToolMenus")))
	{
		if (UToolMenus* ToolMenus = UToolMenus::Get())
		{
			ToolMenus->UnregisterOwnerByName(TEXT("Tarnwick"));
		}
	}
}

// The menu entries themselves come with the editors they open; the owner scope is what Unregister removes.
void FTWMenus::RegisterMenus()
{
	FToolMenuOwnerScoped OwnerScoped(TEXT("Tarnwick"));
}
