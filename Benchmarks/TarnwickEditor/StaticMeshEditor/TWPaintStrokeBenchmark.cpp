// A brush stroke over a generated floor of 1,002,528 triangles centred on x = 0, through the path tw.PaintReplay
// takes: a timed scripted stroke of the editor's viewport, one viewport tick per stroke update, each tick moving the
// pointer on and stamping every 4 px (about five stamps a tick), with X mirroring on or off. The first argument is the
// brush radius in percent of the floor's width (10: 708 cm, about 31,500 triangles under the brush), the second 1 for
// X mirroring. Counters: P50 and P95 of the wall and thread CPU times of the ticks that only stamp, the mean time of
// the last tick (which stamps and ends the stroke), and per stroke the time in brush queries and in selection updates.
// BM_PaintStrokeWithOverlay ticks the editor and the viewport's paint overlay in each tick too, as the editor's loop
// does, so the overlay follows the stroke (the frame itself is not drawn). BM_BrushStampTicks times the stamps alone:
// the same number of stamps in groups of five, straight down on the editor's mesh, tree, neighbours and grid, with the
// same counters.
#include "Authoring/TWAuthoringData.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Editor.h"
#include "Editing/TWBrushStamp.h"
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

void TickPaintEditor(FTWStaticMeshEditorToolkit& Editor, STWStaticMeshViewport& Viewport)
{
	Editor.Tick(0.0f);
	Viewport.GetPaintOverlay()->Tick();
}

// The median and 95th percentile of the ticks' wall and thread-CPU times.
void ReportTickPercentiles(benchmark::State& State, TArray<double>& TickMs, TArray<double>& TickCpuMs)
{
	TickMs.Sort();
	TickCpuMs.Sort();
	State.counters["P50TickMs"] = TW::GetSortedPercentile(TickMs, TickMs.Num(), 0.5);
	State.counters["P95TickMs"] = TW::GetSortedPercentile(TickMs, TickMs.Num(), 0.95);
	State.counters["P50TickCpuMs"] = TW::GetSortedPercentile(TickCpuMs, TickCpuMs.Num(), 0.5);
	State.counters["P95TickCpuMs"] = TW::GetSortedPercentile(TickCpuMs, TickCpuMs.Num(), 0.95);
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
	Details->bMirrorX = State.range(1) != 0;
	Details->bLiveFit = false;
	STWStaticMeshViewport& Viewport = *Editor->GetViewport();
	Viewport.GetSceneViewport()->ResizeViewport(1280, 720);
	// Straight down on the floor from 60 m.
	Viewport.SetCamera(FVector(0.0, 0.5 * Width, 6000.0), FRotator(-90.0, 0.0, 0.0));
	FTWStaticMeshViewportClient& Client = *Viewport.GetStaticMeshClient();
	if (bTickEditor)
	{
		// The editor's first tick builds the overlay's mesh once; strokes come later.
		TickPaintEditor(*Editor, Viewport);
		Viewport.GetPaintOverlay()->FlushPendingRebuilds();
	}

	TArray<double> TickMs, TickCpuMs;
	double EndTickMs = 0.0;
	double BrushQueryMs = 0.0, SelectionUpdateMs = 0.0;
	int32 Stamps = 0, Selected = 0;
	for (auto _ : State)
	{
		State.PauseTiming();
		// The last stroke's paint is cleared as the editor's Clear does it, so the overlay shows the empty hull again
		// before the next stroke, as it does for a user.
		Editor->ClearPaintedTriangles();
		if (bTickEditor)
		{
			TickPaintEditor(*Editor, Viewport);
			Viewport.GetPaintOverlay()->FlushPendingRebuilds();
		}
		GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
		FString Error;
		// From a quarter to half-way across the right half; the mirror paints the left half.
		check(Viewport.BeginScriptedStroke({FVector2D(0.55, 0.3), FVector2D(0.9, 0.7)}, 0.0, PaintBenchmarkTicks, false, Error));
		State.ResumeTiming();
		while (Client.IsScriptedStrokeActive())
		{
			const double Start = FPlatformTime::Seconds();
			const double CpuStart = FPlatformTime::GetThreadCPUTimeSeconds();
			Client.Tick(0.0f);
			if (bTickEditor)
			{
				TickPaintEditor(*Editor, Viewport);
			}
			const double Ms = (FPlatformTime::Seconds() - Start) * 1000.0;
			if (Client.IsScriptedStrokeActive())
			{
				TickMs.Add(Ms);
				TickCpuMs.Add((FPlatformTime::GetThreadCPUTimeSeconds() - CpuStart) * 1000.0);
			}
			else
			{
				EndTickMs += Ms;
			}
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
	ReportTickPercentiles(State, TickMs, TickCpuMs);
	State.counters["EndTickMs"] = EndTickMs / Strokes;
	State.counters["BrushQueryMsPerStroke"] = BrushQueryMs / Strokes;
	State.counters["SelectionUpdateMsPerStroke"] = SelectionUpdateMs / Strokes;
	State.counters["StampsPerStroke"] = Stamps / Strokes;
	State.counters["Selected"] = Selected;
	State.counters["Triangles"] = Editor->GetAuthoringMesh().Triangles.Num();
	Editor->CloseWindow();
	FSlateApplication::Get().Tick(0.0f);
	GEditor->ResetTransaction(FText::FromString(TEXT("benchmark")));
}
void BM_BrushStampTicks(benchmark::State& State)
{
	TWStaticMeshEditorBenchmark::StartEditorServices();
	UStaticMesh* Mesh = GetPaintBenchmarkFloor();
	FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
	check(Editor.IsValid() && Editor->GetTriangleTree());
	const double Width = PaintBenchmarkCells * PaintBenchmarkCellSize;
	FTWBrushSettings Settings;
	Settings.Radius = Width * double(State.range(0)) / 100.0;
	Settings.bMirrorX = State.range(1) != 0;
	constexpr int32 StampsPerTick = 5;
	// 50 m across the right half of the floor, about as far as the scripted stroke goes.
	const FVector3d From(700.0, 2000.0, 6000.0), To(3000.0, 6500.0, 6000.0);
	FTWPaintStrokeState Stroke;
	TArray<double> TickMs, TickCpuMs;
	for (auto _ : State)
	{
		Stroke.ResetStroke();
		for (int32 Tick = 0; Tick < PaintBenchmarkTicks; ++Tick)
		{
			const double Start = FPlatformTime::Seconds();
			const double CpuStart = FPlatformTime::GetThreadCPUTimeSeconds();
			for (int32 Index = 0; Index < StampsPerTick; ++Index)
			{
				const double T = double(Tick * StampsPerTick + Index) / (PaintBenchmarkTicks * StampsPerTick - 1);
				benchmark::DoNotOptimize(TW::ApplyStrokeStamp(
					Stroke, Editor->GetAuthoringMesh(), *Editor->GetTriangleTree(), Editor->GetTriangleNeighbors(), Settings,
					FMath::Lerp(From, To, T), FVector3d(0.0, 0.0, -1.0), false, false, &Editor->GetTriangleCentroidGrid()));
			}
			TickMs.Add((FPlatformTime::Seconds() - Start) * 1000.0);
			TickCpuMs.Add((FPlatformTime::GetThreadCPUTimeSeconds() - CpuStart) * 1000.0);
		}
	}
	ReportTickPercentiles(State, TickMs, TickCpuMs);
	State.counters["Selected"] = Stroke.Triangles.Num();
	State.counters["CandidatesPerStamp"] = double(Stroke.Summary.Candidates) / FMath::Max(Stroke.Stamps, 1);
	Editor->CloseWindow();
	FSlateApplication::Get().Tick(0.0f);
}

void BM_PaintStrokeWithMirror(benchmark::State& State)
{
	RunPaintStroke(State, false);
}

void BM_PaintStrokeWithOverlay(benchmark::State& State)
{
	RunPaintStroke(State, true);
}
// A stamp's work grows with the square of the radius until it covers the floor: at 100 % every triangle is under each
// of the 300 stamps and mirror stamps.
BENCHMARK(BM_PaintStrokeWithOverlay)
	->Args({1, 0})
	->Args({5, 0})
	->Args({10, 0})
	->Args({1, 1})
	->Args({5, 1})
	->Args({10, 1})
	->Unit(benchmark::kMillisecond)
	->Iterations(3);
BENCHMARK(BM_BrushStampTicks)->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PaintStrokeWithMirror)
	->Args({1, 1})
	->Args({10, 1})
	->Args({30, 1})
	->Args({100, 1})
	->Unit(benchmark::kMillisecond)
	->Iterations(3);
} // namespace
