// The recipe batch over 64 Static Meshes imported from the sample content (the five samples in turn) with the Prop
// preset, at 1, 2, 4 and 8 workers, writes included. Once with the preset's own backend and once with the preset
// moved to the Primitives backend; and once over the thirteen benchmark meshes of the golden runs and the five
// samples at 1, 2, 4, 6 and 8 workers, with the speedup over one worker and whether every mesh got the same collision
// as with one worker, and once more with every solve on its own thread. The counters give the
// meshes that succeeded and the elements they got, so a run whose backend could not decompose shows itself, and where
// the time goes: the CPU seconds of all threads against the wall, the game thread's own share (extraction,
// fingerprints, writes: the part no worker count shortens) and the longest mesh, which no batch can finish before.
#include "TWBatchBenchmarkSetup.h"
#include "Batch/TWBenchmarkMeshes.h"
#include "Batch/TWRecipeRunner.h"
#include "Engine/StaticMesh.h"
#include "PhysicsEngine/BodySetup.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "Import/StaticMeshSourceReader.h"
#include "Misc/Paths.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 MeshCount = 64;

// The sample files in name order, Count imports in turn (each sample once per round).
TArray<UStaticMesh*> ImportSampleMeshes(int32 Count, const TCHAR* Folder)
{
	const FString SampleFolder = FString(TW_CONTENT_DIR) + TEXT("/SampleMeshes/");
	TArray<FString> Files;
	IFileManager::Get().FindFiles(Files, *(SampleFolder + TEXT("*.obj")), true, false);
	Files.Sort();
	check(!Files.IsEmpty());
	TArray<UStaticMesh*> Imported;
	for (int32 Index = 0; Index < (Count > 0 ? Count : Files.Num()); ++Index)
	{
		const FString& File = Files[Index % Files.Num()];
		FString Error;
		UStaticMesh* Mesh = FStaticMeshSourceReader::ImportStaticMesh(
			SampleFolder + File, FString::Printf(TEXT("/Game/%s/%s_%02d"), Folder, *FPaths::GetBaseFilename(File), Index), Error);
		checkf(Mesh, TEXT("%s"), *Error);
		Mesh->AddToRoot();
		Imported.Add(Mesh);
	}
	return Imported;
}

const TArray<UStaticMesh*>& GetMeshes()
{
	static const TArray<UStaticMesh*> Meshes = ImportSampleMeshes(MeshCount, TEXT("RecipeBenchmark"));
	return Meshes;
}

// A Static Mesh whose source model is the benchmark mesh: one vertex instance per triangle corner, one material.
UStaticMesh* MakeBenchmarkStaticMesh(FName Name, const FTWMesh& Source)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage(), Name);
	Mesh->SetStaticMaterials({FStaticMaterial(FName("Benchmark"), FName("Benchmark"))});
	FMeshDescription& Description = *Mesh->CreateMeshDescription(0);
	FStaticMeshAttributes Attributes(Description);
	Attributes.Register();
	Description.ReserveNewVertices(Source.Vertices.Num());
	Description.ReserveNewVertexInstances(3 * Source.Triangles.Num());
	Description.ReserveNewTriangles(Source.Triangles.Num());
	TArray<FVertexID> Vertices;
	for (const FVector3d& Position : Source.Vertices)
	{
		Vertices.Add(Description.CreateVertex());
		Attributes.GetVertexPositions()[Vertices.Last()] = FVector3f(Position);
	}
	const FPolygonGroupID Group = Description.CreatePolygonGroup();
	Attributes.GetPolygonGroupMaterialSlotNames()[Group] = FName("Benchmark");
	for (const FIntVector3& Triangle : Source.Triangles)
	{
		const FVertexInstanceID Corners[3] = {Description.CreateVertexInstance(Vertices[Triangle.X]),
											  Description.CreateVertexInstance(Vertices[Triangle.Y]),
											  Description.CreateVertexInstance(Vertices[Triangle.Z])};
		Description.CreateTriangle(Group, Corners);
	}
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	Mesh->AddToRoot();
	return Mesh;
}

// The thirteen meshes of the golden runs, then the five samples.
const TArray<UStaticMesh*>& GetBenchmarkAndSampleMeshes()
{
	static const TArray<UStaticMesh*> Meshes = []
	{
		TArray<UStaticMesh*> All;
		for (const TPair<FName, FTWMesh>& Entry : TW::Benchmark::BuildGoldenMeshes())
		{
			All.Add(MakeBenchmarkStaticMesh(Entry.Key, Entry.Value));
		}
		All.Append(ImportSampleMeshes(0, TEXT("BatchOfBenchmarkMeshes")));
		return All;
	}();
	return Meshes;
}

void RunBatch(benchmark::State& State, const TCHAR* RunName, FName Backend, const TArray<UStaticMesh*>& Meshes)
{
	UTWCollisionRecipe* Recipe = UTWCollisionRecipe::CreatePresetRecipe(GetTransientPackage(), TEXT("Prop"));
	Recipe->AddToRoot();
	if (!Backend.IsNone())
	{
		Recipe->Steps[0].Decomposition.BackendName = Backend;
	}
	int32 Succeeded = 0;
	int32 Elements = 0;
	double LongestMeshSeconds = 0.0;
	FString LongestMesh;
	const double Start = FPlatformTime::Seconds();
	// The batch runs on this thread, the benchmark's game thread: its CPU time is the batch's serial part.
	const double StartCpu = FPlatformTime::GetProcessCPUTimeSeconds();
	const double StartGameThreadCpu = FPlatformTime::GetThreadCPUTimeSeconds();
	for (auto _ : State)
	{
		const TArray<FTWBatchAssetResult> Rows = FTWRecipeRunner::ApplyRecipeBlocking(
			Meshes, Recipe, /*bDryRun*/ false, /*bReplaceAll*/ true, int32(State.range(0)), FTWCancellationToken());
		Succeeded = 0;
		Elements = 0;
		LongestMeshSeconds = 0.0;
		for (const FTWBatchAssetResult& Row : Rows)
		{
			Succeeded += Row.bSuccess ? 1 : 0;
			Elements += Row.HullCount;
			if (Row.Seconds > LongestMeshSeconds)
			{
				LongestMeshSeconds = Row.Seconds;
				LongestMesh = Row.Asset;
				Row.Asset.Split(TEXT("."), nullptr, &LongestMesh, ESearchCase::CaseSensitive, ESearchDir::FromEnd);
			}
		}
	}
	Recipe->RemoveFromRoot();
	// The collision every mesh was given, against the one-worker run's.
	uint64 Collision = 14695981039346656037ull;
	auto Mix = [&Collision](const void* Data, size_t Size)
	{
		for (size_t Byte = 0; Byte < Size; ++Byte)
		{
			Collision = (Collision ^ static_cast<const uint8*>(Data)[Byte]) * 1099511628211ull;
		}
	};
	for (const UStaticMesh* Mesh : Meshes)
	{
		const FKAggregateGeom& Geom = Mesh->GetBodySetup()->AggGeom;
		const int32 Counts[] = {Geom.BoxElems.Num(), Geom.SphereElems.Num(), Geom.SphylElems.Num(), Geom.ConvexElems.Num()};
		Mix(Counts, sizeof(Counts));
		for (const FKConvexElem& Convex : Geom.ConvexElems)
		{
			Mix(Convex.VertexData.GetData(), Convex.VertexData.Num() * sizeof(FVector));
		}
	}
	static TMap<FString, uint64> OneWorkerCollision;
	if (State.range(0) == 1)
	{
		OneWorkerCollision.Add(RunName, Collision);
	}
	if (const uint64* Base = OneWorkerCollision.Find(RunName))
	{
		State.counters["SameAsOneWorker"] = *Base == Collision ? 1 : 0;
	}
	// Per batch; the one-worker run of a benchmark comes first and sets the base of its speedups.
	const double Iterations = double(FMath::Max<int64>(State.iterations(), 1));
	const double Seconds = (FPlatformTime::Seconds() - Start) / Iterations;
	const double CpuSeconds = (FPlatformTime::GetProcessCPUTimeSeconds() - StartCpu) / Iterations;
	const double GameThreadSeconds = (FPlatformTime::GetThreadCPUTimeSeconds() - StartGameThreadCpu) / Iterations;
	static TMap<FString, double> OneWorkerSeconds;
	if (State.range(0) == 1)
	{
		OneWorkerSeconds.Add(RunName, Seconds);
	}
	if (const double* Base = OneWorkerSeconds.Find(RunName))
	{
		State.counters["Speedup"] = *Base / Seconds;
	}
	// No batch ends before its longest mesh: the bound on the speedup that more workers cannot lift.
	State.counters["LongestMeshS"] = LongestMeshSeconds;
	State.counters["CpuS"] = CpuSeconds;
	State.counters["BusyThreads"] = CpuSeconds / Seconds;
	State.counters["GameThreadS"] = GameThreadSeconds;
	State.counters["Meshes"] = Meshes.Num();
	State.counters["Succeeded"] = Succeeded;
	State.counters["Elements"] = Elements;
	State.SetLabel(TCHAR_TO_UTF8(
		*FString::Printf(TEXT("%s, longest mesh %s"), *Recipe->Steps[0].Decomposition.BackendName.ToString(), *LongestMesh)));
}

void BM_PropPreset(benchmark::State& State)
{
	StartEngineOnce();
	RunBatch(State, TEXT("PropPreset"), NAME_None, GetMeshes());
}
BENCHMARK(BM_PropPreset)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PropPresetOnPrimitives(benchmark::State& State)
{
	StartEngineOnce();
	RunBatch(State, TEXT("PropPresetOnPrimitives"), TEXT("Primitives"), GetMeshes());
}
BENCHMARK(BM_PropPresetOnPrimitives)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PropPresetOnBenchmarkMeshes(benchmark::State& State)
{
	StartEngineOnce();
	RunBatch(State, TEXT("PropPresetOnBenchmarkMeshes"), NAME_None, GetBenchmarkAndSampleMeshes());
}
BENCHMARK(BM_PropPresetOnBenchmarkMeshes)->Arg(1)->Arg(2)->Arg(4)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same batch with every solve on its own thread (tw.CoACD.MaxThreads 1): the one-worker run's LongestMeshS is then
// the longest mesh's own serial time, the floor of any batch in which that mesh finds no helper free, and its CpuS the
// work that all workers share.
void BM_PropPresetOnBenchmarkMeshesOneThreadPerSolve(benchmark::State& State)
{
	StartEngineOnce();
	IConsoleVariable* MaxThreads = IConsoleManager::Get().FindConsoleVariable(TEXT("tw.CoACD.MaxThreads"));
	check(MaxThreads);
	const FString Previous = MaxThreads->GetString();
	MaxThreads->Set(1, ECVF_SetByCode);
	RunBatch(State, TEXT("PropPresetOnBenchmarkMeshesOneThreadPerSolve"), NAME_None, GetBenchmarkAndSampleMeshes());
	MaxThreads->Set(*Previous, ECVF_SetByCode);
}
BENCHMARK(BM_PropPresetOnBenchmarkMeshesOneThreadPerSolve)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
