// One frame of an editor viewport at 1280x800: a Static Mesh of about a million triangles with its triangle edges, a
// translucent overlay over a tenth of it and a few collision helpers, with the floor grid, lit by the preview scene's
// lights; the argument is r.MSAACount (1: no multisampling, 4: the default).
//
// Where the time goes (Mesa llvmpipe on six cores of a shared, busy machine, release build, --benchmark_min_time=8;
// runs vary by about 20%), measured by turning parts off:
// - first (one sample, headlight, no grid): 1.0 to 1.1 s a frame, of which the triangle edges took about 0.8 s. The
//   mesh's buffers were already kept on the device across frames; the overlay's are uploaded each frame, as it is
//   made each frame.
// - with the edges as a polygon-mode outline over the culled surface: 565 ms with r.MSAACount=1 and 1391 ms with
//   r.MSAACount=4, where Mesa multisamples each outline segment as a quad.
// - now, the edges drawn in the surface's own pass (a geometry shader gives each fragment its distance to the
//   triangle's sides): 299 to 317 ms with r.MSAACount=1, 753 to 824 ms with r.MSAACount=4. With one sample, the lit
//   mesh takes about 220 ms, the edges about 100 ms and the overlay about 60 ms; with four, the multisampled mesh
//   and its single-sampled id pass take about 650 ms, the edges about 180 ms and the overlay about 55 ms. The grid
//   is within the noise.
// Meshes of editing size (thousands of triangles) draw in a few milliseconds either way.
#include "Components/StaticMeshComponent.h"
#include "DynamicMeshBuilder.h"
#include "EditorViewportClient.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "HAL/IConsoleManager.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "PreviewScene.h"
#include "RendererInterface.h"
#include "Slate/SceneViewport.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "ViewportBenchmarkSphere.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
class FBenchmarkClient : public FEditorViewportClient
{
public:
	using FEditorViewportClient::Draw;
	using FEditorViewportClient::FEditorViewportClient;
	void Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI) override
	{
		FDynamicMeshBuilder Builder(View->GetFeatureLevel());
		for (const FVector3f& P : OverlayTriangles)
			Builder.AddVertex(FDynamicMeshVertex(P));
		for (int32 Index = 0; Index < OverlayTriangles.Num(); Index += 3)
			Builder.AddTriangle(Index, Index + 1, Index + 2);
		Builder.Draw(PDI, FMatrix::Identity, Overlay->GetRenderProxy(), SDPG_World, true);
		DrawWireBox(PDI, FBox(FVector(-55), FVector(55)), FLinearColor::Green, SDPG_Foreground);
		DrawWireSphere(PDI, FVector::ZeroVector, FLinearColor::Blue, 52.0, 32, SDPG_World);
	}
	UMaterialInstanceDynamic* Overlay = nullptr;
	TArray<FVector3f> OverlayTriangles;
};

void BM_RenderMillionTriangleMeshWithOverlayAt1280x800(benchmark::State& State)
{
	// Loading the renderer registers its console variables.
	IConsoleVariable* Samples =
		GetRendererModulePtr() ? IConsoleManager::Get().FindConsoleVariable(TEXT("r.MSAACount")) : nullptr;
	if (!Samples)
	{
		State.SkipWithError("The Renderer module's r.MSAACount is not registered.");
		return;
	}
	Samples->Set(int32(State.range(0)));
	FPreviewScene Scene;
	UStaticMesh* Mesh = TWViewportBenchmark::MakeSphere(1000, 501);
	Mesh->AddToRoot();
	UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(Scene.GetWorld());
	Component->SetStaticMesh(Mesh);
	Scene.AddComponent(Component, FTransform::Identity);
	FBenchmarkClient Client(nullptr, &Scene);
	Client.EngineShowFlags.SetMeshEdges(true);
	Client.Overlay = UMaterialInstanceDynamic::Create(
		LoadObject<UMaterial>(nullptr, TEXT("/Engine/EngineDebugMaterials/M_SimpleUnlitTranslucent.M_SimpleUnlitTranslucent")),
		nullptr);
	Client.Overlay->SetVectorParameterValue(TEXT("Color"), FLinearColor(1.0f, 0.4f, 0.0f, 0.5f));
	Client.Overlay->AddToRoot();
	const FStaticMeshLODResources& LOD = Mesh->GetRenderData()->LODResources[0];
	TArray<uint32> Indices;
	LOD.IndexBuffer.GetCopy(Indices);
	for (int32 Index = 0; Index < Indices.Num() / 10; ++Index)
		Client.OverlayTriangles.Add(LOD.VertexBuffers.PositionVertexBuffer.VertexPosition(Indices[Index]) * 1.002f);
	FSceneViewport Viewport(&Client, nullptr);
	Client.Viewport = &Viewport;
	Viewport.SetSizeXY(1280, 800);
	Client.SetViewRotation(FRotator(-20.0, 30.0, 0.0));
	Client.FocusViewportOnBox(FBox(FVector(-50), FVector(50)));
	// The first frame makes the scene proxy and uploads the mesh; frames after it only draw.
	Viewport.Draw();
	for (auto _ : State)
	{
		Viewport.Invalidate();
		Viewport.Draw();
	}
	State.counters["Triangles"] = double(Indices.Num() / 3);
	Client.Overlay->RemoveFromRoot();
	Mesh->RemoveFromRoot();
}
BENCHMARK(BM_RenderMillionTriangleMeshWithOverlayAt1280x800)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
