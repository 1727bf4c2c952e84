/*
 * Runs small closed meshes through the CoACD backend and checks the hulls, their hash, the thread
 * counts, the errors and the flags that come back. Each solve goes through one helper, which fills
 * a request with pointers to the caller's mesh, settings, token and progress callback. Thread
 * limits are console variables set by scoped objects, and the count of borrowed helpers is shared
 * by the whole process, so several cases end by checking that it is back at zero. The solver has
 * to be bound before a solve starts. The last two cases need no solver: one sorts solver messages
 * into notes and warnings, the other pins what the shape hash covers.
 */
#include "Core/Decomposition/TWCoACDBackend.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWCoACDThreadBudget.h"
#include "Core/Decomposition/TWShapeHash.h"
#include "Core/Decomposition/TWSolverMessages.h"
#include "Core/Generation/TWQualityPresets.h"
#include "TWCancellationToken.h"
#include "TWCoACDTestSupport.h"
#include "Core/Queries/TWQueryTestMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using TWCoACDTest::FScopedConsoleVariable;
using TWCoACDTest::FScopedTaskPool;

namespace
{
// Two boxes joined into an L of one closed surface would be one component; two boxes apart are two components, each
// decomposed on its own, so the solve has work to share between threads.
FTWMesh MakeTwoBoxesAndABentTube()
{
	// The boxes lie 20 apart in X, and the tube starts 20 beyond them in Y, so there are three
	// closed shells that never touch. The hull budget case further down relies on that count. Only
	// the tube is not convex.
	FTWMesh Mesh;
	TWCoACDTest::AppendBox(Mesh, FVector3d(0, 0, 0), FVector3d(40, 20, 10));
	TWCoACDTest::AppendBox(Mesh, FVector3d(60, 0, 0), FVector3d(80, 20, 30));
	TWCoACDTest::AppendBentTube(Mesh, FVector3d(0, 40, 0), 6.0, 30.0, 12, 8);
	return Mesh;
}

// The request holds addresses, so the mesh, settings, token and callback must outlive the call; a
// temporary token passed as an argument does, as it lives to the end of the calling statement. A
// new backend object is made for each solve.
FTWCollisionResult Solve(const FTWMesh& Mesh, const FTWDecompositionSettings& Settings, const FTWCancellationToken& Token,
						 const FTWGenerationProgress* Progress = nullptr)
{
	FTWDecompositionRequest Request;
	Request.Mesh = &Mesh;
	Request.Settings = &Settings;
	Request.Cancel = &Token;
	Request.Progress = Progress;
	return FTWCoACDBackend().Decompose(Request);
}
} // namespace

TEST(TWCoACDBackend, SolvesIntoConvexShapesWhoseHashIsTheSameForEveryThreadCount)
{
	TWCoACDTest::EnsureSolverBound();
	// Eight foreground workers cover the largest pass below, which wants the calling thread and
	// seven helpers.
	const FScopedTaskPool Pool(8, 4);
	const FTWMesh Mesh = MakeTwoBoxesAndABentTube();
	const FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(ETWQualityPreset::Draft);
	uint64 Hash = 0;
	// The value 1 has to stay first: that pass stores the hash which the later passes are compared
	// with.
	for (const int32 Threads : {1, 2, 4, 8})
	{
		const FScopedConsoleVariable MaxThreads(TEXT("tw.CoACD.MaxThreads"), Threads);
		double MostProgress = 0.0;
		// Keeps the highest fraction, not the last one, so the checks on it do not depend on the
		// order of the reports.
		const FTWGenerationProgress Progress = [&MostProgress](double Fraction, const FString&)
		{ MostProgress = std::max(MostProgress, Fraction); };
		const FTWCollisionResult Result = Solve(Mesh, Settings, FTWCancellationToken(), &Progress);
		ASSERT_TRUE(Result.Error.IsEmpty()) << *Result.Error;
		ASSERT_FALSE(Result.Shapes.IsEmpty());
		EXPECT_LE(Result.Shapes.Num(), Settings.MaxHulls);
		for (const FTWShape& Shape : Result.Shapes)
		{
			EXPECT_EQ(Shape.Type, ETWHullType::Convex);
			// Four points are the fewest that can enclose a volume.
			EXPECT_GE(Shape.Vertices.Num(), 4);
			// The backend leaves names empty; TW::EnforceCollisionBudgets gives them later, by
			// position.
			EXPECT_TRUE(Shape.Name.IsNone());
		}
		// SolverThreads is the number granted at the start, so it can be compared exactly.
		// SolverThreadsUsed depends on which helpers the scheduler lets in, so it only has bounds.
		EXPECT_EQ(Result.SolverThreads, Threads);
		EXPECT_GE(Result.SolverThreadsUsed, 1);
		EXPECT_LE(Result.SolverThreadsUsed, Threads);
		// The hash has to match the vertices as returned: a change to them after hashing would
		// break this.
		EXPECT_EQ(Result.SolverOutputHash, TW::HashShapes(Result.Shapes));
		EXPECT_LE(MostProgress, 0.9) << "the solver's stages cover 0 .. 0.9";
		EXPECT_GT(MostProgress, 0.0);
		EXPECT_EQ(Result.SolveSeconds, 0.0);
		EXPECT_TRUE(Result.BackendUsed.IsNone());
		if (Threads == 1)
		{
			Hash = Result.SolverOutputHash;
		}
		EXPECT_EQ(Result.SolverOutputHash, Hash) << Threads << " threads";
	}
	EXPECT_EQ(TW::GCoACDBorrowedHelpers.load(), 0);
}

TEST(TWCoACDBackend, ASolveThatStartedWithoutHelpersTakesTheHelpersGivenBackLater)
{
	TWCoACDTest::EnsureSolverBound();
	const FScopedTaskPool Pool(8, 4);
	const FTWMesh Mesh = MakeTwoBoxesAndABentTube();
	const FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(ETWQualityPreset::Draft);
	uint64 Alone = 0;
	{
		// The inner block puts the variable back before the limit of 3 is set for the runs that
		// follow.
		const FScopedConsoleVariable MaxThreads(TEXT("tw.CoACD.MaxThreads"), 1);
		Alone = Solve(Mesh, Settings, FTWCancellationToken()).SolverOutputHash;
	}
	// A failed solve leaves a hash of 0, so without this check a failed reference run could go
	// unnoticed until the comparisons.
	ASSERT_NE(Alone, 0u);
	const FScopedConsoleVariable MaxThreads(TEXT("tw.CoACD.MaxThreads"), 3);
	// With a limit of 3 threads a solve wants 2 helpers, and the budget is 2, so a single borrower
	// can empty it.
	const FScopedConsoleVariable Budget(TEXT("tw.CoACD.HelperBudget"), 2);
	// Whether a helper launched for a parallel step claims an item before the solve's own thread has claimed them all
	// is the scheduler's choice: with every core busy it comes too late for every step. ctest runs this case with no
	// other test beside it (Tests/SerialTests.txt), and the solve runs until helpers joined one of its runs (almost
	// always the first), every run giving the single-threaded hash.
	int32 MostThreadsUsed = 0;
	for (int32 Run = 0; Run < 20 && MostThreadsUsed < 2; ++Run)
	{
		// Another solve holds the whole budget when this one starts and gives it back at this one's first progress
		// report, before any of its parallel work.
		int32 Held = TW::BorrowCoACDHelpers();
		// Anything below 2 would mean that an earlier run had not given its helpers back.
		ASSERT_EQ(Held, 2);
		// No real count is -1, so this value surviving the solve would show that no progress
		// report came.
		int32 BorrowedDuringFirstReport = -1;
		const FTWGenerationProgress GiveBack = [&Held, &BorrowedDuringFirstReport](double, const FString&)
		{
			// Only the first report gives the helpers back. Held is then set to 0, as returning
			// them a second time would take the shared count too low.
			if (Held > 0)
			{
				// Read before the return: the 2 counted here are the ones held by this test, so
				// the solve itself has borrowed none.
				BorrowedDuringFirstReport = TW::GCoACDBorrowedHelpers.load();
				TW::ReturnCoACDHelpers(Held);
				Held = 0;
			}
		};
		const FTWCollisionResult Result = Solve(Mesh, Settings, FTWCancellationToken(), &GiveBack);
		ASSERT_TRUE(Result.Error.IsEmpty()) << *Result.Error;
		EXPECT_EQ(BorrowedDuringFirstReport, 2) << "the solve found no helper free when it started";
		// Stays at 1, the caller alone, even when helpers join later; only SolverThreadsUsed shows
		// those, up to 1 + 2 = 3.
		EXPECT_EQ(Result.SolverThreads, 1);
		EXPECT_GE(Result.SolverThreadsUsed, 1);
		EXPECT_LE(Result.SolverThreadsUsed, 3);
		EXPECT_EQ(Result.SolverOutputHash, Alone) << "run " << Run;
		EXPECT_EQ(TW::GCoACDBorrowedHelpers.load(), 0);
		MostThreadsUsed = std::max(MostThreadsUsed, Result.SolverThreadsUsed);
	}
	EXPECT_GT(MostThreadsUsed, 1) << "the helpers given back joined the solve";
}

TEST(TWCoACDBackend, TwoSolvesSharingABudgetOfTwoGiveTheHashOfASingleThreadedSolve)
{
	TWCoACDTest::EnsureSolverBound();
	const FScopedTaskPool Pool(8, 4);
	const FTWMesh Mesh = MakeTwoBoxesAndABentTube();
	const FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(ETWQualityPreset::Draft);
	uint64 Alone = 0;
	{
		const FScopedConsoleVariable MaxThreads(TEXT("tw.CoACD.MaxThreads"), 1);
		Alone = Solve(Mesh, Settings, FTWCancellationToken()).SolverOutputHash;
	}
	ASSERT_NE(Alone, 0u);
	const FScopedConsoleVariable MaxThreads(TEXT("tw.CoACD.MaxThreads"), 3);
	const FScopedConsoleVariable Budget(TEXT("tw.CoACD.HelperBudget"), 2);
	// Each thread writes its own element, so the two solves need no lock between them.
	FTWCollisionResult Results[2];
	std::thread Other([&]() { Results[1] = Solve(Mesh, Settings, FTWCancellationToken()); });
	Results[0] = Solve(Mesh, Settings, FTWCancellationToken());
	// The join must come before the results are read, and before the locals captured by reference
	// go out of scope.
	Other.join();
	for (const FTWCollisionResult& Result : Results)
	{
		EXPECT_TRUE(Result.Error.IsEmpty()) << *Result.Error;
		EXPECT_EQ(Result.SolverOutputHash, Alone);
		EXPECT_LE(Result.SolverThreads, 3);
	}
	// Each solve counts its own calling thread, so the sum is at most 4, for example 3 + 1 when
	// one solve got both helpers.
	EXPECT_LE(Results[0].SolverThreads + Results[1].SolverThreads, 2 + 2) << "two callers plus a budget of two helpers";
	EXPECT_EQ(TW::GCoACDBorrowedHelpers.load(), 0);
}

// A sphere of 25,280 triangles is denser than the solver takes as it is: the solve runs on its bounded proxy, says so
// in a note, and its hulls still hug the sphere (no vertex far outside it, every side reached).
TEST(TWCoACDBackend, ADenseMeshIsSolvedAsItsBoundedProxyAndKeepsItsShape)
{
	TWCoACDTest::EnsureSolverBound();
	const FScopedTaskPool Pool(8, 4);
	constexpr double Radius = 50.0;
	FTWMesh Sphere = TWQueryTest::MakeSphereMesh(FVector3d(10, -20, 30), Radius, 80, 160);
	// 25,280 is 2 * 160 * (80 - 1): two triangles per cell, but only one per segment in the two
	// bands at the poles. The number is pinned here because the note checked below quotes it.
	ASSERT_EQ(Sphere.Triangles.Num(), 25280);
	// One source id per triangle, each its own index, so the two arrays have the same length.
	Sphere.SourceTriangleIds.SetNum(Sphere.Triangles.Num());
	for (int32 Index = 0; Index < Sphere.Triangles.Num(); ++Index)
	{
		Sphere.SourceTriangleIds[Index] = Index;
	}
	const FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(ETWQualityPreset::Draft);
	const FTWCollisionResult Result = Solve(Sphere, Settings, FTWCancellationToken());
	ASSERT_TRUE(Result.Error.IsEmpty()) << *Result.Error;
	ASSERT_FALSE(Result.Shapes.IsEmpty());
	EXPECT_LE(Result.Shapes.Num(), Settings.MaxHulls);
	ASSERT_EQ(Result.Notes.Num(), 1);
	// The triangle count of the simplified copy stands between the two parts and is left open;
	// only the original count is fixed.
	EXPECT_TRUE(Result.Notes[0].StartsWith(TEXT("CoACD decomposed a simplified copy of this mesh: ")) &&
				Result.Notes[0].EndsWith(TEXT(" of its 25280 triangles.")))
		<< *Result.Notes[0];
	FBox3d Bounds(ForceInit);
	for (const FTWShape& Shape : Result.Shapes)
	{
		for (const FVector& Vertex : Shape.Vertices)
		{
			// With a radius of 50 no vertex may be more than 51 from the centre, which leaves 2 %
			// for the proxy and the solver.
			EXPECT_LE(FVector3d::Dist(Vertex, FVector3d(10, -20, 30)), 1.02 * Radius);
			Bounds += Vertex;
		}
	}
	// The extent is half the box size, so on the tightest axis the hulls must still reach 48.5 of
	// the 50. Together with the upper limit this rules out hulls that are too small as well as too
	// large.
	EXPECT_GE(Bounds.GetExtent().GetMin(), 0.97 * Radius);
	EXPECT_EQ(TW::GCoACDBorrowedHelpers.load(), 0);
}

TEST(TWCoACDBackend, CancellationBeforeAndDuringTheSolveGivesTheCancelledResult)
{
	TWCoACDTest::EnsureSolverBound();
	const FTWMesh Mesh = MakeTwoBoxesAndABentTube();
	const FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(ETWQualityPreset::Precise);

	FTWCancellationToken Before;
	Before.Cancel();
	const FTWCollisionResult Early = Solve(Mesh, Settings, Before);
	EXPECT_TRUE(Early.bCancelled);
	EXPECT_EQ(Early.Error, TEXT("Collision generation was cancelled or exceeded its time budget."));
	EXPECT_EQ(Early.SolverThreads, 0) << "no thread was borrowed and the solver was not called";

	// Cancel from the progress callback once the solver has started: the solver sees the flag on its next poll.
	FTWCancellationToken During;
	// Reports at fraction 0 are passed over, so the cancel comes only once some progress has been
	// made.
	const FTWGenerationProgress Progress = [&During](double Fraction, const FString&)
	{
		if (Fraction > 0.0)
		{
			During.Cancel();
		}
	};
	const FTWCollisionResult Late = Solve(Mesh, Settings, During, &Progress);
	EXPECT_TRUE(Late.bCancelled);
	EXPECT_EQ(Late.Error, TEXT("Collision generation was cancelled or exceeded its time budget."));
	// A cancelled solve hands over nothing partial: shapes, warnings, notes and hash are all
	// empty.
	EXPECT_TRUE(Late.Shapes.IsEmpty());
	EXPECT_TRUE(Late.Warnings.IsEmpty());
	EXPECT_TRUE(Late.Notes.IsEmpty());
	EXPECT_EQ(Late.SolverOutputHash, 0u);
	// The thread count survives the cancel and tells this result from the early one, where it is
	// 0.
	EXPECT_GE(Late.SolverThreads, 1);
}

TEST(TWCoACDBackend, SolverFailuresBecomeTheErrorAndOnlyTheirOwnStatusIsFlagged)
{
	TWCoACDTest::EnsureSolverBound();
	const FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(ETWQualityPreset::Draft);

	// Three triangles on one edge: not a 2-manifold.
	FTWMesh Fin;
	TWCoACDTest::AppendBox(Fin, FVector3d(0, 0, 0), FVector3d(10, 10, 10));
	const int32 Tip = Fin.Vertices.Add(FVector3d(5, 20, 5));
	// Corners 0 and 1 of the box are (0, 0, 0) and (10, 0, 0), an edge that two of its faces
	// already share. The indices fit only because the box was the first thing added to the mesh.
	Fin.Triangles.Add(FIntVector3(0, 1, Tip));
	const FTWCollisionResult NotManifold = Solve(Fin, Settings, FTWCancellationToken());
	EXPECT_TRUE(NotManifold.Error.Contains(TEXT("not a 2-manifold"))) << *NotManifold.Error;
	EXPECT_TRUE(NotManifold.bSolverInputNotManifold);
	EXPECT_FALSE(NotManifold.bSolverComponentsExceedHullBudget);
	EXPECT_TRUE(NotManifold.Shapes.IsEmpty());
	EXPECT_EQ(NotManifold.SolverOutputHash, 0u);

	FTWMesh TooSmall;
	TooSmall.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
	TooSmall.Triangles = {FIntVector3(0, 1, 2)};
	// A lone open triangle also fails, but it sets neither flag, so a caller has only the error
	// text to go by. The thread count of at least 1 shows that the solve got past the borrowing of
	// threads.
	const FTWCollisionResult Invalid = Solve(TooSmall, Settings, FTWCancellationToken());
	EXPECT_FALSE(Invalid.Error.IsEmpty());
	EXPECT_FALSE(Invalid.bSolverInputNotManifold);
	EXPECT_FALSE(Invalid.bSolverComponentsExceedHullBudget);
	EXPECT_GE(Invalid.SolverThreads, 1);

	// Three separate shells with a budget of two hulls.
	FTWDecompositionSettings TwoHulls = Settings;
	// Every shell needs at least one hull, so three shells cannot fit into 2 however the solver
	// cuts them.
	TwoHulls.MaxHulls = 2;
	const FTWCollisionResult OverBudget = Solve(MakeTwoBoxesAndABentTube(), TwoHulls, FTWCancellationToken());
	EXPECT_TRUE(OverBudget.Error.StartsWith(TEXT("The hull budget is smaller"))) << *OverBudget.Error;
	EXPECT_TRUE(OverBudget.bSolverComponentsExceedHullBudget);
	EXPECT_FALSE(OverBudget.bSolverInputNotManifold);
}

TEST(TWSolverMessages, InformationalTextsBecomeNotesAndEverythingElseWarnings)
{
	struct FCase
	{
		const char* Text;
		bool bNote;
	};
	// Letter case, the final full stop and a component count after the phrase make no difference,
	// but a phrase cut short before "independently" is a warning. An empty or null text also gives
	// one warning and is not dropped.
	const FCase Cases[] = {
		{"Disconnected closed components are decomposed independently (3 components).", true},
		{"DISCONNECTED CLOSED COMPONENTS ARE DECOMPOSED INDEPENDENTLY", true},
		{"The hull count limit required exceeding the requested concavity threshold.", true},
		{"the hull count limit required exceeding the requested concavity threshold", true},
		{"Disconnected closed components are decomposed", false},
		{"No further valid merges are available; the hull count limit could not be met.", false},
		{"", false},
		{nullptr, false},
	};
	for (const FCase& Case : Cases)
	{
		// A new result for each case keeps the counts at 0 or 1.
		FTWCollisionResult Result;
		TW::AddSolverNote(Result, Case.Text);
		EXPECT_EQ(Result.Notes.Num(), Case.bNote ? 1 : 0) << (Case.Text ? Case.Text : "(null)");
		EXPECT_EQ(Result.Warnings.Num(), Case.bNote ? 0 : 1) << (Case.Text ? Case.Text : "(null)");
	}
}

TEST(TWShapeHash, CoversShapeCountAndEveryVertexBitButNothingElse)
{
	FTWShape A;
	A.Vertices = {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1)};
	FTWShape B = A;
	// The next double above 1.0 differs in the lowest bit only, so a hash over rounded or
	// single-precision values would miss it.
	B.Vertices[3].Z = std::nextafter(1.0, 2.0);
	const uint64 Base = TW::HashShapes(TArray<FTWShape>{A});

	FTWShape Renamed = A;
	Renamed.Name = TEXT("Other");
	Renamed.Type = ETWHullType::Box;
	Renamed.Transform.SetTranslation(FVector(5, 5, 5));
	// Name, type and transform stay out of the hash, so naming or moving an element leaves it
	// unchanged.
	EXPECT_EQ(TW::HashShapes(TArray<FTWShape>{Renamed}), Base);
	EXPECT_NE(TW::HashShapes(TArray<FTWShape>{B}), Base);
	EXPECT_NE(TW::HashShapes(TArray<FTWShape>{A, A}), Base);
	// Neither list holds a vertex; the number of shapes alone tells them apart.
	EXPECT_NE(TW::HashShapes(TArray<FTWShape>{}), TW::HashShapes(TArray<FTWShape>{FTWShape()}));
	// Moving a vertex from one shape to the next changes the counts that are hashed, so the hash differs.
	FTWShape Three = A;
	// 3 + 5 vertices against 4 + 4: the total is the same, the split is not.
	Three.Vertices.SetNum(3);
	FTWShape Five = A;
	Five.Vertices.Add(A.Vertices[3]);
	EXPECT_NE(TW::HashShapes(TArray<FTWShape>{A, A}), TW::HashShapes(TArray<FTWShape>{Three, Five}));
	// Pins the byte layout: an empty list hashes just its count, a zero of eight bytes. The length
	// is passed because the bytes are all zeros and could not be measured as a string.
	EXPECT_EQ(TW::HashShapes(TArray<FTWShape>{}), TW::HashBytesFNV1a(TW::SolverHashStartValue, "\0\0\0\0\0\0\0\0", 8));
}
