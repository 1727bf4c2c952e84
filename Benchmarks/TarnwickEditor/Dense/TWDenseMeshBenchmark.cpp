// Dense meshes as a user brings them in: import of an OBJ file into a Static Mesh (assimp's read of the same file
// alone for comparison), generation with the Prop recipe (the batch's extraction and the recipe run), the clean-up
// that generation runs before decomposition and the solver's proxy, each alone, and the save of the package with its
// collision baked. Tori of 10k, 100k and 1M triangles and 100k triangles of open, unwelded shells (Arg: triangles). Generation
// has a time budget of 180 s through its cancellation token; a run it stops shows Cancelled 1. Counters: CpuS, the process's CPU
// seconds of the run (every thread); PeakMiB, the process's peak resident memory so far, so run one benchmark per process
// (--benchmark_filter) for a peak of its own.
#include "TWBatchBenchmarkSetup.h"
#include "TWDenseMeshFiles.h"
#include "Batch/TWRecipeRunner.h"
#include "Core/Bake/TWBakeService.h"
#include "Core/Decomposition/TWCoACDThreadBudget.h"
#include "Core/Decomposition/TWDecompositionCleanupSettings.h"
#include "Core/Decomposition/TWSolverProxy.h"
#include "Core/Mesh/TWMeshAdapter.h"
#include "Engine/StaticMesh.h"
#include "Import/StaticMeshSourceReader.h"
#include "Misc/PackageName.h"
#include "Recipes/TWCollisionRecipe.h"
#include "TWCancellationToken.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <map>
#include <sys/resource.h>

namespace
{
constexpr double DenseGenerationBudgetSeconds = 180.0;

enum class EDenseMeshKind : uint8
{
	Torus,
	Shells,
};

FString DenseSourceFile(EDenseMeshKind Kind, int32 Triangles)
{
	return Kind == EDenseMeshKind::Torus ? TWDenseBenchmark::GetTorusFile(Triangles) : TWDenseBenchmark::GetShellsFile(Triangles);
}

double DenseProcessCpuSeconds()
{
	rusage Usage;
	getrusage(RUSAGE_SELF, &Usage);
	return double(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) + 1e-6 * double(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec);
}

void ReportDenseCounters(benchmark::State& State, double CpuStart, int32 Triangles)
{
	rusage Usage;
	getrusage(RUSAGE_SELF, &Usage);
	State.counters["CpuS"] = (DenseProcessCpuSeconds() - CpuStart) / double(FMath::Max<int64>(State.iterations(), 1));
	State.counters["PeakMiB"] = double(Usage.ru_maxrss) / 1024.0;
	State.counters["Triangles"] = Triangles;
}

UStaticMesh* ImportDenseMesh(EDenseMeshKind Kind, int32 Triangles, const TCHAR* Suffix)
{
	const FString Package = FString::Printf(TEXT("/Game/Dense/%s%d%s"),
											Kind == EDenseMeshKind::Torus ? TEXT("Torus") : TEXT("Shells"), Triangles, Suffix);
	FString Error;
	UStaticMesh* Mesh = FStaticMeshSourceReader::ImportStaticMesh(DenseSourceFile(Kind, Triangles), Package, Error);
	checkf(Mesh, TEXT("%s"), *Error);
	return Mesh;
}

// One imported mesh per kind and size, kept for the generation and save runs.
UStaticMesh* GetImportedDenseMesh(EDenseMeshKind Kind, int32 Triangles)
{
	static std::map<std::pair<EDenseMeshKind, int32>, UStaticMesh*> Meshes;
	UStaticMesh*& Mesh = Meshes[{Kind, Triangles}];
	if (!Mesh)
	{
		Mesh = ImportDenseMesh(Kind, Triangles, TEXT(""));
		Mesh->AddToRoot();
	}
	return Mesh;
}

const UTWCollisionRecipe* GetDenseRecipe(FName Backend)
{
	UTWCollisionRecipe* Recipe = UTWCollisionRecipe::CreatePresetRecipe(GetTransientPackage(), TEXT("Prop"));
	if (!Backend.IsNone())
	{
		Recipe->Steps[0].Decomposition.BackendName = Backend;
	}
	Recipe->AddToRoot();
	return Recipe;
}

void BM_DenseAssimpRead(benchmark::State& State, EDenseMeshKind Kind)
{
	const int32 Triangles = int32(State.range(0));
	const std::string File(*DenseSourceFile(Kind, Triangles));
	const double CpuStart = DenseProcessCpuSeconds();
	for (auto _ : State)
	{
		Assimp::Importer Importer;
		const aiScene* Scene = Importer.ReadFile(File, aiProcess_PreTransformVertices | aiProcess_SortByPType |
														   aiProcess_FindDegenerates | aiProcess_ValidateDataStructure);
		check(Scene);
		benchmark::DoNotOptimize(Scene);
	}
	ReportDenseCounters(State, CpuStart, Triangles);
}

void BM_DenseImport(benchmark::State& State, EDenseMeshKind Kind)
{
	StartEngineOnce();
	const int32 Triangles = int32(State.range(0));
	DenseSourceFile(Kind, Triangles);
	const double CpuStart = DenseProcessCpuSeconds();
	int32 Iteration = 0;
	for (auto _ : State)
	{
		UStaticMesh* Mesh = ImportDenseMesh(Kind, Triangles, *FString::Printf(TEXT("_Import%d"), Iteration++));
		benchmark::DoNotOptimize(Mesh);
		Mesh->MarkAsGarbage();
	}
	ReportDenseCounters(State, CpuStart, Triangles);
}

// The kept import of the kind and size, extracted at its collision LOD.
FTWMesh ExtractDenseMesh(EDenseMeshKind Kind, int32 Triangles)
{
	FTWMesh Extracted;
	FString Error;
	checkf(FTWMeshAdapter::ExtractStaticMesh(GetImportedDenseMesh(Kind, Triangles), Extracted, Error, -1), TEXT("%s"), *Error);
	return Extracted;
}

void BM_DenseGenerate(benchmark::State& State, EDenseMeshKind Kind)
{
	StartEngineOnce();
	const int32 Triangles = int32(State.range(0));
	UStaticMesh* Mesh = GetImportedDenseMesh(Kind, Triangles);
	static const UTWCollisionRecipe* Recipe = GetDenseRecipe(NAME_None);
	FTWCollisionResult Result;
	const double CpuStart = DenseProcessCpuSeconds();
	for (auto _ : State)
	{
		FTWMesh Extracted;
		FString Error;
		check(FTWMeshAdapter::ExtractStaticMesh(Mesh, Extracted, Error, -1));
		FTWCancellationToken Token;
		Token.SetTimeBudget(DenseGenerationBudgetSeconds);
		Result = FTWRecipeRunner::RunRecipe(Extracted, Recipe->Steps, Token);
	}
	ReportDenseCounters(State, CpuStart, Triangles);
	State.counters["Elements"] = Result.Shapes.Num();
	State.counters["Cancelled"] = Result.bCancelled ? 1 : 0;
	State.SetLabel(TCHAR_TO_UTF8(*Result.Error.Left(80)));
}

// The clean-up that generation runs on the extracted mesh before decomposition (weld, collapsed and repeated
// triangles, fan split, manifold check, hole capping), alone; a clean-up that fails (the shells' holes are not all
// planar) still does all of its passes but the capping.
void BM_DenseCleanup(benchmark::State& State, EDenseMeshKind Kind)
{
	StartEngineOnce();
	const int32 Triangles = int32(State.range(0));
	const FTWMesh Extracted = ExtractDenseMesh(Kind, Triangles);
	const FTWMeshCleanupSettings Settings = TW::MakeDecompositionCleanupSettings(true, true);
	const double CpuStart = DenseProcessCpuSeconds();
	for (auto _ : State)
	{
		FTWMesh Cleaned;
		FTWMeshCleanupReport Report;
		benchmark::DoNotOptimize(FTWMeshAdapter::CleanupMesh(Extracted, Cleaned, Report, Settings));
		benchmark::DoNotOptimize(Cleaned.Triangles.Num());
	}
	ReportDenseCounters(State, CpuStart, Triangles);
}

// The CoACD solver's proxy of the extracted mesh, alone, with the helpers a solve may borrow (counter Helpers).
void BM_DenseSolverProxy(benchmark::State& State, EDenseMeshKind Kind)
{
	StartEngineOnce();
	const int32 Triangles = int32(State.range(0));
	const FTWMesh Extracted = ExtractDenseMesh(Kind, Triangles);
	const TW::FTWCoACDHelperLease Helpers;
	const FTWCancellationToken Token;
	const double CpuStart = DenseProcessCpuSeconds();
	for (auto _ : State)
	{
		FTWMesh Proxy;
		FString Error;
		checkf(TW::BuildSolverProxy(Extracted, TW::CoACDSolverTriangleBudget, Token, Helpers.GetCount(),
									UE::Tasks::ETaskPriority::Normal, Proxy, Error),
			   TEXT("%s"), *Error);
		benchmark::DoNotOptimize(Proxy.Triangles.Num());
	}
	ReportDenseCounters(State, CpuStart, Triangles);
	State.counters["Helpers"] = Helpers.GetCount();
}

// The save of a mesh with collision baked (the Primitives backend's elements, so that the setup stays short).
void BM_DenseSave(benchmark::State& State, EDenseMeshKind Kind)
{
	StartEngineOnce();
	const int32 Triangles = int32(State.range(0));
	UStaticMesh* Mesh = GetImportedDenseMesh(Kind, Triangles);
	static const UTWCollisionRecipe* Recipe = GetDenseRecipe(TEXT("Primitives"));
	FTWMesh Extracted;
	FString Error;
	check(FTWMeshAdapter::ExtractStaticMesh(Mesh, Extracted, Error, -1));
	const FTWCollisionResult Result = FTWRecipeRunner::RunRecipe(Extracted, Recipe->Steps, FTWCancellationToken());
	checkf(FTWBakeService::BakeToStaticMesh(Mesh, Result, true, Error), TEXT("%s"), *Error);
	FString Filename;
	check(FPackageName::TryConvertLongPackageNameToFilename(Mesh->GetPackage()->GetName(), Filename,
															FPackageName::GetAssetPackageExtension()));
	const double CpuStart = DenseProcessCpuSeconds();
	for (auto _ : State)
	{
		check(UPackage::SavePackage(Mesh->GetPackage(), Mesh, *Filename, FSavePackageArgs()));
	}
	ReportDenseCounters(State, CpuStart, Triangles);
	State.counters["Elements"] = Result.Shapes.Num();
}

void DenseTorusSizes(benchmark::internal::Benchmark* Benchmark)
{
	Benchmark->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

void DenseShellSizes(benchmark::internal::Benchmark* Benchmark)
{
	Benchmark->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK_CAPTURE(BM_DenseAssimpRead, Torus, EDenseMeshKind::Torus)->Apply(DenseTorusSizes);
BENCHMARK_CAPTURE(BM_DenseAssimpRead, Shells, EDenseMeshKind::Shells)->Apply(DenseShellSizes);
BENCHMARK_CAPTURE(BM_DenseImport, Torus, EDenseMeshKind::Torus)->Apply(DenseTorusSizes);
BENCHMARK_CAPTURE(BM_DenseImport, Shells, EDenseMeshKind::Shells)->Apply(DenseShellSizes);
BENCHMARK_CAPTURE(BM_DenseGenerate, Torus, EDenseMeshKind::Torus)->Apply(DenseTorusSizes);
BENCHMARK_CAPTURE(BM_DenseGenerate, Shells, EDenseMeshKind::Shells)->Apply(DenseShellSizes);
BENCHMARK_CAPTURE(BM_DenseCleanup, Torus, EDenseMeshKind::Torus)->Apply(DenseTorusSizes);
BENCHMARK_CAPTURE(BM_DenseCleanup, Shells, EDenseMeshKind::Shells)->Apply(DenseShellSizes);
BENCHMARK_CAPTURE(BM_DenseSolverProxy, Torus, EDenseMeshKind::Torus)->Apply(DenseTorusSizes);
BENCHMARK_CAPTURE(BM_DenseSolverProxy, Shells, EDenseMeshKind::Shells)->Apply(DenseShellSizes);
BENCHMARK_CAPTURE(BM_DenseSave, Torus, EDenseMeshKind::Torus)->Apply(DenseTorusSizes);
BENCHMARK_CAPTURE(BM_DenseSave, Shells, EDenseMeshKind::Shells)->Apply(DenseShellSizes);
} // namespace
