// A frame of the million-triangle viewport of ViewportRenderBenchmark, with the editors' kind of overlay (a dynamic
// mesh component over a tenth of the mesh, kept on the device), through the host renderer, through the same during
// a stroke, and as a bare draw of the same buffers with plain GL calls and the same settings, all in one run: the
// bare draw is what this machine can do, so the ratio of the first to it is the renderer's overhead.
//
// - BM_HostFrame: FSceneViewport::Draw of the scene (lit mesh with its edges, the overlay, the grid), 1280x800.
// - BM_HostFrameDuringStroke: the same with 3,000 overlay triangles folded or unfolded in place before each frame,
//   as a brush dab tick does.
// - BM_BareDraw: the same batches, uploaded once, drawn with the device's programs: the colour pass (surfaces with
//   their edges, multisampled at r.MSAACount), the single-sampled id pass when multisampling, and the read-back.
// The argument is r.MSAACount (1 or 4). The ProcessCpuMs counter is the process's CPU time per frame, all of
// Mesa's threads included.
#include "Components/DynamicMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "DynamicMesh/DynamicMeshAttributeSet.h"
#include "DynamicMesh/DynamicMeshOverlay.h"
#include "EditorViewportClient.h"
#include "Engine/StaticMesh.h"
#include "GLDevice.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "MaterialShared.h"
#include "Materials/Material.h"
#include "MeshBatch.h"
#include "PreviewScene.h"
#include "RendererInterface.h"
#include "SceneInterface.h"
#include "SceneManagement.h"
#include "SceneView.h"
#include "Slate/SceneViewport.h"
#include "ViewportBenchmarkSphere.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 FrameWidth = 1280;
constexpr int32 FrameHeight = 800;
constexpr int32 StrokeTrianglesPerFrame = 3000;

// Records the view and the scene's batches of the frame it draws.
class FCapturingClient : public FEditorViewportClient
{
public:
	using FEditorViewportClient::Draw;
	using FEditorViewportClient::FEditorViewportClient;
	void Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI) override
	{
		FEditorViewportClient::Draw(View, PDI);
		if (!bCapture)
			return;
		bCapture = false;
		Matrices = View->ViewMatrices;
		ViewRect = View->UnscaledViewRect;
		FPrimitiveDrawInterface Scene(View);
		View->Family->Scene->DrawPrimitives(&Scene, View);
		Batches = Scene.Meshes;
	}
	bool bCapture = false;
	FViewMatrices Matrices;
	FIntRect ViewRect;
	TArray<FMeshBatch> Batches;
};

// The overlay as the editors make it: the first tenth of the mesh's triangles raised 0.2 units, vertex coloured.
UE::Geometry::FDynamicMesh3 MakeOverlay(const UStaticMesh& Mesh)
{
	const FStaticMeshLODResources& LOD = Mesh.GetRenderData()->LODResources[0];
	TArray<uint32> Indices;
	LOD.IndexBuffer.GetCopy(Indices);
	UE::Geometry::FDynamicMesh3 Overlay;
	Overlay.EnableAttributes();
	Overlay.Attributes()->EnablePrimaryColors();
	UE::Geometry::FDynamicMeshColorOverlay* Colors = Overlay.Attributes()->PrimaryColors();
	const int32 Element = Colors->AppendElement(FVector4f(1.0f, 0.4f, 0.0f, 1.0f));
	for (int32 Index = 0; Index + 2 < Indices.Num() / 10; Index += 3)
	{
		int32 Corners[3];
		for (int32 Corner = 0; Corner < 3; ++Corner)
			Corners[Corner] = Overlay.AppendVertex(FVector3d(LOD.VertexBuffers.PositionVertexBuffer.VertexPosition(Indices[Index + Corner])) * 1.002);
		const int32 Triangle = Overlay.AppendTriangle(Corners[0], Corners[1], Corners[2]);
		Colors->SetTriangle(Triangle, UE::Geometry::FIndex3i(Element, Element, Element));
	}
	return Overlay;
}

struct FBenchmarkScene
{
	explicit FBenchmarkScene(int32 Samples) : Client(nullptr, &Scene), Viewport(&Client, nullptr)
	{
		IConsoleManager::Get().FindConsoleVariable(TEXT("r.MSAACount"))->Set(Samples);
		Mesh = TWViewportBenchmark::MakeSphere(1000, 501);
		Mesh->AddToRoot();
		UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(Scene.GetWorld());
		Component->SetStaticMesh(Mesh);
		Scene.AddComponent(Component, FTransform::Identity);
		Overlay = NewObject<UDynamicMeshComponent>(Scene.GetWorld());
		Overlay->SetMaterial(
			0, LoadObject<UMaterial>(nullptr, TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial")));
		Overlay->SetMesh(MakeOverlay(*Mesh));
		Scene.AddComponent(Overlay, FTransform::Identity);
		Client.EngineShowFlags.SetMeshEdges(true);
		Client.Viewport = &Viewport;
		Viewport.SetSizeXY(FrameWidth, FrameHeight);
		Client.SetViewRotation(FRotator(-20.0, 30.0, 0.0));
		Client.FocusViewportOnBox(FBox(FVector(-50), FVector(50)));
		// The first frame makes the proxies and uploads their buffers.
		Client.bCapture = true;
		Viewport.Draw();
	}
	~FBenchmarkScene() { Mesh->RemoveFromRoot(); }

	FPreviewScene Scene;
	UStaticMesh* Mesh = nullptr;
	UDynamicMeshComponent* Overlay = nullptr;
	FCapturingClient Client;
	FSceneViewport Viewport;
};

bool HasRenderer(benchmark::State& State)
{
	FString Error;
	if (!GetRendererModulePtr() || !GetRendererModulePtr()->IsRenderingAvailable(&Error) ||
		!IConsoleManager::Get().FindConsoleVariable(TEXT("r.MSAACount")))
	{
		State.SkipWithError("The renderer is not available.");
		return false;
	}
	return true;
}

void SetProcessCpuCounter(benchmark::State& State, double StartCpu)
{
	State.counters["ProcessCpuMs"] =
		(FPlatformTime::GetProcessCPUTimeSeconds() - StartCpu) * 1000.0 / double(FMath::Max<int64>(State.iterations(), 1));
}

void BM_HostFrame(benchmark::State& State)
{
	if (!HasRenderer(State))
		return;
	FBenchmarkScene Setup(int32(State.range(0)));
	const double StartCpu = FPlatformTime::GetProcessCPUTimeSeconds();
	for (auto _ : State)
	{
		Setup.Viewport.Invalidate();
		Setup.Viewport.Draw();
	}
	SetProcessCpuCounter(State, StartCpu);
}
BENCHMARK(BM_HostFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HostFrameDuringStroke(benchmark::State& State)
{
	if (!HasRenderer(State))
		return;
	FBenchmarkScene Setup(int32(State.range(0)));
	UE::Geometry::FDynamicMesh3& Overlay = *Setup.Overlay->GetMesh();
	const UE::Geometry::FDynamicMesh3 Original = Overlay;
	int32 Next = 0;
	bool bFold = true;
	TArray<int32> Changed;
	const double StartCpu = FPlatformTime::GetProcessCPUTimeSeconds();
	for (auto _ : State)
	{
		// The dab: a run of triangles folded onto their first corner, or unfolded back.
		Changed.Reset();
		for (int32 Count = 0; Count < StrokeTrianglesPerFrame; ++Count)
		{
			const int32 Triangle = (Next + Count) % Overlay.MaxTriangleID();
			const UE::Geometry::FIndex3i Corners = Overlay.GetTriangle(Triangle);
			for (int32 Corner = 0; Corner < 3; ++Corner)
				Overlay.SetVertex(Corners[Corner], Original.GetVertex(Corners[bFold ? 0 : Corner]));
			Changed.Add(Triangle);
		}
		Setup.Overlay->FastNotifyTriangleVerticesUpdated(Changed, EMeshRenderAttributeFlags::Positions);
		if (!bFold)
			Next += StrokeTrianglesPerFrame;
		bFold = !bFold;
		Setup.Viewport.Invalidate();
		Setup.Viewport.Draw();
	}
	SetProcessCpuCounter(State, StartCpu);
}
BENCHMARK(BM_HostFrameDuringStroke)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

struct FBareBuffers
{
	GLuint Positions = 0, Colors = 0, Indices = 0;
	int32 NumIndices = 0;
	FLinearColor Color = FLinearColor::White;
	bool bLit = true;
};

void SetBareMatrices(FGLDevice& Device, const FViewMatrices& Matrices)
{
	const FMatrix44f ModelView(Matrices.GetViewMatrix());
	const FMatrix44f ModelViewProjection(Matrices.GetViewProjectionMatrix());
	glUniformMatrix4fv(Device.GetUniforms().ModelView, 1, GL_FALSE, &ModelView.M[0][0]);
	glUniformMatrix4fv(Device.GetUniforms().ModelViewProjection, 1, GL_FALSE, &ModelViewProjection.M[0][0]);
}

void DrawBare(FGLDevice& Device, const FViewMatrices& Matrices, const TArray<FBareBuffers>& Buffers, bool bIds, bool bEdges)
{
	for (const FBareBuffers& Batch : Buffers)
	{
		Device.UseProgram(bEdges ? FGLDevice::EProgram::SurfaceEdges : FGLDevice::EProgram::Base);
		const FGLDevice::FUniforms& Uniforms = Device.GetUniforms();
		if (bEdges)
		{
			glUniform2f(Uniforms.ViewportSize, float(FrameWidth), float(FrameHeight));
			glUniform4f(Uniforms.EdgeColor, 0.05f, 0.05f, 0.1f, 1.0f);
		}
		SetBareMatrices(Device, Matrices);
		glUniform4f(Uniforms.Color, Batch.Color.R, Batch.Color.G, Batch.Color.B, Batch.Color.A);
		glUniform1i(Uniforms.Lit, Batch.bLit ? 1 : 0);
		glUniform1f(Uniforms.DepthBias, 0.0f);
		glUniform1ui(Uniforms.HitId, 1);
		glUniform1i(Uniforms.WritePrimitive, bIds ? 1 : 0);
		glBindBuffer(GL_ARRAY_BUFFER, Batch.Positions);
		glEnableVertexAttribArray(0);
		glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
		glBindBuffer(GL_ARRAY_BUFFER, Batch.Colors);
		glEnableVertexAttribArray(1);
		glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Batch.Indices);
		glDrawElements(GL_TRIANGLES, GLsizei(Batch.NumIndices), GL_UNSIGNED_INT, nullptr);
	}
	Device.UseProgram(FGLDevice::EProgram::Base);
}

void BM_BareDraw(benchmark::State& State)
{
	if (!HasRenderer(State))
		return;
	FBenchmarkScene Setup(int32(State.range(0)));
	FGLDevice* Device = FGLDevice::Get();
	FString Error;
	if (!Device || !Device->BeginFrame(FrameWidth, FrameHeight, Error))
	{
		State.SkipWithError("The GL device cannot draw.");
		return;
	}
	GLuint VertexArray = 0;
	glGenVertexArrays(1, &VertexArray);
	glBindVertexArray(VertexArray);
	TArray<FBareBuffers> Buffers;
	for (const FMeshBatch& Batch : Setup.Client.Batches)
	{
		FBareBuffers& Bare = Buffers.AddDefaulted_GetRef();
		GLuint Names[3];
		glGenBuffers(3, Names);
		Bare.Positions = Names[0];
		Bare.Colors = Names[1];
		Bare.Indices = Names[2];
		const FMeshBatchGeometry& Geometry = *Batch.Geometry;
		Bare.NumIndices = Geometry.Indices.Num();
		Bare.Color = Batch.MaterialRenderProxy->GetResolvedColor();
		Bare.bLit = !Batch.MaterialRenderProxy->IsUnlit();
		TArray<uint8> Rgba;
		Rgba.Init(255, Geometry.Positions.Num() * 4);
		for (int32 Index = 0; Index < Geometry.Colors.Num(); ++Index)
		{
			const FColor& C = Geometry.Colors[Index];
			Rgba[Index * 4 + 0] = C.R;
			Rgba[Index * 4 + 1] = C.G;
			Rgba[Index * 4 + 2] = C.B;
			Rgba[Index * 4 + 3] = C.A;
		}
		glBindBuffer(GL_ARRAY_BUFFER, Bare.Positions);
		glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(Geometry.Positions.Num() * sizeof(FVector3f)), Geometry.Positions.GetData(),
					 GL_STATIC_DRAW);
		glBindBuffer(GL_ARRAY_BUFFER, Bare.Colors);
		glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(Rgba.Num()), Rgba.GetData(), GL_STATIC_DRAW);
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Bare.Indices);
		glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(Geometry.Indices.Num() * sizeof(uint32)), Geometry.Indices.GetData(),
					 GL_STATIC_DRAW);
	}
	const FViewMatrices& Matrices = Setup.Client.Matrices;
	TArray<FColor> Color;
	TArray<uint32> HitIds, PrimitiveIds;
	const GLuint Zero[4] = {0, 0, 0, 0};
	const float FarDepth = 0.0f;
	const FLinearColor Background(0.0f, 0.0f, 0.0f, 1.0f);
	const double StartCpu = FPlatformTime::GetProcessCPUTimeSeconds();
	for (auto _ : State)
	{
		Device->BeginFrame(FrameWidth, FrameHeight, Error);
		glBindVertexArray(VertexArray);
		glViewport(0, 0, FrameWidth, FrameHeight);
		glClearBufferfv(GL_COLOR, 0, &Background.R);
		glClearBufferfv(GL_DEPTH, 0, &FarDepth);
		// The state the renderer's opaque pass draws with; the device keeps whatever the last frame left.
		glDisable(GL_BLEND);
		glDisable(GL_SCISSOR_TEST);
		glDepthMask(GL_TRUE);
		glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
		glEnable(GL_DEPTH_TEST);
		glDepthFunc(GL_GEQUAL);
		glEnable(GL_CULL_FACE);
		glFrontFace(GL_CCW);
		glCullFace(GL_BACK);
		DrawBare(*Device, Matrices, Buffers, !Device->HasIdPass(), true);
		if (Device->HasIdPass())
		{
			Device->BeginIdPass();
			glClearBufferuiv(GL_COLOR, 1, Zero);
			glClearBufferuiv(GL_COLOR, 2, Zero);
			glClearBufferfv(GL_DEPTH, 0, &FarDepth);
			DrawBare(*Device, Matrices, Buffers, true, false);
		}
		Device->ReadBack(Color, HitIds, PrimitiveIds);
	}
	SetProcessCpuCounter(State, StartCpu);
	for (const FBareBuffers& Bare : Buffers)
	{
		const GLuint Names[] = {Bare.Positions, Bare.Colors, Bare.Indices};
		glDeleteBuffers(3, Names);
	}
	glDeleteVertexArrays(1, &VertexArray);
	State.counters["Batches"] = Buffers.Num();
}
BENCHMARK(BM_BareDraw)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
