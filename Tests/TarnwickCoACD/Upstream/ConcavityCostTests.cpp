/*
 * Measures how far a part is from its convex hull. The volume term turns the difference in volume
 * into a length, and the surface term measures the distance between the two surfaces. The
 * concavity is the volume term once that exceeds the threshold, otherwise the larger of the two,
 * so it depends on the threshold in the parameters. The hull is computed first and passed to each
 * cost, and the yes-or-no threshold check must agree with the full value.
 */
#include "ConcavityCost.h"

#include "SolverParams.h"
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tw_coacd;
using TWSolverTest::MakeBoxPart;

TEST(TWConcavityCost, ConvexPartCostsNothing)
{
	const PartMesh Cube = MakeBoxPart({-1, -1, -1}, {1, 1, 1});
	PartMesh Hull;
	Cube.ComputeHull(Hull, "ch", true);
	SolverParams Params;
	EXPECT_NEAR(VolumeCost(Cube, Hull, 0.3), 0.0, 1e-6);
	EXPECT_NEAR(SurfaceCost(Cube, Hull, 2000, 1234, NotMeasurable, nullptr), 0.0, 1e-6);
	EXPECT_NEAR(PartConcavity(Cube, Hull, Params), 0.0, 1e-6);
}

TEST(TWConcavityCost, ConcavityIsTheVolumeTermWhenItAloneExceedsTheThreshold)
{
	const PartMesh L = TWSolverTest::MakeLBlock(0.5);
	PartMesh Hull;
	L.ComputeHull(Hull, "ch", true);
	SolverParams Params;
	Params.Threshold = 0.05;
	// The notch leaves a gap of 0.125 between part and hull. A sphere of that volume has a radius
	// of about 0.31, which the weight then scales.
	const double Volume = VolumeCost(L, Hull, Params.VolumeWeight);
	ASSERT_GT(Volume, Params.Threshold);
	EXPECT_EQ(PartConcavity(L, Hull, Params), Volume);
}

TEST(TWConcavityCost, ShallowNotchIsMeasuredByTheSurfaceTerm)
{
	const PartMesh L = TWSolverTest::MakeLBlock(0.05);
	PartMesh Hull;
	L.ComputeHull(Hull, "ch", true);
	SolverParams Params;
	Params.Threshold = 0.2;
	const double Volume = VolumeCost(L, Hull, Params.VolumeWeight);
	ASSERT_LE(Volume, Params.Threshold);
	// Starts as true so that the check below proves the call wrote false.
	bool bStopped = true;
	const double Surface = SurfaceCost(L, Hull, Params.Resolution, Params.Seed, NotMeasurable, &bStopped);
	EXPECT_FALSE(bStopped);
	// The hull's bevel over the notch lies about depth / sqrt(2) from the part.
	EXPECT_NEAR(Surface, 0.05 / std::sqrt(2.0), 0.01);
	EXPECT_EQ(PartConcavity(L, Hull, Params), std::max(Volume, Surface));

	// With a limit the search may end as soon as the cost exceeds it, so the result shows only
	// that the limit was passed and need not be the full cost.
	const double Limited = SurfaceCost(L, Hull, Params.Resolution, Params.Seed, 0.001, &bStopped);
	EXPECT_TRUE(bStopped);
	EXPECT_GT(Limited, 0.001);
}

TEST(TWConcavityCost, InsideOutPartHasALargeVolumeTerm)
{
	PartMesh Cube = MakeBoxPart({-1, -1, -1}, {1, 1, 1});
	PartMesh Hull;
	Cube.ComputeHull(Hull, "ch", true);
	for (Triangle& T : Cube.Triangles)
	{
		// Swapping two corners reverses the winding, so the cube's signed volume becomes -8
		// against the hull's 8. The difference of 16 is the volume of a sphere of radius 1.563,
		// and the weight of 0.3 makes that about 0.469.
		std::swap(T[0], T[1]);
	}
	EXPECT_NEAR(VolumeCost(Cube, Hull, 0.3), 0.3 * std::cbrt(3.0 * 16.0 / 12.5663706), 1e-6);
}

TEST(TWConcavityCost, PointDistances)
{
	EXPECT_EQ(PointTriangleDistance({0.25, 0.25, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.0);
	EXPECT_DOUBLE_EQ(PointTriangleDistance({0.25, 0.25, 2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 2.0);
	EXPECT_DOUBLE_EQ(PointTriangleDistance({-3, 0, 4}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 5.0);
	EXPECT_DOUBLE_EQ(PointSegmentDistance({0.5, 2, 0}, {0, 0, 0}, {1, 0, 0}), 2.0);
	// The foot of the perpendicular lies beyond the segment's end, so no distance is given, not
	// even the one to the end point.
	EXPECT_EQ(PointSegmentDistance({2, 1, 0}, {0, 0, 0}, {1, 0, 0}), NotMeasurable);
}

TEST(TWConcavityCost, HullGapOfSharedVertexEmptyAndDistantHulls)
{
	const PartMesh A = MakeBoxPart({0, 0, 0}, {1, 1, 1});
	const PartMesh B = MakeBoxPart({1, 1, 1}, {2, 2, 2});
	const PartMesh C = MakeBoxPart({1.5, 0, 0}, {2, 1, 1});
	EXPECT_EQ(HullGap(A, B), 0.0);
	EXPECT_DOUBLE_EQ(HullGap(A, C), 0.5);
	// The two empty cases differ: an empty first hull gives exactly NotMeasurable, while an empty
	// second one is only required to give a huge value.
	EXPECT_EQ(HullGap(PartMesh(), A), NotMeasurable);
	EXPECT_GT(HullGap(A, PartMesh()), 1e150);
}

TEST(TWConcavityCost, WithinThresholdAgreesWithTheConcavityAtEveryThreshold)
{
	// Parts whose surface term lies below, near and above each threshold, from a convex cube to deep notches.
	struct FCase
	{
		const char* Name;
		PartMesh Part;
	};
	const FCase Cases[] = {{"cube", MakeBoxPart({-1, -1, -1}, {1, 1, 1})},
						   {"thin slab", MakeBoxPart({-1, -1, -0.01}, {1, 1, 0.01})},
						   {"notch 0.02", TWSolverTest::MakeLBlock(0.02)},
						   {"notch 0.05", TWSolverTest::MakeLBlock(0.05)},
						   {"notch 0.2", TWSolverTest::MakeLBlock(0.2)},
						   {"notch 0.5", TWSolverTest::MakeLBlock(0.5)}};
	for (const FCase& Case : Cases)
	{
		PartMesh Hull;
		Case.Part.ComputeHull(Hull, "ch", true);
		// A notch of depth d has a surface term near d / sqrt(2): about 0.0354 for 0.05, just
		// above the 0.035 tried here, where a shortcut would most easily disagree.
		for (const double Threshold : {0.001, 0.01, 0.02, 0.035, 0.05, 0.1, 0.2, 0.5})
		{
			SolverParams Params;
			Params.Threshold = Threshold;
			EXPECT_EQ(IsPartWithinThreshold(Case.Part, Hull, Params), PartConcavity(Case.Part, Hull, Params) <= Threshold)
				<< Case.Name << " at threshold " << Threshold << ": concavity " << PartConcavity(Case.Part, Hull, Params);
		}
	}
}
