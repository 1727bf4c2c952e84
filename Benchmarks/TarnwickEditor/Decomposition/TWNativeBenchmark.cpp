#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Decomposition/TWDecompositionRequest.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "TWBenchmarkMeshes.h"
#include "TWCancellationToken.h"

#include <benchmark/benchmark.h>

namespace
{
FTWMesh ToMesh(const TWBenchmark::FBenchmarkMesh& Source)
{
	FTWMesh Mesh;
	for (size_t K = 0; K + 2 < Source.Vertices.size(); K += 3)
	{
		Mesh.Vertices.Add(FVector3d(Source.Vertices[K], Source.Vertices[K + 1], Source.Vertices[K + 2]));
	}
	for (size_t K = 0; K + 2 < Source.Indices.size(); K += 3)
	{
		Mesh.Triangles.Add(FIntVector3(Source.Indices[K], Source.Indices[K + 1], Source.Indices[K + 2]));
	}
	return Mesh;
}

const std::vector<TWBenchmark::FBenchmarkMesh>& BenchmarkMeshes()
{
	static const std::vector<TWBenchmark::FBenchmarkMesh> Meshes = TWBenchmark::BuildBenchmarkMeshes();
	return Meshes;
}

// Fifty archways on a 10 x 5 grid, 400 cm apart: fifty separate solids.
FTWMesh FiftyArchways()
{
	TWBenchmark::FBenchmarkMesh All;
	const TWBenchmark::FBenchmarkMesh Arch = TWBenchmark::MakeArchway();
	for (int32 K = 0; K < 50; ++K)
	{
		TWBenchmark::AppendMesh(All, Arch, 0.0, 0.0, 0.0, 400.0 * (K % 10), 400.0 * (K / 10), 0.0);
	}
	return ToMesh(All);
}

// Runs the registered Native backend on Mesh with a 32-element budget, sampling walkable clearance first when
// bClearance is set (sampling is not timed); reports the element count.
void RunNative(benchmark::State& State, const FTWMesh& Mesh, bool bClearance)
{
	FTWDecompositionSettings Settings;
	Settings.BackendName = TEXT("Native");
	Settings.MaxHulls = 32;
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
	const TWBenchmark::FBenchmarkMesh& Source = BenchmarkMeshes()[size_t(State.range(0))];
	State.SetLabel(Source.Name);
	RunNative(State, ToMesh(Source), State.range(1) != 0);
}
BENCHMARK(BM_NativeBenchmarkMesh)->ArgsProduct({benchmark::CreateDenseRange(0, 11, 1), {0, 1}})->Unit(benchmark::kMillisecond);

// Range 0: walkable clearance protected.
void BM_NativeFiftySolids(benchmark::State& State)
{
	static const FTWMesh Mesh = FiftyArchways();
	RunNative(State, Mesh, State.range(0) != 0);
}
BENCHMARK(BM_NativeFiftySolids)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
