// The default road of automatic decomposition: the Balanced preset through TW::GenerateCollision on the CoACD backend.
#include "Batch/TWBenchmarkMeshes.h"
#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Generation/TWQualityPresets.h"
#include "Core/Queries/TWPreparedShape.h"
#include "TWCancellationToken.h"
#include "TWCoACDTestSupport.h"
#include "TWSampleMeshes.h"

#include <gtest/gtest.h>

namespace
{
// Every element is a convex hull with volume, and the count is within the budget.
void ExpectConvexHullsWithinBudget(const TCHAR* Name, const FTWCollisionResult& Result, const FTWDecompositionSettings& Settings)
{
	ASSERT_TRUE(Result.Error.IsEmpty()) << Name << ": " << *Result.Error;
	ASSERT_FALSE(Result.Shapes.IsEmpty()) << Name;
	EXPECT_LE(Result.Shapes.Num(), Settings.MaxHulls) << Name;
	EXPECT_EQ(Result.BackendUsed, FName(TEXT("CoACD"))) << Name;
	EXPECT_NE(Result.SolverOutputHash, 0u) << Name;
	for (const FTWShape& Shape : Result.Shapes)
	{
		EXPECT_EQ(Shape.Type, ETWHullType::Convex) << Name;
		EXPECT_LE(Shape.Vertices.Num(), Settings.MaxVertices) << Name;
		FTWPreparedShape Prepared;
		FString Error;
		ASSERT_TRUE(Prepared.Prepare(Shape, Error)) << Name << ": " << *Error;
		EXPECT_GT(Prepared.GetVolume(), 0.0) << Name;
		EXPECT_FALSE(Shape.Name.IsNone()) << Name;
	}
}
} // namespace

TEST(TWCoACDGeneration, BalancedTurnsTheSamplesAndTheBenchmarkMeshesIntoConvexHullsWithinTheBudget)
{
	TWCoACDTest::EnsureSolverBound();
	const TWCoACDTest::FScopedTaskPool Pool(7, 3);
	const FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(ETWQualityPreset::Balanced);
	for (const char* Name : TWGenerationTest::SampleMeshNames)
	{
		FTWMesh Mesh;
		FString Error;
		ASSERT_TRUE(TWGenerationTest::LoadSampleMesh(Name, Mesh, Error)) << Name << ": " << *Error;
		const FTWCollisionResult Result =
			TW::GenerateCollision(Mesh, TArray<int32>(), Settings, FTWCancellationToken(), FTWGenerationProgress());
		ExpectConvexHullsWithinBudget(*FString(Name), Result, Settings);
	}
	for (const TPair<FName, FTWMesh>& Entry : TWBenchmark::BuildGoldenMeshes())
	{
		const FTWCollisionResult Result =
			TW::GenerateCollision(Entry.Value, TArray<int32>(), Settings, FTWCancellationToken(), FTWGenerationProgress());
		ExpectConvexHullsWithinBudget(*Entry.Key.ToString(), Result, Settings);
	}
}
