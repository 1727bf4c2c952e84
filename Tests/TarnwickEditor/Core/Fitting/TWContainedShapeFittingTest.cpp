/*
 * Checks fitting one shape around many points when a large solid set may be cut down to its
 * boundary first. TW::SelectBoundaryPoints returns that boundary, or false for small or hollow
 * sets, and TW::FitContainedShapeToPoints must then give exactly the plain fit. Where the
 * reduction applies, the fit must match one made from the boundary alone and still contain the
 * full set. Error texts, cancellation and TW::ShapeContainsPoint, which tests a single point, are
 * covered as well.
 */
#include "Core/Fitting/TWContainedShapeFitting.h"

#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Geometry/TWMesh.h"
#include "TWFittingTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

namespace
{
// AutoDecompose is absent because the fitter refuses it, as FullFitReportsItsOwnMessages shows.
constexpr ETWHullType ContainedFittedTypes[] = {ETWHullType::Convex, ETWHullType::Box, ETWHullType::Sphere, ETWHullType::Capsule,
												ETWHullType::Cylinder};

// A solid N x N x N grid of unit spacing, shuffled with a fixed seed when Seed is not 0.
TArray<FVector3d> MakeGrid(int32 N, uint32 Seed)
{
	// Coordinates run from 0 to N - 1. Without a shuffle, point (X, Y, Z) has the index (X * N +
	// Y) * N + Z.
	TArray<FVector3d> Points;
	for (int32 X = 0; X < N; ++X)
	{
		for (int32 Y = 0; Y < N; ++Y)
		{
			for (int32 Z = 0; Z < N; ++Z)
			{
				Points.Add(FVector3d(X, Y, Z));
			}
		}
	}
	if (Seed != 0)
	{
		std::mt19937 Rng(Seed);
		std::shuffle(Points.GetData(), Points.GetData() + Points.Num(), Rng);
	}
	return Points;
}

// Exact comparison is enough here because the grid coordinates are small whole numbers.
bool IsOnGridSurface(const FVector3d& P, int32 N)
{
	const auto OnEdge = [N](double V) { return V == 0.0 || V == double(N - 1); };
	return OnEdge(P.X) || OnEdge(P.Y) || OnEdge(P.Z);
}

// Everything is compared exactly, with a tolerance of 0 for the transform: the two fits must agree
// in full, not just come close.
void ExpectSameShape(const FTWShape& A, const FTWShape& B, const char* Name)
{
	EXPECT_EQ(A.Type, B.Type) << Name;
	EXPECT_TRUE(A.Transform.Equals(B.Transform, 0.0)) << Name;
	EXPECT_EQ(A.Dimensions, B.Dimensions) << Name;
	EXPECT_EQ(A.Radius, B.Radius) << Name;
	EXPECT_EQ(A.Length, B.Length) << Name;
	EXPECT_EQ(A.Vertices, B.Vertices) << Name;
}
} // namespace

TEST(TWContainedShapeFitting, BoundaryOfASolidGridIsItsOuterSurface)
{
	// Seed 0 keeps the grid in order and 17 shuffles it, so the selection must not depend on the
	// order of the points.
	for (const uint32 Seed : {0u, 17u})
	{
		const TArray<FVector3d> Grid = MakeGrid(20, Seed);
		TArray<int32> Boundary, Support;
		ASSERT_TRUE(TW::SelectBoundaryPoints(Grid, Boundary, Support)) << Seed;
		// The grid has 20 x 20 x 20 = 8000 points and its inside 18 x 18 x 18 = 5832, which leaves
		// 2168 on the surface.
		EXPECT_EQ(Boundary.Num(), 2168) << Seed;
		for (const int32 Index : Boundary)
		{
			EXPECT_TRUE(IsOnGridSurface(Grid[Index], 20)) << Seed;
		}
		EXPECT_TRUE(std::is_sorted(Support.GetData(), Support.GetData() + Support.Num()));
		// The eight corners are the extreme points of the grid. If one were missing from the
		// support points, they would no longer span the whole set.
		int32 Corners = 0;
		for (const int32 Index : Support)
		{
			const FVector3d& P = Grid[Index];
			Corners += (P.X == 0 || P.X == 19) && (P.Y == 0 || P.Y == 19) && (P.Z == 0 || P.Z == 19) ? 1 : 0;
		}
		EXPECT_EQ(Corners, 8) << Seed;

		FTWShape Contained, FromBoundary;
		FString Error;
		ASSERT_TRUE(TW::FitContainedShapeToPoints(Grid, ETWHullType::Box, FTWFitSettings(), Contained, Error));
		ASSERT_TRUE(TW::FitShapeToPoints(Grid, &Boundary, ETWHullType::Box, FTWFitSettings(), FromBoundary, Error));
		ExpectSameShape(Contained, FromBoundary, "grid box from its boundary");
		EXPECT_LE(TWFittingTest::MaxOutsideDistance(Contained, Grid), 1e-9);

		// A box shrunk by a negative inflate still passes the check, whose tolerance grows by the inflate's magnitude.
		FTWFitSettings Shrunk;
		Shrunk.Inflate = -0.5;
		ASSERT_TRUE(TW::FitContainedShapeToPoints(Grid, ETWHullType::Box, Shrunk, Contained, Error));
		ASSERT_TRUE(TW::FitShapeToPoints(Grid, &Boundary, ETWHullType::Box, Shrunk, FromBoundary, Error));
		ExpectSameShape(Contained, FromBoundary, "shrunk grid box from its boundary");
	}
}

TEST(TWContainedShapeFitting, ReductionDoesNotApplyToSmallOrHollowSets)
{
	TArray<int32> Boundary, Support;
	// Two different reasons to decline: 1023 points are too few, while the 2000 points of the
	// sphere are enough in number but hollow.
	const TArray<FVector3d> Small = TWFittingTest::MakeBoxCloud(1023, FVector3d(1.0), FVector3d(0.0), 1);
	EXPECT_FALSE(TW::SelectBoundaryPoints(Small, Boundary, Support));
	const TArray<FVector3d> Hollow = TWFittingTest::MakeSphereCloud(2000, 1.0, FVector3d(0.0), 2);
	EXPECT_FALSE(TW::SelectBoundaryPoints(Hollow, Boundary, Support));
	// A declined selection leaves no partial boundary behind that a caller could mistake for a
	// result.
	EXPECT_TRUE(Boundary.IsEmpty());

	// Without the reduction the contained fit is the plain fit, bit for bit.
	for (const TArray<FVector3d>* Points : {&Small, &Hollow})
	{
		for (const ETWHullType Type : ContainedFittedTypes)
		{
			FTWShape Contained, Plain;
			FString Error;
			ASSERT_TRUE(TW::FitContainedShapeToPoints(*Points, Type, FTWFitSettings(), Contained, Error));
			ASSERT_TRUE(TW::FitShape(*Points, Type, FTWFitSettings(), Plain, Error));
			ExpectSameShape(Contained, Plain, "no reduction");
		}
	}
}

TEST(TWContainedShapeFitting, EveryTypeContainsEveryPointOfALargeCloud)
{
	const FQuat Turn = FRotator(12.0, 33.0, -48.0).Quaternion();
	const TArray<FVector3d> Cloud = TWFittingTest::Transformed(
		TWFittingTest::MakeBoxCloud(20000, FVector3d(30.0, 10.0, 4.0), FVector3d(0.0), 3), Turn, FVector3d(7.0, 8.0, 9.0));
	for (const double Inflate : {0.0, 0.3, -0.5})
	{
		for (const ETWHullType Type : ContainedFittedTypes)
		{
			FTWFitSettings Settings;
			Settings.Inflate = Inflate;
			FTWShape Shape;
			FString Error;
			ASSERT_TRUE(TW::FitContainedShapeToPoints(Cloud, Type, Settings, Shape, Error)) << *Error;
			if (Type == ETWHullType::Convex && Inflate < 0.0)
			{
				continue; // a convex shrinks its faces in proportion to their distance from the centroid
			}
			// A negative inflate shrinks the shape, so points may stick out by its magnitude.
			const double Allowed = FMath::Max(-Inflate, 0.0) + Settings.Tolerance + 1e-9;
			// A positive inflate must also leave a margin: at 0.3 each point has to lie at least
			// 0.3 inside, less the tolerance. At -0.5 points may stick out by up to 0.5 plus the
			// tolerance, and at 0 by the tolerance alone.
			EXPECT_LE(TWFittingTest::MaxOutsideDistance(Shape, Cloud), Allowed - FMath::Max(Inflate, 0.0))
				<< int32(Type) << " inflate " << Inflate;
			if (Type == ETWHullType::Convex || Type == ETWHullType::Cylinder)
			{
				EXPECT_LE(Shape.Vertices.Num(), Settings.MaxVertices);
			}
		}
	}
}

TEST(TWContainedShapeFitting, FullFitReportsItsOwnMessages)
{
	TArray<FVector3d> Grid = MakeGrid(12, 0);
	FTWShape Shape;
	FString Error;
	EXPECT_FALSE(TW::FitContainedShapeToPoints(Grid, ETWHullType::AutoDecompose, FTWFitSettings(), Shape, Error));
	EXPECT_STREQ(*Error, TEXT("Auto Decompose requires a decomposition backend, not a single-shape fitter."));
	// In the unshuffled 12-wide grid, index 500 is the point (3, 5, 8), well inside. A bad
	// coordinate must be reported even at a point that a boundary selection would drop.
	Grid[500].Y = std::numeric_limits<double>::quiet_NaN();
	EXPECT_FALSE(TW::FitContainedShapeToPoints(Grid, ETWHullType::Box, FTWFitSettings(), Shape, Error));
	EXPECT_STREQ(*Error, TEXT("Point set contains non-finite coordinates."));

	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0)};
	Mesh.Triangles = {FIntVector3(0, 1, 2)};
	// The mesh has a single triangle, so 0 is the only valid index.
	const TArray<int32> Bad = {3};
	EXPECT_FALSE(TW::FitContainedShapeToTriangles(Mesh, Bad, ETWHullType::Sphere, FTWFitSettings(), Shape, Error));
	EXPECT_STREQ(*Error, TEXT("Triangle selection contains an invalid index."));
	// An empty selection stands for the whole mesh. The smallest sphere around this right triangle
	// has the hypotenuse as its diameter, so its radius is sqrt(2) / 2 = sqrt(0.5).
	ASSERT_TRUE(TW::FitContainedShapeToTriangles(Mesh, {}, ETWHullType::Sphere, FTWFitSettings(), Shape, Error));
	EXPECT_NEAR(Shape.Radius, FMath::Sqrt(0.5), 1e-12);
}

TEST(TWContainedShapeFitting, CancellingDuringTheSubsetFitRunsNoSecondFit)
{
	const TArray<FVector3d> Grid = MakeGrid(20, 0);
	// The callback keeps answering true from the third poll on. A failed subset fit would
	// otherwise lead to the full fit, so the fitter asks once more to tell a cancellation from an
	// ordinary failure. The exact count shows that no second fit began, since its entry poll would
	// raise it.
	int32 Polls = 0;
	FTWShape Shape;
	FString Error;
	// Entry and the first scan poll pass; the third poll, still in the scan, cancels.
	EXPECT_FALSE(
		TW::FitContainedShapeToPoints(Grid, ETWHullType::Box, FTWFitSettings(), Shape, Error, [&Polls] { return ++Polls >= 3; }));
	EXPECT_STREQ(*Error, TEXT("Cancelled"));
	EXPECT_EQ(Polls, 4); // the failed subset fit's poll, then the one that decides against the full fit
}

TEST(TWContainedShapeFitting, PointContainmentByShapeKind)
{
	FTWShape Box;
	Box.Type = ETWHullType::Box;
	Box.Dimensions = FVector3d(2.0, 4.0, 6.0);
	// The quarter turn swaps the roles of X and Y: the half extents 1, 2 and 3 reach 2 along world
	// X and 1 along world Y. A check that ignored the rotation would reject the first case, whose
	// X offset is 1.9.
	Box.Transform = FTransform(FQuat(FVector3d(0, 0, 1), FMath::DegreesToRadians(90.0)), FVector3d(10, 0, 0));
	FTWShape Sphere;
	Sphere.Type = ETWHullType::Sphere;
	Sphere.Radius = 2.0;
	FTWShape Capsule;
	Capsule.Type = ETWHullType::Capsule;
	Capsule.Radius = 1.0;
	Capsule.Length = 4.0;
	struct FCase
	{
		const FTWShape* Shape;
		FVector3d Point;
		double Tolerance;
		bool bInside;
	};
	// The limit itself counts as inside, as the sphere point at distance 2.0 shows. The capsule's
	// Length covers only its segment, from Z -2 to 2, and the caps reach 3. The point (0.8, 0,
	// 2.8) is sqrt(0.64 + 0.64), about 1.13, from the segment's end, so it is outside radius 1 but
	// within 1.2.
	const FCase Cases[] = {
		{&Box, FVector3d(10 + 1.9, 0.9, 2.9), 0.0, true}, // local (0.9, -1.9, 2.9) after the quarter turn
		{&Box, FVector3d(10 + 2.1, 0, 0), 0.0, false},	  {&Box, FVector3d(10 + 2.1, 0, 0), 0.2, true},
		{&Sphere, FVector3d(0, 2.0, 0), 0.0, true},		  {&Sphere, FVector3d(0, 2.1, 0), 0.05, false},
		{&Capsule, FVector3d(0, 0, 2.99), 0.0, true},	  {&Capsule, FVector3d(0.8, 0, 2.8), 0.0, false},
		{&Capsule, FVector3d(0.8, 0, 2.8), 0.2, true},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(TW::ShapeContainsPoint(*C.Shape, C.Point, C.Tolerance), C.bInside)
			<< int32(C.Shape->Type) << " " << C.Point.X << " " << C.Point.Y << " " << C.Point.Z;
	}
}
