// FTWRecipeBatch: one run of a recipe over many Static Meshes. The game thread extracts each mesh, a task at normal
// priority runs the recipe on a copy of it, and when the task has finished the game thread checks that the mesh is
// still the one extracted and writes the collision through the bake service. Meshes launch longest first by an
// estimate of their work made at construction (TW::EstimateRecipeMeshWork), so that the batch does not end with its
// longest solve running alone; the rows do not depend on that order. One row per mesh, in input order, whose
// Seconds are the mesh's whole work: its extraction, recipe task, checks and write (waiting is not counted); at
// most MaxWorkers tasks at once; cancellable from any thread. The driver ticks it (a core-ticker callback, or the
// blocking loop of FTWRecipeRunner::ApplyRecipeBlocking) and owns it; everything but Cancel runs on the game thread.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWMeshFingerprint.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Misc/Optional.h"
#include "Recipes/TWBatchAssetResult.h"
#include "Recipes/TWCollisionRecipe.h"
#include "TWCancellationToken.h"
#include "Tasks/Task.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UStaticMesh;

// What a recipe task gives back: the recipe's result and the task's own wall time [s], which holds the whole run
// also when a failing step leaves the result's SolveSeconds at 0.
struct FTWRecipeTaskResult
{
	FTWCollisionResult Result;
	double Seconds = 0.0;
};

// One mesh whose recipe task is running.
struct FTWRecipeBatchTask
{
	int32 AssetIndex = INDEX_NONE;
	FTWMeshFingerprint SourceFingerprint; // the mesh as extracted at launch
	double LaunchSeconds = 0.0;			  // game-thread time of the launch (extraction and fingerprint) [s]
	UE::Tasks::TTask<FTWRecipeTaskResult> Task;
};

class TARNWICKEDITOR_API FTWRecipeBatch
{
public:
	static constexpr int32 MaxWorkerLimit = 16;

	// Copies the recipe's steps (later edits of the recipe do not reach the batch) and the path name of every mesh
	// ("None" for a null entry). A null recipe makes an empty batch. Workers is clamped to 1..16. Game thread.
	FTWRecipeBatch(const TArray<UStaticMesh*>& Meshes, const UTWCollisionRecipe* Recipe, bool bInDryRun, bool bInReplaceAll,
				   int32 Workers, const FTWCancellationToken& InCancelToken);
	// Cancels the token and waits for every running task, whose result is then dropped: no task outlives its batch.
	~FTWRecipeBatch();

	FTWRecipeBatch(const FTWRecipeBatch&) = delete;
	FTWRecipeBatch& operator=(const FTWRecipeBatch&) = delete;

	// One step of work: applies the results of finished tasks, gives every unlaunched mesh its "Not run: batch
	// cancelled." row once the token stops, and otherwise launches tasks up to the worker limit. True while rows are
	// missing. Game thread (checked).
	bool Tick();
	// Raises the token's flag. Any thread.
	void Cancel() const;
	// Copies of the filled rows in mesh order; unfilled slots are skipped.
	TArray<FTWBatchAssetResult> GetResults() const;

	// Cancels every live batch and waits for its running tasks, for the module's shut-down: afterwards no recipe task
	// runs the module's code and no batch launches another. Game thread.
	static void CancelAllOnShutdown();

	int32 GetCompletedCount() const { return CompletedCount; }
	int32 GetTotalCount() const { return TotalCount; }
	int32 GetMaxWorkers() const { return MaxWorkers; }
	int32 GetInFlightCount() const { return InFlight.Num(); }
	const FString& GetLastFinishedAsset() const { return LastFinishedAsset; }

private:
	void LaunchNext();
	// WorkSeconds: the mesh's work so far (launch and task); the apply adds its own time.
	void ApplyResult(int32 AssetIndex, FTWCollisionResult Result, const TOptional<FTWMeshFingerprint>& SourceFingerprint,
					 double WorkSeconds);
	bool WriteCollision(int32 AssetIndex, const FTWCollisionResult& Result,
						const TOptional<FTWMeshFingerprint>& SourceFingerprint, FString& OutMessage) const;
	void CancelAndWait();

	TArray<TWeakObjectPtr<UStaticMesh>> Assets;
	TArray<FString> AssetPaths;
	TArray<FTWRecipeStep> Steps;
	bool bDryRun = false;
	bool bReplaceAll = false;
	int32 MaxWorkers = 1;
	FTWCancellationToken CancelToken;
	TArray<int32> LaunchOrder; // mesh indices, longest estimated work first
	int32 NextIndex = 0;	   // position in LaunchOrder of the next mesh to launch
	int32 CompletedCount = 0;
	int32 TotalCount = 0;
	FString LastFinishedAsset;
	TArray<TUniquePtr<FTWRecipeBatchTask>> InFlight; // in launch order
	TArray<TOptional<FTWBatchAssetResult>> Results;	 // one slot per mesh
};
