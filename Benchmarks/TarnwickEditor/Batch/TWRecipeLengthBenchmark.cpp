// One sample mesh (the Crate) through the recipe batch with recipes of 10 and of 1,000 steps, writes included: the
// Prop preset's step, then the post-processing steps in turn (fit a box, merge, prefer primitives, simplify, inflate by
// nothing, set flags). A step costs what it does to the working set, so the long recipe stays within a small multiple
// of the short one; the counters give the steps, the elements the mesh got and the seconds per step.
#include "TWBatchBenchmarkSetup.h"
#include "Batch/TWRecipeRunner.h"
#include "Engine/StaticMesh.h"
#include "HAL/PlatformTime.h"
#include "Import/StaticMeshSourceReader.h"
#include "Recipes/TWCollisionRecipe.h"
#include "UObject/Package.h"

#include <benchmark/benchmark.h>

namespace
{
UStaticMesh* GetCrate()
{
	static UStaticMesh* const Mesh = []
	{
		FString Error;
		UStaticMesh* Imported = FStaticMeshSourceReader::ImportStaticMesh(
			FString(TW_CONTENT_DIR) + TEXT("/SampleMeshes/Crate.obj"), TEXT("/Game/RecipeLength/Crate"), Error);
		checkf(Imported, TEXT("%s"), *Error);
		Imported->AddToRoot();
		return Imported;
	}();
	return Mesh;
}

// The Prop preset's step followed by StepCount - 1 post-processing steps, cycling through the operations that refine
// an existing result.
UTWCollisionRecipe* MakeRecipe(int32 StepCount)
{
	UTWCollisionRecipe* Recipe = UTWCollisionRecipe::CreatePresetRecipe(GetTransientPackage(), TEXT("Prop"));
	const FTWRecipeStep First = Recipe->Steps[0];
	const ETWRecipeOperation Cycle[] = {ETWRecipeOperation::FitPrimitives,	  ETWRecipeOperation::Merge,
										ETWRecipeOperation::PreferPrimitives, ETWRecipeOperation::Simplify,
										ETWRecipeOperation::Inflate,		  ETWRecipeOperation::SetFlags};
	for (int32 Index = 1; Index < StepCount; ++Index)
	{
		FTWRecipeStep Step = First;
		Step.Operation = Cycle[(Index - 1) % UE_ARRAY_COUNT(Cycle)];
		Step.PrimitiveType = ETWHullType::Box;
		Recipe->Steps.Add(Step);
	}
	return Recipe;
}

void BM_RecipeSteps(benchmark::State& State)
{
	StartEngineOnce();
	UStaticMesh* Mesh = GetCrate();
	UTWCollisionRecipe* Recipe = MakeRecipe(int32(State.range(0)));
	Recipe->AddToRoot();
	int32 Elements = 0;
	bool bSucceeded = true;
	const double Start = FPlatformTime::Seconds();
	for (auto _ : State)
	{
		const TArray<FTWBatchAssetResult> Rows = FTWRecipeRunner::ApplyRecipeBlocking(
			{Mesh}, Recipe, /*bDryRun*/ false, /*bReplaceAll*/ true, /*MaxWorkers*/ 1, FTWCancellationToken());
		bSucceeded = bSucceeded && Rows.Num() == 1 && Rows[0].bSuccess;
		Elements = Rows.Num() == 1 ? Rows[0].HullCount : 0;
	}
	Recipe->RemoveFromRoot();
	const double Iterations = double(FMath::Max<int64>(State.iterations(), 1));
	State.counters["Steps"] = double(State.range(0));
	State.counters["Succeeded"] = bSucceeded ? 1 : 0;
	State.counters["Elements"] = Elements;
	State.counters["SecondsPerStep"] = (FPlatformTime::Seconds() - Start) / Iterations / double(State.range(0));
}
BENCHMARK(BM_RecipeSteps)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
