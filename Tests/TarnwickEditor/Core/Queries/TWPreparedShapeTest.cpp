/*
 * Checks prepared collision shapes against geometry whose answers are known, and then the overlap,
 * volume, deviation and sampling functions that work on shapes. Most tests build a plain shape,
 * pass it through PrepareOrFail and query the result, since queries give useful answers only after
 * Prepare succeeds; a refused shape has fixed neutral answers, which are tested as well. Expected
 * values come from hand calculation, from the same solid described in two ways, or from dense
 * surface samples. Random cases use fixed seeds.
 */
#include "Core/Queries/TWPreparedShape.h"

#include "Core/Queries/TWQueryTestShapes.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace TWQueryTest;

namespace
{
// The exact value expected for a refused shape or a NaN point, so the tests compare it with
// EXPECT_EQ. It also serves as the start value when searching for a minimum.
constexpr double PreparedFarDistance = std::numeric_limits<double>::max();

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the test therefore goes on with a shape that is not valid.
FTWPreparedShape PrepareOrFail(const FTWShape& Shape)
{
	FTWPreparedShape Prepared;
	FString Error;
	EXPECT_TRUE(Prepared.Prepare(Shape, Error)) << *Error;
	return Prepared;
}

// A few shapes of every kind, rotated and moved, for the invariants every kind must meet.
TArray<FTWShape> MakeShapeZoo()
{
	const FQuat Tilt(FVector3d(1, 2, 3).GetSafeNormal(), 0.7);
	TArray<FTWShape> Shapes;
	Shapes.Add(MakeBox(FVector3d(2, 4, 6), FTransform(Tilt, FVector3d(1, -2, 3))));
	Shapes.Add(MakeSphere(1.5, FVector3d(-3, 0, 1)));
	Shapes.Add(MakeCapsule(1.0, 3.0, FTransform(Tilt, FVector3d(0, 4, 0))));
	Shapes.Add(MakeConvex(MakeRandomPoints(40, 3, 2.0, FVector3d(5, 5, 5))));
	FTWShape Cylinder = MakeConvex(MakeCylinderPoints(1.0, 2.0, 16));
	// The points are built as a convex and only the type is changed, so this entry covers the
	// Cylinder type with its own vertex list. The hull test below picks up both types.
	Cylinder.Type = ETWHullType::Cylinder;
	Shapes.Add(Cylinder);
	return Shapes;
}
} // namespace

TEST(FTWPreparedShape, PrepareFoldsTheAbsoluteScaleIntoTheDimensions)
{
	// Three different factors, one of them negative, show which axis feeds which dimension and
	// that the sign is dropped for analytic shapes. The box edges 1, 2, 4 become 1 * 2, 2 * 3 and
	// 4 * 0.5.
	const FTransform Scaled(FQuat::Identity, FVector3d(1, 2, 3), FVector3d(2, -3, 0.5));

	const FTWPreparedShape Box = PrepareOrFail(MakeBox(FVector3d(1, 2, 4), Scaled));
	EXPECT_EQ(Box.Shape.Dimensions, FVector3d(2, 6, 2));
	EXPECT_EQ(Box.Shape.Transform.GetScale3D(), FVector3d(1, 1, 1));
	EXPECT_EQ(Box.Shape.Transform.GetTranslation(), FVector3d(1, 2, 3));

	FTWShape SphereShape = MakeSphere(2.0, FVector3d(0));
	SphereShape.Transform = Scaled;
	// A sphere cannot stretch, so its radius takes the largest absolute factor: 2 * 3 = 6.
	EXPECT_EQ(PrepareOrFail(SphereShape).Shape.Radius, 6.0);

	FTWShape CapsuleShape = MakeCapsule(1.0, 4.0, Scaled);
	const FTWPreparedShape Capsule = PrepareOrFail(CapsuleShape);
	// The radius grows by 3, the larger absolute factor across the axis, while the length follows
	// Z: 4 * 0.5 = 2.
	EXPECT_EQ(Capsule.Shape.Radius, 3.0);
	EXPECT_EQ(Capsule.Shape.Length, 2.0);

	// Convex vertices go through the full, signed transform: mirrored on Y.
	FTWShape ConvexShape = MakeConvex(MakeCubeCorners(FVector3d(0), FVector3d(1)));
	ConvexShape.Transform = Scaled;
	const FTWPreparedShape Convex = PrepareOrFail(ConvexShape);
	ASSERT_EQ(Convex.UniqueVertices.Num(), 8);
	for (int32 Index = 0; Index < 8; ++Index)
	{
		const FVector3d& Source = ConvexShape.Vertices[Index];
		EXPECT_EQ(Convex.UniqueVertices[Index], FVector3d(Source.X * 2 + 1, Source.Y * -3 + 2, Source.Z * 0.5 + 3));
	}
	// The mirrored transform has determinant 2 * -3 * 0.5 = -3, yet the volume has to come out
	// positive.
	EXPECT_NEAR(Convex.GetVolume(), 2.0 * 3.0 * 0.5, 1e-12);
}

TEST(FTWPreparedShape, PrepareRefusesBadShapesWithTheirMessages)
{
	const double Nan = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	struct FCase
	{
		const char* Name;
		FTWShape Shape;
		const TCHAR* Error; // empty: prepares
	};
	auto WithTransform = [](FTWShape Shape, const FTransform& Transform)
	{
		Shape.Transform = Transform;
		return Shape;
	};
	const FVector3d Unit(1);
	FTWShape Auto = MakeBox(Unit, FTransform::Identity);
	Auto.Type = ETWHullType::AutoDecompose;
	TArray<FVector3d> Repeated = MakeCubeCorners(FVector3d(0), Unit);
	Repeated.Append(Repeated);
	// The two rotation cases sit on either side of a limit on the squared length: 1.006 squared is
	// about 1.012, more than 0.01 off, while 1.004 squared is about 1.008. Four equal vertices and
	// three distinct ones are both refused, but with different messages, so the exact text
	// matters.
	const FCase Cases[] = {
		{"box", MakeBox(Unit, FTransform::Identity), TEXT("")},
		{"zero scale",
		 WithTransform(MakeBox(Unit, FTransform::Identity), FTransform(FQuat::Identity, FVector3d(0), FVector3d(1, 0, 1))),
		 TEXT("Collision shape scale cannot be zero.")},
		{"rotation off by more than 0.01",
		 WithTransform(MakeSphere(1, FVector3d(0)), FTransform(FQuat(0, 0, 0, 1.006), FVector3d(0))),
		 TEXT("Invalid collision shape transform.")},
		{"rotation off by less", WithTransform(MakeSphere(1, FVector3d(0)), FTransform(FQuat(0, 0, 0, 1.004), FVector3d(0))),
		 TEXT("")},
		{"NaN translation", MakeSphere(1, FVector3d(Nan, 0, 0)), TEXT("Invalid collision shape transform.")},
		{"zero box edge", MakeBox(FVector3d(1, 0, 1), FTransform::Identity), TEXT("Unsupported or degenerate collision shape.")},
		{"infinite box edge", MakeBox(FVector3d(1, Inf, 1), FTransform::Identity),
		 TEXT("Unsupported or degenerate collision shape.")},
		{"zero radius", MakeSphere(0, FVector3d(0)), TEXT("Unsupported or degenerate collision shape.")},
		{"capsule of length zero", MakeCapsule(1, 0, FTransform::Identity), TEXT("")},
		{"negative capsule length", MakeCapsule(1, -1, FTransform::Identity), TEXT("Unsupported or degenerate collision shape.")},
		{"auto-decompose", Auto, TEXT("Unsupported or degenerate collision shape.")},
		{"convex with an infinite vertex",
		 MakeConvex({FVector3d(0), FVector3d(1, 0, 0), FVector3d(0, Inf, 0), FVector3d(0, 0, 1)}),
		 TEXT("Convex contains a non-finite coordinate.")},
		{"convex of no vertex", MakeConvex({}), TEXT("Convex surface requires finite non-coplanar vertices.")},
		{"convex of equal vertices", MakeConvex({FVector3d(1), FVector3d(1), FVector3d(1), FVector3d(1)}),
		 TEXT("Convex surface requires finite non-coplanar vertices.")},
		{"convex of three vertices", MakeConvex({FVector3d(0), FVector3d(1, 0, 0), FVector3d(0, 1, 0)}),
		 TEXT("Convex surface requires non-coplanar vertices.")},
		{"coplanar convex",
		 MakeConvex({FVector3d(0), FVector3d(1, 0, 0), FVector3d(0, 1, 0), FVector3d(1, 1, 0), FVector3d(0.5, 0.2, 0)}),
		 TEXT("Convex surface requires non-coplanar vertices.")},
		{"repeated convex vertices", MakeConvex(Repeated), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FTWPreparedShape Prepared;
		// Starts with old text so that a successful Prepare must clear it: the expected message is
		// then empty.
		FString Error = TEXT("stale");
		const bool bPrepared = Prepared.Prepare(Case.Shape, Error);
		EXPECT_EQ(bPrepared, FString(Case.Error).IsEmpty());
		EXPECT_EQ(Prepared.bValid, bPrepared);
		EXPECT_EQ(Error, FString(Case.Error));
		// A refused shape must be harmless to query: it is far from everything, contains nothing
		// even with a huge tolerance, and has no bounds, volume or leftover hull data.
		if (!bPrepared)
		{
			EXPECT_EQ(Prepared.SignedDistance(FVector3d(0)), PreparedFarDistance);
			EXPECT_FALSE(Prepared.ContainsPoint(FVector3d(0), 1e9));
			EXPECT_FALSE(Prepared.GetBounds().IsValid);
			EXPECT_EQ(Prepared.GetVolume(), 0.0);
			// Filled beforehand to show that sampling empties the output instead of leaving old
			// points in it.
			TArray<FVector3d> Points = {FVector3d(1)};
			Prepared.SampleSurface(10, Points);
			EXPECT_TRUE(Points.IsEmpty());
			EXPECT_TRUE(Prepared.UniqueVertices.IsEmpty() && Prepared.Triangles.IsEmpty() && Prepared.Planes.IsEmpty());
		}
	}
	// Repeats count once, in order of first appearance.
	const FTWPreparedShape Unique = PrepareOrFail(MakeConvex(Repeated));
	ASSERT_EQ(Unique.UniqueVertices.Num(), 8);
	for (int32 Index = 0; Index < 8; ++Index)
	{
		EXPECT_EQ(Unique.UniqueVertices[Index], Repeated[Index]);
	}
}

TEST(FTWPreparedShape, ConvexHullsHaveOutwardPlanesThroughTheirTriangles)
{
	for (const FTWShape& Shape : MakeShapeZoo())
	{
		if (Shape.Type != ETWHullType::Convex && Shape.Type != ETWHullType::Cylinder)
		{
			continue;
		}
		const FTWPreparedShape Prepared = PrepareOrFail(Shape);
		// Planes and triangles are parallel arrays: plane i belongs to triangle i.
		ASSERT_EQ(Prepared.Planes.Num(), Prepared.Triangles.Num());
		for (int32 Index = 0; Index < Prepared.Triangles.Num(); ++Index)
		{
			const FIntVector3& T = Prepared.Triangles[Index];
			const FPlane& Plane = Prepared.Planes[Index];
			// The normal is rebuilt from the corner order, so the check below covers the winding
			// as well as the plane. Swapping two corners would turn the product from 1 to -1.
			const FVector3d Normal = ((Prepared.UniqueVertices[T.Y] - Prepared.UniqueVertices[T.X]) ^
									  (Prepared.UniqueVertices[T.Z] - Prepared.UniqueVertices[T.X]))
										 .GetSafeNormal();
			EXPECT_NEAR(Normal | Plane.GetNormal(), 1.0, 1e-9);
			// No vertex may lie in front of any plane. This makes the planes face outward and the
			// hull convex, with 1e-9 left for rounding.
			for (const FVector3d& Vertex : Prepared.UniqueVertices)
			{
				EXPECT_LE(Plane.PlaneDot(Vertex), 1e-9);
			}
		}
	}
}

TEST(FTWPreparedShape, SignedDistanceOfAConvexBoxEqualsTheAnalyticBox)
{
	// The same rotated box twice, analytic and as the hull of its corners.
	const FTransform Placement(FQuat(FVector3d(0.3, -1, 0.4).GetSafeNormal(), 1.1), FVector3d(2, -1, 0.5));
	const FVector3d Size(2, 3, 5);
	const FTWPreparedShape Box = PrepareOrFail(MakeBox(Size, Placement));
	TArray<FVector3d> Corners = MakeCubeCorners(-Size * 0.5, Size * 0.5);
	// The corners are moved here because the convex gets its placement through its vertices, while
	// the box keeps it in its transform.
	for (FVector3d& Corner : Corners)
	{
		Corner = Placement.TransformPosition(Corner);
	}
	const FTWPreparedShape Convex = PrepareOrFail(MakeConvex(Corners));
	// A closed triangulated hull of 8 vertices has 2 * 8 - 4 = 12 triangles, two for each cube
	// face.
	EXPECT_EQ(Convex.Triangles.Num(), 12);
	std::mt19937 Random(21);
	std::uniform_real_distribution<double> Coordinate(-6.0, 6.0);
	for (int32 Trial = 0; Trial < 2000; ++Trial)
	{
		const FVector3d P(Coordinate(Random), Coordinate(Random), Coordinate(Random));
		const double Expected = Box.SignedDistance(P);
		ASSERT_NEAR(Convex.SignedDistance(P), Expected, 1e-9);
		for (const double Tolerance : {0.0, 0.5})
		{
			// Within 1e-9 of the limit, rounding may decide either way, so containment is compared
			// only beyond that. Elsewhere it must mean exactly that the signed distance is at most
			// the tolerance.
			if (FMath::Abs(Expected - Tolerance) > 1e-9)
			{
				ASSERT_EQ(Convex.ContainsPoint(P, Tolerance), Expected <= Tolerance);
				ASSERT_EQ(Box.ContainsPoint(P, Tolerance), Expected <= Tolerance);
			}
		}
	}
}

TEST(FTWPreparedShape, SignedDistanceOfKnownPoints)
{
	struct FCase
	{
		const char* Name;
		FTWShape Shape;
		FVector3d Point;
		double Expected;
	};
	// Distances are negative inside. The point (2, 2, 1) passes a box of half size 1 by 1 on two
	// axes, giving sqrt(2). Capsule length excludes the caps: with length 4 and radius 1.5 the
	// axis ends at z = 2 and the cap at 3.5, so z = 5 is 1.5 away and z = 1.9 is 1.5 deep.
	const FCase Cases[] = {
		{"centre of a 2x2x2 box", MakeBox(FVector3d(2), FTransform(FVector3d(5, 5, 5))), FVector3d(5, 5, 5), -1.0},
		{"outside a box corner", MakeBox(FVector3d(2), FTransform::Identity), FVector3d(2, 2, 1), std::sqrt(2.0)},
		{"capsule axis inside the cylinder part", MakeCapsule(1.5, 4, FTransform::Identity), FVector3d(0, 0, 1.9), -1.5},
		{"beyond a capsule cap", MakeCapsule(1.5, 4, FTransform::Identity), FVector3d(0, 0, 5), 1.5},
		{"sphere", MakeSphere(2, FVector3d(1, 0, 0)), FVector3d(1, 0, 5), 3.0},
		{"on a convex face", MakeConvex(MakeCubeCorners(FVector3d(0), FVector3d(2))), FVector3d(2, 1, 1), 0.0},
		{"inside a convex", MakeConvex(MakeCubeCorners(FVector3d(0), FVector3d(2))), FVector3d(1.5, 1, 1), -0.5},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FTWPreparedShape Prepared = PrepareOrFail(Case.Shape);
		EXPECT_NEAR(Prepared.SignedDistance(Case.Point), Case.Expected, 1e-12);
		// A NaN coordinate must give the far distance and not spread into the result, whatever the
		// kind of shape.
		EXPECT_EQ(Prepared.SignedDistance(FVector3d(std::numeric_limits<double>::quiet_NaN(), 0, 0)), PreparedFarDistance);
	}
	// A point on a convex face counts as inside.
	const FTWPreparedShape Cube = PrepareOrFail(MakeConvex(MakeCubeCorners(FVector3d(0), FVector3d(2))));
	EXPECT_TRUE(Cube.ContainsPoint(FVector3d(2, 1, 1), 0.0));
	// The point is 0.1 outside the face, so a tolerance of 0.05 leaves it out and 0.15 takes it
	// in.
	EXPECT_FALSE(Cube.ContainsPoint(FVector3d(2.1, 1, 1), 0.05));
	EXPECT_TRUE(Cube.ContainsPoint(FVector3d(2.1, 1, 1), 0.15));
}

TEST(FTWPreparedShape, BoundsAreTheExactBoxOfTheSurface)
{
	for (const FTWShape& Shape : MakeShapeZoo())
	{
		SCOPED_TRACE(int32(Shape.Type));
		const FTWPreparedShape Prepared = PrepareOrFail(Shape);
		const FBox Bounds = Prepared.GetBounds();
		TArray<FVector3d> Points;
		Prepared.SampleSurface(20000, Points);
		FBox Sampled(Points);
		// Every sample inside; the sampled box (which holds the extreme points) reaches the bounds.
		EXPECT_TRUE(Bounds.ExpandBy(1e-9).IsInsideOrOn(Sampled.Min));
		EXPECT_TRUE(Bounds.ExpandBy(1e-9).IsInsideOrOn(Sampled.Max));
		// Samples include the extremes (box corners, convex vertices, the six support points of round shapes).
		EXPECT_TRUE(Sampled.Equals(Bounds, 1e-9)) << *Sampled.ToString() << " vs " << *Bounds.ToString();
		// Support points are the farthest surface points in their direction.
		const FVector3d Direction = FVector3d(0.3, -0.8, 0.5);
		// The direction is not of unit length. That is fine here because both sides of the
		// comparison are projected onto the same vector.
		const double Support = Prepared.GetSupportPoint(Direction) | Direction;
		for (const FVector3d& P : Points)
		{
			ASSERT_LE(P | Direction, Support + 1e-9);
		}
	}
	// A rotated box: bounds are the box around its transformed corners.
	const FTransform Placement(FQuat(FVector3d(0, 0, 1), UE_DOUBLE_PI / 4), FVector3d(0));
	const FBox Bounds = PrepareOrFail(MakeBox(FVector3d(2, 2, 2), Placement)).GetBounds();
	EXPECT_TRUE(Bounds.Equals(FBox(FVector3d(-std::sqrt(2.0), -std::sqrt(2.0), -1), FVector3d(std::sqrt(2.0), std::sqrt(2.0), 1)),
							  1e-12));
}

TEST(FTWPreparedShape, SurfaceSamplesLieOnTheSurfaceWithOutwardNormals)
{
	for (const FTWShape& Shape : MakeShapeZoo())
	{
		SCOPED_TRACE(int32(Shape.Type));
		const FTWPreparedShape Prepared = PrepareOrFail(Shape);
		TArray<FVector3d> Points;
		TArray<FVector3d> Normals;
		Prepared.SampleSurface(500, Points, &Normals);
		ASSERT_EQ(Points.Num(), Normals.Num());
		for (int32 Index = 0; Index < Points.Num(); ++Index)
		{
			ASSERT_NEAR(Prepared.SignedDistance(Points[Index]), 0.0, 1e-9);
			// A sample may carry a zero normal, which gives no direction to test. Any other normal
			// must have unit length.
			if (!Normals[Index].IsZero())
			{
				ASSERT_NEAR(Normals[Index].Size(), 1.0, 1e-12);
				// A step of 1e-3 along the normal must raise the distance by more than half the
				// step. An inward normal would lower it, and a strongly tilted one would gain too
				// little.
				EXPECT_GT(Prepared.SignedDistance(Points[Index] + Normals[Index] * 1e-3), 0.5e-3);
			}
		}
		// Sampling must repeat exactly, and asking for normals must not change the points.
		TArray<FVector3d> Again;
		Prepared.SampleSurface(500, Again);
		EXPECT_EQ(Again, Points);
	}
}

TEST(FTWPreparedShape, SampleCountsPerKind)
{
	const FTWPreparedShape Box = PrepareOrFail(MakeBox(FVector3d(1, 2, 3), FTransform::Identity));
	const FTWPreparedShape Sphere = PrepareOrFail(MakeSphere(1, FVector3d(0)));
	const FTWPreparedShape Capsule = PrepareOrFail(MakeCapsule(1, 2, FTransform::Identity));
	const FTWPreparedShape Convex = PrepareOrFail(MakeConvex(MakeCubeCorners(FVector3d(0), FVector3d(1))));
	// A source vertex inside the hull is no surface point and is not sampled.
	TArray<FVector3d> WithInterior = MakeCubeCorners(FVector3d(0), FVector3d(1));
	// Inserted among the corners and not at the end, so leaving it out has to work in the middle
	// of the list too.
	WithInterior.Insert(FVector3d(0.5), 3);
	const FTWPreparedShape Interior = PrepareOrFail(MakeConvex(WithInterior));
	// Vertices in the middle of a face and of an edge lie on the surface although the hull leaves them out.
	TArray<FVector3d> WithBoundary = MakeCubeCorners(FVector3d(0), FVector3d(1));
	// These positions matter below: the face point takes index 2, and the edge point follows eight
	// corners and one insert, which makes it index 9.
	WithBoundary.Insert(FVector3d(0.5, 0.5, 1.0), 2);
	WithBoundary.Add(FVector3d(0.5, 0.0, 0.0));
	const FTWPreparedShape Boundary = PrepareOrFail(MakeConvex(WithBoundary));
	// Checks the premise of the count of 60 below: both points are missing from the triangles, so
	// they can only be sampled as source vertices lying on the surface.
	for (const FIntVector3& Triangle : Boundary.Triangles)
	{
		for (const int32 Corner : {Triangle.X, Triangle.Y, Triangle.Z})
		{
			EXPECT_TRUE(Corner != 2 && Corner != 9) << "the hull is expected to leave the face and edge points out";
		}
	}
	struct FCase
	{
		const FTWPreparedShape* Shape;
		int32 Count;
		int32 Expected;
	};
	// The count is a target, and extreme points come on top. A box asked for 100 gives 16 on each
	// face plus 8 corners, 104 in all; a sphere gives 100 + 6. The cube gives 50 + 8, the same
	// with an interior vertex, but 50 + 10 with two extra boundary vertices. A request for 1 gives
	// as many as 6 samples plus the extremes, and 0 gives nothing, not even corners.
	const FCase Cases[] = {
		{&Box, 1, 14},	  {&Box, 100, 6 * 16 + 8}, {&Sphere, 1, 12},	{&Sphere, 100, 106}, {&Capsule, 100, 106},
		{&Convex, 1, 14}, {&Convex, 50, 58},	   {&Interior, 50, 58}, {&Boundary, 50, 60}, {&Box, 0, 0}};
	for (const FCase& Case : Cases)
	{
		TArray<FVector3d> Points;
		Case.Shape->SampleSurface(Case.Count, Points);
		EXPECT_EQ(Points.Num(), Case.Expected) << Case.Count;
	}
	// A capsule puts the area share of its side band there: side 2*pi*r*L = 4*pi, caps 4*pi.
	TArray<FVector3d> Points;
	TArray<FVector3d> Normals;
	Capsule.SampleSurface(100, Points, &Normals);
	int32 Side = 0;
	// Reads the first 100 of the 106 points and so leaves the last six out. Side samples are told
	// from cap samples by a normal with Z exactly 0; half the area means half the points, 50.
	for (int32 Index = 0; Index < 100; ++Index)
	{
		Side += Normals[Index].Z == 0.0 ? 1 : 0;
	}
	EXPECT_EQ(Side, 50);
}

TEST(FTWPreparedShape, VolumesOfEveryKind)
{
	struct FCase
	{
		const char* Name;
		FTWShape Shape;
		double Expected;
	};
	// The capsule adds a cylinder of pi * 1 * 3 to a full sphere made by its two caps. The box is
	// turned and moved to show that placement does not change the volume.
	const FCase Cases[] = {
		{"box", MakeBox(FVector3d(2, 3, 4), FTransform(FQuat(FVector3d(1, 0, 0), 0.4), FVector3d(9))), 24.0},
		{"sphere", MakeSphere(2, FVector3d(0)), 4.0 / 3.0 * UE_DOUBLE_PI * 8.0},
		{"capsule", MakeCapsule(1, 3, FTransform::Identity), UE_DOUBLE_PI * 3.0 + 4.0 / 3.0 * UE_DOUBLE_PI},
		{"convex cube", MakeConvex(MakeCubeCorners(FVector3d(1), FVector3d(3))), 8.0},
		{"tetrahedron", MakeConvex({FVector3d(0), FVector3d(1, 0, 0), FVector3d(0, 1, 0), FVector3d(0, 0, 1)}), 1.0 / 6.0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_NEAR(PrepareOrFail(Case.Shape).GetVolume(), Case.Expected, 1e-12);
		// Takes the plain shape without a Prepare call by the caller and must agree with the
		// prepared volume.
		EXPECT_NEAR(TW::ComputeShapeVolume(Case.Shape), Case.Expected, 1e-12);
	}
	// A negative radius is refused, and the volume reported for such a shape is 0.
	EXPECT_EQ(TW::ComputeShapeVolume(MakeSphere(-1, FVector3d(0))), 0.0);
}

TEST(TWShapesOverlap, SpheresTouchingAndSeparatedByTheMargin)
{
	const FTWPreparedShape A = PrepareOrFail(MakeSphere(1, FVector3d(0)));
	struct FCase
	{
		double Gap;
		double Margin;
		bool bOverlap;
	};
	// Gap holds the distance between the centres, so two unit spheres are Gap - 2 apart. At 2.5
	// the surfaces are 0.5 apart: margin 0.4 does not reach and 0.6 does. Touching at 2.0 counts
	// as overlap with margin 0.
	const FCase Cases[] = {{2.0, 0.0, true}, {2.5, 0.4, false}, {2.5, 0.6, true}, {1.0, 0.0, true}, {0.0, 0.0, true}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Gap);
		const FTWPreparedShape B = PrepareOrFail(MakeSphere(1, FVector3d(Case.Gap, 0, 0)));
		EXPECT_EQ(TW::ShapesOverlap(A, B, Case.Margin), Case.bOverlap);
		// The order of the two shapes must not change the answer.
		EXPECT_EQ(TW::ShapesOverlap(B, A, Case.Margin), Case.bOverlap);
	}
	// A shape against itself is the deepest case, with equal centres and no direction between
	// them, and must still report overlap for each kind.
	for (const FTWShape& Shape : MakeShapeZoo())
	{
		const FTWPreparedShape Same = PrepareOrFail(Shape);
		EXPECT_TRUE(TW::ShapesOverlap(Same, Same, 0.0)) << int32(Shape.Type);
	}
	// A shape that was never prepared overlaps nothing, even with a margin far larger than the
	// sphere.
	EXPECT_FALSE(TW::ShapesOverlap(A, FTWPreparedShape(), 100.0));
}

TEST(TWShapesOverlap, GapsBetweenOtherKindsAgainstTheMargin)
{
	const FTWShape Cube = MakeBox(FVector3d(2), FTransform::Identity);
	const FTWShape ConvexCube = MakeConvex(MakeCubeCorners(FVector3d(-1), FVector3d(1)));
	// Turned by 45 degrees, the box points an edge at the cube and reaches sqrt(2) from its
	// centre. The cube face is at x = 1, so this offset leaves a gap of exactly 0.1.
	const FTransform Turned(FQuat(FVector3d(0, 0, 1), UE_DOUBLE_PI / 4), FVector3d(1 + std::sqrt(2.0) + 0.1, 0, 0));
	struct FCase
	{
		const char* Name;
		FTWShape A, B;
		double Gap; // the true distance between the shapes
	};
	// Gaps follow from the sizes: the capsules are 2.5 apart with two radii of 1, leaving 0.5, and
	// their side parts still overlap along Z. The last capsule ends at 3.25 - 1 - 0.5 = 1.75,
	// which is 0.75 above the cube.
	const FCase Cases[] = {
		{"boxes face to face", Cube, MakeBox(FVector3d(2), FTransform(FVector3d(2.001, 0.5, 0.3))), 0.001},
		{"box and a box turned onto its edge", Cube, MakeBox(FVector3d(2), Turned), 0.1},
		{"parallel capsules", MakeCapsule(1, 3, FTransform::Identity), MakeCapsule(1, 3, FTransform(FVector3d(2.5, 0, 1))), 0.5},
		{"convex cube and sphere", ConvexCube, MakeSphere(1, FVector3d(3, 0.2, -0.1)), 1.0},
		{"convex cube and capsule end", ConvexCube, MakeCapsule(0.5, 2, FTransform(FVector3d(0.3, 0.1, 3.25))), 0.75},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FTWPreparedShape A = PrepareOrFail(Case.A);
		const FTWPreparedShape B = PrepareOrFail(Case.B);
		// Margins 10 percent below and above the true gap must give opposite answers, so an error
		// in the measured distance of more than that shows up for either order.
		EXPECT_FALSE(TW::ShapesOverlap(A, B, Case.Gap * 0.9));
		EXPECT_TRUE(TW::ShapesOverlap(A, B, Case.Gap * 1.1));
		EXPECT_FALSE(TW::ShapesOverlap(B, A, Case.Gap * 0.9));
		EXPECT_TRUE(TW::ShapesOverlap(B, A, Case.Gap * 1.1));
	}
}

TEST(TWShapesOverlap, AgreesWithSampledDistances)
{
	// Random pairs of every kind. The sampled distance (the smallest signed distance of one shape's surface samples
	// to the other shape) is never below the true distance and at most the sample spacing above it.
	std::mt19937 Random(31);
	std::uniform_real_distribution<double> Unit(-1.0, 1.0);
	std::uniform_real_distribution<double> Size(0.5, 2.0);
	auto RandomShape = [&](int32 Kind)
	{
		const FTransform Placement(
			FQuat(FVector3d(Unit(Random), Unit(Random), Unit(Random) + 2).GetSafeNormal(), Unit(Random) * 3),
			FVector3d(Unit(Random), Unit(Random), Unit(Random)) * 3.0);
		switch (Kind % 4)
		{
			case 0:
				return MakeBox(FVector3d(Size(Random), Size(Random), Size(Random)) * 2.0, Placement);
			case 1:
				return MakeSphere(Size(Random), Placement.GetTranslation());
			case 2:
				return MakeCapsule(Size(Random) * 0.7, Size(Random), Placement);
			default:
			{
				// The points are made around the origin and then moved one by one, since the
				// placement is not passed to MakeConvex.
				TArray<FVector3d> Points = MakeRandomPoints(24, uint32(Random()), Size(Random), FVector3d(0));
				for (FVector3d& P : Points)
				{
					P = Placement.TransformPosition(P);
				}
				return MakeConvex(Points);
			}
		}
	};
	int32 Decided = 0;
	for (int32 Trial = 0; Trial < 400; ++Trial)
	{
		const FTWPreparedShape A = PrepareOrFail(RandomShape(Trial));
		// A changes kind with each trial and B after every four, so 16 trials cover all ordered
		// pairs of kinds. The margin cycles through three values, which shares no factor with 16,
		// so each pair also meets each margin.
		const FTWPreparedShape B = PrepareOrFail(RandomShape(Trial / 4 + 1));
		double Sampled = PreparedFarDistance;
		TArray<FVector3d> Points;
		A.SampleSurface(3000, Points);
		for (const FVector3d& P : Points)
		{
			Sampled = FMath::Min(Sampled, B.SignedDistance(P));
		}
		B.SampleSurface(3000, Points);
		for (const FVector3d& P : Points)
		{
			Sampled = FMath::Min(Sampled, A.SignedDistance(P));
		}
		// Margins of 0, 0.25 and 0.5 in turn.
		const double Margin = (Trial % 3) * 0.25;
		const bool bOverlap = TW::ShapesOverlap(A, B, Margin);
		// The sampled distance never lies below the true one, so a value under the margin proves
		// overlap. The reverse needs room for the sample spacing: only above margin + 0.3 is
		// separation certain enough to check. Values between the two are left undecided.
		if (Sampled < Margin - 1e-6)
		{
			EXPECT_TRUE(bOverlap) << Trial << " sampled " << Sampled;
			++Decided;
		}
		else if (Sampled > Margin + 0.3)
		{
			EXPECT_FALSE(bOverlap) << Trial << " sampled " << Sampled;
			++Decided;
		}
	}
	// At least 301 of the 400 trials must be decided, so the test cannot pass by landing mostly in
	// the undecided band.
	EXPECT_GT(Decided, 300);
}

TEST(TWMeasureSurfaceDeviation, LargestDistanceOfOneSurfaceFromTheOther)
{
	const FTWShape Inner = MakeBox(FVector3d(2, 2, 2), FTransform::Identity);
	const FTWShape Outer = MakeBox(FVector3d(3, 2, 2), FTransform::Identity);
	// The boxes differ only along X, where the faces lie at 1 and 1.5, so the largest deviation is
	// 0.5.
	EXPECT_NEAR(TW::MeasureSurfaceDeviation(Inner, Outer, 128), 0.5, 1e-12);
	EXPECT_NEAR(TW::MeasureSurfaceDeviation(MakeSphere(1, FVector3d(0)), MakeSphere(1.25, FVector3d(0)), 128), 0.25, 1e-12);
	// With no samples requested the deviation is 0, whereas a refused shape on either side gives
	// the far distance.
	EXPECT_EQ(TW::MeasureSurfaceDeviation(Inner, Inner, 0), 0.0);
	EXPECT_EQ(TW::MeasureSurfaceDeviation(Inner, MakeSphere(0, FVector3d(0)), 128), PreparedFarDistance);
	EXPECT_EQ(TW::MeasureSurfaceDeviation(MakeSphere(0, FVector3d(0)), Inner, 128), PreparedFarDistance);

	TArray<FVector3d> Points = {FVector3d(1)};
	TArray<FVector3d> Normals = {FVector3d(1)};
	TW::SampleShapeSurface(MakeSphere(0, FVector3d(0)), 10, Points, &Normals);
	EXPECT_TRUE(Points.IsEmpty() && Normals.IsEmpty());
	// Twelve samples plus the eight box corners make 20, with one normal for each point.
	TW::SampleShapeSurface(Inner, 12, Points, &Normals);
	EXPECT_EQ(Points.Num(), 20);
	EXPECT_EQ(Normals.Num(), 20);
}
