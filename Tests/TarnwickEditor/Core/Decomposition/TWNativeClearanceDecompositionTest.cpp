/*
 * Tests the native decomposition that keeps sampled walkable clearance free, at two levels. With
 * FTWScriptedDecomposition in place of the real geometry code, a script sets the parts and the
 * outcome of each split, and the recorded log is compared with the expected calls. With the real
 * decomposition, small cards, lines and openings are run and the shapes, warnings and clearance
 * are checked. A script has to be made current through its FScope before the call that uses it.
 */
#include "Core/Decomposition/TWNativeClearanceDecompositionImpl.h"

#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "TWNativeTestMeshes.h"
#include "TWScriptedDecomposition.h"

#include <gtest/gtest.h>

using namespace TWScripted;

namespace
{
using FRows = std::vector<std::vector<std::string>>;

// A wall on a floor slab with an opening 50 cm wide and 150 cm high (voxels of 50 cm), and an arch whose opening
// narrows towards its top.
const FRows Doorway = {{"#####"}, {"##.##"}, {"##.##"}, {"##.##"}, {"#####"}};
// The opening is 150 cm wide for its lower 100 cm and 50 cm wide for the 50 cm above.
const FRows Arch = {{"#######"}, {"##...##"}, {"##...##"}, {"###.###"}, {"#######"}};

// Builds a clearance from explicit centre and radius pairs instead of sampling a mesh. The index
// is rebuilt once, after the last sphere is in.
FTWWalkableClearance Samples(std::initializer_list<std::pair<FVector3d, double>> List)
{
	FTWWalkableClearance Clearance;
	for (const auto& Sample : List)
	{
		Clearance.AddSphere(Sample.first, Sample.second);
	}
	Clearance.RebuildIndex();
	return Clearance;
}

// Describes one scripted part. The defaults give it no split error and no overlap with negative
// space, so a case names only what it depends on.
FPartScript Box(const FVector3d& Min, const FVector3d& Max, double SplitError = 0.0, std::vector<int32> Overlaps = {})
{
	FPartScript Part;
	Part.Min = Min;
	Part.Max = Max;
	Part.SplitError = SplitError;
	Part.Overlaps = Overlaps;
	return Part;
}

// The UTF-8 conversion is a temporary, so its text is copied into the returned string before it
// goes away.
std::string Text(const FString& String)
{
	return TCHAR_TO_UTF8(*String);
}
} // namespace

TEST(TWNativeClearanceDecomposition, CallsFollowTheSolidsTheBudgetSplitAndTheRefinement)
{
	struct FCase
	{
		const char* Name;
		int32 MaxHulls;
		bool bTwoSolids;
		// One script for each decomposition in order of creation, matching the number that starts
		// a log line. When a merge runs, its decomposition takes the last script.
		std::vector<FSolidScript> Solids;
		// The complete log, compared in order, progress lines included.
		std::vector<std::string> Calls;
		int32 Shapes;
		const char* Error;
		std::vector<std::string> Warnings;
		std::vector<std::string> Notes;
	};
	// The source is a 10 cm cube at the origin (and a second one at x = 100 for two solids), so the split tolerance is
	// 10 x Threshold 0.05 = 0.5; the one clearance sample lies above the first cube at (5, 5, 30) with radius 4.
	const FPartScript Low = Box(FVector3d(0, 0, 0), FVector3d(10, 10, 10), 2.0);
	// Has a smaller split error than Low (1 against 2) but overlaps negative space, so the
	// expected log splits it first.
	const FPartScript Covering = Box(FVector3d(0, 0, 0), FVector3d(10, 10, 10), 1.0, {0});
	// The sample sphere spans z = 26 to 34, so this box enters it by 2 cm, while Low ends 16 cm
	// below it.
	const FPartScript Intruding = Box(FVector3d(0, 0, 0), FVector3d(10, 10, 28));
	// Splitting reports 0.8 x parts / budget: 1 of 3 gives 0.266667 and 2 of 3 gives 0.533333. In
	// the second case that value appears twice because the first split adds no part. The merge
	// tolerances follow the longest side of the source: 110 cm gives 0.11 and 0.0011, 10 cm gives
	// 0.01 and 0.0001. In the third case only one of three splits adds a part, so 2 elements face
	// a budget of 1 and the result has no shapes.
	const FCase Cases[] = {
		{"one solid splits to the budget",
		 3,
		 false,
		 {MakeSolid({Low}, {1, 1})},
		 {"0:InitializeFromMesh(8,12,true)", "0:InitializeNegativeSpace(200,0.25,5,samples=1)",
		  "Progress(0.266667,Splitting convex elements)", "0:SplitWorst(false,0.5,true,-1)",
		  "Progress(0.533333,Splitting convex elements)", "0:SplitWorst(false,0.5,true,-1)"},
		 3,
		 "",
		 {},
		 {}},
		{"the solid whose worst part covers negative space splits first",
		 3,
		 true,
		 {MakeSolid({Low}, {1}), MakeSolid({Covering}, {0}), MakeSolid({})},
		 {"0:InitializeFromMesh(8,12,true)", "0:InitializeNegativeSpace(200,0.25,5,samples=0)", "1:InitializeFromMesh(8,12,true)",
		  "1:InitializeNegativeSpace(200,0.25,5,samples=0)", "Progress(0.533333,Splitting convex elements)",
		  "1:SplitWorst(false,0.5,true,-1)", "Progress(0.533333,Splitting convex elements)", "0:SplitWorst(false,0.5,true,-1)",
		  "2:InitializeFromHulls(3,proximity=0)", "2:InitializeProximityFromDecompositionBoundingBoxOverlaps(0,0,0.11)",
		  "2:MergeBest(3,0,true,3,0.0011,true,true,null,null,callback,predicate)"},
		 3,
		 "",
		 {},
		 {}},
		{"intruding elements are refined past the budget and the budget error follows",
		 1,
		 false,
		 {MakeSolid({Intruding}, {1, 0}), MakeSolid({})},
		 {"0:InitializeFromMesh(8,12,true)", "0:InitializeNegativeSpace(200,0.25,5,samples=1)",
		  "Progress(0.8,Refining convex elements around walkable clearance)", "0:SplitWorst(false,0.5,true,-1)",
		  "0:SplitWorst(false,0.5,true,-1)", "Progress(0.8,Refining convex elements around walkable clearance)",
		  "0:SplitWorst(false,0.5,true,-1)", "1:InitializeFromHulls(2,proximity=0)",
		  "1:InitializeProximityFromDecompositionBoundingBoxOverlaps(0,0,0.01)",
		  "1:MergeBest(1,0,true,1,0.0001,true,true,null,null,callback,predicate)"},
		 0,
		 "Protecting sampled walkable clearance needs more than 1 convex elements: 2 remain after every merge that keeps the "
		 "protected space free. Raise the hull budget.",
		 {"Walkable refinement over 1 part(s): 1 sampled intrusions at 1 convex elements; split to 2 (1 intrusions left), "
		  "merged to 2, 0 zero-volume slivers dropped."},
		 {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FTWDecompositionScript Script;
		Script.Solids = Case.Solids;
		// The scripted class is handed over as a template argument, not as an object, so the
		// script reaches it through this scope. Declared after Script, it also ends before Script
		// does.
		FTWDecompositionScript::FScope Scope(Script);
		TWNativeTest::FRequestFixture Fixture;
		Fixture.Mesh = TWNativeTest::MakeVoxelMesh({{"#"}}, 10.0);
		if (Case.bTwoSolids)
		{
			TWNativeTest::Append(Fixture.Mesh, TWNativeTest::MakeVoxelMesh({{"#"}}, 10.0, FVector3d(100, 0, 0)));
		}
		Fixture.Settings.MaxHulls = Case.MaxHulls;
		Fixture.Settings.bProtectWalkableClearance = true;
		// Progress reports go into the same log as the decomposition calls, which lets the
		// comparison cover their order relative to each other.
		Fixture.Log = &Script.Log;
		const FTWWalkableClearance Clearance = Samples({{FVector3d(5, 5, 30), 4.0}});
		const FTWCollisionResult Result =
			TW::DecomposeNativeAroundWalkableClearanceWith<FTWScriptedDecomposition, FTWScriptedDecomposition>(Fixture.Make(),
																											   Clearance);
		EXPECT_EQ(Script.Log, Case.Calls);
		EXPECT_EQ(Result.Shapes.Num(), Case.Shapes);
		EXPECT_EQ(Text(Result.Error), Case.Error);
		std::vector<std::string> Warnings, Notes;
		for (const FString& Line : Result.Warnings)
		{
			Warnings.push_back(Text(Line));
		}
		for (const FString& Line : Result.Notes)
		{
			Notes.push_back(Text(Line));
		}
		EXPECT_EQ(Warnings, Case.Warnings);
		EXPECT_EQ(Notes, Case.Notes);
	}
}

TEST(TWNativeClearanceDecomposition, TooManySolidsAndCancellationEndTheCallEarly)
{
	TWNativeTest::FRequestFixture Fixture;
	for (int32 K = 0; K < 300; ++K)
	{
		// Unit cubes at a spacing of 3 leave gaps of 2, so none of them touch and they count as
		// 300 parts.
		TWNativeTest::Append(Fixture.Mesh, TWNativeTest::MakeVoxelMesh({{"#"}}, 1.0, FVector3d(3.0 * K, 0, 0)));
	}
	Fixture.Settings.MaxHulls = 32;
	Fixture.Settings.bProtectWalkableClearance = true;
	const FTWWalkableClearance Clearance = Samples({{FVector3d(0, 0, 10), 1.0}});
	FTWDecompositionScript Script;
	FTWDecompositionScript::FScope Scope(Script);
	const FTWCollisionResult Result =
		TW::DecomposeNativeAroundWalkableClearanceWith<FTWScriptedDecomposition, FTWScriptedDecomposition>(Fixture.Make(),
																										   Clearance);
	EXPECT_EQ(Text(Result.Error), "The source has 300 separate parts. Protecting walkable clearance decomposes each part on its "
								  "own and supports at most 256 parts at a 32-element budget. Merge parts in the source or "
								  "raise the hull budget.");
	EXPECT_TRUE(Result.Shapes.IsEmpty());
	// The part limit is checked before the first decomposition call, so the script records
	// nothing.
	EXPECT_TRUE(Script.Log.empty());

	// Cancelled after the first budget split: nothing of the work survives.
	TWNativeTest::FRequestFixture One;
	One.Mesh = TWNativeTest::MakeVoxelMesh({{"#"}}, 10.0);
	One.Settings.MaxHulls = 4;
	FTWDecompositionScript Cancelled;
	// Three successful splits would take the single part to the budget of 4, so stopping after one
	// can only come from the cancellation.
	Cancelled.Solids = {MakeSolid({Box(FVector3d(0, 0, 0), FVector3d(1, 1, 1), 1.0)}, {1, 1, 1})};
	// Cancels from inside the run, right after a split, through the token of the fixture that made
	// the request.
	Cancelled.Solids[0].AfterSplit = [&One](int32) { One.Token.Cancel(); };
	FTWDecompositionScript::FScope CancelledScope(Cancelled);
	const FTWCollisionResult Stopped =
		TW::DecomposeNativeAroundWalkableClearanceWith<FTWScriptedDecomposition, FTWScriptedDecomposition>(One.Make(), Clearance);
	EXPECT_TRUE(Stopped.bCancelled);
	// With the split as the last entry, no merge was started after the cancellation.
	EXPECT_EQ(Cancelled.Log.back(), "0:SplitWorst(false,0.5,true,-1)");
	EXPECT_EQ(std::count_if(Cancelled.Log.begin(), Cancelled.Log.end(),
							[](const std::string& Line) { return Line.find("SplitWorst") != std::string::npos; }),
			  1);
}

TEST(TWNativeClearanceDecomposition, PlanesFitToPointsThatSpanOne)
{
	struct FCase
	{
		const char* Name;
		TArray<FVector3d> Points;
		bool bFits;
		FVector3d Normal;
	};
	// The tiny triangle is not collinear, but its cross product has a length of 1e-3 x 1e-3 =
	// 1e-6, below the 1e-4 limit, so it counts as spanning no plane.
	const FCase Cases[] = {
		// Across the farthest point (0, 3, 0), then (2, 0, 0): (0, 3, 0) x (2, 0, 0) points along -Z.
		{"a triangle", {FVector3d(0, 0, 0), FVector3d(2, 0, 0), FVector3d(0, 3, 0)}, true, FVector3d(0, 0, -1)},
		{"two points", {FVector3d(0, 0, 0), FVector3d(2, 0, 0)}, false, FVector3d(0, 0, 0)},
		{"all equal", {FVector3d(1, 1, 1), FVector3d(1, 1, 1), FVector3d(1, 1, 1)}, false, FVector3d(0, 0, 0)},
		{"collinear", {FVector3d(0, 0, 0), FVector3d(1, 1, 1), FVector3d(3, 3, 3)}, false, FVector3d(0, 0, 0)},
		{"a tiny triangle with a normal below 1e-4",
		 {FVector3d(0, 0, 0), FVector3d(1e-3, 0, 0), FVector3d(0, 1e-3, 0)},
		 false,
		 FVector3d(0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// No case expects these values, so a match below shows that the call wrote both outputs.
		FVector3d Origin(9, 9, 9), Normal(9, 9, 9);
		EXPECT_EQ(TW::FitPointPlane(Case.Points, Origin, Normal), Case.bFits);
		if (Case.bFits)
		{
			EXPECT_EQ(Origin, Case.Points[0]);
			EXPECT_EQ(Normal, Case.Normal);
			TArray<FVector3d> Slab;
			// The distance applies to each side, so 0.5 makes a slab 1.0 thick. Every point yields
			// a neighbouring pair, first along the normal and then against it: (0, 0, 0) becomes
			// (0, 0, -0.5) and (0, 0, 0.5).
			ASSERT_TRUE(TW::ThickenFlatPoints(Case.Points, 0.5, Slab));
			ASSERT_EQ(Slab.Num(), 2 * Case.Points.Num());
			EXPECT_EQ(Slab[0], Case.Points[0] + Case.Normal * 0.5);
			EXPECT_EQ(Slab[1], Case.Points[0] - Case.Normal * 0.5);
		}
	}
}

TEST(TWNativeClearanceDecomposition, FlatCardsAreThickenedLinesDroppedAndSliversCounted)
{
	struct FCase
	{
		const char* Name;
		double PrimitiveTolerance;
		bool bBox;
		// 0: none, 1: a flat card, 2: a collinear fan far away, 3: a collinear fan inside the box.
		int32 Extra;
		// A clearance sample the box intrudes into keeps the merge from joining the line to the box.
		bool bSampleAtTheBox;
		int32 Shapes;
		std::vector<std::string> Warnings;
		std::vector<std::string> Notes;
	};
	// The card's thickness equals the primitive tolerance at 0.25 but stays at 0.100 when the
	// tolerance drops to 0.05. A line never becomes a shape: beside the box it is dropped as
	// degenerate, and inside the box it is counted as a zero-volume sliver in the refinement
	// warning, which leaves the box as the only shape.
	const FCase Cases[] = {
		{"card at the default tolerances",
		 0.25,
		 false,
		 1,
		 false,
		 1,
		 {"Gave 1 flat convex element(s) a 0.250 cm thickness so thin source geometry (cards, signs, plates) keeps its "
		  "collision."},
		 {}},
		{"card at a 0.05 cm primitive tolerance",
		 0.05,
		 false,
		 1,
		 false,
		 1,
		 {"Gave 1 flat convex element(s) a 0.100 cm thickness so thin source geometry (cards, signs, plates) keeps its "
		  "collision."},
		 {}},
		{"a line beside a box",
		 0.25,
		 true,
		 2,
		 false,
		 1,
		 {"Dropped 1 degenerate element(s) that span no area (a line or a point) and cannot carry collision."},
		 {}},
		{"a line inside a box",
		 0.25,
		 true,
		 3,
		 true,
		 1,
		 {"Walkable refinement over 2 part(s): 1 sampled intrusions at 2 convex elements; split to 2 (1 intrusions left), "
		  "merged to 2, 1 zero-volume slivers dropped."},
		 {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TWNativeTest::FRequestFixture Fixture;
		if (Case.bBox)
		{
			Fixture.Mesh = TWNativeTest::MakeVoxelMesh({{"#"}}, 10.0);
		}
		FTWMesh Extra;
		if (Case.Extra == 1)
		{
			// Two triangles in the plane z = 0, so the card has area but no volume.
			Extra.Vertices = {FVector3d(0, 0, 0), FVector3d(20, 0, 0), FVector3d(20, 30, 0), FVector3d(0, 30, 0)};
			Extra.Triangles = {FIntVector3(0, 1, 2), FIntVector3(0, 2, 3)};
		}
		else if (Case.Extra >= 2)
		{
			// All three vertices lie on one diagonal, so the triangle has no area. From (2, 2, 2)
			// the line ends at (5, 5, 5), well inside the 10 cm box.
			const FVector3d Base = Case.Extra == 2 ? FVector3d(50, 50, 50) : FVector3d(2, 2, 2);
			Extra.Vertices = {Base, Base + FVector3d(1, 1, 1), Base + FVector3d(3, 3, 3)};
			Extra.Triangles = {FIntVector3(0, 1, 2)};
		}
		TWNativeTest::Append(Fixture.Mesh, Extra);
		Fixture.Settings.MaxHulls = 4;
		Fixture.Settings.bProtectWalkableClearance = true;
		Fixture.Settings.PrimitiveTolerance = Case.PrimitiveTolerance;
		// The near sphere reaches down to z = 8 and the box up to z = 10. The source itself fills
		// that space, so splitting cannot remove the intrusion, and the result is still expected
		// to be usable. The far sphere touches neither the box nor the extra geometry.
		const FTWWalkableClearance Clearance =
			Case.bSampleAtTheBox ? Samples({{FVector3d(5, 5, 11), 3.0}}) : Samples({{FVector3d(500, 500, 500), 1.0}});
		const FTWCollisionResult Result = TW::DecomposeNativeAroundWalkableClearance(Fixture.Make(), Clearance);
		ASSERT_TRUE(Result.IsUsable()) << *Result.Error;
		EXPECT_EQ(Result.Shapes.Num(), Case.Shapes);
		std::vector<std::string> Warnings, Notes;
		for (const FString& Line : Result.Warnings)
		{
			Warnings.push_back(Text(Line));
		}
		for (const FString& Line : Result.Notes)
		{
			Notes.push_back(Text(Line));
		}
		EXPECT_EQ(Warnings, Case.Warnings);
		EXPECT_EQ(Notes, Case.Notes);
	}
}

TEST(TWNativeClearanceDecomposition, OpeningsKeepTheirSampledClearanceFreeWhereTheUnprotectedRunFillsThem)
{
	struct FCase
	{
		const char* Name;
		FRows Rows;
	};
	const FCase Cases[] = {{"doorway", Doorway}, {"arch", Arch}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TWNativeTest::FRequestFixture Fixture;
		Fixture.Mesh = TWNativeTest::MakeVoxelMesh(Case.Rows, 50.0);
		Fixture.Settings.MaxHulls = 8;
		Fixture.Settings.bProtectWalkableClearance = true;
		// Both openings are 150 cm high in the middle, enough for 120 cm. The outer parts of the
		// arch are only 100 cm high.
		Fixture.Settings.WalkableClearanceHeight = 120.0;
		Fixture.Settings.NegativeSpaceRadius = 20.0;
		FTWWalkableClearance Clearance;
		FString Error;
		ASSERT_TRUE(Clearance.Sample(Fixture.Mesh, Fixture.Settings, Fixture.Token, Error)) << *Error;
		// Without samples the clearance checks below would have nothing to test.
		ASSERT_FALSE(Clearance.IsEmpty());
		const FTWCollisionResult Protected =
			FTWDecompositionBackendRegistry::Get().Find(TEXT("Native"))->Decompose(Fixture.Make(&Clearance));
		ASSERT_TRUE(Protected.IsUsable()) << *Protected.Error;
		EXPECT_LE(Protected.Shapes.Num(), 8);
		EXPECT_TRUE(Clearance.CheckShapes(Protected.Shapes, Fixture.Token, Error)) << *Error;

		Fixture.Settings.bProtectWalkableClearance = false;
		// A single hull around the whole source also covers the opening, for example the full 250
		// x 50 x 250 cm block of the doorway.
		Fixture.Settings.MaxHulls = 1;
		const FTWCollisionResult Unprotected = TW::DecomposeNative(Fixture.Make());
		ASSERT_TRUE(Unprotected.IsUsable()) << *Unprotected.Error;
		// The control for the check above: the same samples must reject shapes that fill the
		// opening, otherwise passing them would prove nothing about the protected run.
		EXPECT_FALSE(Clearance.CheckShapes(Unprotected.Shapes, Fixture.Token, Error));
	}
}
