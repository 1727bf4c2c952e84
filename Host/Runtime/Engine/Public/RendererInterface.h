// IRendererModule: the scene renderer. It draws a view family (the scene's primitives and the view-element drawers'
// elements of every view) into the family's render target. The host's renderer is the Renderer module.
#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class FCanvas;
class FSceneViewFamily;

class IRendererModule : public IModuleInterface
{
public:
	// Renders every view of ViewFamily into Canvas's render target (colour, hit proxy ids, triangle indices).
	// When the renderer cannot run, the target keeps no picture and the error is logged once.
	virtual void BeginRenderingViewFamily(FCanvas* Canvas, FSceneViewFamily* ViewFamily) = 0;
	// False, with the reason, when no rendering device can be created (for example no EGL driver).
	virtual bool IsRenderingAvailable(FString* OutError = nullptr) = 0;
};

// The loaded Renderer module (loaded on first use). Null when the module cannot be loaded.
ENGINE_API IRendererModule* GetRendererModulePtr();
// As GetRendererModulePtr; a missing renderer is a fatal error.
ENGINE_API IRendererModule& GetRendererModule();
