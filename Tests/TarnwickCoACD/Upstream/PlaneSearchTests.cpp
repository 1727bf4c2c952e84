#include "PlaneSearch.h"

#include "ConcavityCost.h"
#include "SolverTestSupport.h"
#include "ThreadRandom.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tw_coacd;

TEST(TWPlaneSearch, UniformIndexRejectsOnlyTheIncompleteTopBucket)
{
	std::mt19937 Reference(99);
	ThreadRandom().seed(99);
	for (int32_t Draw = 0; Draw < 1000; ++Draw)
	{
		EXPECT_EQ(UniformIndex(8), Reference() % 8);
	}
	EXPECT_THROW(UniformIndex(1), std::logic_error);
	EXPECT_THROW(UniformIndex((uint64_t(1) << 32) + 1), std::logic_error);
	ThreadRandom().seed(5);
	EXPECT_LT(UniformIndex(uint64_t(1) << 32), uint64_t(1) << 32);
}

TEST(TWPlaneSearch, CandidatesStayInsideTheBoundsAndSkipThinAxes)
{
	PartMesh Slab = TWSolverTest::MakeBoxPart({-1, -1, -0.01}, {1, 1, 0.01});
	std::vector<CutPlane> Planes;
	GenerateCandidatePlanes(Slab, 20, false, Planes);
	ASSERT_EQ(Planes.size(), 40u);
	for (const CutPlane& Plane : Planes)
	{
		EXPECT_EQ(Plane.C, 0.0);
		EXPECT_GT(-Plane.D, -1.0 + 0.015 - 1e-12);
		EXPECT_LT(-Plane.D, 1.0 - 0.015 + 1e-12);
	}
	std::vector<CutPlane> Middle;
	GenerateCandidatePlanes(Slab, 1, false, Middle);
	ASSERT_EQ(Middle.size(), 2u);
	EXPECT_NEAR(Middle[0].D, 0.0, 1e-12);
}

TEST(TWPlaneSearch, SameSeedGivesTheSamePlaneOnAnyThread)
{
	// A U-shaped part (a box with a slot) normalised like the solver's input.
	PartMesh Left = TWSolverTest::MakeBoxPart({-1, -1, -0.5}, {-0.4, 1, 0.5});
	PartMesh Right = TWSolverTest::MakeBoxPart({0.4, -1, -0.5}, {1, 1, 0.5});
	PartMesh Both;
	Left.Combine(Right, Both);
	Both.Load({}, {});
	SolverParams Params;
	Params.MctsIterations = 30;
	const auto Search = [&Params, &Both](CutPlane& OutPlane, double& OutQuality)
	{
		ThreadRandom().seed(Params.Seed);
		SearchNode Root(Params, MakeRootState(Params, Both));
		std::vector<CutPlane> BestPath;
		const SearchNode* Best = SearchCuttingPlane(Params, Root, BestPath);
		ASSERT_NE(Best, nullptr);
		OutPlane = Best->State.Plane;
		OutQuality = Best->Quality;
		ASSERT_FALSE(BestPath.empty());
		RefinePlane(Both, Params, OutPlane, BestPath, Best->Quality, 1e-4);
	};
	CutPlane Here, There;
	double HereQuality = 0.0, ThereQuality = 0.0;
	Search(Here, HereQuality);
	ThreadRandom().seed(777);
	std::thread Other([&]() { Search(There, ThereQuality); });
	Other.join();
	EXPECT_EQ(Here.A, There.A);
	EXPECT_EQ(Here.D, There.D);
	EXPECT_EQ(HereQuality, ThereQuality);
	// The separating gap is the only cut that leaves two convex pieces.
	EXPECT_EQ(Here.A, 1.0);
	EXPECT_LT(std::fabs(Here.D), 0.4);
}

TEST(TWPlaneSearch, TinyPartHasNoCandidateAndNoChild)
{
	const PartMesh Tiny = TWSolverTest::MakeBoxPart({0, 0, 0}, {0.02, 0.02, 0.02});
	SolverParams Params;
	SearchNode Root(Params, MakeRootState(Params, Tiny));
	std::vector<CutPlane> BestPath;
	EXPECT_EQ(SearchCuttingPlane(Params, Root, BestPath), nullptr);
}
