/*
 * Tests the triangle tree from two sides: its stored layout is walked node by node, and its
 * nearest-point, ray and within-distance queries are compared with plain loops over all triangles.
 * BuildTree turns a mesh into a tree, CheckSubtree verifies the node array, and BruteNearest and
 * BruteRaycast supply the reference answers. Random input comes from fixed seeds, so a failure
 * repeats. Outputs are often preset to odd values such as -7 and -2, which shows whether a query
 * wrote them or left them alone. The closest-point and ray-box functions are also tested on their
 * own at the end.
 */
#include "Core/Queries/TWTriangleTree.h"

#include "Core/Queries/TWQueryTestMeshes.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace
{
// Also the distance FindNearestPoint returns when it finds nothing.
constexpr double FarDistance = std::numeric_limits<double>::max();

// Count small triangles with centroids on a line along X at X = 0, 1, 2, ...
FTWMesh MakeRow(int32 Count)
{
	FTWMesh Mesh;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const int32 First = Mesh.Vertices.Num();
		// The legs of 0.1 are much shorter than the spacing of 1, so sorting by centroid on X
		// gives index order.
		Mesh.Vertices.Add(FVector3d(Index, 0, 0));
		Mesh.Vertices.Add(FVector3d(Index + 0.1, 0, 0));
		Mesh.Vertices.Add(FVector3d(Index, 0.1, 0));
		Mesh.Triangles.Add(FIntVector3(First, First + 1, First + 2));
	}
	return Mesh;
}

// Builds a tree for a mesh that is expected to be valid. The function returns a value, so a failed
// build is recorded with EXPECT and the test goes on with whatever the tree then holds.
FTWTriangleTree BuildTree(const FTWMesh& Mesh)
{
	FTWTriangleTree Tree;
	FString Error;
	EXPECT_TRUE(Tree.Build(Mesh, Error)) << *Error;
	return Tree;
}

// Walks the subtree of NodeIndex in pre-order, checking the layout invariants; returns the index after the subtree.
int32 CheckSubtree(const FTWTriangleTree& Tree, int32 NodeIndex)
{
	const FTWTriangleTreeNode& Node = Tree.Nodes[NodeIndex];
	EXPECT_GE(Node.Count, 1);
	for (int32 Position = Node.First; Position < Node.First + Node.Count; ++Position)
	{
		// A node covers a range of positions in TriangleOrder, not of triangles, so reaching a
		// triangle takes two lookups.
		const FIntVector3& Triangle = Tree.Triangles[Tree.TriangleOrder[Position]];
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			EXPECT_TRUE(Node.Bounds.IsInsideOrOn(Tree.Vertices[Triangle[Corner]]));
		}
	}
	// Up to 8 triangles make a leaf, marked by -1 for both children; a larger node must be split.
	if (Node.Count <= 8)
	{
		EXPECT_EQ(Node.Left, -1);
		EXPECT_EQ(Node.Right, -1);
		return NodeIndex + 1;
	}
	EXPECT_EQ(Node.Left, NodeIndex + 1);
	const FTWTriangleTreeNode& Left = Tree.Nodes[Node.Left];
	EXPECT_EQ(Left.First, Node.First);
	// The left child takes the rounded-down half and the right the rest: 9 splits into 4 and 5,
	// and 17 into 8 and 9.
	EXPECT_EQ(Left.Count, Node.Count / 2);
	const int32 AfterLeft = CheckSubtree(Tree, Node.Left);
	// In pre-order the right child is stored directly after the last node of the left subtree,
	// which is the index the recursion returned.
	EXPECT_EQ(Node.Right, AfterLeft);
	const FTWTriangleTreeNode& Right = Tree.Nodes[Node.Right];
	EXPECT_EQ(Right.First, Node.First + Node.Count / 2);
	EXPECT_EQ(Right.Count, Node.Count - Node.Count / 2);
	return CheckSubtree(Tree, Node.Right);
}

// The reference answer for a nearest-point query; the defaults stand for nothing found.
struct FBruteNearest
{
	double Distance = FarDistance;
	int32 Triangle = -1;
};

// Finds the nearest triangle by trying each in index order. The strict comparison keeps the lowest
// index when several are equally near.
FBruteNearest BruteNearest(const FTWMesh& Mesh, const FVector3d& P)
{
	FBruteNearest Best;
	double BestSquared = FarDistance;
	for (int32 Index = 0; Index < Mesh.Triangles.Num(); ++Index)
	{
		const FIntVector3& T = Mesh.Triangles[Index];
		const FVector3d Closest = TW::ClosestPointOnTriangle(P, Mesh.Vertices[T.X], Mesh.Vertices[T.Y], Mesh.Vertices[T.Z]);
		const double Squared = FVector3d::DistSquared(P, Closest);
		if (Squared < BestSquared)
		{
			BestSquared = Squared;
			Best.Triangle = Index;
		}
	}
	// Squares are compared and one root is taken at the end. The result is later compared with the
	// tree's distance for exact equality, so a different order of arithmetic here could break the
	// test by a rounding step.
	Best.Distance = std::sqrt(BestSquared);
	return Best;
}

// An independent ray test over every triangle: intersect the triangle's plane, then accept the hit point when it
// is its own closest point on the triangle. The nearest hit wins, the lowest index among equal distances.
int32 BruteRaycast(const FTWMesh& Mesh, const FVector3d& O, const FVector3d& D, double MaxDistance, double& OutT)
{
	int32 Best = -1;
	// Starting at the limit lets a hit at exactly MaxDistance count, since only a larger T is
	// rejected while there is no hit yet.
	OutT = MaxDistance;
	for (int32 Index = 0; Index < Mesh.Triangles.Num(); ++Index)
	{
		const FIntVector3& Tri = Mesh.Triangles[Index];
		const FVector3d& A = Mesh.Vertices[Tri.X];
		const FVector3d& B = Mesh.Vertices[Tri.Y];
		const FVector3d& C = Mesh.Vertices[Tri.Z];
		const FVector3d N = ((B - A) ^ (C - A)).GetSafeNormal();
		const double Along = N | D;
		// Along is near zero for a ray parallel to the plane, and zero for a triangle without area
		// or a zero direction. Skipping these avoids dividing by it.
		if (FMath::Abs(Along) < 1e-9)
		{
			continue;
		}
		// T is a length only when D is a unit vector, so the caller must normalise the direction
		// before passing it in.
		const double T = (N | (A - O)) / Along;
		const FVector3d Hit = O + D * T;
		// Rejects planes behind the origin or beyond the best hit, then points off the triangle.
		// The last condition drops an equal T once a hit exists, so the lower index stays.
		if (T < 0.0 || T > OutT || FVector3d::Dist(TW::ClosestPointOnTriangle(Hit, A, B, C), Hit) > 1e-9 ||
			(T == OutT && Best >= 0))
		{
			continue;
		}
		OutT = T;
		Best = Index;
	}
	return Best;
}
} // namespace

TEST(FTWTriangleTree, SplitsIntoLeavesOfAtMostEightInPreOrder)
{
	struct FCase
	{
		int32 Triangles;
		int32 ExpectedNodes; // 0: only the invariants are checked
	};
	// 9 triangles give a root and two leaves. 17 give 8 and 9, and the 9 splits again, making 5
	// nodes.
	const FCase Cases[] = {{1, 1}, {8, 1}, {9, 3}, {17, 5}, {1000, 0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Triangles);
		const FTWTriangleTree Tree = BuildTree(MakeRow(Case.Triangles));
		if (Case.ExpectedNodes > 0)
		{
			EXPECT_EQ(Tree.Nodes.Num(), Case.ExpectedNodes);
		}
		// The walk must end exactly at the end of the array, so no node lies outside the tree.
		EXPECT_EQ(CheckSubtree(Tree, 0), Tree.Nodes.Num());
		// Once sorted, entry i must equal i, which shows that no triangle index is repeated or
		// left out of the sequence.
		TArray<int32> Order = Tree.TriangleOrder;
		Order.Sort();
		for (int32 Index = 0; Index < Order.Num(); ++Index)
		{
			EXPECT_EQ(Order[Index], Index);
		}
	}
	const FTWTriangleTree Nine = BuildTree(MakeRow(9));
	// Node 1 is the left leaf and node 2 the right one. The row is already sorted along X, so the
	// order stays as it was.
	EXPECT_EQ(Nine.Nodes[1].Count, 4);
	EXPECT_EQ(Nine.Nodes[2].Count, 5);
	const TArray<int32> ExpectedOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8};
	EXPECT_EQ(Nine.TriangleOrder, ExpectedOrder);
}

TEST(FTWTriangleTree, SplitAxisFollowsTheCentroidSpreadWithTiesOnXThenY)
{
	// Nine degenerate triangles (C - U, C + U, C) whose centroids are exactly C, on a grid of eighths inside a box of
	// the given extents; the root's left half must hold the four lowest centroids on the expected axis.
	struct FCase
	{
		FVector3d Extent;
		int32 Axis;
	};
	// The axis with the widest spread wins: (1, 1, 3) splits on Z. On ties X goes before Y and Y
	// before Z, so (1, 2, 2) gives Y and (3, 2, 3) gives X.
	const FCase Cases[] = {{FVector3d(1, 1, 1), 0}, {FVector3d(1, 2, 2), 1}, {FVector3d(1, 1, 3), 2}, {FVector3d(3, 2, 3), 0}};
	std::mt19937 Random(7);
	// 1 to 7 eighths keeps the other centroids strictly inside the box, so the spread is exactly
	// Extent.
	std::uniform_int_distribution<int32> Eighths(1, 7);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Axis);
		FTWMesh Mesh;
		for (int32 Index = 0; Index < 9; ++Index)
		{
			// The first two centroids span the whole extent box.
			const FVector3d C = Index == 0	 ? FVector3d(0)
								: Index == 1 ? Case.Extent
											 : Case.Extent * FVector3d(Eighths(Random), Eighths(Random), Eighths(Random)) / 8.0;
			// Powers of two keep C - U and C + U exact, and the two offsets cancel in the
			// centroid.
			const FVector3d U(1.0 / 64, 1.0 / 32, 1.0 / 16);
			const int32 First = Mesh.Vertices.Num();
			Mesh.Vertices.Append({C - U, C + U, C});
			Mesh.Triangles.Add(FIntVector3(First, First + 1, First + 2));
		}
		const FTWTriangleTree Tree = BuildTree(Mesh);
		// Nine triangles split only once, so the final order shows the root's sort and nothing
		// else.
		ASSERT_EQ(Tree.Nodes.Num(), 3);
		// Z here is the third corner's vertex index, which is C, the centroid; the last subscript
		// then picks the axis.
		auto Centroid = [&](int32 Position) { return Mesh.Vertices[Mesh.Triangles[Tree.TriangleOrder[Position]].Z][Case.Axis]; };
		for (int32 Position = 0; Position < 8; ++Position)
		{
			EXPECT_LE(Centroid(Position), Centroid(Position + 1)); // the split axis's sort order is kept in the leaves
		}
	}
}

TEST(FTWTriangleTree, CoincidentCentroidsOrderByTriangleIndex)
{
	// Twelve copies of one triangle listed in reverse geometric order: equal keys, so index order decides.
	FTWMesh Mesh;
	for (int32 Index = 0; Index < 12; ++Index)
	{
		const int32 First = Mesh.Vertices.Num();
		Mesh.Vertices.Append({FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0)});
		Mesh.Triangles.Add(FIntVector3(First, First + 1, First + 2));
	}
	const FTWTriangleTree Tree = BuildTree(Mesh);
	for (int32 Position = 0; Position < 12; ++Position)
	{
		EXPECT_EQ(Tree.TriangleOrder[Position], Position);
	}
	// All twelve are equally near; the tree searches the right child first on equal box distances.
	FVector3d Nearest;
	int32 Triangle = -1;
	EXPECT_DOUBLE_EQ(Tree.FindNearestPoint(FVector3d(0.2, 0.2, 1), Nearest, Triangle), 1.0);
	// 12 triangles split into 6 and 6, so the right leaf begins at position 6. Its first triangle
	// is kept because none after it is strictly nearer. A scan by index would report 0, so on a
	// tie the tree's triangle need not be the lowest index.
	EXPECT_EQ(Triangle, 6);
}

TEST(FTWTriangleTree, QueriesEqualBruteForceOnFixedSeedMeshes)
{
	const FTWMesh Meshes[] = {TWQueryTest::MakeTriangleSoup(700, 11), TWQueryTest::MakeHeightField(20, 12),
							  TWQueryTest::MakeSphereMesh(FVector3d(1, 2, 3), 5, 12, 16)};
	std::mt19937 Random(13);
	// The range reaches beyond all three meshes, so queries start both among the triangles and
	// well outside them.
	std::uniform_real_distribution<double> Position(-14.0, 24.0);
	std::uniform_real_distribution<double> Direction(-1.0, 1.0);
	std::uniform_real_distribution<double> Radius(0.0, 3.0);
	for (const FTWMesh& Mesh : Meshes)
	{
		const FTWTriangleTree Tree = BuildTree(Mesh);
		for (int32 Query = 0; Query < 300; ++Query)
		{
			const FVector3d P(Position(Random), Position(Random), Position(Random));

			FVector3d Nearest(-7);
			int32 Triangle = -2;
			const double Distance = Tree.FindNearestPoint(P, Nearest, Triangle);
			const FBruteNearest Brute = BruteNearest(Mesh, P);
			// Exact equality on purpose: skipping boxes may save work but must not change the
			// distance.
			ASSERT_EQ(Distance, Brute.Distance);
			ASSERT_GE(Triangle, 0);
			// The height field and sphere share vertices, so two triangles may hold the same nearest point.
			const FIntVector3& T = Mesh.Triangles[Triangle];
			EXPECT_EQ(Nearest, TW::ClosestPointOnTriangle(P, Mesh.Vertices[T.X], Mesh.Vertices[T.Y], Mesh.Vertices[T.Z]));

			const FVector3d D(Direction(Random), Direction(Random), Direction(Random));
			const FVector3d Unit = D.GetSafeNormal();
			// Every third ray is cut to length 5, so that some are stopped by the limit rather
			// than by missing the mesh.
			const double MaxDistance = Query % 3 == 0 ? 5.0 : 100.0;
			FVector3d Hit(-7);
			int32 HitTriangle = -2;
			// The tree gets the direction unnormalised while the brute-force test gets the unit
			// vector. Agreement shows that MaxDistance is a real length and not a multiple of D.
			const bool bHit = Tree.Raycast(P, D, Hit, HitTriangle, MaxDistance);
			double BruteT = 0;
			const int32 BruteTriangle = BruteRaycast(Mesh, P, Unit, MaxDistance, BruteT);
			ASSERT_EQ(bHit, BruteTriangle >= 0);
			// Unlike the nearest-point query, a ray has one defined triangle on ties, the lowest
			// index, and -1 for a miss, so indices can be compared directly.
			ASSERT_EQ(HitTriangle, BruteTriangle);
			if (bHit)
			{
				EXPECT_LT(FVector3d::Dist(Hit, P + Unit * BruteT), 1e-9);
			}
			else
			{
				EXPECT_EQ(Hit, FVector3d(-7));
			}

			// Even queries use a radius of 0 to 3, which often finds nothing. Odd ones add the
			// nearest distance, so the radius reaches the mesh.
			const double Within = Radius(Random) + Brute.Distance * (Query % 2);
			TArray<int32> Found;
			Tree.FindTrianglesWithinDistance(P, Within, Found);
			TArray<int32> Expected;
			for (int32 Index = 0; Index < Mesh.Triangles.Num(); ++Index)
			{
				const FIntVector3& W = Mesh.Triangles[Index];
				const FVector3d C = TW::ClosestPointOnTriangle(P, Mesh.Vertices[W.X], Mesh.Vertices[W.Y], Mesh.Vertices[W.Z]);
				if (FVector3d::DistSquared(P, C) <= Within * Within)
				{
					Expected.Add(Index);
				}
			}
			// Expected is filled in index order, so this also requires the tree to return its
			// results sorted.
			ASSERT_EQ(Found, Expected);
		}
	}
}

TEST(FTWTriangleTree, RaycastEdgeCases)
{
	// The unit square in z = 0 split along its diagonal: triangle 0 above it (y > x), triangle 1 below it.
	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(1, 1, 0), FVector3d(0, 1, 0)};
	Mesh.Triangles = {FIntVector3(0, 2, 3), FIntVector3(0, 1, 2)};
	const FTWTriangleTree Tree = BuildTree(Mesh);
	struct FCase
	{
		const char* Name;
		FVector3d Origin;
		FVector3d Direction;
		double MaxDistance;
		int32 Triangle; // -1: no hit
	};
	const double Nan = std::numeric_limits<double>::quiet_NaN();
	// The limit is inclusive: from z = 2 a maximum of 2 hits and 1.999 misses. Triangles are hit
	// from both sides, and direction (0, 0, 3) counts as a unit vector. A direction of length 1e-5
	// is treated like zero and finds nothing, as do NaN inputs and rays lying in the plane.
	const FCase Cases[] = {
		{"shared diagonal: lower index wins", FVector3d(0.5, 0.5, 2), FVector3d(0, 0, -1), 10, 0},
		{"from behind", FVector3d(0.8, 0.2, -2), FVector3d(0, 0, 3), 10, 1},
		{"exactly at the maximum", FVector3d(0.8, 0.2, 2), FVector3d(0, 0, -1), 2, 1},
		{"just short of it", FVector3d(0.8, 0.2, 2), FVector3d(0, 0, -1), 1.999, -1},
		{"origin on the triangle", FVector3d(0.8, 0.2, 0), FVector3d(0, 0, 1), 1, 1},
		{"zero direction", FVector3d(0.8, 0.2, 2), FVector3d(0, 0, 0), 10, -1},
		{"tiny direction", FVector3d(0.8, 0.2, 2), FVector3d(0, 0, -1e-5), 10, -1},
		{"negative maximum", FVector3d(0.8, 0.2, 2), FVector3d(0, 0, -1), -1, -1},
		{"NaN maximum", FVector3d(0.8, 0.2, 2), FVector3d(0, 0, -1), Nan, -1},
		{"NaN origin", FVector3d(Nan, 0.2, 2), FVector3d(0, 0, -1), 10, -1},
		{"parallel to the plane", FVector3d(-1, 0.5, 0), FVector3d(1, 0, 0), 10, -1},
		{"pointing away", FVector3d(0.8, 0.2, 2), FVector3d(0, 0, 1), 10, -1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FVector3d Hit(-7);
		int32 Triangle = -2;
		EXPECT_EQ(Tree.Raycast(Case.Origin, Case.Direction, Hit, Triangle, Case.MaxDistance), Case.Triangle >= 0);
		EXPECT_EQ(Triangle, Case.Triangle);
		if (Case.Triangle >= 0)
		{
			EXPECT_NEAR(Hit.Z, 0.0, 1e-12);
		}
		else
		{
			// A miss sets the triangle to -1 but leaves the hit point untouched, so callers must
			// check the result before using the point.
			EXPECT_EQ(Hit, FVector3d(-7));
		}
	}
}

TEST(FTWTriangleTree, WithinDistanceZeroFindsTheTrianglesTouchingThePoint)
{
	const FTWMesh Mesh = TWQueryTest::MakeHeightField(4, 3);
	const FTWTriangleTree Tree = BuildTree(Mesh);
	// Vertex 6 = (1, 1) is an inner vertex of the grid: six triangles meet there.
	TArray<int32> Found = {99, 98};
	Tree.FindTrianglesWithinDistance(Mesh.Vertices[6], 0.0, Found);
	// Quad q owns triangles 2q and 2q + 1, with four quads per row. Vertex 6 touches both
	// triangles of quads 0 and 5 and one each of quads 1 and 4, which gives 0, 1, 3, 8, 10 and 11.
	const TArray<int32> Expected = {0, 1, 3, 8, 10, 11};
	EXPECT_EQ(Found, Expected);
	Tree.FindTrianglesWithinDistance(Mesh.Vertices[6], -1.0, Found);
	EXPECT_TRUE(Found.IsEmpty());
	// An infinite radius is refused like a negative one and gives an empty list, not every
	// triangle.
	Tree.FindTrianglesWithinDistance(Mesh.Vertices[6], std::numeric_limits<double>::infinity(), Found);
	EXPECT_TRUE(Found.IsEmpty());
}

TEST(FTWTriangleTree, InvalidMeshLeavesAnEmptyTreeThatFindsNothing)
{
	// The tree holds a valid mesh first, so the checks below prove that a failed Build clears the
	// old data.
	FTWTriangleTree Tree = BuildTree(TWQueryTest::MakeHeightField(3, 1));
	FTWMesh Broken = TWQueryTest::MakeHeightField(3, 1);
	Broken.Triangles[2] = FIntVector3(1, 1, 2);
	FString Error;
	EXPECT_FALSE(Tree.Build(Broken, Error));
	EXPECT_EQ(Error, TEXT("Mesh contains invalid or repeated triangle vertex indices."));
	EXPECT_TRUE(Tree.Vertices.IsEmpty() && Tree.Triangles.IsEmpty() && Tree.TriangleOrder.IsEmpty() && Tree.Nodes.IsEmpty());

	FVector3d Point(-7);
	int32 Triangle = -2;
	EXPECT_EQ(Tree.FindNearestPoint(FVector3d(0), Point, Triangle), FarDistance);
	EXPECT_EQ(Triangle, -1);
	EXPECT_EQ(Point, FVector3d(-7));
	// Reset so that the -1 below must come from Raycast and not from the query before it.
	Triangle = -2;
	EXPECT_FALSE(Tree.Raycast(FVector3d(0, 0, 5), FVector3d(0, 0, -1), Point, Triangle, 10));
	EXPECT_EQ(Triangle, -1);
	TArray<int32> Found = {1};
	Tree.FindTrianglesWithinDistance(FVector3d(0), 100, Found);
	EXPECT_TRUE(Found.IsEmpty());

	EXPECT_FALSE(Tree.Build(FTWMesh(), Error));
	EXPECT_EQ(Error, TEXT("Mesh has no vertices or triangles."));
}

TEST(FTWTriangleTree, NearestPointOfANonFinitePointIsNotFound)
{
	const FTWTriangleTree Tree = BuildTree(MakeRow(3));
	// A finite point so far out that every squared distance overflows finds nothing either, and says so with the
	// same distance.
	const FVector3d Points[] = {FVector3d(std::numeric_limits<double>::infinity(), 0, 0), FVector3d(1e200, 0, 0)};
	for (const FVector3d& Query : Points)
	{
		FVector3d Point(-7);
		int32 Triangle = -2;
		EXPECT_EQ(Tree.FindNearestPoint(Query, Point, Triangle), FarDistance);
		EXPECT_EQ(Triangle, -1);
		EXPECT_EQ(Point, FVector3d(-7));
	}
}

TEST(TWClosestPointOnTriangle, NoSampledPointOfTheTriangleIsNearer)
{
	std::mt19937 Random(5);
	std::uniform_real_distribution<double> Coordinate(-2.0, 2.0);
	for (int32 Trial = 0; Trial < 200; ++Trial)
	{
		const FVector3d A(Coordinate(Random), Coordinate(Random), Coordinate(Random));
		const FVector3d B(Coordinate(Random), Coordinate(Random), Coordinate(Random));
		const FVector3d C(Coordinate(Random), Coordinate(Random), Coordinate(Random));
		// Doubling the range to -4 to 4 puts many points well off the triangle, so edges and
		// corners are often the nearest part.
		const FVector3d P(Coordinate(Random) * 2, Coordinate(Random) * 2, Coordinate(Random) * 2);
		const FVector3d Q = TW::ClosestPointOnTriangle(P, A, B, C);
		const double Best = FVector3d::Dist(P, Q);
		// Q lies on the triangle: its barycentric weights are non-negative and reproduce it.
		const FVector3d N = (B - A) ^ (C - A);
		// The dot product with the unit normal is the distance of Q from the triangle's plane.
		EXPECT_NEAR((Q - A) | N.GetSafeNormal(), 0.0, 1e-9);
		for (int32 I = 0; I <= 40; ++I)
		{
			for (int32 J = 0; I + J <= 40; ++J)
			{
				// I + J <= 40 keeps the two weights at a sum of at most 1, so S stays on the
				// triangle; corners and edges are included.
				const FVector3d S = A + (B - A) * (I / 40.0) + (C - A) * (J / 40.0);
				ASSERT_GE(FVector3d::Dist(P, S), Best - 1e-9);
			}
		}
	}
}

TEST(TWClosestPointOnTriangle, DegenerateTrianglesUseTheirEdges)
{
	struct FCase
	{
		const char* Name;
		FVector3d P, A, B, C, Expected;
	};
	// These triangles have no area and so no normal to project along. In the second case the far
	// end is B, not C, and x = 6 is clamped to 4.
	const FCase Cases[] = {
		{"collinear, nearest on BC", FVector3d(3, 1, 0), FVector3d(0, 0, 0), FVector3d(2, 0, 0), FVector3d(4, 0, 0),
		 FVector3d(3, 0, 0)},
		{"collinear, beyond the end", FVector3d(6, 0, 0), FVector3d(0, 0, 0), FVector3d(4, 0, 0), FVector3d(2, 0, 0),
		 FVector3d(4, 0, 0)},
		{"a point", FVector3d(1, 1, 1), FVector3d(2, 2, 2), FVector3d(2, 2, 2), FVector3d(2, 2, 2), FVector3d(2, 2, 2)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(TW::ClosestPointOnTriangle(Case.P, Case.A, Case.B, Case.C), Case.Expected);
	}
	// With both ends equal the length is 0, so the usual projection would divide by zero; the
	// shared end is the answer.
	EXPECT_EQ(TW::ClosestPointOnSegment(FVector3d(5, 5, 5), FVector3d(1, 0, 0), FVector3d(1, 0, 0)), FVector3d(1, 0, 0));
}

TEST(TWRayIntersectsBox, HonoursTheIntervalAndAxisParallelRays)
{
	const FBox Box(FVector3d(0, 0, 0), FVector3d(1, 1, 1));
	struct FCase
	{
		const char* Name;
		FVector3d Origin, Direction;
		double MaxT;
		bool bHit;
	};
	// Both the box and the interval from 0 to MaxT are closed. From x = -1 the face at x = 0 is 1
	// away, so MaxT 1 hits and 0.5 does not. A ray running along the face y = 1 also hits,
	// although dividing by its zero Y direction would give 0 / 0. An origin inside hits even with
	// MaxT 0.
	const FCase Cases[] = {
		{"through", FVector3d(-1, 0.5, 0.5), FVector3d(1, 0, 0), 5, true},
		{"too short", FVector3d(-1, 0.5, 0.5), FVector3d(1, 0, 0), 0.5, false},
		{"reaches the face exactly", FVector3d(-1, 0.5, 0.5), FVector3d(1, 0, 0), 1, true},
		{"parallel outside", FVector3d(-1, 2, 0.5), FVector3d(1, 0, 0), 5, false},
		{"parallel on the face", FVector3d(-1, 1, 0.5), FVector3d(1, 0, 0), 5, true},
		{"behind the origin", FVector3d(2, 0.5, 0.5), FVector3d(1, 0, 0), 5, false},
		{"origin inside", FVector3d(0.5, 0.5, 0.5), FVector3d(0, 0, 1), 0, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(TW::RayIntersectsBox(Box, Case.Origin, Case.Direction, Case.MaxT), Case.bHit);
	}
}
