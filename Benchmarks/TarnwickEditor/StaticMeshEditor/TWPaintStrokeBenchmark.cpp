// A brush stroke over a generated floor of 1,002,528 triangles centred on x = 0, through the path tw.PaintReplay
// takes: a timed scripted stroke of the editor's viewport, one viewport tick per stroke update, each tick moving the
// pointer on and stamping every 4 px with X mirroring on. The argument is the brush radius in percent of the floor's
// width. Counters: P50 and P95 of the tick times, and per stroke the time in brush queries and in selection updates.
// BM_PaintStrokeWithMirrorAndOverlay ticks the editor and the viewport's paint overlay in each tick too, as the
// editor's loop does, so the overlay follows the stroke (the frame itself is not drawn).
#include "Authoring/TWAuthoringData.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Editor.h"
#include "Editor/TWHullDetails.h"
#include "HAL/PlatformTime.h"
#include "Settings/TWSettings.h"
#include "Slate/SceneViewport.h"
#include "StaticMeshAttributes.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "StaticMeshEditor/TWStaticMeshViewportClient.h"
#include "StaticMeshEditor/TWStrokeProfile.h"
#include "TWStaticMeshEditorBenchmarkSetup.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 PaintBenchmarkCells = 708;
constexpr double PaintBenchmarkCellSize = 10.0; // [cm], as the grid fixture lays them
constexpr int32 PaintBenchmarkTicks = 30;

// The floor from x = -3540 to 3540 cm, y = 0 to 7080 cm, so X mirroring lands on the mesh.
UStaticMesh* GetPaintBenchmarkFloor()
{
	static UStaticMesh* Mesh = TWStaticMeshEditorBenchmark::MakeBenchmarkGridMesh(
		TEXT("PaintBenchmarkFloor"), PaintBenchmarkCells,
		[](FVector3f& Position) { Position.X -= float(0.5 * PaintBenchmarkCells * PaintBenchmarkCellSize); });
	return Mesh;
}

void RunPaintStroke(benchmark::State& State, bool bTickEditor)
{
	TWStaticMeshEditorBenchmark::StartEditorServices();
	UStaticMesh* Mesh = GetPaintBenchmarkFloor();
	FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
	check(Editor.IsValid() && Editor->GetViewport().IsValid());
	Editor->AddHull();
	Editor->SetPaintEnabled(true);
	UTWHullDetails* Details = Editor->GetHullDetails();
	const double Width = PaintBenchmarkCells * PaintBenchmarkCellSize;
	Details->BrushRadius = Width * double(State.range(0)) / 100.0;
	Details->bMirrorX = true;
	Details->bLiveFit = false;
	STWStaticMeshViewport& Viewport = *Editor->GetViewport();
	Viewport.GetSceneViewport()->ResizeViewport(1280, 720);
	// Straight down on the floor from 60 m.
	Viewport.SetCamera(FVector(0.0, 0.5 * Width, 6000.0), FRotator(-90.0, 0.0, 0.0));
	FTWStaticMeshViewportClient& Client = *Viewport.GetStaticMeshClient();

	TArray<double> TickMs;
	double BrushQueryMs = 0.0, SelectionUpdateMs = 0.0;
	int32 Stamps = 0, Selected = 0;
	for (auto _ : State)
	{
		State.PauseTiming();
		FTWHullDef& Hull = *Editor->GetActiveHull();
		Hull.Triangles.Empty();
		Hull.PaintWeights.Empty();
		Hull.PaintSamples.Empty();
		GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
		FString Error;
		// From a quarter to half-way across the right half; the mirror paints the left half.
		check(Viewport.BeginScriptedStroke({FVector2D(0.55, 0.3), FVector2D(0.9, 0.7)}, 0.0, PaintBenchmarkTicks, false, Error));
		State.ResumeTiming();
		while (Client.IsScriptedStrokeActive())
		{
			const double Start = FPlatformTime::Seconds();
			Client.Tick(0.0f);
			if (bTickEditor)
			{
				Editor->Tick(0.0f);
				Viewport.GetPaintOverlay()->Tick();
			}
			TickMs.Add((FPlatformTime::Seconds() - Start) * 1000.0);
		}
		State.PauseTiming();
		const FTWStrokeProfile& Profile = Editor->GetLastStrokeProfile();
		BrushQueryMs += Profile.BrushQueryMs;
		SelectionUpdateMs += Profile.SelectionUpdateMs;
		Stamps += Profile.Stamps;
		Selected = Profile.SelectedAfter;
		State.ResumeTiming();
	}
	const double Strokes = double(State.iterations());
	TickMs.Sort();
	State.counters["P50TickMs"] = TW::GetSortedPercentile(TickMs, TickMs.Num(), 0.5);
	State.counters["P95TickMs"] = TW::GetSortedPercentile(TickMs, TickMs.Num(), 0.95);
	State.counters["BrushQueryMsPerStroke"] = BrushQueryMs / Strokes;
	State.counters["SelectionUpdateMsPerStroke"] = SelectionUpdateMs / Strokes;
	State.counters["StampsPerStroke"] = Stamps / Strokes;
	State.counters["Selected"] = Selected;
	State.counters["Triangles"] = Editor->GetAuthoringMesh().Triangles.Num();
	Editor->CloseWindow();
	FSlateApplication::Get().Tick(0.0f);
	GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
}
void BM_PaintStrokeWithMirror(benchmark::State& State)
{
	RunPaintStroke(State, false);
}

void BM_PaintStrokeWithMirrorAndOverlay(benchmark::State& State)
{
	RunPaintStroke(State, true);
}
// A stamp's work grows with the square of the radius until it covers the floor: at 100 % every triangle is under each
// of the 300 stamps and mirror stamps.
BENCHMARK(BM_PaintStrokeWithMirrorAndOverlay)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaintStrokeWithMirror)->Arg(1)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
