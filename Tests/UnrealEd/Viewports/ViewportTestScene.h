// A preview scene for viewport tests: a bumpy sphere Static Mesh at the origin, the viewport client that draws it
// (plus optional view elements), and the viewport it renders into.
#pragma once

#include "Components/StaticMeshComponent.h"
#include "EditorViewportClient.h"
#include "Engine/StaticMesh.h"
#include "PreviewScene.h"
#include "RendererInterface.h"
#include "Slate/SceneViewport.h"
#include "StaticMeshResources.h"
#include "Templates/Function.h"

#include <gtest/gtest.h>

namespace TWViewportTest
{
// Latitude-longitude sphere of Radius around the origin, its radius modulated so that neighbouring triangles differ.
UStaticMesh* MakeBumpySphere(double Radius, int32 Sides, int32 Rings);

class FTestViewportClient : public FEditorViewportClient
{
public:
	using FEditorViewportClient::FEditorViewportClient;
	void Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI) override
	{
		FEditorViewportClient::Draw(View, PDI);
		if (DrawElements)
			DrawElements(View, PDI);
	}
	void DrawCanvas(FViewport& InViewport, FSceneView& View, FCanvas& Canvas) override
	{
		FEditorViewportClient::DrawCanvas(InViewport, View, Canvas);
		if (DrawOverlay)
			DrawOverlay(Canvas);
	}
	using FEditorViewportClient::Draw;

	TFunction<void(const FSceneView*, FPrimitiveDrawInterface*)> DrawElements;
	TFunction<void(FCanvas&)> DrawOverlay;
};

// Fails the test (it does not skip) when the renderer cannot start.
void ExpectRendererAvailable();

struct FViewportTestScene
{
	explicit FViewportTestScene(int32 SizeX, int32 SizeY);
	~FViewportTestScene();
	// Renders and returns the colour pixels.
	TArray<FColor> Render();

	FPreviewScene PreviewScene;
	UStaticMesh* Mesh = nullptr;
	UStaticMeshComponent* Component = nullptr;
	FTestViewportClient Client;
	FSceneViewport Viewport;
};
} // namespace TWViewportTest
