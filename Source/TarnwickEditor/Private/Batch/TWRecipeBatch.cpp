/*
 * Runs one collision recipe over a list of meshes: worker tasks do the solving, while the game
 * thread reads the meshes and writes collision back. Tick drives it by taking in finished tasks,
 * closing unlaunched meshes after a cancel, and launching more up to the worker limit; it must be
 * called until it returns false. Each mesh is extracted when its turn comes, solved from that
 * extracted data, and compared with its fingerprint before anything is written. An asset index
 * means the same mesh in paths, assets and results, while NextIndex walks the separate launch
 * order.
 */
#include "Batch/TWRecipeBatch.h"

#include "Batch/TWRecipeLaunchOrder.h"
#include "Batch/TWRecipeRunner.h"
#include "Core/Bake/TWBakeService.h"
#include "Core/Mesh/TWMeshAdapter.h"
#include "CoreGlobals.h"
#include "Engine/StaticMesh.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Internationalization/Internationalization.h"
#include "Misc/ScopedSlowTask.h"

namespace
{
// Every batch that exists, so that the module's shut-down can stop their tasks. Batches live on the game thread only.
TArray<FTWRecipeBatch*>& GetLiveBatches()
{
	// Holds raw pointers that stay valid because the constructor adds each batch and the
	// destructor removes it.
	static TArray<FTWRecipeBatch*> Batches;
	return Batches;
}

FString JoinMessages(const TArray<FString>& Messages)
{
	return FString::Join(Messages, TEXT("; "));
}

void AppendToMessage(FString& Message, const FString& Text)
{
	// The separating space is added only when there is text before it: an empty message stays free
	// of a leading blank.
	Message += Message.IsEmpty() ? Text : TEXT(" ") + Text;
}
} // namespace

// Without a recipe TotalCount is 0, so the first Tick returns false and there are no results. The
// worker count is forced into 1 .. MaxWorkerLimit, so 0 or a negative number still gives one
// worker and the batch can progress.
FTWRecipeBatch::FTWRecipeBatch(const TArray<UStaticMesh*>& Meshes, const UTWCollisionRecipe* Recipe, bool bInDryRun,
							   bool bInReplaceAll, int32 Workers, const FTWCancellationToken& InCancelToken)
	: bDryRun(bInDryRun), bReplaceAll(bInReplaceAll), MaxWorkers(FMath::Max(FMath::Min(Workers, MaxWorkerLimit), 1)),
	  CancelToken(InCancelToken)
{
	check(IsInGameThread());
	if (Recipe)
	{
		Steps = Recipe->Steps;
	}
	for (UStaticMesh* Mesh : Meshes)
	{
		// A null mesh keeps its slot, so that indices go on matching the input list; its launch
		// later reports the error.
		Assets.Add(Mesh);
		AssetPaths.Add(Mesh ? Mesh->GetPathName() : FString(TEXT("None")));
	}
	TotalCount = Recipe ? Meshes.Num() : 0;
	Results.SetNum(TotalCount);
	// A mesh that cannot be extracted now counts as no work; its launch reports why.
	TArray<double> Work;
	Work.Init(0.0, TotalCount);
	for (int32 Index = 0; Index < TotalCount; ++Index)
	{
		FTWMesh Extracted;
		FString Ignored;
		if (Meshes[Index] && FTWMeshAdapter::ExtractStaticMesh(Meshes[Index], Extracted, Ignored, -1))
		{
			Work[Index] = TW::EstimateRecipeMeshWork(Extracted);
		}
	}
	LaunchOrder = TW::MakeLongestFirstOrder(Work);
	GetLiveBatches().Add(this);
}

FTWRecipeBatch::~FTWRecipeBatch()
{
	check(IsInGameThread());
	CancelAndWait();
	GetLiveBatches().Remove(this);
}

void FTWRecipeBatch::CancelAndWait()
{
	Cancel();
	// A running task works on its own copies, but its code belongs to this module and its result to this batch:
	// both must still exist when it ends.
	for (const TUniquePtr<FTWRecipeBatchTask>& Record : InFlight)
	{
		Record->Task.Wait();
	}
}

void FTWRecipeBatch::CancelAllOnShutdown()
{
	check(IsInGameThread());
	for (FTWRecipeBatch* Batch : GetLiveBatches())
	{
		Batch->CancelAndWait();
	}
}

void FTWRecipeBatch::Cancel() const
{
	CancelToken.Cancel();
}

bool FTWRecipeBatch::Tick()
{
	check(IsInGameThread());
	// Runs backwards because RemoveAt shifts the later entries down, and those have been visited
	// already.
	for (int32 Index = InFlight.Num() - 1; Index >= 0; --Index)
	{
		if (!InFlight[Index]->Task.IsCompleted())
		{
			continue;
		}
		const TUniquePtr<FTWRecipeBatchTask> Record = MoveTemp(InFlight[Index]);
		InFlight.RemoveAt(Index);
		// GetResult returns a reference into the task, so Record must stay alive until the result
		// has been moved out.
		FTWRecipeTaskResult& Finished = Record->Task.GetResult();
		ApplyResult(Record->AssetIndex, MoveTemp(Finished.Result), Record->SourceFingerprint,
					Record->LaunchSeconds + Finished.Seconds);
	}
	// Gives every mesh not yet launched a cancelled row and brings NextIndex to the end, so the
	// launch loop below does nothing. Tasks already running are not dropped: Tick goes on
	// returning true until they have ended and been counted.
	if (CancelToken.ShouldStop())
	{
		for (; NextIndex < TotalCount; ++NextIndex)
		{
			const int32 AssetIndex = LaunchOrder[NextIndex];
			FTWBatchAssetResult Row;
			Row.Asset = AssetPaths[AssetIndex];
			Row.bCancelled = true;
			Row.Message = TEXT("Not run: batch cancelled.");
			Results[AssetIndex] = MoveTemp(Row);
			LastFinishedAsset = AssetPaths[AssetIndex];
			++CompletedCount;
		}
	}
	// A mesh that fails in LaunchNext is completed at once and takes no worker slot, so one Tick
	// can pass several bad meshes and still fill all workers.
	while (InFlight.Num() < MaxWorkers && NextIndex < TotalCount)
	{
		LaunchNext();
	}
	return CompletedCount != TotalCount;
}

void FTWRecipeBatch::LaunchNext()
{
	const double Start = FPlatformTime::Seconds();
	const int32 AssetIndex = LaunchOrder[NextIndex++];
	UStaticMesh* Mesh = Assets[AssetIndex].Get();
	if (!Mesh)
	{
		FTWCollisionResult Missing;
		// A None in the list was never a mesh; a mesh collected since the batch began is no longer loaded.
		Missing.Error = Assets[AssetIndex].IsExplicitlyNull() ? TEXT("No Static Mesh was given (None).")
															  : TEXT("The mesh is no longer loaded.");
		ApplyResult(AssetIndex, MoveTemp(Missing), TOptional<FTWMeshFingerprint>(), 0.0);
		return;
	}
	FTWMesh Extracted;
	FTWCollisionResult Failed;
	if (!FTWMeshAdapter::ExtractStaticMesh(Mesh, Extracted, Failed.Error, -1))
	{
		ApplyResult(AssetIndex, MoveTemp(Failed), TOptional<FTWMeshFingerprint>(), FPlatformTime::Seconds() - Start);
		return;
	}
	TUniquePtr<FTWRecipeBatchTask> Record = MakeUnique<FTWRecipeBatchTask>();
	Record->AssetIndex = AssetIndex;
	// Must come before the launch, which moves Extracted into the task and leaves nothing here to
	// fingerprint.
	Record->SourceFingerprint = TW::MakeMeshFingerprint(Extracted);
	Record->LaunchSeconds = FPlatformTime::Seconds() - Start;
	Record->Task = UE::Tasks::Launch(
		UE_SOURCE_LOCATION,
		[Mesh = MoveTemp(Extracted), TaskSteps = Steps, Token = CancelToken]
		{
			const double TaskStart = FPlatformTime::Seconds();
			FTWRecipeTaskResult Output;
			Output.Result = FTWRecipeRunner::RunRecipe(Mesh, TaskSteps, Token);
			Output.Seconds = FPlatformTime::Seconds() - TaskStart;
			return Output;
		},
		UE::Tasks::ETaskPriority::Normal);
	InFlight.Add(MoveTemp(Record));
}

// Turns one finished, failed or unlaunchable mesh into its row, writing the collision first if the
// run succeeded and is not a dry run. It is called once per launched index, which keeps
// CompletedCount equal to the number of filled slots.
void FTWRecipeBatch::ApplyResult(int32 AssetIndex, FTWCollisionResult Result,
								 const TOptional<FTWMeshFingerprint>& SourceFingerprint, double WorkSeconds)
{
	const double Start = FPlatformTime::Seconds();
	FTWBatchAssetResult Row;
	Row.Asset = AssetPaths[AssetIndex];
	Row.bCancelled = Result.bCancelled || CancelToken.ShouldStop();
	Row.HullCount = Result.Shapes.Num();
	for (const FTWShape& Shape : Result.Shapes)
	{
		Row.VertexCount += Shape.Vertices.Num();
	}
	Row.Message = Result.Error;
	// A result that arrives after a cancel is never written, however it ended.
	Row.bSuccess = Result.Error.IsEmpty() && !Result.bCancelled && !Result.Shapes.IsEmpty() && !Row.bCancelled;
	if (Row.bCancelled && !Row.bSuccess && Row.Message.IsEmpty())
	{
		Row.Message = TEXT("Not applied: batch cancelled.");
	}
	if (Row.bSuccess && !bDryRun)
	{
		// A failed write turns the row into a failure, but its hull and vertex counts still
		// describe what was generated.
		Row.bSuccess = WriteCollision(AssetIndex, Result, SourceFingerprint, Row.Message);
	}
	if (!Result.Warnings.IsEmpty())
	{
		Row.Warnings = JoinMessages(Result.Warnings);
		AppendToMessage(Row.Message, Row.Warnings);
	}
	if (!Result.Notes.IsEmpty())
	{
		Row.Notes = JoinMessages(Result.Notes);
		AppendToMessage(Row.Message, Row.Notes);
	}
	// Adds up the work spent on this mesh, not the time it waited: 0.2 s to launch, 3.0 s in the
	// task and 0.1 s here give 3.3 s.
	Row.Seconds = WorkSeconds + (FPlatformTime::Seconds() - Start);
	LastFinishedAsset = Row.Asset;
	Results[AssetIndex] = MoveTemp(Row);
	++CompletedCount;
}

bool FTWRecipeBatch::WriteCollision(int32 AssetIndex, const FTWCollisionResult& Result,
									const TOptional<FTWMeshFingerprint>& SourceFingerprint, FString& OutMessage) const
{
	UStaticMesh* Mesh = Assets[AssetIndex].Get();
	if (!Mesh)
	{
		OutMessage = TEXT("The mesh was unloaded during generation; collision was not applied.");
		return false;
	}
	// Extracts the mesh again with the same arguments as at launch, since an edit made while the
	// task ran would leave the hulls fitting the old geometry.
	FTWMesh Current;
	if (!FTWMeshAdapter::ExtractStaticMesh(Mesh, Current, OutMessage, -1))
	{
		return false;
	}
	if (!SourceFingerprint.IsSet() || !(TW::MakeMeshFingerprint(Current) == SourceFingerprint.GetValue()))
	{
		OutMessage = TEXT("Source mesh changed during generation; collision was not applied.");
		return false;
	}
	return FTWBakeService::BakeToStaticMesh(Mesh, Result, bReplaceAll, OutMessage);
}

// Returns rows in input order, not in the order of launch or completion. Slots of meshes still
// pending are left out, so the indices match the input only once Tick has returned false.
TArray<FTWBatchAssetResult> FTWRecipeBatch::GetResults() const
{
	TArray<FTWBatchAssetResult> Rows;
	for (const TOptional<FTWBatchAssetResult>& Slot : Results)
	{
		if (Slot.IsSet())
		{
			Rows.Add(Slot.GetValue());
		}
	}
	return Rows;
}

TArray<FTWBatchAssetResult> FTWRecipeRunner::ApplyRecipeBlocking(const TArray<UStaticMesh*>& Meshes,
																 const UTWCollisionRecipe* Recipe, bool bDryRun, bool bReplaceAll,
																 int32 Workers, const FTWCancellationToken& Cancel)
{
	check(IsInGameThread());
	if (!Recipe)
	{
		return {};
	}
	FTWRecipeBatch Batch(Meshes, Recipe, bDryRun, bReplaceAll, Workers, Cancel);
	FScopedSlowTask SlowTask(float(Meshes.Num()), NSLOCTEXT("Tarnwick", "ApplyRecipe", "Applying Collision Recipe"));
	if (!IsRunningCommandlet())
	{
		SlowTask.MakeDialog(/*bShowCancelButton*/ true, /*bAllowInPIE*/ false);
	}
	int32 Reported = 0;
	bool bWorking = Batch.Tick();
	while (bWorking)
	{
		if (SlowTask.ShouldCancel())
		{
			Batch.Cancel();
		}
		// The progress step is the difference since the last report: with 2 meshes reported and 5
		// now complete, the bar moves by 3. It is 0 when nothing finished, which still keeps the
		// dialog updated.
		SlowTask.EnterProgressFrame(float(Batch.GetCompletedCount() - Reported), FText::FromString(Batch.GetLastFinishedAsset()));
		Reported = Batch.GetCompletedCount();
		FPlatformProcess::Sleep(0.01f);
		bWorking = Batch.Tick();
	}
	return Batch.GetResults();
}

int32 FTWRecipeRunner::GetDefaultWorkerCount()
{
	// Leaves two cores free where it can: 2 cores give 0, raised to 1; 6 give 4; 16 give 14, cut
	// to 8.
	return FMath::Clamp(FPlatformMisc::NumberOfCores() - 2, 1, 8);
}
