/*
 * Tests the steps around the decomposition on small hand-built meshes: splitting a mesh into
 * connected shells, measuring its extent during validation, and packing finished pieces into the C
 * result. Box meshes from the shared helpers are turned into plain meshes, then damaged or
 * combined so that one property is under test at a time. Packing reports failure by throwing, so
 * those cases compare exception texts and then free whatever the failed call left behind.
 */
#include "ConnectedComponents.h"
#include "CoACDEntryPoints.h"
#include "InputValidation.h"
#include "ResultPacking.h"

#include "SolverTestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{
tw_coacd::PlainMesh ToPlain(const TWTest::FSolverMesh& Mesh)
{
	return {Mesh.Points, Mesh.Triangles};
}

// Runs Action and returns the text of the exception it throws, or an empty string if it throws
// none. Anything not derived from std::exception passes through and fails the test.
std::string FailureOf(const std::function<void()>& Action)
{
	try
	{
		Action();
	}
	catch (const std::exception& Error)
	{
		return Error.what();
	}
	return "";
}
} // namespace

TEST(TarnwickCoACDComponents, AppearInTheOrderOfTheirFirstTriangle)
{
	// Shell B's triangles come first but are interleaved with shell A's; vertex 0 is unused.
	TWTest::FSolverMesh A = TWTest::MakeBox({0, 0, 0}, {1, 1, 1});
	TWTest::FSolverMesh B = TWTest::MakeBox({3, 0, 0}, {4, 1, 1});
	tw_coacd::PlainMesh Mesh;
	Mesh.Points.push_back({9, 9, 9});
	for (const tw_coacd::Vec3& P : B.Points)
	{
		Mesh.Points.push_back(P);
	}
	for (const tw_coacd::Vec3& P : A.Points)
	{
		Mesh.Points.push_back(P);
	}
	for (size_t Index = 0; Index < 12; ++Index)
	{
		const tw_coacd::Triangle& TB = B.Triangles[Index];
		const tw_coacd::Triangle& TA = A.Triangles[Index];
		// The shifts match the order in which points were added: 1 skips the unused vertex, 9
		// skips it and B's eight points. Corner 0 of B becomes 1 and corner 0 of A becomes 9.
		Mesh.Triangles.push_back({TB[0] + 1, TB[1] + 1, TB[2] + 1});
		Mesh.Triangles.push_back({TA[0] + 9, TA[1] + 9, TA[2] + 9});
	}

	const std::vector<tw_coacd::PlainMesh> Components = tw_coacd::SplitConnectedComponents(Mesh);
	ASSERT_EQ(Components.size(), 2u);
	for (size_t Index = 0; Index < 2; ++Index)
	{
		const TWTest::FSolverMesh& Expected = Index == 0 ? B : A;
		const tw_coacd::PlainMesh& Component = Components[Index];
		ASSERT_EQ(Component.Points.size(), 8u);
		ASSERT_EQ(Component.Triangles.size(), 12u);
		// Points in order of first use; triangles keep input order and describe the same geometry.
		const tw_coacd::Triangle& First = Expected.Triangles[0];
		// A box's first triangle is {0, 2, 3}. Numbering points by first use turns it into {0, 1,
		// 2}, so component point 2 is box point 3.
		EXPECT_EQ(Component.Triangles[0], (tw_coacd::Triangle{0, 1, 2}));
		EXPECT_EQ(Component.Points[0], Expected.Points[First[0]]);
		EXPECT_EQ(Component.Points[2], Expected.Points[First[2]]);
		for (size_t Tri = 0; Tri < 12; ++Tri)
		{
			for (int32_t Corner = 0; Corner < 3; ++Corner)
			{
				// Positions are compared rather than indices, because the split renumbers the
				// points.
				EXPECT_EQ(Component.Points[Component.Triangles[Tri][Corner]], Expected.Points[Expected.Triangles[Tri][Corner]]);
			}
		}
	}
}

TEST(TarnwickCoACDComponents, JoinsTrianglesThatShareOnlyOneVertex)
{
	// Two tetrahedra touching at one vertex are one component.
	tw_coacd::PlainMesh Mesh;
	// Point 0 is the shared apex: the first four triangles use points 0 to 3, the last four use 0,
	// 4, 5 and 6. One component therefore has 4 + 4 - 1 = 7 points.
	Mesh.Points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
	Mesh.Triangles = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {0, 4, 5}, {0, 6, 4}, {0, 5, 6}, {4, 6, 5}};
	const std::vector<tw_coacd::PlainMesh> Components = tw_coacd::SplitConnectedComponents(Mesh);
	ASSERT_EQ(Components.size(), 1u);
	EXPECT_EQ(Components[0].Points.size(), 7u);
	EXPECT_EQ(Components[0].Triangles.size(), 8u);
}

TEST(TarnwickCoACDValidation, UnusedVerticesWidenTheGlobalExtent)
{
	TWTest::FSolverMesh Cube = TWTest::MakeBox({0, 0, 0}, {1, 1, 1});
	Cube.Points.push_back({0, 0, 4});
	const std::vector<double> Vertices = Cube.FlatVertices();
	const std::vector<int32_t> Indices = Cube.FlatIndices();
	const tw_coacd::InputMesh Mesh{Vertices.data(), Cube.Points.size(), Indices.data(), Cube.Triangles.size()};
	const tw_coacd::Settings Settings{0.05, 8, 500, 10, 20, 2, 1};
	// No triangle uses the added point at z = 4, yet it stretches the z extent from 1 to 4, which
	// becomes the largest of the three.
	EXPECT_EQ(tw_coacd::ValidateInput(Mesh, Settings), 4.0);
	EXPECT_EQ(tw_coacd::CheckComponent(ToPlain(TWTest::MakeBox({0, 0, 0}, {1, 2, 1}))), 2.0);
}

TEST(TarnwickCoACDPacking, RefusesBadPiecesAndLeavesOnlyWhatFreeResultReleases)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const tw_coacd::PlainMesh Good = ToPlain(TWTest::MakeBox({0, 0, 0}, {1, 1, 1}));
	tw_coacd::PlainMesh ThreePoints = Good;
	// The triangles still refer to points up to 7, so this piece also has bad indices; the case
	// expects the degenerate message to win.
	ThreePoints.Points.resize(3);
	tw_coacd::PlainMesh ThreeTriangles = Good;
	ThreeTriangles.Triangles.resize(3);
	tw_coacd::PlainMesh NonFinite = Good;
	NonFinite.Points[5][1] = NaN;
	tw_coacd::PlainMesh OutOfRange = Good;
	// Eight points make 7 the last valid index, so 8 is the smallest value that must be refused.
	OutOfRange.Triangles[11][2] = 8;
	struct FCase
	{
		std::vector<tw_coacd::PlainMesh> Hulls;
		const char* Message;
	};
	const FCase Cases[] = {
		{{}, "CoACD returned no convex pieces."},
		{{Good, ThreePoints}, "CoACD returned a degenerate piece."},
		{{ThreeTriangles}, "CoACD returned a degenerate piece."},
		{{Good, NonFinite}, "CoACD returned a non-finite coordinate."},
		{{Good, Good, OutOfRange}, "CoACD returned an out-of-range triangle index."},
	};
	for (const FCase& Case : Cases)
	{
		tw_coacd::Result Internal{};
		EXPECT_EQ(FailureOf([&] { tw_coacd::PackHulls(Case.Hulls, Internal); }), Case.Message);
		// The count covers the whole list even when a later piece is refused: the last case
		// reports 3 although packing threw. FreeResult below must therefore cope with a partly
		// filled result.
		EXPECT_EQ(Internal.HullCount, Case.Hulls.size());
		tw_coacd::FreeResult(&Internal);
	}

	tw_coacd::Result Internal{};
	tw_coacd::PackHulls({Good, Good}, Internal);
	ASSERT_EQ(Internal.HullCount, 2u);
	EXPECT_EQ(Internal.Hulls[1].VertexCount, 8u);
	EXPECT_EQ(Internal.Hulls[1].TriangleCount, 12u);
	// Offset 23 is the z of point 7, the box's maximum corner. Index 35 below is likewise the last
	// corner of triangle 11, so both checks read the very end of the second hull's arrays.
	EXPECT_EQ(Internal.Hulls[1].Vertices[3 * 7 + 2], 1.0);
	EXPECT_EQ(Internal.Hulls[1].Indices[35], Good.Triangles[11][2]);
	tw_coacd::FreeResult(&Internal);
}
