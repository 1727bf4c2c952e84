// Auto from the Static Mesh collision editor on a 100,352-triangle hilly floor, every triangle painted into one hull:
// the time from the launch to the applied result, and the editor's tick while the job runs in the background (one
// frame every 16 ms, as the editor loop ticks). Counters: seconds to the result, the P50, P95 and largest tick times,
// the number of ticks, and the elements the decomposition made. Beside it, the same request (the editor's authoring
// mesh, the hull's triangles and decomposition settings, the same backend) straight through TW::GenerateCollision,
// the figure the editor's run is measured against.
#include "Authoring/TWAuthoringData.h"
#include "Core/Decomposition/TWCoACDBinding.h"
#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Geometry/TWMesh.h"
#include "TWCancellationToken.h"
#include "StaticMeshEditor/TWStrokeProfile.h"
#include "Editor.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Settings/TWSettings.h"
#include "StaticMeshAttributes.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "TWStaticMeshEditorBenchmarkSetup.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 AutoBenchmarkCells = 224;
constexpr float AutoBenchmarkFrameSeconds = 0.016f;

UStaticMesh* GetAutoBenchmarkHills()
{
	static UStaticMesh* Mesh = TWStaticMeshEditorBenchmark::MakeBenchmarkGridMesh(
		TEXT("AutoBenchmarkHills"), AutoBenchmarkCells,
		[](FVector3f& Position) { Position.Z = 60.0f * FMath::Sin(Position.X / 180.0f) * FMath::Cos(Position.Y / 240.0f); });
	return Mesh;
}

// The hull's backend is the settings' default, CoACD, which the plug-in loads as the editor would. The solver module
// hands its entry points out once per process, so both benchmarks share the one binding.
bool BindSolverOnce()
{
	static const bool bSolverLoaded = TW::LoadCoACDModule();
	return bSolverLoaded;
}

void BM_AutoFromTheEditor(benchmark::State& State)
{
	TWStaticMeshEditorBenchmark::StartEditorServices();
	verify(BindSolverOnce());
	UStaticMesh* Mesh = GetAutoBenchmarkHills();
	FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
	check(Editor.IsValid());
	Editor->AddHull();
	const FTWMesh& Source = Editor->GetAuthoringMesh();
	TArray<int32> Everything;
	for (int32 Index = 0; Index < Source.Triangles.Num(); ++Index)
		Everything.Add(Source.GetSourceTriangleId(Index));
	Editor->GetActiveHull()->SetPaintedTriangles(Source, Everything);

	TArray<double> TickMs;
	double ResultSeconds = 0.0;
	int32 Elements = 0;
	for (auto _ : State)
	{
		const double Start = FPlatformTime::Seconds();
		Editor->LaunchFit(false, true, false, nullptr);
		check(Editor->IsJobRunning());
		while (Editor->IsJobRunning())
		{
			FPlatformProcess::Sleep(AutoBenchmarkFrameSeconds);
			const double TickStart = FPlatformTime::Seconds();
			Editor->Tick(AutoBenchmarkFrameSeconds);
			TickMs.Add((FPlatformTime::Seconds() - TickStart) * 1000.0);
		}
		ResultSeconds += FPlatformTime::Seconds() - Start;
		const TArray<FTWShape>* Shapes = Editor->GetHullPreviewShapes().Find(Editor->GetActiveHullId());
		Elements = Shapes ? Shapes->Num() : 0;
	}
	TickMs.Sort();
	State.counters["SecondsToResult"] = ResultSeconds / double(State.iterations());
	State.counters["P50TickMs"] = TW::GetSortedPercentile(TickMs, TickMs.Num(), 0.5);
	State.counters["P95TickMs"] = TW::GetSortedPercentile(TickMs, TickMs.Num(), 0.95);
	State.counters["MaxTickMs"] = TickMs.IsEmpty() ? 0.0 : TickMs.Last();
	State.counters["Ticks"] = TickMs.Num();
	State.counters["Elements"] = Elements;
	State.counters["Triangles"] = Source.Triangles.Num();
	State.SetLabel(TCHAR_TO_UTF8(*Editor->GetStatusText().ToString()));
	Editor->CloseWindow();
	FSlateApplication::Get().Tick(0.0f);
	GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
}
BENCHMARK(BM_AutoFromTheEditor)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_AutoThroughTheGenerator(benchmark::State& State)
{
	TWStaticMeshEditorBenchmark::StartEditorServices();
	verify(BindSolverOnce());
	UStaticMesh* Mesh = GetAutoBenchmarkHills();
	FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
	check(Editor.IsValid());
	Editor->AddHull();
	const FTWMesh& Source = Editor->GetAuthoringMesh();
	TArray<int32> Everything;
	for (int32 Index = 0; Index < Source.Triangles.Num(); ++Index)
		Everything.Add(Index);
	FTWDecompositionSettings Settings = Editor->GetActiveHull()->Decomposition;
	int32 Elements = 0;
	for (auto _ : State)
	{
		const FTWCollisionResult Result =
			TW::GenerateCollision(Source, Everything, Settings, FTWCancellationToken(), FTWGenerationProgress());
		Elements = Result.Shapes.Num();
	}
	State.counters["Elements"] = Elements;
	State.counters["Triangles"] = Source.Triangles.Num();
	Editor->CloseWindow();
	FSlateApplication::Get().Tick(0.0f);
	GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
}
BENCHMARK(BM_AutoThroughTheGenerator)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
} // namespace
