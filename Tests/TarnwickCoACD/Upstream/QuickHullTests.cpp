/*
 * Builds convex hulls of small float point sets through one helper and checks the success flag,
 * corners and triangle indices that come back. The inputs run from a cube, through sets with no
 * volume, to random clouds. For the clouds the result is copied into a PartMesh with its winding
 * reversed, so that the shared geometric checks can judge it.
 */
#include "QuickHull.h"

#include "PartMesh.h"
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace tw_coacd;
using FPoint = std::array<float, 3>;

namespace
{
QuickHullResult<float> BuildHull(const std::vector<FPoint>& Points, bool& bSucceeded)
{
	QuickHullBuilder<float> Builder;
	return Builder.Build(Points.data(), Points.size(), true, false, 1e-4f, bSucceeded);
}

// Corners are compared as an unordered set of exact floats, so a test need not know the builder's
// output order. Corners with equal coordinates collapse into one entry.
std::set<FPoint> CornersOf(const QuickHullResult<float>& Result)
{
	return std::set<FPoint>(Result.Corners, Result.Corners + Result.CornerCount);
}
} // namespace

TEST(TWQuickHull, CubeWithCentreKeepsOnlyTheCorners)
{
	std::vector<FPoint> Points;
	for (int32_t Index = 0; Index < 8; ++Index)
	{
		Points.push_back({(Index & 1) ? 1.f : -1.f, (Index & 2) ? 1.f : -1.f, (Index & 4) ? 1.f : -1.f});
	}
	// The centre goes in at index 3, so a result that merely kept the first eight inputs would
	// fail.
	Points.insert(Points.begin() + 3, FPoint{0.f, 0.f, 0.f});
	bool bSucceeded = false;
	const QuickHullResult<float> Result = BuildHull(Points, bSucceeded);
	EXPECT_TRUE(bSucceeded);
	EXPECT_EQ(Result.CornerCount, 8u);
	// A closed triangulated hull with 8 corners has 2 * 8 - 4 = 12 triangles, two per cube face,
	// hence 36 indices.
	EXPECT_EQ(Result.Indices.size(), 36u);
	EXPECT_EQ(CornersOf(Result).count(FPoint{0.f, 0.f, 0.f}), 0u);
}

TEST(TWQuickHull, DegenerateInputsGiveTheirSeedTetrahedron)
{
	struct Case
	{
		const char* Name;
		std::vector<FPoint> Points;
		// Expected count by input point, not by position: seven identical points still give 4,
		// while three points can give no more than 3.
		size_t Corners;
	};
	std::vector<FPoint> Axis;
	for (int32_t K = 0; K < 10; ++K)
	{
		Axis.push_back({static_cast<float>(K), 0.f, 0.f});
	}
	const Case Cases[] = {
		{"four coplanar points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 4},
		{"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 3},
		{"identical points", std::vector<FPoint>(7, FPoint{0.5f, 0.5f, 0.5f}), 4},
		{"points on an axis", Axis, 4},
	};
	for (const Case& C : Cases)
	{
		bool bSucceeded = false;
		const QuickHullResult<float> Result = BuildHull(C.Points, bSucceeded);
		EXPECT_TRUE(bSucceeded) << C.Name;
		EXPECT_EQ(Result.Indices.size(), 12u) << C.Name;
		EXPECT_EQ(Result.CornerCount, C.Corners) << C.Name;
	}
	// On the axis the tetrahedron is (9, 0, 1, 2): both extremes and the first two distinct others.
	bool bSucceeded = false;
	const QuickHullResult<float> Result = BuildHull(Axis, bSucceeded);
	EXPECT_EQ(CornersOf(Result), (std::set<FPoint>{{9, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
}

TEST(TWQuickHull, FlatGridMapsTheLiftedPointBackToTheFirstPoint)
{
	std::vector<FPoint> Grid;
	for (int32_t X = 0; X < 5; ++X)
	{
		for (int32_t Y = 0; Y < 5; ++Y)
		{
			Grid.push_back({static_cast<float>(X), static_cast<float>(Y), 0.f});
		}
	}
	bool bSucceeded = false;
	const QuickHullResult<float> Result = BuildHull(Grid, bSucceeded);
	EXPECT_TRUE(bSucceeded);
	ASSERT_GT(Result.CornerCount, 0u);
	for (size_t Index = 0; Index < Result.CornerCount; ++Index)
	{
		// The grid lies wholly in z = 0, so a corner with another z would be a point the input
		// never held. The count check above keeps this loop from passing on an empty hull.
		EXPECT_EQ(Result.Corners[Index][2], 0.f);
	}
}

TEST(TWQuickHull, RandomCloudsGiveClosedOutwardHullsHoldingEveryPoint)
{
	std::mt19937 Random(7);
	std::uniform_real_distribution<float> Coordinate(-1.f, 1.f);
	for (int32_t Trial = 0; Trial < 20; ++Trial)
	{
		// Sizes run from 50 to 50 + 40 * 19 = 810 points; odd trials squash z to within 0.01 of
		// zero to get thin hulls.
		std::vector<FPoint> Points(50 + 40 * Trial);
		for (FPoint& P : Points)
		{
			P = {Coordinate(Random), Coordinate(Random), Coordinate(Random)};
			if (Trial % 2 == 1)
			{
				P[2] *= 0.01f;
			}
		}
		bool bSucceeded = false;
		const QuickHullResult<float> Result = BuildHull(Points, bSucceeded);
		ASSERT_TRUE(bSucceeded);
		PartMesh Mesh;
		for (size_t Index = 0; Index < Result.CornerCount; ++Index)
		{
			Mesh.Points.push_back({Result.Corners[Index][0], Result.Corners[Index][1], Result.Corners[Index][2]});
		}
		for (size_t Index = 0; Index < Result.Indices.size(); Index += 3)
		{
			// The counter-clockwise output is reversed into outward winding, as the part model does.
			Mesh.Triangles.push_back({static_cast<int32_t>(Result.Indices[Index + 2]),
									  static_cast<int32_t>(Result.Indices[Index + 1]),
									  static_cast<int32_t>(Result.Indices[Index])});
		}
		EXPECT_TRUE(TWSolverTest::IsClosed(Mesh)) << Trial;
		EXPECT_TRUE(TWSolverTest::IsConvexOutward(Mesh, 1e-4)) << Trial;
		for (const FPoint& P : Points)
		{
			// The distance is meaningful only for a convex, outward hull, which is why the two
			// checks above come first.
			EXPECT_LE(TWSolverTest::DistanceOutsideHull({P[0], P[1], P[2]}, Mesh), 2e-4) << Trial;
		}
	}
}
