/*
 * Checks the geometric kernels beneath the fitters: enclosing spheres, principal axes, triangle
 * normals, hull triangles and planes, and the index ordering used to rank values. Small
 * configurations are compared with answers worked by hand, and random clouds with an independent
 * iterative reference or with properties such as orthogonal axes. Degenerate input is part of the
 * contract: an empty set yields a negative squared radius, a triangle without area a zero normal,
 * and points without volume a refusal with no triangles.
 */
#include "Core/Fitting/TWFittingKernels.h"

#include "TWFittingTestUtils.h"

#include <gtest/gtest.h>

using UE::Geometry::FIndex3i;

namespace
{
// Badoiu-Clarkson: a sphere around every point whose radius converges to the minimal one from above.
double ApproximateMinimalRadius(TArrayView<const FVector3d> Points)
{
	// Points must not be empty, as the first one is the starting centre.
	FVector3d Center = Points[0];
	double Radius = 0.0;
	for (int32 Iteration = 1; Iteration <= 200000; ++Iteration)
	{
		int32 Farthest = 0;
		for (int32 Index = 1; Index < Points.Num(); ++Index)
		{
			// A strict comparison keeps the lowest index among equally distant points, so the path
			// of the centre is repeatable.
			if ((Points[Index] - Center).SizeSquared() > (Points[Farthest] - Center).SizeSquared())
			{
				Farthest = Index;
			}
		}
		// Steps shrink as 1 / (Iteration + 1), which lets the centre settle. For the points -1 and
		// 1 on a line it starts at -1, moves half of the way to 1 and lands on 0, then goes a
		// third of the way back to -1, and so on with smaller moves.
		Center += (Points[Farthest] - Center) / double(Iteration + 1);
	}
	// The radius is taken only now, from the final centre to its farthest point, so the sphere
	// encloses the set however far the centre still is from its limit.
	for (const FVector3d& P : Points)
	{
		Radius = FMath::Max(Radius, (P - Center).Size());
	}
	return Radius;
}
} // namespace

TEST(TWFittingKernels, MinimalEnclosingSphereOfSmallConfigurations)
{
	const double S3 = FMath::Sqrt(3.0);
	struct FCase
	{
		const char* Name;
		TArray<FVector3d> Points;
		FVector3d Center;
		double RadiusSquared;
	};
	// Expected values are squared radii: the two points are sqrt(8) apart, so the radius is
	// sqrt(2) and the entry 2; a cube corner is sqrt(3) from the centre, giving 3. The four circle
	// points allow more than one supporting subset, yet the sphere is unique.
	const FCase Cases[] = {
		{"one point", {FVector3d(0.3, -0.2, 0.1)}, FVector3d(0.3, -0.2, 0.1), 0.0},
		{"two points", {FVector3d(-1, 0, 0), FVector3d(1, 2, 0)}, FVector3d(0, 1, 0), 2.0},
		{"equilateral triangle",
		 {FVector3d(1, 0, 0), FVector3d(-0.5, S3 / 2, 0), FVector3d(-0.5, -S3 / 2, 0)},
		 FVector3d(0, 0, 0),
		 1.0},
		{"cube corners", TWFittingTest::MakeBoxCorners(FVector3d(1.0)), FVector3d(0, 0, 0), 3.0},
		{"four coplanar points on a circle",
		 {FVector3d(0.6, 0.8, 0.2), FVector3d(-0.8, 0.6, 0.2), FVector3d(-0.6, -0.8, 0.2), FVector3d(1, 0, 0.2)},
		 FVector3d(0, 0, 0.2),
		 1.0},
		{"interior points do not matter",
		 {FVector3d(0, 0, 0), FVector3d(-2, 0, 0), FVector3d(0.5, 0.5, 0.5), FVector3d(2, 0, 0), FVector3d(0.1, -0.3, 0.2)},
		 FVector3d(0, 0, 0),
		 4.0},
	};
	for (const FCase& C : Cases)
	{
		const FTWEnclosingSphere Sphere = TW::ComputeMinimalEnclosingSphere(C.Points);
		EXPECT_NEAR(Sphere.Center.X, C.Center.X, 1e-12) << C.Name;
		EXPECT_NEAR(Sphere.Center.Y, C.Center.Y, 1e-12) << C.Name;
		EXPECT_NEAR(Sphere.Center.Z, C.Center.Z, 1e-12) << C.Name;
		EXPECT_NEAR(Sphere.RadiusSquared, C.RadiusSquared, 1e-12) << C.Name;
	}
	// With a negative squared radius, a test of squared distance against it accepts no point.
	EXPECT_LT(TW::ComputeMinimalEnclosingSphere({}).RadiusSquared, 0.0);
}

TEST(TWFittingKernels, MinimalEnclosingSphereMatchesAReferenceAndContainsEveryPoint)
{
	for (uint32 Seed = 1; Seed <= 12; ++Seed)
	{
		const TArray<FVector3d> Points = TWFittingTest::MakeBoxCloud(40, FVector3d(1.0, 0.5, 0.25), FVector3d(0.0), Seed);
		const FTWEnclosingSphere Sphere = TW::ComputeMinimalEnclosingSphere(Points);
		for (const FVector3d& P : Points)
		{
			// There is no slack here: the returned radius must cover its own rounding error, not
			// merely come close.
			EXPECT_LE((P - Sphere.Center).SizeSquared(), Sphere.RadiusSquared) << "seed " << Seed;
		}
		const double Reference = ApproximateMinimalRadius(Points);
		// The reference encloses the points too, so the minimal sphere cannot be larger beyond
		// rounding. The lower limit allows 0.2 percent because the reference approaches from above
		// and may stop slightly large.
		EXPECT_LE(FMath::Sqrt(Sphere.RadiusSquared), Reference * (1.0 + 1e-12)) << "seed " << Seed;
		EXPECT_GE(FMath::Sqrt(Sphere.RadiusSquared), Reference * (1.0 - 2e-3)) << "seed " << Seed;
		// Same input order, same answer, bit for bit.
		const FTWEnclosingSphere Again = TW::ComputeMinimalEnclosingSphere(Points);
		EXPECT_EQ(Again.Center, Sphere.Center);
		EXPECT_EQ(Again.RadiusSquared, Sphere.RadiusSquared);
	}
}

TEST(TWFittingKernels, CircumspheresOfDegenerateCornersFallBackToSmallerSpheres)
{
	// Three points on a line have no circle through them. The sphere over the longest edge, from 0
	// to 3, covers the third: centre 1.5, squared radius 1.5 * 1.5 = 2.25.
	const FTWEnclosingSphere Collinear = TW::CircumscribeTriangle(FVector3d(0, 0, 0), FVector3d(3, 0, 0), FVector3d(1, 0, 0));
	EXPECT_EQ(Collinear.Center, FVector3d(1.5, 0, 0));
	EXPECT_DOUBLE_EQ(Collinear.RadiusSquared, 2.25);

	// In a right triangle the centre is the middle of the longest side, here between (2, 0, 0) and
	// (0, 2, 0).
	const FTWEnclosingSphere Right = TW::CircumscribeTriangle(FVector3d(0, 0, 0), FVector3d(2, 0, 0), FVector3d(0, 2, 0));
	EXPECT_NEAR((Right.Center - FVector3d(1, 1, 0)).Size(), 0.0, 1e-12);
	EXPECT_NEAR(Right.RadiusSquared, 2.0, 1e-12);

	const FTWEnclosingSphere Regular =
		TW::CircumscribeTetrahedron(FVector3d(1, 1, 1), FVector3d(-1, -1, 1), FVector3d(-1, 1, -1), FVector3d(1, -1, -1));
	EXPECT_NEAR(Regular.Center.Size(), 0.0, 1e-12);
	EXPECT_NEAR(Regular.RadiusSquared, 3.0, 1e-12);

	// A flat square: the circle through its corners, not an enormous sphere from a near-zero determinant.
	const FTWEnclosingSphere Flat =
		TW::CircumscribeTetrahedron(FVector3d(1, 1, 0), FVector3d(-1, 1, 0), FVector3d(-1, -1, 0), FVector3d(1, -1, 0));
	EXPECT_NEAR(Flat.Center.Size(), 0.0, 1e-12);
	EXPECT_NEAR(Flat.RadiusSquared, 2.0, 1e-12);
	// Three flat points around a fourth inside their triangle: the triangle's circle.
	const FTWEnclosingSphere Inner =
		TW::CircumscribeTetrahedron(FVector3d(0, 0, 0), FVector3d(-1, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 0.2, 0));
	// The value 1 belongs to the sphere across (-1, 0, 0) and (1, 0, 0), which also holds the
	// other two corners. A circle through both of these and (0, 0.2, 0) would have a squared
	// radius of 6.76.
	EXPECT_NEAR(Inner.RadiusSquared, 1.0, 1e-12);
}

TEST(TWFittingKernels, PrincipalAxesAlwaysListSixUnitDirections)
{
	const TArray<FVector3d> AlongX = {FVector3d(-1, 0, 0), FVector3d(0, 0, 0), FVector3d(2, 0, 0)};
	const TArray<FVector3d> Axes = TW::ComputePrincipalAxes(AlongX);
	ASSERT_EQ(Axes.Num(), 6);
	// The points vary in X alone, so the directions come out exact and can be compared without a
	// tolerance.
	const FVector3d Expected[6] = {FVector3d(1, 0, 0), FVector3d(0, 1, 0), FVector3d(0, 0, 1),
								   FVector3d(1, 0, 0), FVector3d(0, 1, 0), FVector3d(0, 0, 1)};
	for (int32 Index = 0; Index < 6; ++Index)
	{
		EXPECT_EQ(Axes[Index], Expected[Index]) << Index;
	}
	// Six entries can be indexed even when there were no points to derive axes from.
	EXPECT_EQ(TW::ComputePrincipalAxes({}).Num(), 6);

	// A long thin cloud turned off the world axes: the eigenvectors are orthonormal and one follows the long side.
	const FQuat Turn = FRotator(25.0, 40.0, -15.0).Quaternion();
	const TArray<FVector3d> Cloud = TWFittingTest::Transformed(
		TWFittingTest::MakeBoxCloud(2000, FVector3d(4.0, 1.0, 0.3), FVector3d(0.0), 7), Turn, FVector3d(0.0));
	const TArray<FVector3d> Turned = TW::ComputePrincipalAxes(Cloud);
	const FVector3d Long = Turn.RotateVector(FVector3d(1, 0, 0));
	double BestAlignment = 0.0;
	for (int32 I = 0; I < 3; ++I)
	{
		EXPECT_NEAR(Turned[I].Size(), 1.0, 1e-12);
		for (int32 J = I + 1; J < 3; ++J)
		{
			EXPECT_NEAR(Turned[I] | Turned[J], 0.0, 1e-9);
		}
		// An axis has no preferred sign and the order of the three is not assumed, so the best
		// absolute alignment counts. The limit of 0.999 means within about 2.6 degrees.
		BestAlignment = FMath::Max(BestAlignment, FMath::Abs(Turned[I] | Long));
	}
	EXPECT_GT(BestAlignment, 0.999);
}

TEST(TWFittingKernels, SafeTriangleNormalSurvivesExtremeScalesAndRejectsDegenerateTriangles)
{
	struct FCase
	{
		const char* Name;
		double Scale;
		bool bDegenerate;
	};
	// With edges of 1e-150 the cross product is near 1e-300, but its squared length of 1e-600
	// underflows to zero; at 1e150 the square overflows. A plain normalization would fail at both
	// ends.
	const FCase Cases[] = {{"unit", 1.0, false}, {"tiny", 1e-150, false}, {"huge", 1e150, false}, {"collinear", 1.0, true}};
	for (const FCase& C : Cases)
	{
		const FVector3d A(0, 0, 0);
		const FVector3d B = FVector3d(1, 0, 0) * C.Scale;
		const FVector3d D = C.bDegenerate ? FVector3d(2, 0, 0) * C.Scale : FVector3d(0, 1, 0) * C.Scale;
		const FVector3d N = TW::ComputeSafeTriangleNormal(A, B, D);
		if (C.bDegenerate)
		{
			EXPECT_EQ(N, FVector3d::ZeroVector) << C.Name;
		}
		else
		{
			EXPECT_NEAR((N - FVector3d(0, 0, 1)).Size(), 0.0, 1e-15) << C.Name;
		}
	}
	// NaN input gives the same zero vector as a triangle without area, so callers have one value
	// to test for.
	EXPECT_EQ(TW::ComputeSafeTriangleNormal(FVector3d(NAN, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0)), FVector3d::ZeroVector);
}

TEST(TWFittingKernels, HullRoutinesRejectInputWithoutVolume)
{
	// In turn: too few points, a plane, one repeated point, and a line.
	const TArray<TArray<FVector3d>> Inputs = {
		{FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0)},
		{FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0), FVector3d(1, 1, 0), FVector3d(0.5, 0.2, 0)},
		{FVector3d(1, 2, 3), FVector3d(1, 2, 3), FVector3d(1, 2, 3), FVector3d(1, 2, 3)},
		{FVector3d(0, 0, 0), FVector3d(1, 1, 1), FVector3d(2, 2, 2), FVector3d(3, 3, 3)},
	};
	for (int32 Index = 0; Index < Inputs.Num(); ++Index)
	{
		TArray<FIndex3i> Triangles;
		TArray<FPlane> Planes;
		EXPECT_FALSE(TW::ComputeHullTriangles(Inputs[Index], Triangles)) << Index;
		EXPECT_TRUE(Triangles.IsEmpty()) << Index;
		EXPECT_FALSE(TW::ComputeHullPlanes(Inputs[Index], Planes)) << Index;
	}
}

TEST(TWFittingKernels, HullPlanesAndNormalsFaceOutward)
{
	TArray<FVector3d> Points = TWFittingTest::MakeBoxCorners(FVector3d(1.0));
	Points.Add(FVector3d(0.2, 0.1, -0.3)); // interior, not a hull vertex
	TArray<FIndex3i> Triangles;
	ASSERT_TRUE(TW::ComputeHullTriangles(Points, Triangles));
	// Six square faces, split into two triangles each.
	EXPECT_EQ(Triangles.Num(), 12);
	// Index 8, the interior point, must be absent.
	EXPECT_EQ(TW::CollectTriangleVertexIndices(Triangles), TArray<int32>({0, 1, 2, 3, 4, 5, 6, 7}));
	for (const FVector3d& N : TW::ComputeOutwardFaceNormals(Points, Triangles))
	{
		EXPECT_NEAR(N.Size(), 1.0, 1e-12);
		EXPECT_NEAR(N.GetAbsMax(), 1.0, 1e-12); // a cube face normal is an axis
	}
	const TArray<FVector3d> Outward = TW::ComputeOutwardFaceNormals(Points, Triangles);
	// Passing the hull's own vertex indices must not change a single normal, so the call is held
	// to exact equality.
	EXPECT_EQ(TW::ComputeOutwardFaceNormals(Points, Triangles, TW::CollectTriangleVertexIndices(Triangles)), Outward);
	for (int32 Face = 0; Face < Triangles.Num(); ++Face)
	{
		// The origin lies inside the cube, so a normal facing outward has a positive dot product
		// with any point of its face.
		EXPECT_GT(Outward[Face] | Points[Triangles[Face].A], 0.0);
	}

	TArray<FPlane> Planes;
	ASSERT_TRUE(TW::ComputeHullPlanes(Points, Planes));
	// Planes come one per triangle; the two halves of a cube face are not merged.
	EXPECT_EQ(Planes.Num(), 12);
	for (const FPlane& Plane : Planes)
	{
		// FPlane keeps the distance from the origin along its normal in W, and PlaneDot subtracts
		// it, so points inside give zero or less.
		EXPECT_NEAR(Plane.W, 1.0, 1e-12);
		for (const FVector3d& P : Points)
		{
			EXPECT_LE(Plane.PlaneDot(P), 1e-12);
		}
	}

	// A capped hull stops at the cap.
	const TArray<FVector3d> Sphere = TWFittingTest::MakeSphereCloud(500, 1.0, FVector3d(0.0), 3);
	// The cap counts vertices, not triangles: a closed hull of 10 vertices can have up to 16
	// triangles.
	ASSERT_TRUE(TW::ComputeHullTriangles(Sphere, Triangles, 10));
	EXPECT_LE(TW::CollectTriangleVertexIndices(Triangles).Num(), 10);
}

TEST(TWFittingKernels, TriangleCornersAreListedAscendingOnceEach)
{
	struct FCase
	{
		const char* Name;
		TArray<FIndex3i> Triangles;
		TArray<int32> Expected;
	};
	// Corners need not start at zero or lie close together: the last case lists four corners
	// spread from 3 to 100000.
	const FCase Cases[] = {
		{"none", {}, {}},
		{"one triangle, unordered", {FIndex3i(7, 2, 4)}, {2, 4, 7}},
		{"shared, gapped corners from above zero", {FIndex3i(9, 5, 12), FIndex3i(12, 5, 7), FIndex3i(7, 9, 5)}, {5, 7, 9, 12}},
		{"far apart", {FIndex3i(100000, 3, 50000), FIndex3i(3, 100000, 4)}, {3, 4, 50000, 100000}},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(TW::CollectTriangleVertexIndices(Case.Triangles), Case.Expected) << Case.Name;
	}
}

TEST(TWFittingKernels, CompareByValueDescendingOrdersTiesByIndex)
{
	const TArray<double> Values = {1.0, 3.0, 2.0, 3.0, 1.0};
	// The order starts reversed, so equal values are met in the wrong order, and TArray's Sort is
	// not stable. Only the index rule can dependably put 1 before 3 and 0 before 4.
	TArray<int32> Order = {4, 3, 2, 1, 0};
	Order.Sort([&Values](int32 I, int32 J) { return TW::CompareByValueDescending(Values, I, J); });
	EXPECT_EQ(Order, TArray<int32>({1, 3, 2, 0, 4}));
}
