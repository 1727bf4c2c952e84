/*
 * Tests the conversion of authored shapes into the engine's aggregate collision geometry and the
 * reading back of that geometry into shapes. Shapes come from the TWTest builders, go through
 * ConvertShapesToAggregateGeom, and the resulting elements, return value and error text are
 * checked. The conversion is expected to be all or nothing: a refused list leaves the output
 * untouched, while an accepted list replaces it and clears the error.
 * AppendShapesFromAggregateGeom behaves differently, adding to the array it is given and returning
 * the number added. ASSERT is used where later lines index into a result, EXPECT where the test
 * can usefully go on.
 */
#include "Core/Bake/TWShapeConversion.h"

#include "Authoring/TWShape.h"
#include "PhysicsEngine/AggregateGeom.h"
#include "TWTestShapes.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

FTransform WithScale(const FVector& Scale)
{
	return FTransform(FQuat::Identity, FVector::ZeroVector, Scale);
}

// Passes the four components on without normalising them, because the tests need quaternions that
// are NaN or slightly off unit length.
FTransform WithRotation(double X, double Y, double Z, double W)
{
	return FTransform(FQuat(X, Y, Z, W), FVector::ZeroVector);
}

// A few elements, one of a kind the conversion never writes, so a test can see that nothing was touched.
FKAggregateGeom MakeMarkerGeom()
{
	FKAggregateGeom Geom;
	Geom.BoxElems.Add(FKBoxElem(1, 2, 3));
	Geom.SphereElems.Add(FKSphereElem(4));
	Geom.TaperedCapsuleElems.AddDefaulted();
	return Geom;
}
} // namespace

TEST(TWShapeConversion, FoldsAbsoluteScaleIntoPrimitiveSizes)
{
	// The scale differs per axis so that each size shows which axis it follows. Sphere radius 10
	// becomes 20, matching the largest factor, 2. The capsule's radius 10 also becomes 20, but its
	// length 30 follows Z and becomes 15.
	const FTransform Placed(FRotator(10, 20, 30).Quaternion(), FVector(5, -6, 7), FVector(2, 1, 0.5));
	FTWShape Sphere = TWTest::MakeSphere(10, Placed);
	Sphere.CollisionEnabled = ECollisionEnabled::QueryOnly;
	Sphere.bContributeToMass = false;
	const TArray<FTWShape> Shapes = {Sphere, TWTest::MakeCapsule(10, 30, Placed),
									 TWTest::MakeBox(FVector(10, 20, 30), WithScale(FVector(-1, 2, 1))),
									 TWTest::MakeCapsule(10, 0)};
	FKAggregateGeom Geom;
	// Starts non-empty so that the check after the call proves success clears the text.
	FString Error = TEXT("stale");
	ASSERT_TRUE(TW::ConvertShapesToAggregateGeom(Shapes, Geom, Error)) << *Error;
	EXPECT_TRUE(Error.IsEmpty());
	ASSERT_EQ(Geom.GetElementCount(), 4);

	const FKSphereElem& SphereElem = Geom.SphereElems[0];
	EXPECT_EQ(SphereElem.Radius, 20.0f);
	EXPECT_EQ(SphereElem.Center, FVector(5, -6, 7));
	// "Part" is the default name that MakeShape gives to a shape.
	EXPECT_EQ(SphereElem.GetName(), FName("Part"));
	EXPECT_EQ(SphereElem.GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
	EXPECT_FALSE(SphereElem.GetContributeToMass());

	const FKSphylElem& CapsuleElem = Geom.SphylElems[0];
	EXPECT_EQ(CapsuleElem.Radius, 20.0f);
	EXPECT_EQ(CapsuleElem.Length, 15.0f);
	EXPECT_EQ(CapsuleElem.Center, FVector(5, -6, 7));
	// The engine's quaternion-to-rotator conversion uses its fast arcsine for the pitch.
	EXPECT_TRUE(CapsuleElem.Rotation.Equals(FRotator(10, 20, 30), 1e-4));
	EXPECT_EQ(CapsuleElem.GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
	EXPECT_TRUE(CapsuleElem.GetContributeToMass());
	EXPECT_EQ(Geom.SphylElems[1].Length, 0.0f) << "a capsule without a segment is a sphere-like capsule, not an error";

	// The box has its own scale of (-1, 2, 1), so (10, 20, 30) becomes (10, 40, 30).
	const FKBoxElem& BoxElem = Geom.BoxElems[0];
	EXPECT_EQ(BoxElem.X, 10.0f) << "negative scale counts by its absolute value";
	EXPECT_EQ(BoxElem.Y, 40.0f);
	EXPECT_EQ(BoxElem.Z, 30.0f);
}

TEST(TWShapeConversion, AcceptsRotationsWithinTheEngineNormalisationTolerance)
{
	FKAggregateGeom Geom;
	FString Error;
	// The deciding quantity is the squared length: 1.004 gives 1.008016 and 0.996 gives 0.992016,
	// both within 0.01 of one. The refused 1.005 gives 1.010025, just outside.
	EXPECT_TRUE(TW::ConvertShapesToAggregateGeom({TWTest::MakeBox(FVector(1, 1, 1), WithRotation(0, 0, 0, 1.004))}, Geom, Error))
		<< *Error;
	EXPECT_TRUE(TW::ConvertShapesToAggregateGeom({TWTest::MakeBox(FVector(1, 1, 1), WithRotation(0, 0, 0, 0.996))}, Geom, Error))
		<< *Error;
	EXPECT_FALSE(
		TW::ConvertShapesToAggregateGeom({TWTest::MakeBox(FVector(1, 1, 1), WithRotation(0, 0, 0, 1.005))}, Geom, Error));
	EXPECT_EQ(Error, TEXT("Collision shape has an invalid transform."));
}

TEST(TWShapeConversion, RefusesBadShapesWithTheirReasons)
{
	const double Nan = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	// The messages are compared in full, so rewording one in the conversion means changing it here
	// too.
	const FString Transform = TEXT("Collision shape has an invalid transform.");
	const FString Scale = TEXT("Collision shape scale must be nonzero on every axis.");
	const FString Box = TEXT("Box dimensions must be finite and positive.");
	const FString Sphere = TEXT("Sphere radius must be finite and positive.");
	const FString Capsule = TEXT("Capsule radius must be positive and its segment length nonnegative.");
	const FString ConvexRange = TEXT("Convex shape contains a non-finite vertex or exceeds Chaos float coordinate range.");
	const FString ConvexFlat = TEXT("Convex shape requires at least four non-coplanar vertices.");
	const FString NotFitted = TEXT("Only fitted collision shapes can be converted to native collision.");

	TArray<FVector> WithNan = TWTest::CubeCorners(1);
	// One bad component in one of eight otherwise good vertices must be enough to refuse the
	// shape.
	WithNan[3].Y = Nan;
	TArray<FVector> TooFar = TWTest::CubeCorners(1);
	// Finite as a double but above the largest float, about 3.4e38, so a plain finiteness check on
	// the double would let it through.
	TooFar[5].Z = 1e39;
	// Meets the minimum of four vertices, but all have Z = 0 and enclose no volume. Three fails on
	// the count instead; both give the same message.
	const TArray<FVector> Coplanar = {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(1, 1, 0)};
	const TArray<FVector> Three = {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)};
	FTWShape OutOfRangeType = TWTest::MakeBox(FVector(1, 1, 1));
	OutOfRangeType.Type = static_cast<ETWHullType>(9);

	struct FCase
	{
		const char* What;
		FTWShape Shape;
		FString Message;
	};
	// Each row pairs one fault with its message. A NaN scale is reported as a bad transform, not
	// as a zero scale, and a scale of 1e-9 already counts as zero. In the float range row, 3e38
	// and the scale 2 each fit in a float, but their product 6e38 does not.
	const FCase Cases[] = {
		{"NaN rotation", TWTest::MakeBox(FVector(1, 1, 1), WithRotation(Nan, 0, 0, 1)), Transform},
		{"infinite translation", TWTest::MakeSphere(1, FTransform(FVector(Inf, 0, 0))), Transform},
		{"NaN scale", TWTest::MakeSphere(1, WithScale(FVector(1, Nan, 1))), Transform},
		{"tiny scale", TWTest::MakeSphere(1, WithScale(FVector(1, 1, 1e-9))), Scale},
		{"zero scale on a convex", TWTest::MakeConvex(TWTest::CubeCorners(1), ETWHullType::Convex, WithScale(FVector(0, 1, 1))),
		 Scale},
		{"zero box side", TWTest::MakeBox(FVector(1, 0, 1)), Box},
		{"negative box side", TWTest::MakeBox(FVector(-1, 1, 1)), Box},
		{"box beyond float range", TWTest::MakeBox(FVector(1, 1, 3e38), WithScale(FVector(1, 1, 2))), Box},
		{"zero sphere radius", TWTest::MakeSphere(0), Sphere},
		{"NaN sphere radius", TWTest::MakeSphere(Nan), Sphere},
		{"negative capsule length", TWTest::MakeCapsule(10, -1), Capsule},
		{"zero capsule radius", TWTest::MakeCapsule(0, 10), Capsule},
		{"infinite capsule length", TWTest::MakeCapsule(10, Inf), Capsule},
		{"NaN convex vertex", TWTest::MakeConvex(WithNan), ConvexRange},
		{"convex vertex beyond float range", TWTest::MakeConvex(TooFar), ConvexRange},
		{"three convex vertices", TWTest::MakeConvex(Three), ConvexFlat},
		{"four coplanar vertices", TWTest::MakeConvex(Coplanar), ConvexFlat},
		{"coplanar cylinder", TWTest::MakeConvex(Coplanar, ETWHullType::Cylinder), ConvexFlat},
		{"auto decompose", TWTest::MakeShape(ETWHullType::AutoDecompose), NotFitted},
		{"unknown type", OutOfRangeType, NotFitted},
	};
	for (const FCase& Case : Cases)
	{
		// Fresh marker geometry per row keeps a change made by one failing case from showing up in
		// the next.
		FKAggregateGeom Geom = MakeMarkerGeom();
		FString Error;
		EXPECT_FALSE(TW::ConvertShapesToAggregateGeom({Case.Shape}, Geom, Error)) << Case.What;
		EXPECT_EQ(Error, Case.Message) << Case.What;
		EXPECT_TRUE(Geom == MakeMarkerGeom()) << Case.What;
	}
}

TEST(TWShapeConversion, ConvexKeepsEveryTransformedVertexAndIndexesItsHull)
{
	// Eight corners at indices 0 to 7 plus the centre at index 8, which lies inside the hull.
	TArray<FVector> Points = TWTest::CubeCorners(1);
	Points.Add(FVector::ZeroVector);
	// Scale applies first, then the yaw of 90 degrees, then the translation. Corner (1, 1, 1)
	// becomes (2, 3, 4), then (-3, 2, 4), then (97, 2, 4). The turn swaps the X and Y extents,
	// which is why the bounds below reach 3 along X and 2 along Y.
	const FTransform Placement(FRotator(0, 90, 0).Quaternion(), FVector(100, 0, 0), FVector(2, 3, 4));
	const TArray<FTWShape> Shapes = {TWTest::MakeConvex(Points, ETWHullType::Convex, Placement),
									 TWTest::MakeConvex(TWTest::CubeCorners(5), ETWHullType::Cylinder)};
	FKAggregateGeom Geom;
	FString Error;
	ASSERT_TRUE(TW::ConvertShapesToAggregateGeom(Shapes, Geom, Error)) << *Error;
	ASSERT_EQ(Geom.ConvexElems.Num(), 2) << "a cylinder is carried as a convex element";
	EXPECT_EQ(Geom.GetElementCount(), 2);

	const FKConvexElem& Convex = Geom.ConvexElems[0];
	ASSERT_EQ(Convex.VertexData.Num(), 9) << "interior points are kept";
	for (int32 I = 0; I < Points.Num(); ++I)
	{
		EXPECT_EQ(Convex.VertexData[I], Placement.TransformPosition(Points[I])) << I;
	}
	// Six cube faces of two triangles each, with three indices per triangle.
	ASSERT_EQ(Convex.IndexData.Num(), 12 * 3);
	for (const int32 Index : Convex.IndexData)
	{
		EXPECT_TRUE(Index >= 0 && Index < 8) << "the centre is no hull vertex: " << Index;
	}
	// The placement is already in the vertices, so an element transform other than identity would
	// apply it twice.
	EXPECT_TRUE(Convex.GetTransform().Equals(FTransform::Identity, 0.0));
	EXPECT_TRUE(Convex.ElemBox.IsValid);
	EXPECT_TRUE(Convex.ElemBox.Min.Equals(FVector(100 - 3, -2, -4), 1e-9)) << *Convex.ElemBox.Min.ToString();
	EXPECT_TRUE(Convex.ElemBox.Max.Equals(FVector(100 + 3, 2, 4), 1e-9)) << *Convex.ElemBox.Max.ToString();
	EXPECT_EQ(Geom.ConvexElems[1].IndexData.Num(), 12 * 3);
}

TEST(TWShapeConversion, FailureLeavesTheOutputAsItWasAndSuccessReplacesIt)
{
	// The bad capsule sits third, with valid shapes on both sides, so a conversion that wrote
	// elements as it went would leave the first two behind.
	const TArray<FTWShape> Shapes = {TWTest::MakeBox(FVector(1, 2, 3)), TWTest::MakeSphere(2), TWTest::MakeCapsule(1, -1),
									 TWTest::MakeSphere(3), TWTest::MakeConvex(TWTest::CubeCorners(1))};
	FKAggregateGeom Geom = MakeMarkerGeom();
	FString Error;
	EXPECT_FALSE(TW::ConvertShapesToAggregateGeom(Shapes, Geom, Error));
	EXPECT_EQ(Error, TEXT("Capsule radius must be positive and its segment length nonnegative."));
	EXPECT_TRUE(Geom == MakeMarkerGeom());

	// Geom still holds the marker elements and Error the refusal text, so this call shows both
	// being replaced.
	ASSERT_TRUE(TW::ConvertShapesToAggregateGeom({TWTest::MakeSphere(3)}, Geom, Error));
	EXPECT_TRUE(Error.IsEmpty()) << "the error of an earlier call is cleared";
	EXPECT_EQ(Geom.GetElementCount(), 1) << "earlier content is replaced, the tapered capsule included";
	// An empty list is valid input and empties the geometry.
	ASSERT_TRUE(TW::ConvertShapesToAggregateGeom({}, Geom, Error));
	EXPECT_EQ(Geom.GetElementCount(), 0);
}

TEST(TWShapeConversion, EveryFittedKindRoundTripsThroughEngineElements)
{
	// Has no scale, because scale is folded into the sizes and cannot be recovered; shapes read
	// back have a scale of one.
	const FTransform Placed(FRotator(15, -40, 70).Quaternion(), FVector(1, 2, 3));
	FTWShape Box = TWTest::MakeBox(FVector(4, 5, 6), Placed);
	Box.CollisionEnabled = ECollisionEnabled::PhysicsOnly;
	FTWShape Sphere = TWTest::MakeSphere(7, FTransform(FVector(-1, 0, 2)));
	Sphere.bContributeToMass = false;
	const FTWShape Capsule = TWTest::MakeCapsule(2, 9, Placed);
	TArray<FVector> Points = TWTest::CubeCorners(3);
	Points.Add(FVector(0, 0, 5));
	// Keeps the identity transform, since a placement would be baked into the vertices and they
	// would not come back equal.
	const FTWShape Convex = TWTest::MakeConvex(Points);
	const FTWShape Cylinder = TWTest::MakeConvex(TWTest::CubeCorners(2), ETWHullType::Cylinder);

	FKAggregateGeom Geom;
	FString Error;
	// The input order deliberately differs from the order by kind in which the shapes are read
	// back.
	ASSERT_TRUE(TW::ConvertShapesToAggregateGeom({Convex, Capsule, Box, Cylinder, Sphere}, Geom, Error)) << *Error;
	TArray<FTWShape> Back;
	ASSERT_EQ(TW::AppendShapesFromAggregateGeom(Geom, Back), 5);
	// Read back by kind: boxes, spheres, capsules, then convex elements in their order.
	const FTWShape* Expected[] = {&Box, &Sphere, &Capsule, &Convex, &Cylinder};
	// Transforms are compared by where they send this off-axis point, so two quaternions of
	// opposite sign that describe the same rotation still match.
	const FVector Probe(0.3, -0.7, 1.1);
	for (int32 I = 0; I < 5; ++I)
	{
		const FTWShape& Want = *Expected[I];
		const FTWShape& Got = Back[I];
		// A cylinder is stored as a convex element, so its original type is lost and it returns as
		// Convex.
		EXPECT_EQ(Got.Type, Want.Type == ETWHullType::Cylinder ? ETWHullType::Convex : Want.Type) << I;
		EXPECT_EQ(Got.Name, Want.Name) << I;
		EXPECT_EQ(Got.CollisionEnabled, Want.CollisionEnabled) << I;
		EXPECT_EQ(Got.bContributeToMass, Want.bContributeToMass) << I;
		EXPECT_FALSE(Got.HullId.IsValid()) << I;
		EXPECT_TRUE(Got.Transform.TransformPosition(Probe).Equals(Want.Transform.TransformPosition(Probe), 1e-5)) << I;
		EXPECT_EQ(Got.Transform.GetScale3D(), FVector::OneVector) << I;
		// Exact comparison works for the sizes because these small whole numbers survive storage
		// as float unchanged.
		EXPECT_EQ(Got.Dimensions, Want.Dimensions) << I;
		EXPECT_EQ(Got.Radius, Want.Radius) << I;
		EXPECT_EQ(Got.Length, Want.Length) << I;
		EXPECT_EQ(Got.Vertices, Want.Vertices) << I;
	}
}

TEST(TWShapeConversion, ReadingBackSkipsConvexElementsWithTooFewVerticesAndOtherKinds)
{
	FKAggregateGeom Geom;
	Geom.BoxElems.Add(FKBoxElem(1, 2, 3));
	Geom.BoxElems.Add(FKBoxElem(4, 5, 6));
	Geom.SphereElems.Add(FKSphereElem(7));
	// Flat must be filled before the next element is added to ConvexElems, since that may
	// reallocate the array and invalidate the reference.
	FKConvexElem& Flat = Geom.ConvexElems.AddDefaulted_GetRef();
	Flat.VertexData = {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)};
	Geom.TaperedCapsuleElems.AddDefaulted();
	FKConvexElem& Moved = Geom.ConvexElems.AddDefaulted_GetRef();
	Moved.VertexData = TWTest::CubeCorners(1);
	Moved.SetTransform(FTransform(FVector(50, 0, 0)));

	// The existing sphere must stay at index 0. Two boxes, one sphere and the eight-vertex convex
	// are appended, so the call returns 4 while the array holds 5; the three-vertex convex and the
	// tapered capsule are skipped.
	TArray<FTWShape> Shapes = {TWTest::MakeSphere(1)};
	EXPECT_EQ(TW::AppendShapesFromAggregateGeom(Geom, Shapes), 4);
	ASSERT_EQ(Shapes.Num(), 5);
	EXPECT_EQ(Shapes[1].Type, ETWHullType::Box);
	EXPECT_EQ(Shapes[2].Dimensions, FVector(4, 5, 6));
	EXPECT_EQ(Shapes[3].Type, ETWHullType::Sphere);
	EXPECT_EQ(Shapes[3].Radius, 7.0);
	EXPECT_EQ(Shapes[4].Vertices, TWTest::CubeCorners(1)) << "vertices as stored; the element's transform is not applied";
	EXPECT_TRUE(Shapes[4].Transform.Equals(FTransform::Identity, 0.0));
}
