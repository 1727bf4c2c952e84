// The Prop recipe on meshes as users sometimes have them: a closed cube repeated 10,000 times on its 8 vertices, copies
// of one triangle (Arg: copies), disconnected 0.01 cm triangles (Arg: count), and a height grid (Arg: cells per side;
// 1000 gives 2M triangles). Each run gets a time budget of 60 s through its cancellation token, so a mesh whose
// generation does not end within it shows as Cancelled instead of running for hours. The counters give the elements,
// whether the budget stopped the run, the result's own SolveSeconds (0 where it ended early), and the peak resident
// memory of the process so far [MiB]; run one benchmark per process (--benchmark_filter) for a peak of its own. The
// late cancel runs the 2M-triangle grid with budgets from inside its preparation to inside its closing (Arg: budget
// [s]); its LateSeconds counter is how long the run went on past the budget, and LateCpuSeconds the process CPU time
// spent past it (the steadier figure on a loaded machine).
#include "TWBatchBenchmarkSetup.h"
#include "Batch/TWRecipeRunner.h"
#include "Core/Geometry/TWMesh.h"
#include "HAL/PlatformTime.h"
#include "Recipes/TWCollisionRecipe.h"
#include "TWCancellationToken.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <sys/resource.h>
#include <thread>

namespace
{
constexpr double BudgetSeconds = 60.0;

void Finish(FTWMesh& Mesh)
{
	Mesh.SourceTriangleIds.SetNum(Mesh.Triangles.Num());
	for (int32 Index = 0; Index < Mesh.Triangles.Num(); ++Index)
	{
		Mesh.SourceTriangleIds[Index] = Index;
	}
}

FTWMesh MakeRepeatedCube(int32 Copies)
{
	FTWMesh Mesh;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Mesh.Vertices.Emplace(Corner & 1 ? 50.0 : -50.0, Corner & 2 ? 50.0 : -50.0, Corner & 4 ? 50.0 : -50.0);
	}
	const FIntVector3 Faces[] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
								 {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
	for (int32 Copy = 0; Copy < Copies; ++Copy)
	{
		for (const FIntVector3& Face : Faces)
		{
			Mesh.Triangles.Add(Face);
		}
	}
	Finish(Mesh);
	return Mesh;
}

FTWMesh MakeIdenticalFaces(int32 Copies)
{
	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(0, 0, 0), FVector3d(100, 0, 0), FVector3d(0, 100, 0)};
	Mesh.Triangles.Init(FIntVector3(0, 1, 2), Copies);
	Finish(Mesh);
	return Mesh;
}

FTWMesh MakeTinyTriangles(int32 Count)
{
	std::mt19937 Random(7);
	std::uniform_real_distribution<double> Place(0.0, 100.0);
	FTWMesh Mesh;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FVector3d At(Place(Random), Place(Random), Place(Random));
		Mesh.Vertices.Add(At);
		Mesh.Vertices.Add(At + FVector3d(0.01, 0, 0));
		Mesh.Vertices.Add(At + FVector3d(0, 0.01, 0));
		Mesh.Triangles.Emplace(3 * Index, 3 * Index + 1, 3 * Index + 2);
	}
	Finish(Mesh);
	return Mesh;
}

FTWMesh MakeHeightGrid(int32 Cells)
{
	FTWMesh Mesh;
	for (int32 Y = 0; Y <= Cells; ++Y)
	{
		for (int32 X = 0; X <= Cells; ++X)
		{
			Mesh.Vertices.Emplace(X, Y, 10.0 * FMath::Sin(X * 0.05) * FMath::Cos(Y * 0.07));
		}
	}
	for (int32 Y = 0; Y < Cells; ++Y)
	{
		for (int32 X = 0; X < Cells; ++X)
		{
			const int32 A = Y * (Cells + 1) + X;
			Mesh.Triangles.Emplace(A, A + 1, A + Cells + 2);
			Mesh.Triangles.Emplace(A, A + Cells + 2, A + Cells + 1);
		}
	}
	Finish(Mesh);
	return Mesh;
}

// The process CPU time [s] at the moment a time budget ends, read by a thread that waits for it; negative when the
// run ended first.
class FHostileBudgetCpuWatch
{
public:
	explicit FHostileBudgetCpuWatch(double Budget)
		: Watcher(
			  [this, Budget]()
			  {
				  std::unique_lock<std::mutex> Lock(Mutex);
				  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Budget);
				  if (!Ended.wait_until(Lock, Deadline, [this]() { return bEnded; }))
				  {
					  CpuAtBudget = FPlatformTime::GetProcessCPUTimeSeconds();
				  }
			  })
	{
	}
	// Ends the wait and returns the CPU time spent since the budget ended (0 when it did not end).
	double Finish()
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bEnded = true;
		}
		Ended.notify_one();
		Watcher.join();
		return CpuAtBudget < 0.0 ? 0.0 : FPlatformTime::GetProcessCPUTimeSeconds() - CpuAtBudget;
	}

private:
	std::mutex Mutex;
	std::condition_variable Ended;
	bool bEnded = false;
	double CpuAtBudget = -1.0;
	std::thread Watcher;
};

void RunProp(benchmark::State& State, const FTWMesh& Mesh, double Budget = BudgetSeconds)
{
	StartEngineOnce();
	const UTWCollisionRecipe* Recipe = UTWCollisionRecipe::CreatePresetRecipe(GetTransientPackage(), TEXT("Prop"));
	FTWCollisionResult Result;
	double LateSeconds = 0.0, LateCpuSeconds = 0.0;
	for (auto _ : State)
	{
		FTWCancellationToken Token;
		Token.SetTimeBudget(Budget);
		const double Start = FPlatformTime::Seconds();
		FHostileBudgetCpuWatch Watch(Budget);
		Result = FTWRecipeRunner::RunRecipe(Mesh, Recipe->Steps, Token);
		LateSeconds = FMath::Max(FPlatformTime::Seconds() - Start - Budget, 0.0);
		LateCpuSeconds = Watch.Finish();
	}
	State.counters["LateSeconds"] = Result.bCancelled ? LateSeconds : 0.0;
	State.counters["LateCpuSeconds"] = Result.bCancelled ? LateCpuSeconds : 0.0;
	rusage Usage;
	getrusage(RUSAGE_SELF, &Usage);
	State.counters["Triangles"] = Mesh.Triangles.Num();
	State.counters["Elements"] = Result.Shapes.Num();
	State.counters["Cancelled"] = Result.bCancelled ? 1 : 0;
	State.counters["SolveSeconds"] = Result.SolveSeconds;
	State.counters["PeakMiB"] = double(Usage.ru_maxrss) / 1024.0;
	State.SetLabel(TCHAR_TO_UTF8(*Result.Error.Left(80)));
}

void BM_RepeatedCube(benchmark::State& State)
{
	RunProp(State, MakeRepeatedCube(10000));
}
BENCHMARK(BM_RepeatedCube)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_IdenticalFaces(benchmark::State& State)
{
	RunProp(State, MakeIdenticalFaces(int32(State.range(0))));
}
BENCHMARK(BM_IdenticalFaces)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_TinyTriangles(benchmark::State& State)
{
	RunProp(State, MakeTinyTriangles(int32(State.range(0))));
}
BENCHMARK(BM_TinyTriangles)->Arg(10000)->Arg(100000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_HeightGrid(benchmark::State& State)
{
	RunProp(State, MakeHeightGrid(int32(State.range(0))));
}
BENCHMARK(BM_HeightGrid)->Arg(250)->Arg(1000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_HeightGridLateCancel(benchmark::State& State)
{
	RunProp(State, MakeHeightGrid(1000), double(State.range(0)));
}
BENCHMARK(BM_HeightGridLateCancel)->DenseRange(5, 40, 5)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
} // namespace
