/*
 * Loads the Renderer module on request and hands it out either as a pointer that may be null or as
 * a reference for callers that cannot go on without it. The reference form goes through the
 * pointer form, so the first failed load is logged with its reason before the check is reached.
 */
#include "RendererInterface.h"

#include "HAL/PlatformProcess.h"
#include "Modules/ModuleManager.h"

#include <atomic>

DEFINE_LOG_CATEGORY_STATIC(LogRendererInterface, Log, All);

namespace
{
const TCHAR* DescribeFailure(EModuleLoadResult Result)
{
	switch (Result)
	{
		case EModuleLoadResult::FileNotFound:
			return TEXT("its library is not beside the program nor in a binaries folder of the project");
		case EModuleLoadResult::FileIncompatible:
			return TEXT("its library does not implement the module");
		case EModuleLoadResult::CouldNotBeLoadedByOS:
			return TEXT("the system could not load its library");
		case EModuleLoadResult::FailedToInitialize:
			return TEXT("it failed to start");
		default:
			return TEXT("it is not available");
	}
}
} // namespace

IRendererModule* GetRendererModulePtr()
{
	EModuleLoadResult Result = EModuleLoadResult::Success;
	IModuleInterface* Module = FModuleManager::Get().LoadModuleWithFailureReason(TEXT("Renderer"), Result);
	// Once per process: every viewport frame asks again.
	static std::atomic<bool> bReported = false;
	// The null test comes first, so a successful load leaves the flag alone; exchange then lets
	// just one of several concurrent callers write the log entry.
	if (!Module && !bReported.exchange(true))
	{
		UE_LOG(LogRendererInterface, Error,
			   TEXT("The Renderer module could not be loaded (%s; the program runs from %s), so viewports show no scene."),
			   DescribeFailure(Result), FPlatformProcess::BaseDir());
	}
	return static_cast<IRendererModule*>(Module);
}

IRendererModule& GetRendererModule()
{
	IRendererModule* Module = GetRendererModulePtr();
	checkf(Module, TEXT("The Renderer module could not be loaded"));
	return *Module;
}
