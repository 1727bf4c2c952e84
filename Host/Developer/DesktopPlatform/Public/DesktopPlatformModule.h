// The "DesktopPlatform" module: owns the desktop platform object.
#pragma once

#include "IDesktopPlatform.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

class DESKTOPPLATFORM_API FDesktopPlatformModule : public IModuleInterface
{
public:
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	// Loads the module when needed; null only when it cannot be loaded.
	static IDesktopPlatform* Get()
	{
		FDesktopPlatformModule* Module = FModuleManager::LoadModulePtr<FDesktopPlatformModule>(TEXT("DesktopPlatform"));
		return Module ? Module->DesktopPlatform.Get() : nullptr;
	}
	// Null when the module is not loaded.
	static IDesktopPlatform* TryGet()
	{
		FDesktopPlatformModule* Module = FModuleManager::GetModulePtr<FDesktopPlatformModule>(TEXT("DesktopPlatform"));
		return Module ? Module->DesktopPlatform.Get() : nullptr;
	}

private:
	TUniquePtr<IDesktopPlatform> DesktopPlatform;
	class IConsoleObject* ScriptCommand = nullptr;
};
