/*
 * Tests the CDT library on small point sets whose results can be worked out by hand, and on random
 * ones from fixed seeds. The geometry tests build a triangulation with MakeKit, fill it through
 * Triangulate and then look at vertices and triangles directly or through SignedArea and HasEdge.
 * Vertices are named by insertion index, and the checks rely on those numbers surviving the
 * removal of the super triangle. The error and cancellation tests call the insert methods
 * themselves, to catch what each step throws.
 */
#include "CDT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace
{
using FPoints = std::vector<CDT::V2d<double>>;

// Half the cross product of the sides from A: positive when the corners run counter-clockwise, as
// 0.5 for (0,0), (1,0), (0,1), negative when clockwise and zero when they lie on a line.
double SignedArea(const FPoints& Vertices, const CDT::Triangle& Tri)
{
	const CDT::V2d<double>& A = Vertices[Tri.vertices[0]];
	const CDT::V2d<double>& B = Vertices[Tri.vertices[1]];
	const CDT::V2d<double>& C = Vertices[Tri.vertices[2]];
	return 0.5 * ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x));
}

bool HasEdge(const CDT::Triangulation<double>& Cdt, CDT::VertInd A, CDT::VertInd B)
{
	for (const CDT::Triangle& Tri : Cdt.triangles)
	{
		for (int Corner = 0; Corner < 3; ++Corner)
		{
			const CDT::VertInd P = Tri.vertices[Corner];
			const CDT::VertInd Q = Tri.vertices[(Corner + 1) % 3];
			if ((P == A && Q == B) || (P == B && Q == A))
			{
				return true;
			}
		}
	}
	return false;
}

// The order matters: edges name vertices by index, so the points go in first, and erasing the
// super triangle finalizes the triangulation, after which either insert throws FinalizedError.
void Triangulate(CDT::Triangulation<double>& Cdt, const FPoints& Points, const std::vector<CDT::Edge>& Edges)
{
	Cdt.insertVertices(Points);
	Cdt.insertEdges(Edges);
	Cdt.eraseSuperTriangle();
}

CDT::Triangulation<double> MakeKit()
{
	return CDT::Triangulation<double>(CDT::VertexInsertionOrder::Auto, CDT::IntersectingConstraintEdges::TryResolve, 5e-17);
}
} // namespace

TEST(CDTTriangulation, CoversTheConvexHullWithCounterClockwiseTriangles)
{
	std::mt19937 Random(7);
	std::uniform_real_distribution<double> Coordinate(0.0, 1.0);
	FPoints Points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	for (int Index = 0; Index < 200; ++Index)
	{
		Points.push_back({Coordinate(Random), Coordinate(Random)});
	}
	CDT::Triangulation<double> Cdt = MakeKit();
	Triangulate(Cdt, Points, {});

	ASSERT_EQ(Cdt.vertices.size(), Points.size());
	double Area = 0.0;
	for (const CDT::Triangle& Tri : Cdt.triangles)
	{
		const double TriangleArea = SignedArea(Cdt.vertices, Tri);
		EXPECT_GT(TriangleArea, 0.0);
		Area += TriangleArea;
	}
	// Gaps alone would make the sum too small and overlaps alone too large. The 204 points, 4 of
	// them on the hull, give 402 triangles.
	EXPECT_NEAR(Area, 1.0, 1e-12);
	// Euler: a triangulation of n points with h on the hull has 2n - h - 2 triangles; the square's corners are the hull.
	EXPECT_EQ(Cdt.triangles.size(), 2 * Points.size() - 4 - 2);
}

TEST(CDTTriangulation, KeepsInsertedVertexNumbersAndPositions)
{
	const FPoints Points = {{0.25, 0.5}, {-1, -1}, {2, -1}, {0.5, 2}};
	CDT::Triangulation<double> Cdt = MakeKit();
	Triangulate(Cdt, Points, {});
	ASSERT_EQ(Cdt.vertices.size(), 4u);
	for (size_t Index = 0; Index < Points.size(); ++Index)
	{
		EXPECT_EQ(Cdt.vertices[Index].x, Points[Index].x);
		EXPECT_EQ(Cdt.vertices[Index].y, Points[Index].y);
	}
	// Vertex 0 lies inside the triangle of the other three, so n = 4 and h = 3 give 8 - 3 - 2 = 3
	// triangles.
	EXPECT_EQ(Cdt.triangles.size(), 3u);
}

TEST(CDTTriangulation, ConstraintEdgeOverridesTheDelaunayDiagonal)
{
	// A flat rhombus: Delaunay picks the short diagonal 1-3, the constraint forces the long one 0-2.
	const FPoints Points = {{-2, 0}, {0, -0.5}, {2, 0}, {0, 0.5}};
	CDT::Triangulation<double> Unconstrained = MakeKit();
	Triangulate(Unconstrained, Points, {});
	EXPECT_TRUE(HasEdge(Unconstrained, 1, 3));

	CDT::Triangulation<double> Constrained = MakeKit();
	Triangulate(Constrained, Points, {CDT::Edge(0, 2)});
	EXPECT_TRUE(HasEdge(Constrained, 0, 2));
	// The two diagonals cross, so forcing one must remove the other.
	EXPECT_FALSE(HasEdge(Constrained, 1, 3));
}

TEST(CDTTriangulation, CrossingConstraintsAreSplitAtTheirCrossing)
{
	const FPoints Points = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
	CDT::Triangulation<double> Cdt = MakeKit();
	Triangulate(Cdt, Points, {CDT::Edge(0, 2), CDT::Edge(1, 3)});

	// The diagonals meet at (1, 1), which is added after the four inputs as vertex 4; 2 * 5 - 4 -
	// 2 = 4 triangles then fan out from it.
	ASSERT_EQ(Cdt.vertices.size(), 5u);
	EXPECT_DOUBLE_EQ(Cdt.vertices[4].x, 1.0);
	EXPECT_DOUBLE_EQ(Cdt.vertices[4].y, 1.0);
	EXPECT_EQ(Cdt.triangles.size(), 4u);
	for (CDT::VertInd Corner = 0; Corner < 4; ++Corner)
	{
		EXPECT_TRUE(HasEdge(Cdt, Corner, 4));
	}
}

TEST(CDTTriangulation, CrossingConstraintsAreRefusedWhenNotAllowed)
{
	CDT::Triangulation<double> Cdt(CDT::VertexInsertionOrder::AsProvided, CDT::IntersectingConstraintEdges::NotAllowed, 0.0);
	Cdt.insertVertices({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
	EXPECT_THROW(Cdt.insertEdges({CDT::Edge(0, 2), CDT::Edge(1, 3)}), CDT::IntersectingConstraintsError);
}

TEST(CDTTriangulation, ReportsItsErrorsAsRuntimeErrors)
{
	{
		CDT::Triangulation<double> Cdt = MakeKit();
		EXPECT_THROW(Cdt.insertVertices({{0, 0}, {1, 0}, {0, 0}}), CDT::DuplicateVertexError);
	}
	{
		CDT::Triangulation<double> Cdt = MakeKit();
		Cdt.insertVertices({{0, 0}, {1, 0}, {0, 1}});
		// Three points have indices 0 to 2, so 3 names no vertex.
		EXPECT_THROW(Cdt.insertEdges({CDT::Edge(0, 3)}), CDT::InvalidEdgeError);
	}
	{
		CDT::Triangulation<double> Cdt = MakeKit();
		Triangulate(Cdt, {{0, 0}, {1, 0}, {0, 1}}, {});
		EXPECT_THROW(Cdt.insertVertices({{1, 1}}), CDT::FinalizedError);
		EXPECT_THROW(Cdt.insertEdges({CDT::Edge(0, 1)}), CDT::FinalizedError);
	}
	// Caught by its standard base type, to check that callers need not know the CDT types.
	try
	{
		CDT::Triangulation<double> Cdt = MakeKit();
		Cdt.insertVertices({{0, 0}, {0, 0}});
		FAIL() << "duplicate accepted";
	}
	catch (const std::runtime_error& Error)
	{
		EXPECT_NE(std::string(Error.what()).find("Duplicate"), std::string::npos);
	}
}

TEST(CDTTriangulation, TriangleOrderRepeatsForTheSameInput)
{
	std::mt19937 Random(11);
	std::uniform_real_distribution<double> Coordinate(-1.0, 1.0);
	FPoints Points;
	for (int Index = 0; Index < 100; ++Index)
	{
		Points.push_back({Coordinate(Random), Coordinate(Random)});
	}
	const std::vector<CDT::Edge> Edges = {CDT::Edge(0, 1), CDT::Edge(2, 3), CDT::Edge(4, 5), CDT::Edge(6, 7)};
	CDT::Triangulation<double> First = MakeKit();
	CDT::Triangulation<double> Second = MakeKit();
	Triangulate(First, Points, Edges);
	Triangulate(Second, Points, Edges);
	ASSERT_EQ(First.triangles.size(), Second.triangles.size());
	for (size_t Index = 0; Index < First.triangles.size(); ++Index)
	{
		// Compares corner order too, so the same triangles listed from another corner would fail.
		EXPECT_EQ(First.triangles[Index].vertices, Second.triangles[Index].vertices);
	}
	ASSERT_EQ(First.vertices.size(), Second.vertices.size());
}

TEST(CDTTriangulation, CancellationPollAbandonsTheTriangulation)
{
	struct FStop
	{
	};
	CDT::Triangulation<double> Cdt = MakeKit();
	int Polls = 0;
	Cdt.setCancellationPoll(
		[&Polls]
		{
			if (++Polls == 3)
			{
				throw FStop();
			}
		});
	// FStop derives from nothing, so it must come through the library unchanged; a count of
	// exactly 3 shows that no poll followed the throw.
	EXPECT_THROW(Cdt.insertVertices({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), FStop);
	EXPECT_EQ(Polls, 3);
}
