// The interface a GPU backend module named TarnwickGPU implements, so the backend catalogue can ask it for the GPU
// backend's status without linking against it. No such module ships with Tarnwick; the catalogue asks only a module
// that is already loaded and whose object really is of this type.
#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class ITWGpuBackendModule : public IModuleInterface
{
public:
	// The backend name the module serves.
	virtual FName GetBackendName() const = 0;
	// Why the backend of that name can or cannot run; empty when there is nothing to say.
	virtual FString GetBackendStatus(FName BackendName) const = 0;
};
