#include "CapSelection.h"
#include "CoreTypes.h"
#include "PartMesh.h"
#include "SplitMeshByPlane.h"

#include "SolverTestMeshes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

namespace
{
tw_coacd::PartMesh ToPart(const TWTest::FSolverMesh& Mesh)
{
	tw_coacd::PartMesh Part;
	Part.Points = Mesh.Points;
	Part.Triangles = Mesh.Triangles;
	return Part;
}

struct FCut
{
	tw_coacd::PartMesh Positive;
	tw_coacd::PartMesh Negative;
	tw_coacd::CutPlane Plane;
	double Area = 0.0;
	bool bOk = false;
};

FCut Cut(const TWTest::FSolverMesh& Mesh, const tw_coacd::CutPlane& Plane)
{
	FCut Result;
	Result.Plane = Plane;
	Result.bOk = tw_coacd::SplitMeshByPlane(ToPart(Mesh), Result.Positive, Result.Negative, Result.Plane, Result.Area);
	return Result;
}

double Volume(const tw_coacd::PartMesh& Part)
{
	return TWTest::SignedVolume(Part.Points, Part.Triangles);
}

bool IsClosed(const tw_coacd::PartMesh& Part)
{
	return TWTest::IsClosed(Part.Points, Part.Triangles);
}

// Both parts closed, outward, on their own sides of the plane, and their volumes add up to the whole.
void ExpectClosedHalves(const TWTest::FSolverMesh& Mesh, const FCut& Result, double ExpectedArea)
{
	ASSERT_TRUE(Result.bOk);
	EXPECT_TRUE(IsClosed(Result.Positive));
	EXPECT_TRUE(IsClosed(Result.Negative));
	const double Whole = TWTest::SignedVolume(Mesh.Points, Mesh.Triangles);
	EXPECT_GT(Volume(Result.Positive), 0.0);
	EXPECT_GT(Volume(Result.Negative), 0.0);
	EXPECT_NEAR(Volume(Result.Positive) + Volume(Result.Negative), Whole, 1e-9 * std::fabs(Whole));
	EXPECT_NEAR(Result.Area, ExpectedArea, 1e-9);
	for (const tw_coacd::Vec3& P : Result.Positive.Points)
	{
		EXPECT_GE(Result.Plane.Side(P), -1e-6);
	}
	for (const tw_coacd::Vec3& P : Result.Negative.Points)
	{
		EXPECT_LE(Result.Plane.Side(P), 1e-6);
	}
}
} // namespace

TEST(TarnwickCoACDSplitMeshByPlane, ConvexSectionClosesBothHalves)
{
	const TWTest::FSolverMesh Cube = TWTest::MakeBox({0, 0, 0}, {1, 1, 1});
	const FCut Result = Cut(Cube, tw_coacd::CutPlane(0, 0, 2, -1));
	ExpectClosedHalves(Cube, Result, 1.0);
	EXPECT_NEAR(Volume(Result.Positive), 0.5, 1e-12);
	EXPECT_EQ(Result.Positive.Bounds, (std::array<double, 6>{0, 1, 0, 1, 0.5, 1}));
	EXPECT_TRUE(Result.Plane.bHasPoints);
	for (const tw_coacd::Vec3* P : {&Result.Plane.P0, &Result.Plane.P1, &Result.Plane.P2})
	{
		EXPECT_NEAR((*P)[2], 0.5, 1e-12);
	}

	const TWTest::FSolverMesh Sphere = TWTest::MakeIcosphere(2);
	const FCut Slanted = Cut(Sphere, tw_coacd::CutPlane(0.3, -0.5, 0.8, 0.1));
	ASSERT_TRUE(Slanted.bOk);
	EXPECT_TRUE(IsClosed(Slanted.Positive));
	EXPECT_TRUE(IsClosed(Slanted.Negative));
	EXPECT_GT(Slanted.Area, 0.0);
}

TEST(TarnwickCoACDSplitMeshByPlane, RandomPlanesSplitVolumesExactly)
{
	const TWTest::FSolverMesh Sphere = TWTest::MakeIcosphere(2);
	std::mt19937 Random(2024);
	std::uniform_real_distribution<double> Component(-1.0, 1.0);
	std::uniform_real_distribution<double> Offset(-0.6, 0.6);
	for (int32 Trial = 0; Trial < 40; ++Trial)
	{
		const double A = Component(Random), B = Component(Random), C = Component(Random);
		const double Length = std::sqrt(A * A + B * B + C * C);
		const FCut Result = Cut(Sphere, tw_coacd::CutPlane(A / Length, B / Length, C / Length, Offset(Random)));
		SCOPED_TRACE(Trial);
		ASSERT_TRUE(Result.bOk);
		EXPECT_TRUE(IsClosed(Result.Positive));
		EXPECT_TRUE(IsClosed(Result.Negative));
		EXPECT_NEAR(Volume(Result.Positive) + Volume(Result.Negative), TWTest::SignedVolume(Sphere.Points, Sphere.Triangles),
					1e-9);
	}
}

TEST(TarnwickCoACDSplitMeshByPlane, SectionWithAHoleKeepsTheHoleOpen)
{
	const TWTest::FSolverMesh Frame = TWTest::MakeSquareFrame();
	ASSERT_NEAR(TWTest::SignedVolume(Frame.Points, Frame.Triangles), 8.0, 1e-12);
	const FCut Result = Cut(Frame, tw_coacd::CutPlane(0, 0, -1, 0.5));
	ExpectClosedHalves(Frame, Result, 8.0);
	EXPECT_NEAR(Volume(Result.Positive), 4.0, 1e-12);
	// No cap triangle covers the hole's centre.
	for (const tw_coacd::Triangle& T : Result.Positive.Triangles)
	{
		const tw_coacd::Vec3& P = Result.Positive.Points[T[0]];
		const tw_coacd::Vec3& Q = Result.Positive.Points[T[1]];
		const tw_coacd::Vec3& R = Result.Positive.Points[T[2]];
		const double Cx = (P[0] + Q[0] + R[0]) / 3, Cy = (P[1] + Q[1] + R[1]) / 3;
		EXPECT_FALSE(Cx > 1 && Cx < 2 && Cy > 1 && Cy < 2);
	}
}

TEST(TarnwickCoACDSplitMeshByPlane, FaceInThePlaneIsNotCappedTwice)
{
	// The bottom face lies in the plane and faces away from the positive side, so the whole cube is positive, the
	// section is the bottom square, and its cap would only duplicate the face.
	const TWTest::FSolverMesh Cube = TWTest::MakeBox({0, 0, 0}, {1, 1, 1});
	const FCut Result = Cut(Cube, tw_coacd::CutPlane(0, 0, 1, 0));
	ASSERT_TRUE(Result.bOk);
	EXPECT_EQ(Result.Positive.Triangles.size(), 12u);
	EXPECT_TRUE(IsClosed(Result.Positive));
	EXPECT_NEAR(Volume(Result.Positive), 1.0, 1e-12);
	EXPECT_TRUE(Result.Negative.Triangles.empty());
	EXPECT_EQ(Result.Area, 0.0);

	// A cube standing on the plane from below: the top face lies in it and faces the positive side.
	const TWTest::FSolverMesh Below = TWTest::MakeBox({0, 0, -1}, {1, 1, 0});
	const FCut FromBelow = Cut(Below, tw_coacd::CutPlane(0, 0, 1, 0));
	ASSERT_TRUE(FromBelow.bOk);
	EXPECT_TRUE(FromBelow.Positive.Triangles.empty());
	EXPECT_EQ(FromBelow.Negative.Triangles.size(), 12u);
	EXPECT_NEAR(Volume(FromBelow.Negative), 1.0, 1e-12);
}

TEST(TarnwickCoACDSplitMeshByPlane, PlaneThroughARowOfVerticesCapsFromTheirEdges)
{
	// The subdivided cube has a ring of vertices at z = 0.5; no edge is crossed between vertices.
	const TWTest::FSolverMesh Cube = TWTest::MakeSubdividedCube(2);
	const FCut Result = Cut(Cube, tw_coacd::CutPlane(0, 0, 1, -0.5));
	ExpectClosedHalves(Cube, Result, 1.0);
}

TEST(TarnwickCoACDSplitMeshByPlane, PlaneMissingTheMeshLeavesOnePartWhole)
{
	const TWTest::FSolverMesh Cube = TWTest::MakeBox({0, 0, 0}, {1, 1, 1});
	const FCut Result = Cut(Cube, tw_coacd::CutPlane(1, 0, 0, 5));
	ASSERT_TRUE(Result.bOk);
	EXPECT_EQ(Result.Area, -10.0);
	EXPECT_EQ(Result.Positive.Points.size(), 8u);
	EXPECT_EQ(Result.Positive.Triangles, Cube.Triangles);
	EXPECT_EQ(Result.Positive.Bounds, (std::array<double, 6>{0, 1, 0, 1, 0, 1}));
	EXPECT_TRUE(Result.Negative.Points.empty());
	EXPECT_TRUE(Result.Negative.Triangles.empty());
	EXPECT_EQ(Result.Negative.Bounds[0], DBL_MAX);
	EXPECT_EQ(Result.Negative.Bounds[1], -DBL_MAX);
	EXPECT_FALSE(Result.Plane.bHasPoints);
}

TEST(TarnwickCoACDSplitMeshByPlane, PlaneCutAssemblesEachPartOnDemandAsTheSplitDoes)
{
	struct FCase
	{
		const char* Name;
		TWTest::FSolverMesh Mesh;
		tw_coacd::CutPlane Plane;
	};
	const FCase Cases[] = {
		{"through a sphere", TWTest::MakeIcosphere(2), tw_coacd::CutPlane(0.6, 0.0, 0.8, 0.2)},
		{"a face in the plane", TWTest::MakeBox({0, 0, 0}, {1, 1, 1}), tw_coacd::CutPlane(0, 0, 1, 0)},
		{"missing the mesh", TWTest::MakeBox({0, 0, 0}, {1, 1, 1}), tw_coacd::CutPlane(1, 0, 0, 5)},
		{"a section with a hole", TWTest::MakeSquareFrame(), tw_coacd::CutPlane(0, 0, -1, 0.5)},
	};
	// One cut object for every case: each cut starts afresh in the buffers of the one before.
	tw_coacd::FPlaneCut PlaneCut;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FCut Split = Cut(Case.Mesh, Case.Plane);
		ASSERT_TRUE(Split.bOk);
		const tw_coacd::PartMesh Part = ToPart(Case.Mesh);
		tw_coacd::CutPlane Plane = Case.Plane;
		ASSERT_TRUE(PlaneCut.Cut(Part, Plane));
		EXPECT_EQ(PlaneCut.GetCutArea(), Split.Area);
		EXPECT_EQ(Plane.bHasPoints, Split.Plane.bHasPoints);
		// The negative part first: each part is the same whichever is built, and whether the other is.
		for (const bool bPositive : {false, true})
		{
			const tw_coacd::PartMesh& Expected = bPositive ? Split.Positive : Split.Negative;
			EXPECT_EQ(PlaneCut.IsPartEmpty(bPositive), Expected.Points.empty()) << bPositive;
			tw_coacd::PartMesh Assembled;
			PlaneCut.Assemble(bPositive, Assembled);
			EXPECT_EQ(Assembled.Points, Expected.Points) << bPositive;
			EXPECT_EQ(Assembled.Triangles, Expected.Triangles) << bPositive;
			EXPECT_EQ(Assembled.Bounds, Expected.Bounds) << bPositive;
		}
	}
}

TEST(TarnwickCoACDSplitMeshByPlane, CapIsWoundOutwardOnBothSides)
{
	const TWTest::FSolverMesh Cube = TWTest::MakeBox({0, 0, 0}, {1, 1, 1});
	const FCut Result = Cut(Cube, tw_coacd::CutPlane(0, 1, 0, -0.25));
	ASSERT_TRUE(Result.bOk);
	// The last triangles of each part are the cap: they face -y in the positive part and +y in the negative one.
	auto NormalY = [](const tw_coacd::PartMesh& Part, const tw_coacd::Triangle& T)
	{
		const tw_coacd::Vec3& A = Part.Points[T[0]];
		const tw_coacd::Vec3& B = Part.Points[T[1]];
		const tw_coacd::Vec3& C = Part.Points[T[2]];
		return (B[2] - A[2]) * (C[0] - A[0]) - (B[0] - A[0]) * (C[2] - A[2]);
	};
	EXPECT_LT(NormalY(Result.Positive, Result.Positive.Triangles.back()), 0.0);
	EXPECT_GT(NormalY(Result.Negative, Result.Negative.Triangles.back()), 0.0);
}

TEST(TarnwickCoACDCapSelection, FloodsTheInsideOfOneLoop)
{
	// A square loop (running the positive part's way: clockwise in the frame) with a centre point.
	const std::vector<tw_coacd::Vec3> Points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 0}};
	const std::vector<tw_coacd::SectionEdge> Edges = {{1, 4}, {4, 3}, {3, 2}, {2, 1}};
	const std::vector<tw_coacd::Triangle> Triangles = {{1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}};
	const std::vector<tw_coacd::Triangle> Cap = tw_coacd::SelectCapTriangles(Points, {}, Edges, Triangles);
	EXPECT_EQ(Cap.size(), 4u);
	// With the centre point in the plane as part of a mesh face, only the flood could take triangles, and no seed starts it.
	EXPECT_TRUE(tw_coacd::SelectCapTriangles(Points, {{0.5, 0.5, 0}}, Edges, Triangles).empty());
	EXPECT_TRUE(tw_coacd::TouchesCoplanarPoint({5}, {1, 2, 5}));
	EXPECT_FALSE(tw_coacd::TouchesCoplanarPoint({5}, {1, 2, 3}));
}
