// FTWRecipeRunner: applies collision recipes to Static Meshes. RunRecipe executes the steps of one recipe against one
// mesh (pure geometry work, any thread); ApplyRecipeBlocking drives a whole batch on the game thread; WriteResultsCsv
// saves the rows of a batch for spreadsheets and build scripts. UTWEditorScriptingLibrary exposes the batch tools to
// Python and Blueprint editor utilities.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWFitSettings.h"
#include "Authoring/TWHullTypes.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Recipes/TWBatchAssetResult.h"
#include "Recipes/TWCollisionRecipe.h"
#include "TWCancellationToken.h"
#include "Templates/Function.h"

#include "TWRecipeRunner.generated.h"

struct FTWMesh;
class UStaticMesh;

class TARNWICKEDITOR_API FTWRecipeRunner
{
public:
	// Runs the steps in order on a working set of collision elements that starts empty and returns it as the result:
	// a success has an empty Error and at least one shape. The first failing step ends the run (its error, and the
	// working set the failure leaves); a stop of the token at the start of a step gives "Recipe cancelled.". Walkable
	// clearance is protected from the first step whose decomposition settings ask for it on: every later budget
	// step and a final check of all elements keep it free, sampled once per change of those settings. SolveSeconds is
	// the run's wall time when the run reaches its end, 0 when a step failed (a failing Auto Decompose step returns
	// the generation's own result). Progress may be unbound; it is called before each step. Reads only its arguments
	// and touches no engine object, so any thread may run any number at once.
	static FTWCollisionResult
	RunRecipe(const FTWMesh& Mesh, const TArray<FTWRecipeStep>& Steps, const FTWCancellationToken& Cancel,
			  const TFunction<void(double, const FString&)>& Progress = TFunction<void(double, const FString&)>());

	// Runs a batch of the recipe over the meshes and returns one row per mesh, in input order; empty at once for a
	// null recipe. Blocks the game thread behind a progress dialog whose Cancel button cancels the batch (no dialog
	// in a commandlet), polling every 0.01 s. Workers is clamped to 1..16. Game thread (checked).
	static TArray<FTWBatchAssetResult> ApplyRecipeBlocking(const TArray<UStaticMesh*>& Meshes, const UTWCollisionRecipe* Recipe,
														   bool bDryRun, bool bReplaceAll, int32 Workers,
														   const FTWCancellationToken& Cancel);

	// Physical processor cores minus 2, at most 8, at least 1.
	static int32 GetDefaultWorkerCount();

	// Writes the rows as CSV: UTF-8 without a byte-order mark, every line ending in CR LF, the header
	// "Asset,Success,Cancelled,Hulls,Seconds,Message", then one line per row in array order. Asset and Message are
	// always enclosed in double quotes with their quotes doubled; Seconds has six fractional digits and a point
	// whatever the process locale. The text is saved in one write that creates missing folders and replaces an
	// existing file only once the new one is complete. False with the reason logged when the file cannot be written
	// (empty or invalid name, read-only file or folder, anything but a regular file at the name). Game thread.
	static bool WriteResultsCsv(const FString& Filename, const TArray<FTWBatchAssetResult>& Rows);
};

// The batch tools for Python and Blueprint editor utilities. Game thread.
UCLASS()
class TARNWICKEDITOR_API UTWEditorScriptingLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// Runs the recipe over the meshes with four workers and a fresh cancellation token, behind a progress dialog
	// with a Cancel button (none in a commandlet); one row per mesh in input order, empty for a null recipe. A dry
	// run reports what would be written and changes no mesh. Changed meshes are left for the caller to save.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor")
	static TArray<FTWBatchAssetResult> ApplyRecipe(const TArray<UStaticMesh*>& Assets, UTWCollisionRecipe* Recipe,
												   bool bDryRun = false, bool bReplaceAll = false);

	// A new, unsaved preset recipe in the transient package: Prop, Vehicle, Building, VRGrabbable or Walkable (any
	// case); null for any other name.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor")
	static UTWCollisionRecipe* CreatePresetRecipe(FName Preset);

	// The rows as a results CSV file; false when it cannot be written.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor")
	static bool ExportBatchReport(const FString& Filename, const TArray<FTWBatchAssetResult>& Results);

	// Fits one shape of Type with Settings to every triangle of the mesh (its collision LOD) and bakes it as the hull
	// "Hull_001"; bReplaceAll removes every other simple element, otherwise the elements that earlier bakes of the
	// plug-in wrote are replaced and all others kept. False with the reason in Error, changing nothing, when the mesh cannot be
	// read, the fit fails or the write is refused. The mesh is left for the caller to save.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor")
	static bool FitAndBake(UStaticMesh* Mesh, ETWHullType Type, const FTWFitSettings& Settings, bool bReplaceAll, FString& Error);
};
