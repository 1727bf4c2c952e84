// The batch on a running task pool, with a decomposition backend whose requests wait until the test lets them finish
// (or their token stops), so the tests decide when each recipe task ends.
#include "Batch/TWRecipeBatch.h"

#include "Async/TaskGraphInterfaces.h"
#include "Batch/TWRecipeRunner.h"
#include "Core/Decomposition/TWCoACDBinding.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Geometry/TWMesh.h"
#include "Editor.h"
#include "HAL/PlatformProcess.h"
#include "Import/StaticMeshSourceReader.h"
#include "PhysicsEngine/BodySetup.h"
#include "TWRecipeTestMeshes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
using TWRecipeTestMeshes::MakeBoxMesh;

// Each request takes one ticket and returns the convex of the mesh's corners with two warnings; without a ticket it
// waits, and returns the cancelled result once its token stops.
class FTWGateBackend final : public ITWDecompositionBackend
{
public:
	// The registry and the recipes find the backend by this name, so every instance registered
	// here answers to the same recipe.
	static inline const FName Name = TEXT("RecipeTestGate");

	FName GetName() const override { return Name; }
	FText GetDisplayName() const override { return FText::FromString(TEXT("Recipe test gate")); }
	bool IsAvailable() const override { return true; }
	bool PassesListFilter() const override { return true; }

	// Runs on the task threads, several calls at once. The counters are changed under the mutex,
	// and only the wait lets it go, so a test reads a consistent state.
	FTWCollisionResult Decompose(const FTWDecompositionRequest& Request) const override
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		ArrivedTriangles.Add(Request.Mesh->Triangles.Num());
		++Running;
		// Updated under the same lock as the increment, so a short peak cannot be missed.
		MostRunning = FMath::Max(MostRunning, Running);
		Changed.notify_all();
		// A stopping token does not signal the condition variable, so the wait wakes each
		// millisecond to ask it again. Without the timeout a cancelled request with no ticket
		// would sleep forever.
		while (Tickets == 0 && !Request.Cancel->ShouldStop())
		{
			Changed.wait_for(Lock, std::chrono::milliseconds(1));
		}
		// A ticket wins over a stop: a request that finds both takes the ticket and returns its
		// shape.
		const bool bReleased = Tickets > 0;
		Tickets -= bReleased ? 1 : 0;
		--Running;
		// Counts cancelled requests too, so tests can tell from it how many tasks were launched
		// and have ended.
		++Finished;
		Changed.notify_all();
		if (!bReleased)
		{
			return TW::MakeCancelledCollisionResult();
		}
		FTWCollisionResult Result;
		FTWShape& Shape = Result.Shapes.AddDefaulted_GetRef();
		const FBox Bounds(Request.Mesh->Vertices);
		// Each bit of the corner number picks the maximum or minimum of one axis. Corner 5 is
		// binary 101 and gives Max.X, Min.Y, Max.Z.
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			Shape.Vertices.Add(FVector(Corner & 1 ? Bounds.Max.X : Bounds.Min.X, Corner & 2 ? Bounds.Max.Y : Bounds.Min.Y,
									   Corner & 4 ? Bounds.Max.Z : Bounds.Min.Z));
		}
		// Two warnings, so that the separator between them shows up in the rows.
		Result.Warnings = {TEXT("First warning."), TEXT("Second warning.")};
		Result.BackendUsed = Name;
		return Result;
	}

	// Tickets add up and stay until taken, so they may be handed out before a request arrives.
	void Open(int32 Count) const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Tickets += Count;
		Changed.notify_all();
	}
	// Waits until Count requests are waiting for a ticket; false after a second.
	bool WaitForRunning(int32 Count) const
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		// Asks for the exact number. If more requests than Count are waiting and none leaves, this
		// fails as well, which catches a batch that launches too many.
		return Changed.wait_for(Lock, std::chrono::seconds(1), [&] { return Running == Count; });
	}
	int32 GetRunning() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Running;
	}
	int32 GetFinished() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Finished;
	}
	int32 GetMostRunning() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return MostRunning;
	}
	// The triangle counts of the requests in the order they arrived.
	TArray<int32> GetArrivedTriangles() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return ArrivedTriangles;
	}

private:
	// Decompose is const in the interface, so the state it changes has to be mutable.
	mutable std::mutex Mutex;
	mutable std::condition_variable Changed;
	mutable int32 Tickets = 0;
	mutable int32 Running = 0;
	mutable int32 MostRunning = 0;
	mutable int32 Finished = 0;
	mutable TArray<int32> ArrivedTriangles;
};

// One step that names the gate; its other settings keep their defaults.
UTWCollisionRecipe* MakeGateRecipe()
{
	UTWCollisionRecipe* Recipe = NewObject<UTWCollisionRecipe>(GetTransientPackage());
	FTWRecipeStep& Step = Recipe->Steps.AddDefaulted_GetRef();
	Step.Decomposition.BackendName = FTWGateBackend::Name;
	return Recipe;
}

// The boxes differ in size but not in triangle count, so none outweighs another and they launch in
// input order.
TArray<UStaticMesh*> MakeTaskMeshes(int32 Count)
{
	TArray<UStaticMesh*> Meshes;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Meshes.Add(MakeBoxMesh(TEXT("TaskBox"), FVector3f(5.0f + Index, 4.0f, 3.0f)));
	}
	return Meshes;
}

// The test framework builds a new fixture for each test, so the gate starts with no tickets and
// all counters at zero.
struct FTWRecipeBatchTasksTest : testing::Test
{
	TSharedRef<FTWGateBackend, ESPMode::ThreadSafe> Gate = MakeShared<FTWGateBackend, ESPMode::ThreadSafe>();

	void SetUp() override
	{
		// The pool has to run before the first tick. Without it a task would run inside the tick
		// that launches it, and the gate would block the test's own thread.
		FTaskGraphInterface::Startup(4, 1);
		FTWDecompositionBackendRegistry::Get().Register(Gate);
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
	}
	void TearDown() override
	{
		// The batches are locals of the test bodies and are gone by now, so no task needs the gate
		// or the pool any more.
		FTWDecompositionBackendRegistry::Get().Unregister(FTWGateBackend::Name);
		FTaskGraphInterface::Shutdown();
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
	}

	// Ticks until the batch is done, handing out one ticket per tick.
	static void RunReleasingOnePerTick(FTWRecipeBatch& Batch, const FTWGateBackend& Backend)
	{
		for (int32 Ticks = 0; Batch.Tick(); ++Ticks)
		{
			// Ends a batch that never finishes. The assertion leaves only this helper, not the
			// test that called it.
			ASSERT_LT(Ticks, 20000);
			Backend.Open(1);
			FPlatformProcess::Sleep(0.001f);
		}
	}
};
} // namespace

TEST_F(FTWRecipeBatchTasksTest, NoMoreThanTheWorkerLimitRunAndRowsKeepTheInputOrder)
{
	const TArray<UStaticMesh*> Meshes = MakeTaskMeshes(10);
	FTWRecipeBatch Batch(Meshes, MakeGateRecipe(), false, false, 3, FTWCancellationToken());
	ASSERT_TRUE(Batch.Tick());
	// No ticket has been handed out yet, so the three requests must all be inside the gate
	// together before the first can finish.
	ASSERT_TRUE(Gate->WaitForRunning(3));
	RunReleasingOnePerTick(Batch, *Gate);
	// Seven more tasks started as others ended, and the peak stayed at the limit.
	EXPECT_EQ(Gate->GetMostRunning(), 3);
	const TArray<FTWBatchAssetResult> Rows = Batch.GetResults();
	ASSERT_EQ(Rows.Num(), 10);
	for (int32 Index = 0; Index < 10; ++Index)
	{
		EXPECT_EQ(Rows[Index].Asset, Meshes[Index]->GetPathName());
		EXPECT_TRUE(Rows[Index].bSuccess) << *Rows[Index].Message;
		EXPECT_EQ(Rows[Index].Warnings, TEXT("First warning.; Second warning."));
		EXPECT_EQ(Rows[Index].Message, TEXT("First warning.; Second warning."));
		EXPECT_TRUE(Rows[Index].Notes.IsEmpty());
		EXPECT_EQ(Meshes[Index]->GetBodySetup()->AggGeom.ConvexElems.Num(), 1);
	}
}

TEST_F(FTWRecipeBatchTasksTest, MeshesLaunchLongestFirstByTheirLargestShellWhileRowsKeepTheInputOrder)
{
	// A box (12 triangles, one shell), the rock (320 triangles, one shell), the chair (68 triangles in five shells of
	// 20 and four times 12) and another box: the rock's one shell outweighs the chair's largest and the tenth of its
	// other four (24.8), the chair outweighs a box, and the equal boxes keep their order.
	TArray<UStaticMesh*> Meshes = {MakeBoxMesh(TEXT("FirstBox"), FVector3f(5.0f, 4.0f, 3.0f))};
	for (const TCHAR* Sample : {TEXT("Rock"), TEXT("Chair")})
	{
		FString Error;
		Meshes.Add(FStaticMeshSourceReader::ImportStaticMesh(
			FString::Printf(TEXT("%s/SampleMeshes/%s.obj"), TEXT(TW_CONTENT_DIR), Sample),
			FString::Printf(TEXT("/Game/LaunchOrder/%s"), Sample), Error));
		ASSERT_NE(Meshes.Last(), nullptr) << *Error;
	}
	Meshes.Add(MakeBoxMesh(TEXT("LastBox"), FVector3f(9.0f, 4.0f, 3.0f)));
	// One worker shows the exact launch order; two show that it also holds when tasks overlap.
	for (const int32 Workers : {1, 2})
	{
		// Takes the gate's place under the same name, so each worker count starts with an empty
		// arrival list.
		const TSharedRef<FTWGateBackend, ESPMode::ThreadSafe> Recorder = MakeShared<FTWGateBackend, ESPMode::ThreadSafe>();
		FTWDecompositionBackendRegistry::Get().Register(Recorder);
		{
			// A dry run, so the second round starts from the same unchanged meshes.
			FTWRecipeBatch Batch(Meshes, MakeGateRecipe(), true, false, Workers, FTWCancellationToken());
			ASSERT_TRUE(Batch.Tick());
			ASSERT_TRUE(Recorder->WaitForRunning(Workers));
			RunReleasingOnePerTick(Batch, *Recorder);
			const TArray<FTWBatchAssetResult> Rows = Batch.GetResults();
			ASSERT_EQ(Rows.Num(), Meshes.Num());
			for (int32 Index = 0; Index < Meshes.Num(); ++Index)
			{
				EXPECT_EQ(Rows[Index].Asset, Meshes[Index]->GetPathName()) << Workers << " workers";
				EXPECT_TRUE(Rows[Index].bSuccess) << *Rows[Index].Message;
			}
		}
		TArray<int32> Arrived = Recorder->GetArrivedTriangles();
		ASSERT_EQ(Arrived.Num(), 4);
		if (Workers > 1)
		{
			// The first two start together, on tasks that may begin in either order; a box launches only when one
			// of them has finished.
			const TArray<int32> FirstTwo = {FMath::Min(Arrived[0], Arrived[1]), FMath::Max(Arrived[0], Arrived[1])};
			EXPECT_EQ(FirstTwo, TArray<int32>({68, 320}));
			// Two boxes of 12 triangles each.
			EXPECT_EQ(Arrived[2] + Arrived[3], 24);
			continue;
		}
		EXPECT_EQ(Arrived, TArray<int32>({320, 68, 12, 12}));
	}
	// Puts the fixture's own backend back under the shared name.
	FTWDecompositionBackendRegistry::Get().Register(Gate);
}

TEST_F(FTWRecipeBatchTasksTest, ACancelEndsTheRunningTasksAndNothingIsWritten)
{
	const TArray<UStaticMesh*> Meshes = MakeTaskMeshes(10);
	FTWRecipeBatch Batch(Meshes, MakeGateRecipe(), false, false, 2, FTWCancellationToken());
	ASSERT_TRUE(Batch.Tick());
	ASSERT_TRUE(Gate->WaitForRunning(2));
	// No ticket was ever handed out, so the two waiting requests can end only through their token.
	Batch.Cancel();
	while (Batch.Tick())
	{
		FPlatformProcess::Sleep(0.001f);
	}
	EXPECT_EQ(Gate->GetFinished(), 2) << "no task is launched after the cancel";
	const TArray<FTWBatchAssetResult> Rows = Batch.GetResults();
	ASSERT_EQ(Rows.Num(), 10);
	for (int32 Index = 0; Index < 10; ++Index)
	{
		EXPECT_FALSE(Rows[Index].bSuccess);
		EXPECT_TRUE(Rows[Index].bCancelled);
		// The first two rows were launched and carry the backend's cancelled result; the other
		// eight never got a task and carry the batch's own text.
		EXPECT_EQ(Rows[Index].Message, Index < 2 ? TEXT("Collision generation was cancelled or exceeded its time budget.")
												 : TEXT("Not run: batch cancelled."));
		// A mesh that was never written may have no body setup, which counts as no collision.
		EXPECT_EQ(Meshes[Index]->GetBodySetup() ? Meshes[Index]->GetBodySetup()->AggGeom.GetElementCount() : 0, 0);
	}
}

TEST_F(FTWRecipeBatchTasksTest, ADestroyedBatchStopsAndWaitsForItsTasks)
{
	{
		// The scope ends while four requests wait without a ticket. The destructor has to stop
		// their tokens and wait for them, or the counters read right after it would still show
		// running requests.
		FTWRecipeBatch Batch(MakeTaskMeshes(4), MakeGateRecipe(), false, false, 4, FTWCancellationToken());
		ASSERT_TRUE(Batch.Tick());
		ASSERT_TRUE(Gate->WaitForRunning(4));
	}
	EXPECT_EQ(Gate->GetRunning(), 0);
	EXPECT_EQ(Gate->GetFinished(), 4);
}

TEST_F(FTWRecipeBatchTasksTest, ModuleShutDownStopsTheTasksOfEveryLiveBatch)
{
	FTWRecipeBatch First(MakeTaskMeshes(3), MakeGateRecipe(), false, false, 1, FTWCancellationToken());
	FTWRecipeBatch Second(MakeTaskMeshes(3), MakeGateRecipe(), false, false, 2, FTWCancellationToken());
	ASSERT_TRUE(First.Tick());
	ASSERT_TRUE(Second.Tick());
	// One request from the first batch and two from the second, all in the same gate.
	ASSERT_TRUE(Gate->WaitForRunning(3));
	// A static call that reaches both batches. The counters are read straight after it, so it may
	// return only when the tasks have ended.
	FTWRecipeBatch::CancelAllOnShutdown();
	EXPECT_EQ(Gate->GetRunning(), 0);
	EXPECT_EQ(Gate->GetFinished(), 3);
	EXPECT_FALSE(First.Tick());
	EXPECT_FALSE(Second.Tick());
	EXPECT_EQ(Gate->GetFinished(), 3) << "a stopped batch launches nothing more";
	// Covers the two meshes that were never launched as well as the one that was running.
	for (const FTWBatchAssetResult& Row : First.GetResults())
	{
		EXPECT_TRUE(Row.bCancelled);
	}
}

TEST_F(FTWRecipeBatchTasksTest, ThePropPresetGivesTheSameShapesWhateverTheWorkerCount)
{
	// This test needs the real solver instead of the gate. It is loaded only if an earlier test
	// has not done so.
	if (!TW::GCoACDApi.Decompose)
	{
		ASSERT_TRUE(TW::LoadCoACDModule());
	}
	// Sixteen meshes, so that sixteen workers all have one: two samples that decompose quickly, one into several
	// elements, and fourteen boxes of different sizes.
	const TCHAR* Samples[] = {TEXT("Crate"), TEXT("Doorway")};
	constexpr int32 MeshCount = 16;
	UTWCollisionRecipe* Prop = UTWCollisionRecipe::CreatePresetRecipe(nullptr, TEXT("Prop"));
	// The first index is the run, in the order of the worker counts, and the second is the mesh.
	TArray<TArray<FKAggregateGeom>> Runs;
	for (const int32 Workers : {1, 4, 16})
	{
		// Keeps counting through all runs, so each import gets its own package path:
		// RecipeWorkers1/Crate, RecipeWorkers2/Doorway, then RecipeWorkers3/Crate for the next
		// worker count.
		static int32 Run = 0;
		TArray<UStaticMesh*> Meshes;
		for (const TCHAR* Sample : Samples)
		{
			FString Error;
			Meshes.Add(FStaticMeshSourceReader::ImportStaticMesh(
				FString::Printf(TEXT("%s/SampleMeshes/%s.obj"), TEXT(TW_CONTENT_DIR), Sample),
				FString::Printf(TEXT("/Game/RecipeWorkers%d/%s"), ++Run, Sample), Error));
			ASSERT_NE(Meshes.Last(), nullptr) << *Error;
		}
		while (Meshes.Num() < MeshCount)
		{
			// The samples take indexes 0 and 1, so the sizes go from 20 at index 2 to 85 at index
			// 15.
			const float Size = 10.0f + 5.0f * Meshes.Num();
			Meshes.Add(TWRecipeTestMeshes::MakeBoxMesh(TEXT("WorkerBox"), FVector3f(Size, 20.0f, 0.5f * Size)));
		}
		const TArray<FTWBatchAssetResult> Rows =
			FTWRecipeRunner::ApplyRecipeBlocking(Meshes, Prop, false, true, Workers, FTWCancellationToken());
		TArray<FKAggregateGeom>& Geoms = Runs.AddDefaulted_GetRef();
		for (int32 Index = 0; Index < Meshes.Num(); ++Index)
		{
			ASSERT_TRUE(Rows[Index].bSuccess) << *Rows[Index].Asset << ": " << *Rows[Index].Message;
			// Kept as a copy, because the comparison comes after the meshes of all three runs are
			// built.
			Geoms.Add(Meshes[Index]->GetBodySetup()->AggGeom);
		}
	}
	// Makes sure that at least one compared mesh has several elements, so that a change in their
	// order would show.
	EXPECT_GT(Runs[0][1].GetElementCount(), 1) << "the doorway";
	for (int32 Index = 0; Index < MeshCount; ++Index)
	{
		EXPECT_GT(Runs[0][Index].GetElementCount(), 0) << Index;
		// Compared with the run of one worker, where no two tasks overlap.
		EXPECT_TRUE(Runs[1][Index] == Runs[0][Index]) << Index << " with 4 workers";
		EXPECT_TRUE(Runs[2][Index] == Runs[0][Index]) << Index << " with 16 workers";
	}
}
