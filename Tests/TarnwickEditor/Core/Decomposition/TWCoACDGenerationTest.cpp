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

// One case per mesh, so each solve is a test of its own: the five samples of Content/ and the 13 benchmark meshes.
class TWCoACDGeneration : public testing::TestWithParam<const char*>
{
};

TEST_P(TWCoACDGeneration, BalancedTurnsTheMeshIntoConvexHullsWithinTheBudget)
{
	TWCoACDTest::EnsureSolverBound();
	const TWCoACDTest::FScopedTaskPool Pool(7, 3);
	const FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(ETWQualityPreset::Balanced);
	// "Sample<Name>" is a sample of Content/, any other name a benchmark mesh.
	const FString Name(GetParam());
	FTWMesh Mesh;
	if (Name.StartsWith(TEXT("Sample"), ESearchCase::CaseSensitive))
	{
		FString Error;
		ASSERT_TRUE(TWGenerationTest::LoadSampleMesh(GetParam() + 6, Mesh, Error)) << GetParam() << ": " << *Error;
	}
	else
	{
		const TMap<FName, FTWMesh> Benchmark = TW::Benchmark::BuildGoldenMeshes();
		ASSERT_TRUE(Benchmark.Contains(FName(*Name))) << GetParam();
		Mesh = Benchmark[FName(*Name)];
	}
	const FTWCollisionResult Result =
		TW::GenerateCollision(Mesh, TArray<int32>(), Settings, FTWCancellationToken(), FTWGenerationProgress());
	ExpectConvexHullsWithinBudget(*Name, Result, Settings);
}

INSTANTIATE_TEST_SUITE_P(SamplesAndBenchmarkMeshes, TWCoACDGeneration,
						 testing::Values("SampleChair", "SampleCrate", "SampleRock", "SampleStair", "SampleDoorway", "Cube",
										 "Archway", "Bowl", "Vase", "HollowPipe", "MugWithHandle", "Chair", "Staircase", "Car",
										 "BranchedTrunk", "MessyRock", "KitbashBuilding", "RuntimeDemoBowl"),
						 [](const testing::TestParamInfo<const char*>& Info) { return std::string(Info.param); });
