// The Static Mesh collision editor on a generated grid of 1,002,528 triangles: opening it (extraction of the
// authoring mesh with its tree, neighbours, samples and grid, the details panel, the window with its viewport), and
// one rebuild of the paint overlay's 32 chunks after selecting 100,000 triangles. The proxy threshold is raised above
// the mesh's size, so the editor paints on the full mesh as a user with that setting would.
#include "Async/TaskGraphInterfaces.h"
#include "Authoring/TWSelectionOverlay.h"
#include "Components/DynamicMeshComponent.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Framework/Application/SlateApplication.h"
#include "Settings/TWSettings.h"
#include "SlateCairoRenderer.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "TWStaticMeshEditorBenchmarkSetup.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 GridCells = 708;
constexpr int32 SelectedTriangles = 100000;

UStaticMesh* GetGridMesh()
{
	static UStaticMesh* Mesh = []
	{
		GetMutableDefault<UTWSettings>()->ProxyTriangleThreshold = 2000000;
		UStaticMesh* Built = TWStaticMeshFixtures::MakeGridMesh(TEXT("BenchmarkGrid"), {GridCells});
		Built->AddToRoot();
		return Built;
	}();
	return Mesh;
}

void BM_OpenStaticMeshEditor(benchmark::State& State)
{
	TWStaticMeshEditorBenchmark::StartEditorServices();
	UStaticMesh* Mesh = GetGridMesh();
	for (auto _ : State)
	{
		FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
		State.PauseTiming();
		const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
		check(Editor.IsValid() && Editor->IsSourceExtracted());
		State.counters["Triangles"] = Editor->GetAuthoringMesh().Triangles.Num();
		Editor->CloseWindow();
		FSlateApplication::Get().Tick(0.0f);
		State.ResumeTiming();
	}
}
BENCHMARK(BM_OpenStaticMeshEditor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OverlayRebuildAfterSelecting100k(benchmark::State& State)
{
	TWStaticMeshEditorBenchmark::StartEditorServices();
	FTWMesh Source;
	FString Error;
	check(GetDefault<UTWSettings>()->ExtractAuthoringMesh(GetGridMesh(), Source, Error));
	TArray<UDynamicMeshComponent*> Components;
	for (int32 Index = 0; Index < 32; ++Index)
	{
		Components.Add(NewObject<UDynamicMeshComponent>(GetTransientPackage()));
		Components.Last()->AddToRoot();
	}
	FTWSelectionOverlay Overlay(Components);
	Overlay.SetSourceMesh(MakeShared<const FTWMesh>(MoveTemp(Source)));
	// Two selections of 100,000 spread triangles, so that every iteration changes every chunk.
	TArray<int32> Even, Odd;
	for (int32 Index = 0; Index < SelectedTriangles; ++Index)
	{
		Even.Add(Index * 10);
		Odd.Add(Index * 10 + 1);
	}
	bool bOdd = false;
	for (auto _ : State)
	{
		Overlay.SetSelection(bOdd ? Odd : Even, {}, FLinearColor::Red);
		Overlay.FlushPendingRebuilds();
		bOdd = !bOdd;
	}
	State.counters["Highlighted"] = Overlay.GetHighlightedTriangleCount();
	for (UDynamicMeshComponent* Component : Components)
		Component->RemoveFromRoot();
}
BENCHMARK(BM_OverlayRebuildAfterSelecting100k)->Unit(benchmark::kMillisecond);
} // namespace
