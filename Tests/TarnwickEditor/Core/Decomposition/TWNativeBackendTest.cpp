/*
 * Runs the native decomposition backend on sample, benchmark and voxel meshes and checks what
 * comes back. Most tests go through TW::GenerateCollision and expect a usable result from the
 * native backend, within the hull budget and made of hulls with volume. The fallback test
 * displaces an entry of the shared backend registry, so it has to put the entry back before any
 * check that can end the test. The thread test calls the backend directly and compares concurrent
 * results with one computed beforehand.
 */
#include "Core/Decomposition/TWNativeBackend.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Batch/TWBenchmarkMeshes.h"
#include "CompGeom/ConvexHull3.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Generation/TWQualityPresets.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "TWCancellationToken.h"
#include "TWNativeTestMeshes.h"
#include "TWSampleMeshes.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Stands in for a solver that refuses every mesh as non-manifold.
class FRefusingBackend final : public ITWDecompositionBackend
{
public:
	// Uses the real solver's name, so that registering this class displaces the real entry and
	// registering the original again restores it.
	FName GetName() const override { return FName(TEXT("CoACD")); }
	FText GetDisplayName() const override { return FText::FromString(TEXT("Refusing")); }
	bool IsAvailable() const override { return true; }
	bool PassesListFilter() const override { return true; }
	FTWCollisionResult Decompose(const FTWDecompositionRequest&) const override
	{
		FTWCollisionResult Result;
		// The fallback test expects this text, word for word, inside the parentheses of its
		// warning.
		Result.Error = TEXT("The mesh is not a 2-manifold!");
		Result.bSolverInputNotManifold = true;
		return Result;
	}
};

// Every shape's points span a closed hull that uses all of them.
void ExpectClosedConvexHulls(const TArray<FTWShape>& Shapes)
{
	// A fatal assertion in here returns only from this helper; the calling test carries on. An
	// empty array passes without a check.
	for (const FTWShape& Shape : Shapes)
	{
		UE::Geometry::TConvexHull3<double> Hull;
		ASSERT_TRUE(Hull.Solve(Shape.Vertices.Num(), [&Shape](int32 I) { return FVector3d(Shape.Vertices[I]); }));
		// The smallest closed hull is a tetrahedron with 4 triangles.
		EXPECT_GE(Hull.GetTriangles().Num(), 4);
	}
}
} // namespace

TEST(FTWNativeBackend, DecomposesTheSampleMeshesIntoClosedHullsWithinTheBudget)
{
	for (const char* Name : TWGenerationTest::SampleMeshNames)
	{
		SCOPED_TRACE(Name);
		TWNativeTest::FRequestFixture Fixture;
		FString Error;
		ASSERT_TRUE(TWGenerationTest::LoadSampleMesh(Name, Fixture.Mesh, Error)) << *Error;
		Fixture.Settings.BackendName = TEXT("Native");
		Fixture.Settings.MaxHulls = 8;
		const FTWCollisionResult Result =
			TW::GenerateCollision(Fixture.Mesh, TArray<int32>(), Fixture.Settings, Fixture.Token, Fixture.Progress);
		ASSERT_TRUE(Result.IsUsable()) << *Result.Error;
		EXPECT_EQ(Result.BackendUsed, FName(TEXT("Native")));
		EXPECT_LE(Result.Shapes.Num(), 8);
		ExpectClosedConvexHulls(Result.Shapes);
	}
}

TEST(FTWNativeBackend, DecomposesTheThirteenBenchmarkMeshesAndCoversTheirVertices)
{
	const TMap<FName, FTWMesh> Meshes = TW::Benchmark::BuildGoldenMeshes();
	EXPECT_EQ(Meshes.Num(), 13);
	for (const TPair<FName, FTWMesh>& Entry : Meshes)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Entry.Key.ToString()));
		FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(ETWQualityPreset::Draft);
		Settings.BackendName = TEXT("Native");
		const FTWCollisionResult Result =
			TW::GenerateCollision(Entry.Value, TArray<int32>(), Settings, FTWCancellationToken(), FTWGenerationProgress());
		ASSERT_TRUE(Result.IsUsable()) << *Result.Error;
		EXPECT_EQ(Result.BackendUsed, FName(TEXT("Native")));
		EXPECT_LE(Result.Shapes.Num(), Settings.MaxHulls);
		ExpectClosedConvexHulls(Result.Shapes);
		// No vertex of the mesh lies farther than 2 % of the diagonal outside the collision.
		FTWQualitySettings Quality;
		// Only the distance from the mesh to the collision is read below, so the overlap search
		// and the opposite direction are switched off.
		Quality.bFindOverlapPairs = false;
		Quality.bMeasureCollisionToMesh = false;
		const FTWQualityMetrics Metrics = TW::ComputeQualityMetrics(Entry.Value, Result.Shapes, Quality);
		ASSERT_TRUE(Metrics.Error.IsEmpty()) << *Metrics.Error;
		// The limit scales with the mesh: bounds of 10 x 20 x 20 have a diagonal of 30, which
		// allows 0.6.
		EXPECT_LE(Metrics.MaxSignedMeshToCollision, 0.02 * FBox(Entry.Value.Vertices).GetSize().Length());
	}
}

TEST(FTWNativeBackend, TakesOverWhenTheSolverRefusesANonManifoldMesh)
{
	FTWDecompositionBackendRegistry& Registry = FTWDecompositionBackendRegistry::Get();
	// This pointer keeps the real backend alive while the refusing one holds its place in the
	// registry.
	const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> Original = Registry.Find(TEXT("CoACD"));
	ASSERT_TRUE(Original);
	Registry.Register(MakeShared<FRefusingBackend, ESPMode::ThreadSafe>());
	TWNativeTest::FRequestFixture Fixture;
	// An L shape: a base of 4 x 2 voxels with a column of 1 x 2 voxels rising two layers at one
	// end.
	Fixture.Mesh = TWNativeTest::MakeVoxelMesh({{"####", "####"}, {"#...", "#..."}, {"#...", "#..."}}, 10.0);
	Fixture.Settings.BackendName = TEXT("CoACD");
	Fixture.Settings.MaxHulls = 4;
	const FTWCollisionResult Result =
		TW::GenerateCollision(Fixture.Mesh, TArray<int32>(), Fixture.Settings, Fixture.Token, Fixture.Progress);
	// Restored before the first check on the result, because a failing ASSERT returns at once and
	// would leave the refusing backend registered for later tests.
	Registry.Register(Original.ToSharedRef());
	ASSERT_TRUE(Result.IsUsable()) << *Result.Error;
	EXPECT_EQ(Result.BackendUsed, FName(TEXT("Native")));
	ASSERT_FALSE(Result.Warnings.IsEmpty());
	EXPECT_EQ(Result.Warnings[0],
			  TEXT("CoACD could not decompose this mesh (The mesh is not a 2-manifold!), so Native Unreal was used."));
	EXPECT_LE(Result.Shapes.Num(), 4);
	ExpectClosedConvexHulls(Result.Shapes);
}

TEST(FTWNativeBackend, RequestsOnSeveralThreadsAtOnceGiveTheSameElements)
{
	TWNativeTest::FRequestFixture Fixture;
	Fixture.Mesh = TWNativeTest::MakeVoxelMesh({{"#####"}, {"##.##"}, {"##.##"}, {"#####"}}, 20.0);
	Fixture.Settings.MaxHulls = 6;
	const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> Native =
		FTWDecompositionBackendRegistry::Get().Find(TEXT("Native"));
	const FTWCollisionResult Expected = Native->Decompose(Fixture.Make());
	ASSERT_TRUE(Expected.IsUsable()) << *Expected.Error;
	// Sized before the threads start, so each thread writes to its own element and the vector
	// never reallocates under them.
	std::vector<FTWCollisionResult> Results(4);
	std::vector<std::thread> Threads;
	for (size_t K = 0; K < Results.size(); ++K)
	{
		// K is captured by value because the loop changes it while the threads run; the other
		// captures are references to locals that outlive the join.
		Threads.emplace_back([&, K] { Results[K] = Native->Decompose(Fixture.Make()); });
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	for (const FTWCollisionResult& Result : Results)
	{
		ASSERT_EQ(Result.Shapes.Num(), Expected.Shapes.Num());
		for (int32 I = 0; I < Result.Shapes.Num(); ++I)
		{
			// Exact comparison without a tolerance: element order, vertex order and coordinates
			// all have to match the reference run.
			EXPECT_EQ(Result.Shapes[I].Vertices, Expected.Shapes[I].Vertices);
		}
	}
}
