// The batch with tasks that run where they are launched (the task pool is not started), so a task has finished by
// the end of the tick that launched it and its result waits for the next tick: each test decides exactly what
// happens between a launch and the collection of its result.
#include "Batch/TWRecipeBatch.h"

#include "Authoring/TWAuthoringData.h"
#include "Batch/TWRecipeRunner.h"
#include "Editor.h"
#include "Misc/SlowTask.h"
#include "PhysicsEngine/BodySetup.h"
#include "TWRecipeTestMeshes.h"

#include <gtest/gtest.h>

namespace
{
using TWRecipeTestMeshes::MakeBoxMesh;

// The recipe lives in the transient package and belongs to no asset. The steps run in the order
// given.
UTWCollisionRecipe* MakeRecipe(TArray<FTWRecipeStep> Steps)
{
	UTWCollisionRecipe* Recipe = NewObject<UTWCollisionRecipe>(GetTransientPackage());
	Recipe->Steps = MoveTemp(Steps);
	return Recipe;
}

FTWRecipeStep FitStep(ETWHullType Type)
{
	FTWRecipeStep Step;
	Step.Operation = ETWRecipeOperation::FitPrimitives;
	Step.PrimitiveType = Type;
	return Step;
}

// One box element and one convex of the whole mesh: 2 elements, 8 convex vertices.
UTWCollisionRecipe* MakeBoxAndConvexRecipe()
{
	return MakeRecipe({FitStep(ETWHullType::Box), FitStep(ETWHullType::Convex)});
}

// A mesh that never got collision may have no body setup; it counts as zero elements.
int32 CountElements(UStaticMesh* Mesh)
{
	return Mesh->GetBodySetup() ? Mesh->GetBodySetup()->AggGeom.GetElementCount() : 0;
}

// The first size grows by one per mesh, so no two boxes of a list are the same.
TArray<UStaticMesh*> MakeMeshes(int32 Count)
{
	TArray<UStaticMesh*> Meshes;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Meshes.Add(MakeBoxMesh(TEXT("BatchBox"), FVector3f(10.0f + Index, 10.0f, 5.0f)));
	}
	return Meshes;
}

// Ticks until the batch is done; the number of ticks it took.
int32 RunToEnd(FTWRecipeBatch& Batch)
{
	// Starts at one so that the last tick, the one that returns false, is counted too.
	int32 Ticks = 1;
	while (Batch.Tick())
	{
		++Ticks;
		EXPECT_LT(Ticks, 1000);
	}
	return Ticks;
}

// Clears the undo history before and after each test, so no transaction passes from one test to
// the next.
struct FTWRecipeBatchTest : testing::Test
{
	void SetUp() override { GEditor->ResetTransaction(FText::FromString(TEXT("Test"))); }
	void TearDown() override { GEditor->ResetTransaction(FText::FromString(TEXT("Test"))); }
};
} // namespace

TEST_F(FTWRecipeBatchTest, WithoutARecipeThereIsNothingToDo)
{
	const TArray<UStaticMesh*> Meshes = MakeMeshes(2);
	// Two meshes are given, yet the total is zero: without a recipe the batch drops its list
	// instead of filling it with failed rows.
	FTWRecipeBatch Batch(Meshes, nullptr, false, false, 4, FTWCancellationToken());
	EXPECT_EQ(Batch.GetTotalCount(), 0);
	EXPECT_FALSE(Batch.Tick());
	EXPECT_TRUE(Batch.GetResults().IsEmpty());
	EXPECT_TRUE(FTWRecipeRunner::ApplyRecipeBlocking(Meshes, nullptr, false, false, 4, FTWCancellationToken()).IsEmpty());
	// An empty mesh list with a valid recipe ends the same way.
	EXPECT_TRUE(
		FTWRecipeRunner::ApplyRecipeBlocking({}, MakeBoxAndConvexRecipe(), false, false, 4, FTWCancellationToken()).IsEmpty());
	EXPECT_EQ(CountElements(Meshes[0]), 0);
}

TEST_F(FTWRecipeBatchTest, TheWorkerLimitIsClampedAndNeverExceeded)
{
	struct FCase
	{
		int32 Requested;
		int32 Expected;
	};
	// Requests are held between 1 and 16: -3 and 0 become 1, and 64 becomes 16.
	const FCase Cases[] = {{-3, 1}, {0, 1}, {1, 1}, {4, 4}, {16, 16}, {64, 16}};
	const TArray<UStaticMesh*> Meshes = MakeMeshes(10);
	for (const FCase& Case : Cases)
	{
		// The same ten meshes serve all six cases, which works because a dry run leaves them as
		// they were.
		FTWRecipeBatch Batch(Meshes, MakeBoxAndConvexRecipe(), /*bDryRun*/ true, false, Case.Requested, FTWCancellationToken());
		EXPECT_EQ(Batch.GetMaxWorkers(), Case.Expected) << Case.Requested;
		int32 MostInFlight = 0;
		while (Batch.Tick())
		{
			// A task that has finished still counts as in flight until the next tick collects it,
			// so the number read here is what the tick has just launched.
			MostInFlight = FMath::Max(MostInFlight, Batch.GetInFlightCount());
		}
		// With 16 workers there are only ten meshes to launch, so the peak is 10.
		EXPECT_EQ(MostInFlight, FMath::Min(Case.Expected, 10)) << Case.Requested;
		EXPECT_EQ(Batch.GetCompletedCount(), 10);
	}
}

TEST_F(FTWRecipeBatchTest, RowsComeBackInInputOrderAndTheMeshesGetTheirCollision)
{
	const TArray<UStaticMesh*> Meshes = MakeMeshes(10);
	FTWRecipeBatch Batch(Meshes, MakeBoxAndConvexRecipe(), false, false, 4, FTWCancellationToken());
	RunToEnd(Batch);
	const TArray<FTWBatchAssetResult> Rows = Batch.GetResults();
	ASSERT_EQ(Rows.Num(), 10);
	for (int32 Index = 0; Index < Rows.Num(); ++Index)
	{
		const FTWBatchAssetResult& Row = Rows[Index];
		EXPECT_EQ(Row.Asset, Meshes[Index]->GetPathName());
		EXPECT_TRUE(Row.bSuccess) << *Row.Message;
		EXPECT_FALSE(Row.bCancelled);
		// The box and the convex make two elements, but only the convex has vertices to count,
		// hence 8.
		EXPECT_EQ(Row.HullCount, 2);
		EXPECT_EQ(Row.VertexCount, 8);
		EXPECT_GE(Row.Seconds, 0.0);
		EXPECT_TRUE(Row.Message.IsEmpty()) << *Row.Message;
		const FKAggregateGeom& Geom = Meshes[Index]->GetBodySetup()->AggGeom;
		EXPECT_EQ(Geom.BoxElems.Num(), 1);
		EXPECT_EQ(Geom.ConvexElems.Num(), 1);
		ASSERT_NE(TW::FindAuthoringData(Meshes[Index]), nullptr);
		// One link for each of the two elements written.
		EXPECT_EQ(TW::FindAuthoringData(Meshes[Index])->BakedLinks.Num(), 2);
	}
}

TEST_F(FTWRecipeBatchTest, ADryRunReportsTheOutcomeAndChangesNoMesh)
{
	const TArray<UStaticMesh*> Meshes = MakeMeshes(2);
	const TArray<FTWBatchAssetResult> Rows = FTWRecipeRunner::ApplyRecipeBlocking(
		Meshes, MakeBoxAndConvexRecipe(), /*bDryRun*/ true, false, 2, FTWCancellationToken());
	ASSERT_EQ(Rows.Num(), 2);
	for (int32 Index = 0; Index < 2; ++Index)
	{
		EXPECT_TRUE(Rows[Index].bSuccess);
		EXPECT_EQ(Rows[Index].HullCount, 2);
		EXPECT_EQ(CountElements(Meshes[Index]), 0);
		// Not even the authoring data is created, so a dry run leaves no trace on the mesh.
		EXPECT_EQ(TW::FindAuthoringData(Meshes[Index]), nullptr);
	}
}

TEST_F(FTWRecipeBatchTest, MeshesThatCannotBeReadOrWrittenGetRowsThatSayWhy)
{
	// Has no source geometry, so it fails when the batch tries to read it at launch.
	UStaticMesh* Empty = NewObject<UStaticMesh>(GetTransientPackage(), TEXT("EmptyBatchMesh"));
	const TArray<UStaticMesh*> Meshes = {MakeBoxMesh(TEXT("Good"), FVector3f(4.0f)), nullptr, Empty,
										 MakeBoxMesh(TEXT("Changed"), FVector3f(4.0f)),
										 MakeBoxMesh(TEXT("Unloaded"), FVector3f(4.0f))};
	// Sixteen workers are more than the five meshes need, so one tick launches everything and the
	// changes below fall between launch and collection.
	FTWRecipeBatch Batch(Meshes, MakeBoxAndConvexRecipe(), false, false, 16, FTWCancellationToken());
	ASSERT_TRUE(Batch.Tick());
	// Five meshes less the null and the empty one. Those two already have their rows after the
	// first tick.
	EXPECT_EQ(Batch.GetInFlightCount(), 3) << "meshes that fail at launch take no worker";
	EXPECT_EQ(Batch.GetCompletedCount(), 2);
	// While their tasks run, one mesh is reimported with another shape and one is deleted.
	TWRecipeTestMeshes::SetBox(Meshes[3], FVector3f(0.0f), FVector3f(4.0f, 4.0f, 9.0f));
	Meshes[4]->MarkAsGarbage();
	// The second tick collects the three results and nothing is left to launch.
	EXPECT_FALSE(Batch.Tick());

	const TArray<FTWBatchAssetResult> Rows = Batch.GetResults();
	ASSERT_EQ(Rows.Num(), 5);
	EXPECT_TRUE(Rows[0].bSuccess);
	EXPECT_EQ(Rows[1].Asset, TEXT("None"));
	EXPECT_EQ(Rows[1].Message, TEXT("No Static Mesh was given (None).")) << "a None was never loaded";
	EXPECT_FALSE(Rows[2].Message.IsEmpty());
	EXPECT_EQ(Rows[3].Message, TEXT("Source mesh changed during generation; collision was not applied."));
	EXPECT_EQ(Rows[3].HullCount, 2) << "the row still reports what was generated";
	EXPECT_EQ(CountElements(Meshes[3]), 0);
	EXPECT_EQ(Rows[4].Message, TEXT("The mesh was unloaded during generation; collision was not applied."));
	for (int32 Index = 1; Index < 5; ++Index)
	{
		EXPECT_FALSE(Rows[Index].bSuccess) << Index;
		EXPECT_FALSE(Rows[Index].bCancelled) << Index;
	}
}

// A None in the list and a mesh that went away before its turn are told apart: one was never given, the other is no
// longer loaded.
TEST_F(FTWRecipeBatchTest, ANoneAndAMeshGoneBeforeItsTurnNameTheirOwnCause)
{
	UStaticMesh* Gone = MakeBoxMesh(TEXT("GoneBeforeItsTurn"), FVector3f(4.0f));
	FTWRecipeBatch Batch({nullptr, Gone}, MakeBoxAndConvexRecipe(), false, false, 16, FTWCancellationToken());
	// Marked after the batch was built but before its first tick, so the batch held a mesh once
	// and finds it gone at launch. The null entry was empty from the start.
	Gone->MarkAsGarbage();
	while (Batch.Tick())
	{
	}
	const TArray<FTWBatchAssetResult> Rows = Batch.GetResults();
	ASSERT_EQ(Rows.Num(), 2);
	EXPECT_EQ(Rows[0].Message, TEXT("No Static Mesh was given (None)."));
	EXPECT_EQ(Rows[1].Message, TEXT("The mesh is no longer loaded."));
}

TEST_F(FTWRecipeBatchTest, ACancelMidBatchLeavesEveryMeshUntouchedOrFullyWritten)
{
	const TArray<UStaticMesh*> Meshes = MakeMeshes(10);
	FTWRecipeBatch Batch(Meshes, MakeBoxAndConvexRecipe(), false, false, 2, FTWCancellationToken());
	// Launches meshes 0 and 1. The next tick collects and writes them, then launches 2 and 3.
	ASSERT_TRUE(Batch.Tick());
	ASSERT_TRUE(Batch.Tick());
	ASSERT_EQ(Batch.GetCompletedCount(), 2);
	ASSERT_EQ(Batch.GetInFlightCount(), 2);
	// The two tasks in flight have finished without error; their results arrive after the cancel.
	Batch.Cancel();
	// A single tick ends the batch: it takes in the two waiting results without writing them and
	// gives the remaining six meshes their rows.
	EXPECT_FALSE(Batch.Tick());

	const TArray<FTWBatchAssetResult> Rows = Batch.GetResults();
	ASSERT_EQ(Rows.Num(), 10);
	for (int32 Index = 0; Index < 10; ++Index)
	{
		const FTWBatchAssetResult& Row = Rows[Index];
		// Three groups come out: 0 and 1 are written, 2 and 3 were generated but not applied, and
		// 4 to 9 never ran.
		if (Index < 2)
		{
			EXPECT_TRUE(Row.bSuccess);
			EXPECT_EQ(CountElements(Meshes[Index]), 2);
			continue;
		}
		EXPECT_FALSE(Row.bSuccess);
		EXPECT_TRUE(Row.bCancelled);
		EXPECT_EQ(Row.Message, Index < 4 ? TEXT("Not applied: batch cancelled.") : TEXT("Not run: batch cancelled."));
		// Rows 2 and 3 still report the two elements that were generated, although their meshes
		// stay empty.
		EXPECT_EQ(Row.HullCount, Index < 4 ? 2 : 0);
		EXPECT_EQ(CountElements(Meshes[Index]), 0) << Index;
	}
}

TEST_F(FTWRecipeBatchTest, TheBlockingRunStopsWhenItsDialogIsCancelled)
{
	const TArray<UStaticMesh*> Meshes = MakeMeshes(10);
	FSlowTask Outer(1.0f);
	Outer.Initialize();
	Outer.MakeDialog(/*bShowCancelButton*/ true);
	// The cancel is requested before the run begins, so the run meets it at its first check.
	ASSERT_TRUE(FSlowTask::RequestCancel());
	const TArray<FTWBatchAssetResult> Rows =
		FTWRecipeRunner::ApplyRecipeBlocking(Meshes, MakeBoxAndConvexRecipe(), false, false, 3, FTWCancellationToken());
	// Closed before the assertions, so that a failing one cannot leave the dialog open for later
	// tests.
	Outer.Destroy();
	ASSERT_EQ(Rows.Num(), 10);
	for (int32 Index = 0; Index < 10; ++Index)
	{
		EXPECT_TRUE(Rows[Index].bCancelled) << Index;
		// The first tick had already launched three tasks, one per worker, before the cancel took
		// effect.
		EXPECT_EQ(Rows[Index].Message, Index < 3 ? TEXT("Not applied: batch cancelled.") : TEXT("Not run: batch cancelled."));
		EXPECT_EQ(CountElements(Meshes[Index]), 0);
	}
}

TEST_F(FTWRecipeBatchTest, AFailingRecipeGivesEachMeshItsErrorAndWritesNothing)
{
	const TArray<UStaticMesh*> Meshes = MakeMeshes(3);
	FTWRecipeStep Inflate;
	Inflate.Operation = ETWRecipeOperation::Inflate;
	// Far more than the boxes measure, so shrinking turns them inside out and the second step
	// fails.
	Inflate.Amount = -100.0;
	const TArray<FTWBatchAssetResult> Rows = FTWRecipeRunner::ApplyRecipeBlocking(
		Meshes, MakeRecipe({FitStep(ETWHullType::Box), Inflate}), false, true, 2, FTWCancellationToken());
	ASSERT_EQ(Rows.Num(), 3);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_FALSE(Rows[Index].bSuccess);
		// A failure of the recipe is not a cancel, and it does not stop the batch: the third mesh,
		// launched after the first two failed, gets the same message.
		EXPECT_FALSE(Rows[Index].bCancelled);
		EXPECT_EQ(Rows[Index].Message, TEXT("Negative inflation collapsed a box."));
		EXPECT_EQ(CountElements(Meshes[Index]), 0);
	}
}
