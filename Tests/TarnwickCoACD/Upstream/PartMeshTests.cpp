/*
 * Checks the mesh operations the solver builds on: normalizing and restoring, hulls, signed volume
 * and area, separating faces, surface sampling and combining. Most tests use axis-aligned boxes,
 * whose results can be worked out by hand, and the hull test uses a cloud of 300 points from a
 * fixed seed. Where a method is meant to be repeatable, the results are compared exactly.
 */
#include "PartMesh.h"

#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace tw_coacd;
using TWSolverTest::MakeBoxPart;

TEST(TWPartMesh, NormalizeScalesByTheLargestExtentAndDenormalizeRestores)
{
	// The box is flat in x. Its largest extent is 8, in y, so points are moved by the centre (3,
	// 3, 12) and divided by 4; z = 10 becomes (10 - 12) / 4 = -0.5.
	PartMesh Part = MakeBoxPart({3, -1, 10}, {3, 7, 14});
	const std::vector<Vec3> Original = Part.Points;
	// Normalize returns the old bounds as min and max per axis, and Denormalize needs them to undo
	// the scaling.
	const std::array<double, 6> Saved = Part.Normalize();
	EXPECT_EQ(Saved, (std::array<double, 6>{3, 3, -1, 7, 10, 14}));
	EXPECT_EQ(Part.Bounds, (std::array<double, 6>{0, 0, -1, 1, -0.5, 0.5}));
	for (const Vec3& P : Part.Points)
	{
		EXPECT_EQ(P[0], 0.0);
		EXPECT_GE(P[1], -1.0);
		EXPECT_LE(P[1], 1.0);
	}
	Part.Denormalize(Saved);
	EXPECT_EQ(Part.Bounds, Saved);
	for (size_t Index = 0; Index < Original.size(); ++Index)
	{
		for (int Axis = 0; Axis < 3; ++Axis)
		{
			EXPECT_NEAR(Part.Points[Index][Axis], Original[Index][Axis], 1e-12);
		}
	}
}

TEST(TWPartMesh, HullMethodsGiveClosedOutwardHulls)
{
	std::mt19937 Random(11);
	std::uniform_real_distribution<double> Coordinate(-1.0, 1.0);
	PartMesh Cloud;
	std::vector<Vec3> Points(300);
	for (Vec3& P : Points)
	{
		P = {Coordinate(Random), Coordinate(Random) * 0.5, Coordinate(Random) * 0.25};
	}
	Cloud.Load(Points, {});
	struct Case
	{
		const char* Method;
		bool bForceExact;
	};
	const Case Cases[] = {{"ch", false}, {"ch", true}, {"exact", false}, {"box", true}};
	for (const Case& C : Cases)
	{
		PartMesh Hull;
		Hull.Points.push_back({9, 9, 9}); // stale content is cleared
		Cloud.ComputeHull(Hull, C.Method, C.bForceExact);
		EXPECT_TRUE(TWSolverTest::IsClosed(Hull)) << C.Method << C.bForceExact;
		EXPECT_TRUE(TWSolverTest::IsConvexOutward(Hull, 1e-6)) << C.Method << C.bForceExact;
		for (const Vec3& P : Points)
		{
			// The exact hull's corners come back from the hull computer's integer grid, a few 1e-4 from the points.
			ASSERT_LE(TWSolverTest::DistanceOutsideHull(P, Hull), 1e-3) << C.Method << C.bForceExact;
		}
		if (std::string(C.Method) == "box")
		{
			EXPECT_EQ(Hull.Points.size(), 8u);
			EXPECT_EQ(Hull.Triangles.size(), 12u);
		}
	}
	// The exact path is the same whichever way it is asked for.
	PartMesh Forced, Other;
	Cloud.ComputeHull(Forced, "ch", true);
	// A method name with no meaning of its own gives the exact hull as well, even without the
	// force flag.
	Cloud.ComputeHull(Other, "anything", false);
	EXPECT_EQ(Forced.Points, Other.Points);
	EXPECT_EQ(Forced.Triangles, Other.Triangles);
}

TEST(TWPartMesh, VolumeAndAreaOfAUnitCube)
{
	PartMesh Cube = MakeBoxPart({0, 0, 0}, {1, 1, 1});
	EXPECT_DOUBLE_EQ(Cube.Volume(), 1.0);
	EXPECT_DOUBLE_EQ(Cube.SurfaceArea(), 6.0);
	// Swapping two corners reverses each triangle's winding, which flips the sign of the volume.
	for (Triangle& T : Cube.Triangles)
	{
		std::swap(T[1], T[2]);
	}
	EXPECT_DOUBLE_EQ(Cube.Volume(), -1.0);
	EXPECT_EQ(PartMesh().Volume(), 0.0);
}

TEST(TWPartMesh, TouchingCubesShareTheirSeparatingFaceAndSkipItWhenSampled)
{
	const PartMesh Left = MakeBoxPart({0, 0, 0}, {1, 1, 1});
	const PartMesh Right = MakeBoxPart({1, 0, 0}, {2, 1, 1});
	CutPlane Plane;
	ASSERT_TRUE(Left.FindSeparatingFace(Right, Plane));
	// Planes satisfy A x + B y + C z + D = 0, so the shared face at x = 1 has A = 1 and D = -1.
	EXPECT_EQ(Plane.A, 1.0);
	EXPECT_EQ(Plane.D, -1.0);
	std::vector<Vec3> Samples;
	std::vector<int32_t> Triangles;
	Left.SamplePairSurfaces(Right, Samples, Triangles, 3, 2000);
	ASSERT_EQ(Samples.size(), Triangles.size());
	ASSERT_FALSE(Samples.empty());
	for (const Vec3& P : Samples)
	{
		// The shared face lies between the two cubes and not on the outside of the pair, so it
		// must give no samples.
		EXPECT_NE(P[0], 1.0);
	}
	// Right's triangles are numbered after Left's 12, so an index of 12 or more proves that both
	// cubes were sampled.
	EXPECT_TRUE(std::any_of(Triangles.begin(), Triangles.end(), [](int32_t T) { return T >= 12; }));
}

TEST(TWPartMesh, SampleSurfaceBudgets)
{
	const PartMesh Cube = MakeBoxPart({0, 0, 0}, {1, 1, 1});
	const CutPlane NoPlane;
	std::vector<Vec3> Samples;
	std::vector<int32_t> Triangles;
	Cube.SampleSurface(Samples, Triangles, 1, 0, 1.0, false, NoPlane);
	EXPECT_TRUE(Samples.empty());

	// Area 6 with budget 1 works with max(1000, 6): every triangle (area 0.5) gets floor(1000 / 6 * 0.5) = 83.
	Cube.SampleSurface(Samples, Triangles, 1, 1, 1.0, false, NoPlane);
	EXPECT_EQ(Samples.size(), 12u * 83u);
	for (size_t Index = 0; Index < Samples.size(); ++Index)
	{
		EXPECT_LE(TWSolverTest::DistanceOutsideHull(Samples[Index], Cube), 1e-12);
	}
	// Equal arguments must give the same points, so no generator state may carry over from one
	// call to the next.
	std::vector<Vec3> Again;
	std::vector<int32_t> AgainTriangles;
	Cube.SampleSurface(Again, AgainTriangles, 1, 1, 1.0, false, NoPlane);
	EXPECT_EQ(Again, Samples);

	// Without area scaling a budget below the triangle count still reaches every even triangle.
	Samples.clear();
	Triangles.clear();
	Cube.SampleSurface(Samples, Triangles, 1, 12, 0.0, false, NoPlane);
	for (int32_t Even = 0; Even < 12; Even += 2)
	{
		EXPECT_NE(std::find(Triangles.begin(), Triangles.end(), Even), Triangles.end()) << Even;
	}
}

TEST(TWPartMesh, CombineShiftsTheSecondPartsIndices)
{
	const PartMesh Cube = MakeBoxPart({0, 0, 0}, {1, 1, 1});
	PartMesh Prism;
	// Only the two end caps are given, so the mesh is open; Combine does not need closed input.
	Prism.Points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
	Prism.Triangles = {{0, 2, 1}, {3, 4, 5}};
	PartMesh Out;
	Cube.Combine(Prism, Out);
	EXPECT_EQ(Out.Points.size(), 14u);
	ASSERT_EQ(Out.Triangles.size(), 14u);
	// The cube has 8 points, so {0, 2, 1} becomes {8, 10, 9} with its winding kept.
	EXPECT_EQ(Out.Triangles[12], (Triangle{8, 10, 9}));
	EXPECT_EQ(Out.Triangles[13], (Triangle{11, 12, 13}));
}
