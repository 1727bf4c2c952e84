// The Renderer module: IRendererModule on the GL device.
#include "GLDevice.h"
#include "Modules/ModuleManager.h"
#include "RendererInterface.h"
#include "SceneRenderer.h"
#include "SceneView.h"

DEFINE_LOG_CATEGORY_STATIC(LogRenderer, Log, All);

class FRendererModule : public IRendererModule
{
public:
	// Device creation and Render both leave their reason in Error when they fail.
	void BeginRenderingViewFamily(FCanvas* Canvas, FSceneViewFamily* ViewFamily) override
	{
		if (!Canvas || !ViewFamily)
			return;
		FString Error;
		FGLDevice* Device = FGLDevice::Get(&Error);
		if (Device && SceneRenderer.Render(*Device, *Canvas, *ViewFamily, Error))
			return;
		// Views are drawn again and again, so the first failure is logged and later ones, even for
		// another reason, stay silent.
		if (!bReportedFailure)
			UE_LOG(LogRenderer, Error, TEXT("%s"), *Error);
		bReportedFailure = true;
	}

	// The first call creates the device, with everything that costs.
	bool IsRenderingAvailable(FString* OutError) override { return FGLDevice::Get(OutError) != nullptr; }

private:
	FSceneRenderer SceneRenderer;
	bool bReportedFailure = false;
};

IMPLEMENT_MODULE(FRendererModule, Renderer)
