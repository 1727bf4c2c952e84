#include "CompGeom/ConvexHull3.h"
#include "Math/Rotator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <utility>

using namespace UE::Geometry;

namespace
{

TArray<FVector3d> RandomPoints(int32 Count, uint32 Seed, bool bOnSphere)
{
	std::mt19937 Rng(Seed);
	std::uniform_real_distribution<double> U(-1.0, 1.0);
	TArray<FVector3d> Points;
	while (Points.Num() < Count)
	{
		FVector3d P(U(Rng), U(Rng), U(Rng));
		if (bOnSphere)
		{
			const double Len = P.Size();
			if (Len < 1e-3)
			{
				continue;
			}
			P = P / Len;
		}
		Points.Add(P);
	}
	return Points;
}

// Outward unit normal of a hull triangle in the engine winding.
FVector3d OutwardNormal(const TArray<FVector3d>& Points, const FIndex3i& T)
{
	return Normalized(Cross(Points[T.C] - Points[T.A], Points[T.B] - Points[T.A]));
}

std::set<int32> HullVertices(const TArray<FIndex3i>& Triangles)
{
	std::set<int32> Vertices;
	for (const FIndex3i& T : Triangles)
	{
		Vertices.insert(T.A);
		Vertices.insert(T.B);
		Vertices.insert(T.C);
	}
	return Vertices;
}

// Closed, two-manifold, consistently wound, convex, with the engine's outward winding; every point covered within
// Tolerance unless bCovers is false.
void ExpectValidHull(const TArray<FVector3d>& Points, const TArray<FIndex3i>& Triangles, bool bCovers, double Tolerance = 1e-9)
{
	ASSERT_GE(Triangles.Num(), 4);
	std::map<std::pair<int32, int32>, int32> DirectedEdges;
	for (const FIndex3i& T : Triangles)
	{
		for (int32 E = 0; E < 3; ++E)
		{
			++DirectedEdges[{T[E], T[(E + 1) % 3]}];
		}
	}
	for (const auto& [Edge, Count] : DirectedEdges)
	{
		EXPECT_EQ(Count, 1);
		EXPECT_EQ(DirectedEdges.count({Edge.second, Edge.first}), 1u) << "open edge " << Edge.first << "-" << Edge.second;
	}
	const std::set<int32> Vertices = HullVertices(Triangles);
	EXPECT_EQ(int32(Vertices.size()) - int32(DirectedEdges.size() / 2) + Triangles.Num(), 2) << "Euler characteristic";

	FVector3d Centroid(0, 0, 0);
	for (int32 V : Vertices)
	{
		Centroid += Points[V];
	}
	Centroid = Centroid / double(Vertices.size());
	for (const FIndex3i& T : Triangles)
	{
		const FVector3d N = OutwardNormal(Points, T);
		const double Offset = Dot(N, Points[T.A]);
		EXPECT_LT(Dot(N, Centroid), Offset) << "triangle faces inwards";
		for (int32 V : Vertices)
		{
			EXPECT_LE(Dot(N, Points[V]) - Offset, Tolerance) << "hull is not convex";
		}
		if (bCovers)
		{
			for (const FVector3d& P : Points)
			{
				ASSERT_LE(Dot(N, P) - Offset, Tolerance) << "point outside the hull";
			}
		}
	}
}

} // namespace

TEST(TConvexHull3, RandomCloudsGiveClosedConvexHullsThatContainEveryPoint)
{
	struct FCase
	{
		int32 Count;
		uint32 Seed;
		bool bOnSphere;
	};
	const FCase Cases[] = {{4, 1, false}, {10, 2, false}, {100, 3, false}, {2000, 4, false}, {300, 5, true}, {3000, 6, true}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Count);
		const TArray<FVector3d> Points = RandomPoints(Case.Count, Case.Seed, Case.bOnSphere);
		TConvexHull3<double> Hull;
		ASSERT_TRUE(Hull.Solve(Points));
		EXPECT_EQ(Hull.GetDimension(), 3);
		ExpectValidHull(Points, Hull.GetTriangles(), true);
		if (Case.bOnSphere)
		{
			EXPECT_EQ(int32(HullVertices(Hull.GetTriangles()).size()), Case.Count) << "every sphere point is extreme";
		}
	}
}

TEST(TConvexHull3, SolvingTwiceRepeatsTheTrianglesExactly)
{
	const TArray<FVector3d> Points = RandomPoints(5000, 7, false);
	TConvexHull3<double> A, B;
	ASSERT_TRUE(A.Solve(Points));
	ASSERT_TRUE(B.Solve(Points));
	EXPECT_TRUE(A.GetTriangles() == B.GetTriangles());
	TArray<FIndex3i> Moved = A.MoveTriangles();
	EXPECT_TRUE(Moved == B.GetTriangles());
}

TEST(TConvexHull3, CubeWithInteriorAndFacePointsKeepsOnlyTheCorners)
{
	TArray<FVector3d> Points;
	for (int32 I = 0; I < 8; ++I)
	{
		Points.Add(FVector3d((I & 1) ? 1.0 : 0.0, (I & 2) ? 1.0 : 0.0, (I & 4) ? 1.0 : 0.0));
	}
	// A 5x5x5 lattice adds points on the faces and edges and inside, all coplanar with the cube's faces or inside.
	for (int32 X = 0; X < 5; ++X)
	{
		for (int32 Y = 0; Y < 5; ++Y)
		{
			for (int32 Z = 0; Z < 5; ++Z)
			{
				Points.Add(FVector3d(X * 0.25, Y * 0.25, Z * 0.25));
			}
		}
	}
	TConvexHull3<double> Hull;
	ASSERT_TRUE(Hull.Solve(Points));
	ExpectValidHull(Points, Hull.GetTriangles(), true);
	EXPECT_EQ(Hull.GetTriangles().Num(), 12);
	for (int32 V : HullVertices(Hull.GetTriangles()))
	{
		EXPECT_LT(V, 8);
	}
	EXPECT_NEAR(TConvexHull3<double>::ComputeVolume(Points), 1.0, 1e-12);
}

TEST(TConvexHull3, VertexLimitCapsTheHull)
{
	const TArray<FVector3d> Points = RandomPoints(2000, 8, true);
	for (const int32 Limit : {4, 5, 8, 20, 64})
	{
		SCOPED_TRACE(Limit);
		TConvexHull3<double> Hull;
		Hull.NumHullPointsLimit = Limit;
		ASSERT_TRUE(Hull.Solve(Points));
		EXPECT_LE(int32(HullVertices(Hull.GetTriangles()).size()), Limit);
		ExpectValidHull(Points, Hull.GetTriangles(), false);
	}
	// A limit above the hull's own size changes nothing.
	const TArray<FVector3d> Cloud = RandomPoints(500, 9, false);
	TConvexHull3<double> Free, Capped;
	Capped.NumHullPointsLimit = 100000;
	ASSERT_TRUE(Free.Solve(Cloud));
	ASSERT_TRUE(Capped.Solve(Cloud));
	EXPECT_TRUE(Free.GetTriangles() == Capped.GetTriangles());
}

TEST(TConvexHull3, DegenerateInputsReportTheirDimension)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	struct FCase
	{
		const char* Name;
		TArray<FVector3d> Points;
		int32 Dimension;
	};
	TArray<FVector3d> Line, Plane, Equal;
	for (int32 I = 0; I < 50; ++I)
	{
		Line.Add(FVector3d(1.0 + I, 2.0 + 2 * I, -3.0 * I));
		Plane.Add(FVector3d(std::sin(I * 1.3), std::cos(I * 0.7), 0.5) + FVector3d(0, 0, 0));
		Equal.Add(FVector3d(4, 5, 6));
	}
	const FCase Cases[] = {
		{"empty", {}, 0},
		{"one point", {FVector3d(1, 2, 3)}, 0},
		{"all equal", Equal, 0},
		{"collinear", Line, 1},
		{"coplanar", Plane, 2},
		{"three points", {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0)}, 2},
		{"all NaN", {FVector3d(NaN, 0, 0), FVector3d(0, NaN, 0), FVector3d(0, 0, NaN), FVector3d(NaN, NaN, NaN)}, 0},
		{"NaN among a line", {FVector3d(0, 0, 0), FVector3d(NaN, 1, 1), FVector3d(1, 1, 1), FVector3d(2, 2, 2)}, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TConvexHull3<double> Hull;
		EXPECT_FALSE(Hull.Solve(Case.Points));
		EXPECT_EQ(Hull.GetDimension(), Case.Dimension);
		EXPECT_EQ(Hull.GetTriangles().Num(), 0);
		EXPECT_EQ(TConvexHull3<double>::ComputeVolume(Case.Points), 0.0);
	}
}

TEST(TConvexHull3, FilterAndNonFinitePointsAreLeftOut)
{
	TArray<FVector3d> Points = RandomPoints(200, 10, false);
	Points.Add(FVector3d(50, 50, 50)); // rejected by the filter
	Points.Add(FVector3d(std::numeric_limits<double>::infinity(), 0, 0));
	const int32 Far = Points.Num() - 2;
	TConvexHull3<double> Hull;
	ASSERT_TRUE(Hull.Solve(
		Points.Num(), [&Points](int32 I) { return Points[I]; }, [Far](int32 I) { return I != Far; }));
	for (int32 V : HullVertices(Hull.GetTriangles()))
	{
		EXPECT_LT(V, Far);
	}
	TArray<FVector3d> Kept(Points.GetData(), Far);
	ExpectValidHull(Kept, Hull.GetTriangles(), true);
}

TEST(TConvexHull3, FloatHullMatchesWindingAndVolume)
{
	TArray<FVector3f> Points;
	for (int32 I = 0; I < 8; ++I)
	{
		Points.Add(FVector3f((I & 1) ? 2.0f : 0.0f, (I & 2) ? 3.0f : 0.0f, (I & 4) ? 4.0f : 0.0f));
	}
	TConvexHull3<float> Hull;
	ASSERT_TRUE(Hull.Solve(Points));
	EXPECT_EQ(Hull.GetTriangles().Num(), 12);
	EXPECT_FLOAT_EQ(TConvexHull3<float>::ComputeVolume(Points), 24.0f);
}

TEST(TConvexHull3, BoxesWithParallelEdgesGiveClosedHullsThatContainEveryCorner)
{
	// The corners of a few axis-aligned boxes: the edges of different boxes along one axis are parallel, so four corners
	// on two such edges are coplanar without sharing a coordinate, on boxes placed freely or on a coarse grid.
	for (uint32 Seed = 1; Seed <= 8; ++Seed)
	{
		SCOPED_TRACE(Seed);
		std::mt19937 Rng(Seed);
		std::uniform_real_distribution<double> Position(0.0, 20.0);
		std::uniform_real_distribution<double> Size(2.0, 8.0);
		std::uniform_int_distribution<int32> Cell(0, 4);
		const bool bOnGrid = Seed % 2 == 0;
		TArray<FVector3d> Points;
		for (int32 Box = 0; Box < int32(2 + Seed); ++Box)
		{
			const FVector3d Min = bOnGrid ? FVector3d(Cell(Rng), Cell(Rng), Cell(Rng)) * 3.0
										  : FVector3d(Position(Rng), Position(Rng), Position(Rng));
			const FVector3d Extent = bOnGrid ? FVector3d(2.0, 2.0, 2.0) : FVector3d(Size(Rng), Size(Rng), Size(Rng));
			for (int32 Corner = 0; Corner < 8; ++Corner)
			{
				Points.Add(Min +
						   FVector3d(Corner & 1 ? Extent.X : 0.0, Corner & 2 ? Extent.Y : 0.0, Corner & 4 ? Extent.Z : 0.0));
			}
		}
		TConvexHull3<double> Hull;
		ASSERT_TRUE(Hull.Solve(Points));
		ExpectValidHull(Points, Hull.GetTriangles(), true);
	}
}

TEST(TConvexHull3, LatticeAndCospherialPointsWithManyTiesStayValid)
{
	// Points snapped to a coarse lattice put many of them on common planes and lines; a regular polyhedron's repeated
	// vertices and a far-away offset stress the tolerances.
	for (uint32 Seed = 1; Seed <= 6; ++Seed)
	{
		SCOPED_TRACE(Seed);
		std::mt19937 Rng(Seed);
		std::uniform_int_distribution<int32> Cell(-3, 3);
		TArray<FVector3d> Points;
		const double Offset = Seed % 2 ? 0.0 : 1e5;
		for (int32 I = 0; I < 400; ++I)
		{
			Points.Add(FVector3d(Cell(Rng) + Offset, Cell(Rng) * 0.5 - Offset, Cell(Rng) * 0.25));
		}
		TConvexHull3<double> Hull;
		ASSERT_TRUE(Hull.Solve(Points));
		ExpectValidHull(Points, Hull.GetTriangles(), true, 1e-9 * (1.0 + Offset));
	}
	TArray<FVector3d> Octahedron;
	for (int32 Repeat = 0; Repeat < 3; ++Repeat)
	{
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			for (const double Sign : {-1.0, 1.0})
			{
				FVector3d P(0, 0, 0);
				P[Axis] = Sign;
				Octahedron.Add(P);
			}
		}
	}
	TConvexHull3<double> Hull;
	ASSERT_TRUE(Hull.Solve(Octahedron));
	EXPECT_EQ(Hull.GetTriangles().Num(), 8);
	ExpectValidHull(Octahedron, Hull.GetTriangles(), true);
}

namespace
{

// An n-gon prism of radius 1 turned by Rotation, every coordinate jittered by up to Jitter: its caps are nearly but not
// exactly coplanar, as the corners of a fitted cylinder are.
TArray<FVector3d> JitteredPrism(int32 Sides, double Height, const FRotator& Rotation, double Jitter, std::mt19937& Rng)
{
	std::uniform_real_distribution<double> U(-1.0, 1.0);
	const FQuat4d Turn = Rotation.Quaternion();
	TArray<FVector3d> Points;
	for (const double Z : {-0.5 * Height, 0.5 * Height})
	{
		for (int32 I = 0; I < Sides; ++I)
		{
			const double Angle = 2.0 * 3.14159265358979323846 * I / Sides;
			const FVector3d P = Turn.RotateVector(FVector3d(std::cos(Angle), std::sin(Angle), Z));
			Points.Add(FVector3d(P.X + U(Rng) * Jitter, P.Y + U(Rng) * Jitter, P.Z + U(Rng) * Jitter));
		}
	}
	return Points;
}

} // namespace

TEST(TConvexHull3, NearlyFlatJitteredPrismsGiveOutwardHullsThatContainEveryPoint)
{
	// Cap corners off their plane by far more than rounding but far less than the height used to fold the hull or turn
	// a cap triangle inwards, leaving corners up to the full height outside it.
	std::mt19937 Rng(5);
	std::uniform_real_distribution<double> Degrees(-180.0, 180.0);
	for (const int32 Sides : {8, 12, 16, 24, 32, 48, 64})
	{
		for (const double Height : {0.1, 0.05, 0.02, 0.01, 0.005})
		{
			for (int32 Turn = 0; Turn < 10; ++Turn)
			{
				const FRotator Rotation(Degrees(Rng), Degrees(Rng), Degrees(Rng));
				SCOPED_TRACE(testing::Message() << Sides << "-gon, height " << Height << ", P=" << Rotation.Pitch
												<< " Y=" << Rotation.Yaw << " R=" << Rotation.Roll);
				const TArray<FVector3d> Points = JitteredPrism(Sides, Height, Rotation, 1e-11, Rng);
				TConvexHull3<double> Hull;
				ASSERT_TRUE(Hull.Solve(Points));
				// The hull's side tests are exact; 5e-11 of the prism's diameter only absorbs this check's rounded normals.
				ExpectValidHull(Points, Hull.GetTriangles(), true, 1e-10);
			}
		}
	}
}

// The array overload reads the points directly and a solver keeps its storage between hulls: wherever non-finite points
// sit, both overloads and a solver that solved other hulls before give the triangles a fresh solver gives over the
// finite points, as indices into the full input.
TEST(TConvexHull3, ArrayAndAccessorSolvesAgreeWhereverNonFinitePointsSit)
{
	const double Inf = std::numeric_limits<double>::infinity();
	const TArray<FVector3d> Cloud = RandomPoints(60, 21, false);
	struct FNonFiniteCase
	{
		const char* Name;
		TArray<int32> Positions;
		FVector3d Value;
	};
	const TArray<FNonFiniteCase> Cases = {
		{"none", {}, FVector3d(0, 0, 0)},
		{"first", {0}, FVector3d(Inf, 0, 0)},
		{"middle", {30}, FVector3d(0, std::nan(""), 0)},
		{"last", {60}, FVector3d(0, 0, -Inf)},
		{"several", {0, 1, 17, 45, 63}, FVector3d(std::nan(""), Inf, 1)},
	};
	TConvexHull3<double> Reused;
	for (const FNonFiniteCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FVector3d> Points = Cloud;
		TArray<int32> Finite;
		for (const int32 Position : Case.Positions)
		{
			Points.Insert(Case.Value, Position);
		}
		for (int32 I = 0; I < Points.Num(); ++I)
		{
			if (std::isfinite(Points[I].X) && std::isfinite(Points[I].Y) && std::isfinite(Points[I].Z))
			{
				Finite.Add(I);
			}
		}
		TArray<FVector3d> FinitePoints;
		for (const int32 I : Finite)
		{
			FinitePoints.Add(Points[I]);
		}
		TConvexHull3<double> Fresh;
		ASSERT_TRUE(Fresh.Solve(FinitePoints));
		TArray<FIndex3i> Expected;
		for (const FIndex3i& T : Fresh.GetTriangles())
		{
			Expected.Add(FIndex3i(Finite[T.A], Finite[T.B], Finite[T.C]));
		}
		ASSERT_TRUE(Reused.Solve(Points));
		EXPECT_TRUE(Reused.GetTriangles() == Expected);
		TConvexHull3<double> ByAccessor;
		ASSERT_TRUE(ByAccessor.Solve(Points.Num(), [&Points](int32 I) { return Points[I]; }));
		EXPECT_TRUE(ByAccessor.GetTriangles() == Expected);
		Reused.MoveTriangles();
	}
}
