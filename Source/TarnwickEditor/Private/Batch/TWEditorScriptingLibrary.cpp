/*
 * Gives editor scripts blocking access to the recipe runner, the preset recipes, the report writer
 * and a one-shape fit. Most calls pass straight through; FitAndBake extracts the mesh, fits one
 * shape and bakes it, and stops at the first step that fails.
 */
#include "Batch/TWRecipeRunner.h"

#include "Core/Bake/TWBakeService.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Mesh/TWMeshAdapter.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Scripts run one batch at a time, so the worker count stays fixed whatever the machine.
constexpr int32 ScriptWorkers = 4;
} // namespace

TArray<FTWBatchAssetResult> UTWEditorScriptingLibrary::ApplyRecipe(const TArray<UStaticMesh*>& Assets, UTWCollisionRecipe* Recipe,
																   bool bDryRun, bool bReplaceAll)
{
	// The token is made here and handed to nobody else, so a script cannot cancel the batch.
	return FTWRecipeRunner::ApplyRecipeBlocking(Assets, Recipe, bDryRun, bReplaceAll, ScriptWorkers, FTWCancellationToken());
}

UTWCollisionRecipe* UTWEditorScriptingLibrary::CreatePresetRecipe(FName Preset)
{
	return UTWCollisionRecipe::CreatePresetRecipe(GetTransientPackage(), Preset);
}

bool UTWEditorScriptingLibrary::ExportBatchReport(const FString& Filename, const TArray<FTWBatchAssetResult>& Results)
{
	return FTWRecipeRunner::WriteResultsCsv(Filename, Results);
}

bool UTWEditorScriptingLibrary::FitAndBake(UStaticMesh* Mesh, ETWHullType Type, const FTWFitSettings& Settings, bool bReplaceAll,
										   FString& Error)
{
	FTWMesh Source;
	if (!FTWMeshAdapter::ExtractStaticMesh(Mesh, Source, Error, -1))
	{
		return false;
	}
	FTWCollisionResult Result;
	// Shape refers into Result.Shapes, so adding another shape before the last use of it could
	// leave the reference dangling.
	FTWShape& Shape = Result.Shapes.AddDefaulted_GetRef();
	if (!TW::FitShapeToTriangles(Source, TArrayView<const int32>(), Type, Settings, Shape, Error))
	{
		return false;
	}
	// The id and name the generation pipeline gives its first element.
	Shape.HullId = FGuid(0, 0, 0, 1);
	Shape.Name = TEXT("Hull_001");
	// Extraction and fitting have succeeded by now, so their failures return before any bake is
	// attempted.
	return FTWBakeService::BakeToStaticMesh(Mesh, Result, bReplaceAll, Error);
}
