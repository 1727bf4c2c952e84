/*
 * Checks the space that collision hulls must leave free: how clearance spheres are indexed, how
 * they are joined with negative space into one protected set, and how that set limits the merging
 * of hulls. Spheres are added first and the index is rebuilt before range queries. Geometric tests
 * use the engine's FConvexDecomposition3, while others use a scripted replacement that records its
 * calls and the predicate's answers. A script must be made active by its scope before a scripted
 * decomposition is constructed, because the constructor takes its solid from there.
 */
#include "Core/Decomposition/TWProtectedSpace.h"

#include "Core/Decomposition/TWNativeDecomposition.h"
#include "TWNativeTestMeshes.h"
#include "TWScriptedDecomposition.h"

#include <gtest/gtest.h>

using namespace TWScripted;

namespace
{
// The bits of K choose Min or Max for X, Y and Z: K = 5 (binary 101) gives Max.X, Min.Y, Max.Z. K
// = 0 is Min and K = 7 is Max.
TArray<FVector3d> BoxPoints(const FVector3d& Min, const FVector3d& Max)
{
	TArray<FVector3d> Points;
	for (int32 K = 0; K < 8; ++K)
	{
		Points.Add(FVector3d((K & 1) ? Max.X : Min.X, (K & 2) ? Max.Y : Min.Y, (K & 4) ? Max.Z : Min.Z));
	}
	return Points;
}

FTWWalkableClearance Spheres(std::initializer_list<std::pair<FVector3d, double>> List)
{
	FTWWalkableClearance Set;
	for (const auto& Sphere : List)
	{
		Set.AddSphere(Sphere.first, Sphere.second);
	}
	Set.RebuildIndex();
	return Set;
}

// An independent check with the engine's own overlap test. The part starts as bare vertices, so
// its hull has to be computed before the test.
bool HullOverlapsSphere(const TArray<FVector3d>& Points, const FVector3d& Centre, double Radius)
{
	TW::FTWConvexPart Part;
	for (const FVector3d& P : Points)
	{
		Part.InternalGeo.AppendVertex(P);
	}
	TW::ComputeConvexPartHull(Part);
	return UE::Geometry::FConvexDecomposition3::ConvexPartVsSphereOverlap(Part, Centre, Radius);
}
} // namespace

TEST(TWProtectedSpace, SphereIndexSortsByXAndVisitsTheWidenedRange)
{
	FTWWalkableClearance Set;
	// Sorted by X this gives 1, 1, 3, 5, 9, NaN, hence samples 1, 3, 2, 0, 5, 4: the tie at X = 1
	// keeps index order and NaN goes last. The largest radius, 2.0 from sample 1, is the amount by
	// which a query is widened at both ends.
	const double X[] = {5.0, 1.0, 3.0, 1.0, std::nan(""), 9.0};
	const double R[] = {0.5, 2.0, 0.1, 0.2, 1.0, -3.0};
	for (int32 K = 0; K < 6; ++K)
	{
		Set.AddSphere(FVector3d(X[K], 0, 0), R[K]);
	}
	EXPECT_TRUE(Set.Order.IsEmpty());
	Set.RebuildIndex();
	EXPECT_EQ(Set.Order, TArray<int32>({1, 3, 2, 0, 5, 4}));
	EXPECT_EQ(Set.MaxRadius, 2.0);
	struct FCase
	{
		double Low, High;
		// 99 is more than the six samples, so those cases run to the end of their range.
		int32 StopAfter;
		TArray<int32> Visited;
	};
	const FCase Cases[] = {
		{4.0, 4.0, 99, {2, 0}},	  // widened to [2, 6]
		{-5.0, -1.0, 99, {1, 3}}, // [-7, 1]: reaches X = 1 only through the widening
		{-5.0, -1.5, 99, {}},	  // [-7, 0.5]
		{0.0, 20.0, 2, {1, 3}},	  // the visitor stops after two
		{12.0, 20.0, 99, {}},	  // [10, 22]: the NaN sample is never visited
	};
	for (const FCase& Case : Cases)
	{
		TArray<int32> Visited;
		Set.VisitXRange(Case.Low, Case.High,
						[&](int32 Sample)
						{
							Visited.Add(Sample);
							return Visited.Num() < Case.StopAfter;
						});
		EXPECT_EQ(Visited, Case.Visited) << Case.Low << " " << Case.High;
	}
	FTWWalkableClearance Empty;
	// A negative radius must not become the maximum, as it would narrow queries instead of
	// widening them.
	Empty.AddSphere(FVector3d(0, 0, 0), -1.0);
	Empty.RebuildIndex();
	EXPECT_EQ(Empty.MaxRadius, 0.0);
}

TEST(TWProtectedSpace, OneSolidKeepsItsNegativeSpaceAwayFromTheSamples)
{
	FTWWalkableClearance Clearance = Spheres({{FVector3d(10, 0, 0), 1.0}, {FVector3d(20, 0, 0), 2.0}});
	// Working space scaled by 10 and moved by (0, 0, 5): the first sphere is the first sample, the second is new.
	FTWDecompositionScript Script;
	Script.Solids = {MakeSolid({})};
	Script.Solids[0].Scale = 10.0;
	Script.Solids[0].Translation = FVector3d(0, 0, 5);
	// In world space the first sphere is (1, 0, -0.5) * 10 + (0, 0, 5) = (10, 0, 0), the centre of
	// an existing sample, and the second is (30, 0, 5) with radius 0.25 * 10 = 2.5.
	Script.Solids[0].NegativeSpace = {{FVector3d(1, 0, -0.5), 0.3}, {FVector3d(3, 0, 0), 0.25}};
	FTWDecompositionScript::FScope Scope(Script);
	FTWScriptedDecomposition Decomposition;
	// The empty mesh is enough: this call copies the transform and the negative-space spheres from
	// the script, so the script has to be filled in before it.
	Decomposition.InitializeFromMesh(UE::Geometry::FDynamicMesh3(), true);
	const FTWMesh Source = TWNativeTest::MakeVoxelMesh({{"#"}}, 40.0);
	FTWCancellationToken Token;
	FTWWalkableClearance Protected;
	ASSERT_TRUE(TW::BuildProtectedSpace(Clearance, Source, 1, &Decomposition, TW::FTWHullList(),
										UE::Geometry::FNegativeSpaceSampleSettings(), Token, Protected));
	ASSERT_EQ(Protected.Points.Num(), 3);
	// Samples come back with 0.001 added to their radius, while the negative-space sphere keeps
	// its scaled 2.5. The duplicate, of scaled radius 3, neither adds a point nor enlarges the
	// sample.
	EXPECT_EQ(Protected.Radii[0], 1.001);
	EXPECT_EQ(Protected.Radii[1], 2.001);
	EXPECT_EQ(Protected.Points[2], FVector3d(30, 0, 5));
	EXPECT_EQ(Protected.Radii[2], 2.5);
	EXPECT_EQ(Protected.MaxRadius, 2.5);
	EXPECT_EQ(Protected.Order, TArray<int32>({0, 1, 2}));

	// Without a decomposition only the samples are protected.
	FTWWalkableClearance Samples;
	// The type is spelled out because it cannot be deduced from nullptr.
	ASSERT_TRUE(TW::BuildProtectedSpace<FTWScriptedDecomposition>(Clearance, Source, 1, nullptr, TW::FTWHullList(),
																  UE::Geometry::FNegativeSpaceSampleSettings(), Token, Samples));
	EXPECT_EQ(Samples.Points.Num(), 2);
}

TEST(TWProtectedSpace, SeveralSolidsProtectNegativeSpaceShrunkOffEveryElement)
{
	// Two blocks with a gap between them, each one element.
	FTWMesh Source = TWNativeTest::MakeVoxelMesh({{"#"}}, 20.0);
	TWNativeTest::Append(Source, TWNativeTest::MakeVoxelMesh({{"#"}}, 20.0, FVector3d(40, 0, 0)));
	const TW::FTWHullList Hulls = {BoxPoints(FVector3d(0, 0, 0), FVector3d(20, 20, 20)),
								   BoxPoints(FVector3d(40, 0, 0), FVector3d(60, 20, 20))};
	UE::Geometry::FNegativeSpaceSampleSettings Settings;
	Settings.TargetNumSamples = 50;
	Settings.MinRadius = 1.0;
	Settings.ReduceRadiusMargin = 0.5;
	// This sample lies above the blocks, at Z = 30 against their top at 20, so it is distinct from
	// the spheres found in the gap between X = 20 and X = 40.
	const FTWWalkableClearance Clearance = Spheres({{FVector3d(30, 10, 30), 3.0}});
	FTWCancellationToken Token;
	FTWWalkableClearance Protected;
	ASSERT_TRUE(TW::BuildProtectedSpace<UE::Geometry::FConvexDecomposition3>(Clearance, Source, 2, nullptr, Hulls, Settings,
																			 Token, Protected));
	// More than the one clearance sample must be present, or the loop below would check nothing.
	ASSERT_GT(Protected.Points.Num(), 1);
	EXPECT_EQ(Protected.Radii[0], 3.001);
	for (int32 S = 1; S < Protected.Points.Num(); ++S)
	{
		EXPECT_GT(Protected.Points[S].X, 20.0);
		EXPECT_LT(Protected.Points[S].X, 40.0);
		for (const TArray<FVector3d>& Hull : Hulls)
		{
			EXPECT_FALSE(HullOverlapsSphere(Hull, Protected.Points[S], Protected.Radii[S]));
		}
	}

	Token.Cancel();
	EXPECT_FALSE(TW::BuildProtectedSpace<UE::Geometry::FConvexDecomposition3>(Clearance, Source, 2, nullptr, Hulls, Settings,
																			  Token, Protected));
}

TEST(TWProtectedSpace, MergeNeverJoinsElementsAcrossAProtectedSphere)
{
	struct FCase
	{
		const char* Name;
		bool bSphere;
		int32 Hulls;
	};
	const FCase Cases[] = {{"free gap", false, 1}, {"protected gap", true, 2}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TW::FTWHullList Hulls = {BoxPoints(FVector3d(0, 0, 0), FVector3d(10, 10, 10)),
								 BoxPoints(FVector3d(0, 30, 0), FVector3d(10, 40, 10))};
		// The gap runs from Y = 10 to Y = 30. A sphere at Z = 5 sits in the middle of the joined
		// hull and blocks the merge; at Z = 50 it is far above both boxes and the merge goes
		// ahead.
		const FTWWalkableClearance Protected =
			Case.bSphere ? Spheres({{FVector3d(5, 20, 5), 2.0}}) : Spheres({{FVector3d(5, 20, 50), 2.0}});
		FTWCancellationToken Token;
		ASSERT_TRUE(
			TW::MergeHullsPreservingProtectedSpace<UE::Geometry::FConvexDecomposition3>(Hulls, Protected, 1, 40.0, 1, Token));
		ASSERT_EQ(Hulls.Num(), Case.Hulls);
		for (const TArray<FVector3d>& Hull : Hulls)
		{
			EXPECT_FALSE(HullOverlapsSphere(Hull, Protected.Points[0], Protected.Radii[0]));
		}
	}
}

TEST(TWProtectedSpace, MergeRunsWithItsSettingsAndItsCachedAnswersFollowPartsThatChangeOrMove)
{
	// P0 and P1 sit side by side on the ground, P2 stands above P1; the sphere lies in the corner that the hull of P0 and
	// the merged P1 + P2 covers, but P0 + P1 does not.
	const TW::FTWHullList Initial = {
		BoxPoints(FVector3d(0, 0, 0), FVector3d(1, 1, 1)), BoxPoints(FVector3d(3, 0, 0), FVector3d(4, 1, 1)),
		BoxPoints(FVector3d(3, 3, 0), FVector3d(4, 4, 1)), BoxPoints(FVector3d(8, 0, 0), FVector3d(9, 1, 1))};
	// The hull of P0 and P1 ends at Y = 1, below the sphere's lowest point at 2.2. Once P2 has
	// joined P1, the hull's edge runs from (0, 1) to (3, 4) and passes Y = 3 at X = 2, so the
	// sphere at Y = 2.5 is covered.
	const FTWWalkableClearance Protected = Spheres({{FVector3d(2, 2.5, 0.5), 0.3}});
	using EKind = FMergeStep::EKind;
	struct FCase
	{
		const char* Name;
		std::vector<FMergeStep> Steps;
		std::vector<bool> Answers;
		bool bDone;
		int32 Hulls;
	};
	// In the first case the same pair is asked twice, and the merge in between must turn true into
	// false. In the second, P3 moves from index 3 to 2 and stays allowed, while index 1 now holds
	// P1 + P2 and is refused. In the third, P0 and P3 would be free to merge, but the stopped
	// token makes the answer false.
	const FCase Cases[] = {
		{"asked again after the part changed in place",
		 {{EKind::Ask, 0, 1}, {EKind::Merge, 1, 2}, {EKind::Ask, 0, 1}},
		 {true, false},
		 true,
		 3},
		{"asked about a part that moved down",
		 {{EKind::Ask, 0, 3}, {EKind::Merge, 1, 2}, {EKind::Ask, 0, 2}, {EKind::Ask, 0, 1}},
		 {true, true, false},
		 true,
		 3},
		{"cancelled while merging", {{EKind::Ask, 0, 1}, {EKind::Cancel, 0, 0}, {EKind::Ask, 0, 3}}, {true, false}, false, 4},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FTWCancellationToken Token;
		// Each case needs a new script, since NextSolid, Log and Answers carry over and one solid
		// serves only one construction.
		FTWDecompositionScript Script;
		Script.Solids = {MakeSolid({})};
		Script.Solids[0].MergeSteps = Case.Steps;
		// The script cancels the same token that the merge is given, so the stop arrives in the
		// middle of MergeBest.
		Script.Solids[0].MergeCancel = &Token;
		FTWDecompositionScript::FScope Scope(Script);
		TW::FTWHullList Hulls = Initial;
		EXPECT_EQ(TW::MergeHullsPreservingProtectedSpace<FTWScriptedDecomposition>(Hulls, Protected, 2, 10.0, 2, Token),
				  Case.bDone);
		EXPECT_EQ(Script.Answers, Case.Answers);
		// The log is the same for the cancelled case because the stop comes after MergeBest has
		// been entered. Negative space is passed as null: the spheres act through the predicate.
		EXPECT_EQ(Script.Log,
				  std::vector<std::string>({"0:InitializeFromHulls(4,proximity=0)",
											"0:InitializeProximityFromDecompositionBoundingBoxOverlaps(0,0,0.01)",
											"0:MergeBest(2,0,true,2,0.0001,true,true,null,null,callback,predicate)"}));
		// After a cancelled merge the hull list is not checked.
		if (Case.bDone)
		{
			EXPECT_EQ(Hulls.Num(), Case.Hulls);
		}
	}
}

TEST(TWProtectedSpace, OneSolidWithinTheBudgetIsNotMerged)
{
	// The script has no solids, so constructing a decomposition would trip the check in its
	// constructor; the empty log confirms that no call was made.
	FTWDecompositionScript Script;
	FTWDecompositionScript::FScope Scope(Script);
	TW::FTWHullList Hulls = {BoxPoints(FVector3d(0, 0, 0), FVector3d(1, 1, 1))};
	const TW::FTWHullList Before = Hulls;
	FTWCancellationToken Token;
	EXPECT_TRUE(
		TW::MergeHullsPreservingProtectedSpace<FTWScriptedDecomposition>(Hulls, FTWWalkableClearance(), 1, 1.0, 1, Token));
	EXPECT_EQ(Hulls, Before);
	EXPECT_TRUE(Script.Log.empty());
}
