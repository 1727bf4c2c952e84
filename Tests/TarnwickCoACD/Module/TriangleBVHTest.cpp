/*
 * Checks the triangle pair test on its own, then the bounding volume tree that applies it to whole
 * meshes. A tree is built from points and index triples and then asked whether a given triple hits
 * a triangle in it. Pairs that share a corner index, or have nearly coincident corners, are left
 * out, which lets closed meshes come back without hits. The last test pins down the node layout:
 * how triangles are split and how many a leaf holds.
 */
#include "CoreTypes.h"
#include "TriangleBVH.h"

#include "SolverTestMeshes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
struct FFloatTriangle
{
	float P[3][3];
};

bool Intersect(const FFloatTriangle& V, const FFloatTriangle& U)
{
	return tw_coacd::TrianglesIntersect(V.P[0], V.P[1], V.P[2], U.P[0], U.P[1], U.P[2]);
}

// Asks one tree of the whole mesh about each of its triangles and stops at the first hit. The
// queried triangle is in the tree too, but shares its corners with itself and so does not count.
bool HasSelfIntersection(const TWTest::FSolverMesh& Mesh)
{
	const tw_coacd::TriangleBVH Tree = tw_coacd::TriangleBVH::Build(Mesh.Points, Mesh.Triangles);
	for (const tw_coacd::Triangle& Tri : Mesh.Triangles)
	{
		if (Tree.IntersectsTriangle(Tri))
		{
			return true;
		}
	}
	return false;
}
} // namespace

TEST(TarnwickCoACDTrianglesIntersect, DecidesTheTypicalPairs)
{
	const FFloatTriangle Flat = {{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}}};
	struct FCase
	{
		const char* Name;
		FFloatTriangle Other;
		bool bExpected;
	};
	// The first case meets z = 0 along x = 0 from y = -0.2 to 0.05, inside Flat. The tilted one
	// also crosses that plane, but at y of about 0.53, past Flat's top corner at 0.5. In the last
	// case every corner is above the plane, the lowest by 5e-7, and the pair still has to count as
	// touching.
	const FCase Cases[] = {
		{"crossing at a right angle", {{{0, -0.2f, -0.5f}, {0, -0.2f, 0.5f}, {0, 0.3f, 0.5f}}}, true},
		{"wholly above the plane", {{{0, 0, 0.1f}, {0.5f, 0, 0.2f}, {0, 0.5f, 0.3f}}}, false},
		{"coplanar and overlapping", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, true},
		{"coplanar side by side", {{{0.6f, 0, 0}, {1, 0, 0}, {0.8f, 0.5f, 0}}}, false},
		{"tilted by about ten degrees, apart in projection",
		 {{{0.6f, 0.4f, -0.05f}, {1, 0.4f, -0.05f}, {0.8f, 0.8f, 0.1f}}},
		 false},
		{"touching within the interval gap", {{{0.1f, -0.2f, 0.0000005f}, {0.1f, -0.2f, 0.5f}, {0.1f, 0.2f, 0.5f}}}, true},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Intersect(Flat, Case.Other), Case.bExpected) << Case.Name;
	}
}

TEST(TarnwickCoACDTrianglesIntersect, TwoDegenerateTrianglesAreAnError)
{
	// The corners of each triangle lie on one line, so neither has a normal and there is no plane
	// to test against.
	const FFloatTriangle Segment = {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}};
	const FFloatTriangle Other = {{{0, 1, 0}, {1, 1, 0}, {2, 1, 0}}};
	try
	{
		Intersect(Segment, Other);
		FAIL() << "no error";
	}
	catch (const std::runtime_error& Error)
	{
		EXPECT_STREQ(Error.what(), "unexpected code path was hit");
	}
	// One degenerate triangle is tested against the plane it borrows.
	const FFloatTriangle Flat = {{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}};
	const FFloatTriangle Piercing = {{{0, 0, -1}, {0, 0, 0}, {0, 0, 1}}};
	EXPECT_TRUE(Intersect(Flat, Piercing));
}

TEST(TarnwickCoACDTriangleBVH, FindsSelfIntersectionsAndNothingInClosedMeshes)
{
	EXPECT_FALSE(HasSelfIntersection(TWTest::MakeBox({0, 0, 0}, {1, 1, 1})));
	EXPECT_FALSE(HasSelfIntersection(TWTest::MakeSubdividedCube(3)));
	EXPECT_FALSE(HasSelfIntersection(TWTest::MakeIcosphere(2)));
	EXPECT_FALSE(HasSelfIntersection(TWTest::MakeSquareFrame()));

	// Two boxes that overlap: their faces cut through each other.
	TWTest::FSolverMesh Overlapping = TWTest::MakeBox({-0.5, -0.5, -0.5}, {0.3, 0.3, 0.3});
	// The boxes share the range 0 to 0.3 on each axis and neither contains the other, so their
	// surfaces must cross.
	Overlapping.Append(TWTest::MakeBox({0, 0, 0}, {0.6, 0.6, 0.6}));
	EXPECT_TRUE(HasSelfIntersection(Overlapping));

	// A sphere with one vertex pushed through the opposite side.
	TWTest::FSolverMesh Dented = TWTest::MakeIcosphere(1);
	Dented.Points[0] = {-Dented.Points[0][0] * 1.5, -Dented.Points[0][1] * 1.5, -Dented.Points[0][2] * 1.5};
	EXPECT_TRUE(HasSelfIntersection(Dented));
}

TEST(TarnwickCoACDTriangleBVH, NeighboursAndNearCoincidentCornersAreNeverTested)
{
	// The second triangle crosses the first but shares a corner index; the third crosses it with a corner within 1e-5.
	std::vector<tw_coacd::Vec3> Points = {{-1, -1, 0}, {1, -1, 0},		   {0, 1, 0},		{0, -0.5, -1},
										  {0, 0, 1},   {-1, -1, 0.000005}, {0.2, -0.5, -1}, {0.2, 0, 1}};
	const std::vector<tw_coacd::Triangle> Triangles = {{0, 1, 2}, {0, 3, 4}, {5, 6, 7}};
	const tw_coacd::TriangleBVH Tree = tw_coacd::TriangleBVH::Build(Points, Triangles);
	// Points 0 and 5 are 5e-6 apart, so the third triangle is skipped. With point 5 raised to z =
	// 0.5 it is tested, and it cuts z = 0 inside the first triangle, for instance at (0.2, -0.25).
	// The second triangle still shares corner 0 and cannot be the cause of the hit.
	EXPECT_FALSE(Tree.IntersectsTriangle({0, 1, 2}));
	Points[5] = {-1, -1, 0.5};
	const tw_coacd::TriangleBVH Moved = tw_coacd::TriangleBVH::Build(Points, Triangles);
	EXPECT_TRUE(Moved.IntersectsTriangle({0, 1, 2}));
}

TEST(TarnwickCoACDTriangleBVH, SplitsIntoAtMostTwoTrianglesPerLeaf)
{
	// Four triangles in two clusters: the root splits 2 and 2 and uses exactly 3 nodes.
	const std::vector<tw_coacd::Vec3> Points = {{0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}, {1, 0, 0}, {1.1, 0, 0}, {1, 0.1, 0}};
	const std::vector<tw_coacd::Triangle> Triangles = {{0, 1, 2}, {3, 4, 5}, {0, 2, 1}, {3, 5, 4}};
	const tw_coacd::TriangleBVH Tree = tw_coacd::TriangleBVH::Build(Points, Triangles);
	// A binary tree over N triangles needs at most 2N - 1 nodes, here 7, and the array has that
	// size even though only NodeCount entries are in use. A Count of 0 marks the root as an inner
	// node.
	EXPECT_EQ(Tree.Nodes.size(), 7u);
	EXPECT_EQ(Tree.NodeCount, 3);
	EXPECT_EQ(Tree.Nodes[0].Count, 0);
	EXPECT_EQ(Tree.Nodes[1].Count, 2);
	EXPECT_EQ(Tree.Nodes[2].Count, 2);

	// Triangles with one common centroid cannot be separated and stay in one leaf.
	const std::vector<tw_coacd::Triangle> Same = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
	const tw_coacd::TriangleBVH Leaf = tw_coacd::TriangleBVH::Build(Points, Same);
	EXPECT_EQ(Leaf.NodeCount, 1);
	EXPECT_EQ(Leaf.Nodes[0].Count, 4);

	const TWTest::FSolverMesh Sphere = TWTest::MakeIcosphere(2);
	const tw_coacd::TriangleBVH Big = tw_coacd::TriangleBVH::Build(Sphere.Points, Sphere.Triangles);
	EXPECT_LE(Big.NodeCount, int32(2 * Sphere.Triangles.size() - 1));
	int32 InLeaves = 0;
	for (int32 Index = 0; Index < Big.NodeCount; ++Index)
	{
		EXPECT_LE(Big.Nodes[Index].Count, 2);
		// Inner nodes add 0, so the sum equals the triangle count only if no triangle is lost or
		// stored twice.
		InLeaves += Big.Nodes[Index].Count;
	}
	EXPECT_EQ(InLeaves, int32(Sphere.Triangles.size()));
}
