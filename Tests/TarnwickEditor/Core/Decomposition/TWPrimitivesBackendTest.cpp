/*
 * Checks that a primitives decomposition turns a mesh into a few simple shapes, reached both
 * through the backend registry and by direct calls. A test fills a fixture with a mesh, settings,
 * a cancellation token and a progress handler, and the fixture lends them to a request by pointer.
 * The result is then checked for shape count, type, volume and distance from the mesh. Further
 * tests pin down when a region may split, how triangles are ordered for a split, and what remains
 * after cancellation.
 */
#include "Core/Decomposition/TWPrimitiveDecomposition.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Decomposition/TWGenerationTestMeshes.h"
#include "Core/Decomposition/TWSampleMeshes.h"
#include "Core/Queries/TWPreparedShape.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "Core/Queries/TWQueryTestMeshes.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

namespace
{
struct FRequestFixture
{
	FTWMesh Mesh;
	FTWDecompositionSettings Settings;
	FTWCancellationToken Token;
	FTWGenerationProgress Progress;

	// The request points into this fixture, so the fixture must outlive it and must not be moved
	// while a request is in use. Progress is passed by address even when no handler has been
	// assigned.
	FTWDecompositionRequest Make() const
	{
		FTWDecompositionRequest Request;
		Request.Mesh = &Mesh;
		Request.Settings = &Settings;
		Request.Cancel = &Token;
		Request.Progress = &Progress;
		return Request;
	}
};
} // namespace

TEST(FTWPrimitivesBackend, BoxMeshBecomesOneBoxThroughTheRegistry)
{
	FRequestFixture Fixture;
	Fixture.Mesh = TWQueryTest::MakeBoxMesh(FVector3d(0, 0, 0), FVector3d(40, 20, 10));
	const FTWCollisionResult Result = FTWDecompositionBackendRegistry::Get().Find(TEXT("Primitives"))->Decompose(Fixture.Make());
	ASSERT_TRUE(Result.IsUsable()) << *Result.Error;
	ASSERT_EQ(Result.Shapes.Num(), 1);
	EXPECT_EQ(Result.Shapes[0].Type, ETWHullType::Box);
	// The product 40 * 20 * 10 = 8000 holds whichever way the fit assigns its axes, and it shows
	// that Dimensions holds full lengths: half lengths would give 1000.
	EXPECT_NEAR(Result.Shapes[0].Dimensions.X * Result.Shapes[0].Dimensions.Y * Result.Shapes[0].Dimensions.Z, 8000.0, 1.0);
	EXPECT_EQ(Result.BackendUsed, NAME_None) << "the orchestrator names the backend";
}

TEST(FTWPrimitivesBackend, SampleMeshesAreCoveredWithinTheirTolerance)
{
	// The elements each sample gets. A split must bring the worse half's error below 0.995 of the region's, and a
	// split of a chair, rock, stair or doorway at its median leaves a half about as wide as the whole: each stays one
	// element that covers it.
	const TMap<FString, int32> Elements = {
		{TEXT("Chair"), 1}, {TEXT("Crate"), 1}, {TEXT("Rock"), 1}, {TEXT("Stair"), 1}, {TEXT("Doorway"), 1}};
	for (const char* Name : TWGenerationTest::SampleMeshNames)
	{
		FRequestFixture Fixture;
		FString Error;
		FTWMesh Imported;
		ASSERT_TRUE(TWGenerationTest::LoadSampleMesh(Name, Imported, Error)) << Name << ": " << *Error;
		// Backends take the mesh in the solver's winding, as the generation hands it over.
		Fixture.Mesh = TW::ReverseTriangleWinding(Imported);
		const FTWCollisionResult Result =
			FTWDecompositionBackendRegistry::Get().Find(TEXT("Primitives"))->Decompose(Fixture.Make());
		ASSERT_TRUE(Result.IsUsable()) << Name << ": " << *Result.Error;
		FTWQualitySettings Quality;
		Quality.bFindOverlapPairs = false;
		const FTWQualityMetrics Metrics = TW::ComputeQualityMetrics(Fixture.Mesh, Result.Shapes, Quality);
		ASSERT_TRUE(Metrics.Error.IsEmpty()) << *Metrics.Error;
		// FindRef yields 0 for a name without an entry, so a sample added to SampleMeshNames but
		// not to this map fails here.
		EXPECT_EQ(Result.Shapes.Num(), Elements.FindRef(FString(Name))) << Name;
		for (const FTWShape& Shape : Result.Shapes)
		{
			EXPECT_TRUE(Shape.Type == ETWHullType::Box || Shape.Type == ETWHullType::Sphere ||
						Shape.Type == ETWHullType::Capsule || Shape.Type == ETWHullType::Convex)
				<< Name;
		}
		// Every vertex of the mesh lies inside the collision or within the primitive tolerance of it.
		EXPECT_LE(Metrics.MaxSignedMeshToCollision, Fixture.Settings.PrimitiveTolerance + 1e-6) << Name;
	}
}

TEST(FTWPrimitivesBackend, WorstRegionsSplitAtTheMedianWithinTheBudget)
{
	struct FCall
	{
		double Fraction;
		FString Text;
	};
	// Declared before the fixture because the progress handler stored there keeps a reference to
	// it.
	TArray<FCall> Calls;
	FRequestFixture Fixture;
	Fixture.Progress = [&Calls](double Fraction, const FString& Text) { Calls.Add({Fraction, Text}); };
	// Two separate boxes of volume 10 * 10 * 10 = 1000 and 10 * 20 * 10 = 2000, far apart on X, so
	// a single split can give an exact box for each and the volumes tell which shape came from
	// which half.
	Fixture.Mesh = TWGenerationTest::MakeBox(FVector3d(0, 0, 0), FVector3d(10, 10, 10));
	TWGenerationTest::AppendMesh(Fixture.Mesh, TWGenerationTest::MakeBox(FVector3d(100, 0, 0), FVector3d(110, 20, 10)));
	FTWCollisionResult Result = TW::DecomposeIntoPrimitives(Fixture.Make());
	ASSERT_TRUE(Result.IsUsable()) << *Result.Error;
	ASSERT_EQ(Result.Shapes.Num(), 2);
	EXPECT_EQ(Result.Shapes[0].Type, ETWHullType::Box);
	EXPECT_NEAR(TW::ComputeShapeVolume(Result.Shapes[0]), 1000.0, 1.0) << "the first half keeps the parent's slot";
	EXPECT_NEAR(TW::ComputeShapeVolume(Result.Shapes[1]), 2000.0, 1.0);
	// One split means one report, with the fraction 2 * 0.9 / 32 = 0.05625.
	ASSERT_EQ(Calls.Num(), 1);
	EXPECT_DOUBLE_EQ(Calls[0].Fraction, 2 * 0.9 / 32);
	EXPECT_EQ(Calls[0].Text, TEXT("Fitting primitive regions"));

	Calls.Reset();
	// A limit of one hull leaves no room for a split, so the same mesh gives one shape and the
	// handler is not called.
	Fixture.Settings.MaxHulls = 1;
	Result = TW::DecomposeIntoPrimitives(Fixture.Make());
	EXPECT_EQ(Result.Shapes.Num(), 1);
	EXPECT_TRUE(Calls.IsEmpty());
}

TEST(FTWPrimitivesBackend, SmallRegionsAreNeverSplitAndTiesKeepTriangleOrder)
{
	FRequestFixture Fixture;
	Fixture.Mesh = TWGenerationTest::MakeBox(FVector3d(0, 0, 0), FVector3d(10, 10, 10));
	FTWPrimitiveRegion Region;
	// Seven triangles are one too few to split; adding the eighth below flips bCanSplit, which
	// fixes the limit from both sides.
	Region.Triangles = {0, 1, 2, 3, 4, 5, 6};
	FString Error;
	ASSERT_TRUE(TW::FitPrimitiveRegion(Fixture.Make(), Region, Error)) << *Error;
	EXPECT_FALSE(Region.bCanSplit);
	Region.Triangles.Add(7);
	ASSERT_TRUE(TW::FitPrimitiveRegion(Fixture.Make(), Region, Error));
	EXPECT_TRUE(Region.bCanSplit);

	// Triangles 0 and 1 share the bottom face's centroid height, so on Z the lower index comes first.
	EXPECT_TRUE(TW::CompareTrianglesAlongAxis(Fixture.Mesh, 2, 0, 1) != TW::CompareTrianglesAlongAxis(Fixture.Mesh, 2, 1, 0));
	// A triangle must not come before itself, and of two different triangles exactly one comes
	// first; sorting relies on such a strict order.
	EXPECT_FALSE(TW::CompareTrianglesAlongAxis(Fixture.Mesh, 2, 0, 0));
	const double Z0 = TW::ComputeTriangleCentroid(Fixture.Mesh, 0).Z, Z1 = TW::ComputeTriangleCentroid(Fixture.Mesh, 1).Z;
	// The index decides only when the centroids are exactly equal, so the check applies only then.
	if (Z0 == Z1)
	{
		EXPECT_TRUE(TW::CompareTrianglesAlongAxis(Fixture.Mesh, 2, 0, 1));
	}
}

TEST(FTWPrimitivesBackend, AStoppedTokenReturnsNoShapes)
{
	FRequestFixture Fixture;
	Fixture.Mesh = TWGenerationTest::MakeBox(FVector3d(0, 0, 0), FVector3d(10, 10, 10));
	TWGenerationTest::AppendMesh(Fixture.Mesh, TWGenerationTest::MakeBox(FVector3d(100, 0, 0), FVector3d(110, 20, 10)));
	// Cancelled before the call, so the run must report both the flag and an error text, with no
	// shapes.
	Fixture.Token.Cancel();
	const FTWCollisionResult Result = TW::DecomposeIntoPrimitives(Fixture.Make());
	EXPECT_TRUE(Result.bCancelled);
	EXPECT_TRUE(Result.Shapes.IsEmpty());
	EXPECT_FALSE(Result.Error.IsEmpty());

	// Stopping after the first region: the loop ends at its next iteration and drops every region.
	FRequestFixture Late;
	// A new fixture is needed because the first one's token is already cancelled.
	Late.Mesh = Fixture.Mesh;
	int32 Reports = 0;
	Late.Progress = [&Late, &Reports](double, const FString&)
	{
		// The handler runs inside the decomposition, so cancelling here stops a run that already
		// has regions to lose.
		if (++Reports == 1)
		{
			Late.Token.Cancel();
		}
	};
	const FTWCollisionResult Stopped = TW::DecomposeIntoPrimitives(Late.Make());
	EXPECT_TRUE(Stopped.bCancelled);
	EXPECT_TRUE(Stopped.Shapes.IsEmpty());
	EXPECT_EQ(Stopped.Error, TEXT("Primitive generation was cancelled or exceeded its time budget."));
}
