#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Decomposition/TWDecompositionRequest.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "Batch/TWBenchmarkMeshes.h"
#include "TWCancellationToken.h"

#include <benchmark/benchmark.h>

namespace
{
// The solver benchmark's twelve meshes, in their fixed order.
const TArray<TPair<FName, FTWMesh>>& BenchmarkMeshes()
{
	static const TArray<TPair<FName, FTWMesh>> Meshes = []
	{
		TArray<TPair<FName, FTWMesh>> Out;
		for (const auto& Entry : TW::Benchmark::BuildBenchmarkMeshes())
		{
			Out.Add(TPair<FName, FTWMesh>(Entry.Key, Entry.Value));
		}
		return Out;
	}();
	return Meshes;
}

// Fifty archways on a 10 x 5 grid, 400 cm apart: fifty separate solids.
FTWMesh FiftyArchways()
{
	FTWMesh All;
	const FTWMesh Arch = TW::Benchmark::MakeArchway();
	for (int32 K = 0; K < 50; ++K)
	{
		TW::Benchmark::AppendMesh(All, Arch, FTransform(FVector3d(400.0 * (K % 10), 400.0 * (K / 10), 0.0)));
	}
	return All;
}

// Runs the registered Native backend on Mesh with an element budget of MaxHulls, sampling walkable clearance first when
// bClearance is set (sampling is not timed); reports the element count.
void RunNative(benchmark::State& State, const FTWMesh& Mesh, bool bClearance, int32 MaxHulls = 32)
{
	FTWDecompositionSettings Settings;
	Settings.BackendName = TEXT("Native");
	Settings.MaxHulls = MaxHulls;
	Settings.bProtectWalkableClearance = bClearance;
	const FTWCancellationToken Token;
	FTWWalkableClearance Clearance;
	FString Error;
	if (bClearance && !Clearance.Sample(Mesh, Settings, Token, Error))
	{
		State.SkipWithError(TCHAR_TO_UTF8(*Error));
		return;
	}
	const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> Native =
		FTWDecompositionBackendRegistry::Get().Find(TEXT("Native"));
	FTWDecompositionRequest Request;
	Request.Mesh = &Mesh;
	Request.Settings = &Settings;
	Request.Cancel = &Token;
	Request.WalkableClearance = bClearance ? &Clearance : nullptr;
	int32 Elements = 0;
	bool bFailed = false;
	for (auto _ : State)
	{
		const FTWCollisionResult Result = Native->Decompose(Request);
		bFailed = !Result.Error.IsEmpty();
		Elements = Result.Shapes.Num();
	}
	// A failed run (the budget error of the clearance path, or a mesh the dynamic mesh refuses) counts as Failed = 1.
	State.counters["Hulls"] = Elements;
	State.counters["Failed"] = bFailed ? 1 : 0;
	State.counters["Triangles"] = Mesh.Triangles.Num();
	State.counters["ClearanceSamples"] = Clearance.Points.Num();
}

// Range 0: the benchmark mesh; range 1: walkable clearance protected.
void BM_NativeBenchmarkMesh(benchmark::State& State)
{
	const TPair<FName, FTWMesh>& Entry = BenchmarkMeshes()[int32(State.range(0))];
	State.SetLabel(TCHAR_TO_UTF8(*Entry.Key.ToString()));
	RunNative(State, Entry.Value, State.range(1) != 0);
}
BENCHMARK(BM_NativeBenchmarkMesh)->ArgsProduct({benchmark::CreateDenseRange(0, 11, 1), {0, 1}})->Unit(benchmark::kMillisecond);

// Range 0: walkable clearance protected; range 1: the element budget (each protected archway needs three elements or
// more, so the clearance run gets room for them).
void BM_NativeFiftySolids(benchmark::State& State)
{
	static const FTWMesh Mesh = FiftyArchways();
	RunNative(State, Mesh, State.range(0) != 0, int32(State.range(1)));
}
BENCHMARK(BM_NativeFiftySolids)->Args({0, 32})->Args({0, 256})->Args({1, 32})->Args({1, 256})->Unit(benchmark::kMillisecond);
} // namespace
