// The recipe batch over 64 Static Meshes imported from the sample content (the five samples in turn) with the Prop
// preset, at 1, 2, 4 and 8 workers, writes included. Once with the preset's own backend and once with the preset
// moved to the Primitives backend. The counters give the meshes that succeeded and the elements they got, so a run
// whose backend could not decompose shows itself.
#include "TWBatchBenchmarkSetup.h"
#include "Batch/TWRecipeRunner.h"
#include "Engine/StaticMesh.h"
#include "HAL/FileManager.h"
#include "Import/StaticMeshSourceReader.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 MeshCount = 64;

const TArray<UStaticMesh*>& GetMeshes()
{
	static const TArray<UStaticMesh*> Meshes = []
	{
		const FString Folder = FString(TW_CONTENT_DIR) + TEXT("/SampleMeshes/");
		TArray<FString> Files;
		IFileManager::Get().FindFiles(Files, *(Folder + TEXT("*.obj")), true, false);
		Files.Sort();
		check(!Files.IsEmpty());
		TArray<UStaticMesh*> Imported;
		for (int32 Index = 0; Index < MeshCount; ++Index)
		{
			const FString& File = Files[Index % Files.Num()];
			FString Error;
			UStaticMesh* Mesh = FStaticMeshSourceReader::ImportStaticMesh(
				Folder + File, FString::Printf(TEXT("/Game/RecipeBenchmark/%s_%02d"), *FPaths::GetBaseFilename(File), Index),
				Error);
			checkf(Mesh, TEXT("%s"), *Error);
			Mesh->AddToRoot();
			Imported.Add(Mesh);
		}
		return Imported;
	}();
	return Meshes;
}

void RunBatch(benchmark::State& State, FName Backend)
{
	StartEngineOnce();
	const TArray<UStaticMesh*>& Meshes = GetMeshes();
	UTWCollisionRecipe* Recipe = UTWCollisionRecipe::CreatePresetRecipe(GetTransientPackage(), TEXT("Prop"));
	Recipe->AddToRoot();
	if (!Backend.IsNone())
	{
		Recipe->Steps[0].Decomposition.BackendName = Backend;
	}
	int32 Succeeded = 0;
	int32 Elements = 0;
	for (auto _ : State)
	{
		const TArray<FTWBatchAssetResult> Rows = FTWRecipeRunner::ApplyRecipeBlocking(
			Meshes, Recipe, /*bDryRun*/ false, /*bReplaceAll*/ true, int32(State.range(0)), FTWCancellationToken());
		Succeeded = 0;
		Elements = 0;
		for (const FTWBatchAssetResult& Row : Rows)
		{
			Succeeded += Row.bSuccess ? 1 : 0;
			Elements += Row.HullCount;
		}
	}
	Recipe->RemoveFromRoot();
	State.counters["Meshes"] = Meshes.Num();
	State.counters["Succeeded"] = Succeeded;
	State.counters["Elements"] = Elements;
	State.SetLabel(TCHAR_TO_UTF8(*Recipe->Steps[0].Decomposition.BackendName.ToString()));
}

void BM_PropPreset(benchmark::State& State)
{
	RunBatch(State, NAME_None);
}
BENCHMARK(BM_PropPreset)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PropPresetOnPrimitives(benchmark::State& State)
{
	RunBatch(State, TEXT("Primitives"));
}
BENCHMARK(BM_PropPresetOnPrimitives)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
