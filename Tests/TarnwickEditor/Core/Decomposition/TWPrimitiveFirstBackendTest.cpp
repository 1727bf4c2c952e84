/*
 * Tests the backend that fits primitives to the connected solids of a mesh and hands the solids
 * that do not fit to CoACD. One test uses the real solver. The budget, failure and cancellation
 * tests swap a scripted backend into the global registry under the same name, which records what
 * each residual run was given and returns a chosen result. The swap lasts as long as its scope
 * object, so it must be created before the backend runs. The final test calls the classification
 * step directly, without the registry.
 */
#include "Core/Decomposition/TWPrimitiveFirstBackend.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWCoACDBackend.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Generation/TWQualityPresets.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "TWCancellationToken.h"
#include "TWCoACDTestSupport.h"
#include "../Mesh/TWMeshFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Stands in for the registered CoACD backend for one test, then puts the real one back.
class FScriptedCoACD final : public ITWDecompositionBackend
{
public:
	// Must be set before a residual run reaches Decompose, since calling an empty std::function is
	// an error. Rows that leave it null expect a failure before that point.
	std::function<FTWCollisionResult(const FTWDecompositionRequest&)> Script;
	bool bAvailable = true;
	// Mutable because Decompose is const; one entry is added per residual run, in call order.
	mutable TArray<int32> Allocations;
	mutable TArray<double> Thresholds;

	// The registry name has to match the real backend's, so that registering this one takes its
	// place.
	FName GetName() const override { return TEXT("CoACD"); }
	FText GetDisplayName() const override { return FText::FromString(TEXT("Scripted")); }
	bool IsAvailable() const override { return bAvailable; }
	bool PassesListFilter() const override { return true; }
	FTWCollisionResult Decompose(const FTWDecompositionRequest& Request) const override
	{
		Allocations.Add(Request.Settings->MaxHulls);
		Thresholds.Add(Request.Settings->Threshold);
		// The settings a residual run receives must name CoACD, not the backend that started it.
		EXPECT_EQ(Request.Settings->BackendName, FName(TEXT("CoACD")));
		EXPECT_EQ(Request.WalkableClearance, nullptr);
		return Script(Request);
	}
};

// Registry state is global, so the destructor restores a real backend even when an ASSERT leaves
// the test early. Scopes must not be nested: the inner one would put the real backend back while
// the outer is still in use.
struct FScopedScriptedCoACD
{
	TSharedRef<FScriptedCoACD, ESPMode::ThreadSafe> Backend = MakeShared<FScriptedCoACD, ESPMode::ThreadSafe>();
	FScopedScriptedCoACD() { FTWDecompositionBackendRegistry::Get().Register(Backend); }
	~FScopedScriptedCoACD()
	{
		FTWDecompositionBackendRegistry::Get().Register(MakeShared<FTWCoACDBackend, ESPMode::ThreadSafe>());
	}
};

// N convex hull stand-ins (tetrahedra) for a scripted run.
FTWCollisionResult Hulls(int32 Count)
{
	FTWCollisionResult Result;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FTWShape& Shape = Result.Shapes.AddDefaulted_GetRef();
		// Only the vertices are filled in. The tests using these shapes look at their number, so
		// the four points can be the same each time.
		Shape.Vertices = {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1)};
	}
	return Result;
}

// Calls the backend directly, so the registry matters only for the residual runs. The default
// token is a temporary that lives until the calling expression ends, which covers the whole
// synchronous call.
FTWCollisionResult RunPrimitiveFirst(const FTWMesh& Mesh, const FTWDecompositionSettings& Settings,
					   const FTWCancellationToken& Token = FTWCancellationToken(), const FTWGenerationProgress* Progress = nullptr)
{
	FTWDecompositionRequest Request;
	Request.Mesh = &Mesh;
	Request.Settings = &Settings;
	Request.Cancel = &Token;
	Request.Progress = Progress;
	return FTWPrimitiveFirstBackend().Decompose(Request);
}

// Residual solids that no primitive fits: bent tubes, side by side.
void AppendTubes(FTWMesh& Mesh, int32 Count, double Scale = 1.0)
{
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// Tubes are 200 apart but only about 36 wide, and sit at Y = 300, clear of the boxes near
		// the origin. No vertices are shared, so each tube counts as its own solid.
		TWCoACDTest::AppendBentTube(Mesh, FVector3d(200.0 * Index, 300, 0), 6.0 * Scale, 30.0 * Scale, 10, 6);
	}
}
} // namespace

// Runs the real solver, so hull counts are bounded and not fixed: at least one box plus two hulls,
// at most the preset's MaxHulls.
TEST(TWPrimitiveFirstBackend, ABoxBesideABentTubeGivesTheBoxAndResidualHullsFromTheSolver)
{
	TWCoACDTest::EnsureSolverBound();
	FTWMesh Mesh;
	TWCoACDTest::AppendBox(Mesh, FVector3d(-60, -20, -10), FVector3d(-20, 20, 10));
	TWCoACDTest::AppendBentTube(Mesh, FVector3d(0, 0, 0), 6.0, 30.0, 12, 8);
	FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(ETWQualityPreset::Draft);
	Settings.BackendName = TEXT("PrimitiveFirst");

	TArray<double> Fractions;
	const FTWGenerationProgress Progress = [&Fractions](double Fraction, const FString&) { Fractions.Add(Fraction); };
	const FTWCollisionResult Result = RunPrimitiveFirst(Mesh, Settings, FTWCancellationToken(), &Progress);
	ASSERT_TRUE(Result.Error.IsEmpty()) << *Result.Error;
	ASSERT_GE(Result.Shapes.Num(), 3) << "one box and at least two hulls for the bend";
	EXPECT_LE(Result.Shapes.Num(), Settings.MaxHulls);
	EXPECT_EQ(Result.Shapes[0].Type, ETWHullType::Box) << "the box's solid comes first";
	// Starts at 1 because the box was appended to the mesh first and holds slot 0; everything
	// after it comes from the tube.
	for (int32 Index = 1; Index < Result.Shapes.Num(); ++Index)
	{
		EXPECT_EQ(Result.Shapes[Index].Type, ETWHullType::Convex);
	}
	EXPECT_EQ(Result.BackendUsed, FName(TEXT("PrimitiveFirst")));
	EXPECT_GE(Result.SolverThreads, 1);
	// Stays 0 even though the solver ran for the tube: the combined result carries no solver hash.
	EXPECT_EQ(Result.SolverOutputHash, 0u);
	EXPECT_TRUE(Result.Notes.Contains(
		TEXT("PrimitiveFirst kept 1 primitive solids and refined 1 original residual solids using CPU CoACD.")));
	ASSERT_FALSE(Fractions.IsEmpty());
	// Progress from this backend tops out at 0.9, and the loop below checks that no report leaves
	// the range 0 to 0.9.
	EXPECT_DOUBLE_EQ(Fractions.Last(), 0.9);
	for (const double Fraction : Fractions)
	{
		EXPECT_GE(Fraction, 0.0);
		EXPECT_LE(Fraction, 0.9);
	}

	// The result covers the mesh: every mesh vertex lies within a few centimetres of the collision.
	FTWQualitySettings Quality;
	// Pair search is not needed here; only the distance from mesh to collision is read.
	Quality.bFindOverlapPairs = false;
	const FTWQualityMetrics Metrics = TW::ComputeQualityMetrics(Mesh, Result.Shapes, Quality);
	ASSERT_TRUE(Metrics.Error.IsEmpty()) << *Metrics.Error;
	EXPECT_LT(Metrics.MaxMeshToCollision, 3.0);
}

// Each residual solid gets the remaining budget divided by the solids still waiting, rounded down,
// so hulls that one run leaves unused pass to the next.
TEST(TWPrimitiveFirstBackend, ResidualBudgetsFlowOnAndThresholdsScaleWithTheSolid)
{
	// One primitive and three residual solids under MaxHulls 10: allocations 3, 3 and 4 when the runs use 2, 3, 4.
	const FScopedScriptedCoACD Scripted;
	int32 Call = 0;
	const int32 Uses[] = {2, 3, 4};
	// Uses has three entries, one per tube; a fourth run would read past its end.
	Scripted.Backend->Script = [&Call, &Uses](const FTWDecompositionRequest&) { return Hulls(Uses[Call++]); };
	FTWMesh Mesh;
	TWCoACDTest::AppendBox(Mesh, FVector3d(0, 0, 0), FVector3d(10, 10, 10));
	AppendTubes(Mesh, 3);
	FTWDecompositionSettings Settings;
	Settings.MaxHulls = 10;
	Settings.Threshold = 0.05;
	const FTWCollisionResult Result = RunPrimitiveFirst(Mesh, Settings);
	ASSERT_TRUE(Result.Error.IsEmpty()) << *Result.Error;
	// One primitive leaves 10 - 1 = 9. The first run gets 9 / 3 = 3 and uses 2, the second gets 7
	// / 2 = 3 and uses 3, and the last gets the remaining 4.
	EXPECT_EQ(Scripted.Backend->Allocations, (TArray<int32>{3, 3, 4}));
	EXPECT_EQ(Result.Shapes.Num(), 1 + 2 + 3 + 4);
	// The whole mesh spans 436 cm along X, a tube 36 cm: each residual threshold is 0.05 x E / e, capped at 1.
	ASSERT_EQ(Scripted.Backend->Thresholds.Num(), 3);
	// A deliberately loose lower bound: 0.05 x 436 / 36 is about 0.61, well above 0.25 and still
	// under the cap.
	EXPECT_GT(Scripted.Backend->Thresholds[0], 0.05 * 5);
	EXPECT_LE(Scripted.Backend->Thresholds[0], 1.0);

	// 0.6 x 436 / 36 is about 7.3, so each of the three thresholds has to be cut to 1.
	Settings.Threshold = 0.6;
	// The script captures Call by reference, so it has to return to 0 before the second run
	// indexes Uses again.
	Call = 0;
	Scripted.Backend->Allocations.Reset();
	Scripted.Backend->Thresholds.Reset();
	ASSERT_TRUE(RunPrimitiveFirst(Mesh, Settings).Error.IsEmpty());
	EXPECT_EQ(Scripted.Backend->Thresholds, (TArray<double>{1.0, 1.0, 1.0}));
}

// Every failure returns an error and no shapes, whether it is found before the first residual run
// or after one.
TEST(TWPrimitiveFirstBackend, FailuresReturnNoShapesWithTheirTexts)
{
	const FScopedScriptedCoACD Scripted;
	FTWMesh TwoBoxes;
	TWCoACDTest::AppendBox(TwoBoxes, FVector3d(0, 0, 0), FVector3d(10, 10, 10));
	TWCoACDTest::AppendBox(TwoBoxes, FVector3d(20, 0, 0), FVector3d(30, 10, 10));
	// Copied before the tube is added, so this mesh has three solids while TwoBoxes keeps two,
	// both of which fit primitives.
	FTWMesh BoxAndTube = TwoBoxes;
	AppendTubes(BoxAndTube, 1);

	struct FCase
	{
		const TCHAR* What;
		const FTWMesh* Mesh;
		// The first row gives 1 hull to 2 solids and must fail on that count alone, although no
		// solver would be needed.
		int32 MaxHulls;
		bool bAvailable;
		// Null in the first two rows, which must fail before a residual run starts.
		std::function<FTWCollisionResult(const FTWDecompositionRequest&)> Script;
		const TCHAR* Error;
	};
	const FCase Cases[] = {
		{TEXT("budget below the solid count"), &TwoBoxes, 1, true, nullptr,
		 TEXT("PrimitiveFirst requires at least one hull per connected source solid; the total hull budget is too small.")},
		{TEXT("no available CoACD"), &BoxAndTube, 8, false, nullptr,
		 TEXT("PrimitiveFirst requires CPU CoACD to refine non-primitive source solids.")},
		{TEXT("the run fails"), &BoxAndTube, 8, true,
		 [](const FTWDecompositionRequest&)
		 {
			 FTWCollisionResult R;
			 R.Error = TEXT("The mesh is not a 2-manifold!");
			 // Checked after the loop, where this row's script is used again to show that warnings
			 // outlive the failure.
			 R.Warnings.Add(TEXT("A warning from the run."));
			 return R;
		 },
		 TEXT("The mesh is not a 2-manifold!")},
		{TEXT("the run returns nothing"), &BoxAndTube, 8, true, [](const FTWDecompositionRequest&) { return Hulls(0); },
		 TEXT("CoACD did not produce a residual collision result.")},
		{TEXT("the run exceeds its allocation"), &BoxAndTube, 8, true,
		 [](const FTWDecompositionRequest& Request) { return Hulls(Request.Settings->MaxHulls + 1); },
		 TEXT("CoACD exceeded the residual hull allocation; no partial collision was returned.")},
	};
	for (const FCase& Case : Cases)
	{
		// One scripted backend serves all rows, so both of its settings are replaced each time. In
		// the last row the two boxes take 2 of 8 hulls, the tube is allotted 6, and the script
		// returns 7.
		Scripted.Backend->bAvailable = Case.bAvailable;
		Scripted.Backend->Script = Case.Script;
		FTWDecompositionSettings Settings;
		Settings.MaxHulls = Case.MaxHulls;
		const FTWCollisionResult Result = RunPrimitiveFirst(*Case.Mesh, Settings);
		EXPECT_EQ(Result.Error, Case.Error) << Case.What;
		EXPECT_TRUE(Result.Shapes.IsEmpty()) << Case.What << ": primitives found before the failure are dropped too";
		// A failure is not reported as a cancellation; callers can tell the two apart by this
		// flag.
		EXPECT_FALSE(Result.bCancelled);
		EXPECT_EQ(Result.BackendUsed, FName(TEXT("PrimitiveFirst")));
	}
	// Warnings of a failed run stay.
	Scripted.Backend->Script = Cases[2].Script;
	Scripted.Backend->bAvailable = true;
	EXPECT_TRUE(RunPrimitiveFirst(BoxAndTube, FTWDecompositionSettings()).Warnings.Contains(TEXT("A warning from the run.")));
}

TEST(TWPrimitiveFirstBackend, AllPrimitiveMeshesNeedNoSolverAndCancellationReturnsNothing)
{
	const FScopedScriptedCoACD Scripted;
	// Unavailable on purpose: success shows that CoACD is not required when every solid fits a
	// primitive.
	Scripted.Backend->bAvailable = false;
	FTWMesh TwoBoxes;
	TWCoACDTest::AppendBox(TwoBoxes, FVector3d(0, 0, 0), FVector3d(10, 10, 10));
	TWCoACDTest::AppendBox(TwoBoxes, FVector3d(20, 0, 0), FVector3d(40, 10, 5));
	const FTWCollisionResult Result = RunPrimitiveFirst(TwoBoxes, FTWDecompositionSettings());
	ASSERT_TRUE(Result.Error.IsEmpty()) << *Result.Error;
	ASSERT_EQ(Result.Shapes.Num(), 2);
	EXPECT_EQ(Result.Shapes[0].Type, ETWHullType::Box);
	EXPECT_EQ(Result.Shapes[1].Type, ETWHullType::Box);
	EXPECT_EQ(Result.Notes,
			  (TArray<FString>{TEXT("PrimitiveFirst fitted all 2 source solids as primitives; CoACD refinement was not needed.")}));

	// Two boxes sharing one vertex index are one solid, which no single primitive fits: it needs the solver.
	FTWMesh Shared = TwoBoxes;
	// The last triangle belongs to the second box and vertex 0 to the first, so one changed index
	// joins them although the boxes stay 10 apart. CoACD is still unavailable, so the error proves
	// that the joined solid was sent for refinement.
	Shared.Triangles.Last().X = 0;
	EXPECT_EQ(RunPrimitiveFirst(Shared, FTWDecompositionSettings()).Error,
			  TEXT("PrimitiveFirst requires CPU CoACD to refine non-primitive source solids."));

	FTWCancellationToken Token;
	Token.Cancel();
	const FTWCollisionResult Cancelled = RunPrimitiveFirst(TwoBoxes, FTWDecompositionSettings(), Token);
	EXPECT_TRUE(Cancelled.bCancelled);
	EXPECT_EQ(Cancelled.Error, TEXT("PrimitiveFirst generation was cancelled or exceeded its time budget."));
	EXPECT_TRUE(Cancelled.Shapes.IsEmpty());

	// Cancelled while a residual run solves.
	Scripted.Backend->bAvailable = true;
	FTWMesh BoxAndTube = TwoBoxes;
	AppendTubes(BoxAndTube, 1);
	FTWCancellationToken During;
	// The token is cancelled inside the run, after the two boxes have been fitted, so this
	// exercises the path where partial work already exists.
	Scripted.Backend->Script = [&During](const FTWDecompositionRequest&)
	{
		During.Cancel();
		return TW::MakeCancelledCollisionResult();
	};
	const FTWCollisionResult Stopped = RunPrimitiveFirst(BoxAndTube, FTWDecompositionSettings(), During);
	EXPECT_TRUE(Stopped.bCancelled);
	// The caller sees PrimitiveFirst's own cancellation text, the same as when the token was
	// stopped beforehand.
	EXPECT_EQ(Stopped.Error, TEXT("PrimitiveFirst generation was cancelled or exceeded its time budget."));
	EXPECT_TRUE(Stopped.Shapes.IsEmpty());
}

TEST(TWPrimitiveFirstBackend, ClassificationAcceptsOnlyPrimitivesThatContainAndFollowTheSolid)
{
	FTWDecompositionSettings Settings;
	FTWCancellationToken Token;
	FTWDecompositionRequest Request;
	Request.Settings = &Settings;
	Request.Cancel = &Token;
	// The request is shared and pointed at each solid's own mesh in turn; the verdict and the
	// shape are written back into that solid.
	auto Classify = [&Request](FTWSourceSolid& Solid)
	{
		Request.Mesh = &Solid.Mesh;
		TW::ClassifySourceSolid(Request, Solid);
	};

	FTWSourceSolid Box;
	TWCoACDTest::AppendBox(Box.Mesh, FVector3d(0, 0, 0), FVector3d(30, 20, 10));
	Classify(Box);
	ASSERT_TRUE(Box.bIsPrimitive);
	EXPECT_EQ(Box.Shape.Type, ETWHullType::Box);

	// A finely tessellated sphere: its box is larger and far from the surface, so a round primitive is chosen (a
	// capsule of no length replaces the sphere when its volume comes out smaller by rounding).
	FTWSourceSolid Ball;
	Ball.Mesh = TWMeshFixtures::MakeSphere(24, 32);
	for (FVector3d& Vertex : Ball.Mesh.Vertices)
	{
		// Scales the fixture's sphere to a radius of about 10, the value the radius check below
		// expects.
		Vertex *= 10.0;
	}
	Classify(Ball);
	ASSERT_TRUE(Ball.bIsPrimitive);
	EXPECT_TRUE(Ball.Shape.Type == ETWHullType::Sphere || Ball.Shape.Type == ETWHullType::Capsule);
	// The margin allows for the flat facets, whose vertices and face centres lie at slightly
	// different distances from the centre.
	EXPECT_NEAR(Ball.Shape.Radius, 10.0, 0.25);

	// A box with one corner pulled out by 2 cm along each axis is no primitive.
	FTWSourceSolid Pulled;
	TWCoACDTest::AppendBox(Pulled.Mesh, FVector3d(0, 0, 0), FVector3d(30, 20, 10));
	// The enclosing box grows from 30 x 20 x 10 to 32 x 22 x 12. It still contains the solid, but
	// three of its faces now stand 2 cm off the unmoved corners, so containment alone must not be
	// enough.
	Pulled.Mesh.Vertices[7] += FVector3d(2, 2, 2);
	Classify(Pulled);
	EXPECT_FALSE(Pulled.bIsPrimitive);

	// A stopped token ends the classification with nothing accepted.
	FTWSourceSolid Stopped;
	TWCoACDTest::AppendBox(Stopped.Mesh, FVector3d(0, 0, 0), FVector3d(30, 20, 10));
	// Comes last because the request keeps this token for every classification. The solid equals
	// the first, accepted box, so only the stopped token can explain the refusal.
	Token.Cancel();
	Classify(Stopped);
	EXPECT_FALSE(Stopped.bIsPrimitive);
}
