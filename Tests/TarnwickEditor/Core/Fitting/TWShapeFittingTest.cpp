/*
 * Checks shape fitting through its two entry points, one for a point set and one for selected mesh
 * triangles. The tests cover refused settings, coordinates and types, cancellation, inflation,
 * vertex budgets and the placement of the result. On failure they compare the error text, and in
 * several tests a sentinel shape shows that the output was left alone. On success they measure the
 * result with MaxOutsideDistance or against values worked by hand.
 */
#include "Core/Fitting/TWShapeFitting.h"

#include "Core/Geometry/TWMesh.h"
#include "TWFittingTestUtils.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr ETWHullType FittedTypes[] = {ETWHullType::Convex, ETWHullType::Box, ETWHullType::Sphere, ETWHullType::Capsule,
									   ETWHullType::Cylinder};
// Differs from the list above by AutoDecompose, which the single-shape fitter refuses, so only the
// cancellation test uses this one.
constexpr ETWHullType AllTypes[] = {ETWHullType::Convex,  ETWHullType::Box,		 ETWHullType::Sphere,
									ETWHullType::Capsule, ETWHullType::Cylinder, ETWHullType::AutoDecompose};
const TCHAR* const InvalidInput = TEXT("Fitting requires points and valid finite settings.");

// Used for failure output only. Values outside the enumeration also fall to the default, so they
// print as AutoDecompose.
const TCHAR* TypeName(ETWHullType Type)
{
	switch (Type)
	{
		case ETWHullType::Convex:
			return TEXT("Convex");
		case ETWHullType::Box:
			return TEXT("Box");
		case ETWHullType::Sphere:
			return TEXT("Sphere");
		case ETWHullType::Capsule:
			return TEXT("Capsule");
		case ETWHullType::Cylinder:
			return TEXT("Cylinder");
		default:
			return TEXT("AutoDecompose");
	}
}

// A radius of -7 cannot be mistaken for a fitted one, so finding it after a refused call shows
// that the output was not written.
FTWShape MakeSentinelShape()
{
	FTWShape Shape;
	Shape.Name = FName(TEXT("Untouched"));
	Shape.Radius = -7.0;
	return Shape;
}

// A cube mesh of side 2 around Offset.
FTWMesh MakeCubeMesh(const FVector3d& Offset)
{
	FTWMesh Mesh;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		// Bit 0 of the index picks X, bit 1 Y and bit 2 Z; corner 5 is (1, -1, 1) before the
		// offset. Corners 0 to 3 thus share the lower Z.
		Mesh.Vertices.Add(Offset + FVector3d(Corner & 1 ? 1 : -1, Corner & 2 ? 1 : -1, Corner & 4 ? 1 : -1));
	}
	// The first two triangles make up the lower Z face, and the triangle selection test relies on
	// them being at positions 0 and 1.
	Mesh.Triangles = {FIntVector3(0, 2, 1), FIntVector3(1, 2, 3), FIntVector3(4, 5, 6), FIntVector3(5, 7, 6),
					  FIntVector3(0, 1, 4), FIntVector3(1, 5, 4), FIntVector3(2, 6, 3), FIntVector3(3, 6, 7),
					  FIntVector3(0, 4, 2), FIntVector3(2, 4, 6), FIntVector3(1, 3, 5), FIntVector3(3, 7, 5)};
	return Mesh;
}
} // namespace

TEST(TWShapeFitting, InvalidPointsOrSettingsAreRefusedForEveryType)
{
	const TArray<FVector3d> Points = TWFittingTest::MakeBoxCloud(20, FVector3d(1.0), FVector3d(0.0), 1);
	struct FCase
	{
		const char* Name;
		// Lambdas without captures convert to this plain function pointer, so a case carries only
		// its one change to the default settings.
		void (*Change)(FTWFitSettings&);
		bool bNoPoints;
		const TCHAR* Error; // null: accepted
	};
	// The limits are inclusive: 65536 vertices and 128 sides pass, one more is refused. The checks
	// hold for each fitted type, so a bad side count refuses even a sphere.
	const FCase Cases[] = {
		{"no points", [](FTWFitSettings&) {}, true, InvalidInput},
		{"zero tolerance", [](FTWFitSettings& S) { S.Tolerance = 0.0; }, false, InvalidInput},
		{"negative tolerance", [](FTWFitSettings& S) { S.Tolerance = -1.0; }, false, InvalidInput},
		{"NaN tolerance", [](FTWFitSettings& S) { S.Tolerance = std::numeric_limits<double>::quiet_NaN(); }, false, InvalidInput},
		{"MaxVertices 3", [](FTWFitSettings& S) { S.MaxVertices = 3; }, false, InvalidInput},
		{"MaxVertices 65537", [](FTWFitSettings& S) { S.MaxVertices = 65537; }, false, InvalidInput},
		{"CylinderSides 2", [](FTWFitSettings& S) { S.CylinderSides = 2; }, false, InvalidInput},
		{"CylinderSides 129", [](FTWFitSettings& S) { S.CylinderSides = 129; }, false, InvalidInput},
		{"NaN inflate", [](FTWFitSettings& S) { S.Inflate = std::numeric_limits<double>::quiet_NaN(); }, false, InvalidInput},
		{"infinite inflate", [](FTWFitSettings& S) { S.Inflate = std::numeric_limits<double>::infinity(); }, false, InvalidInput},
		{"MaxVertices 65536", [](FTWFitSettings& S) { S.MaxVertices = 65536; }, false, nullptr},
		{"CylinderSides 128", [](FTWFitSettings& S) { S.CylinderSides = 128; }, false, nullptr},
	};
	for (const FCase& C : Cases)
	{
		FTWFitSettings Settings;
		C.Change(Settings);
		for (const ETWHullType Type : FittedTypes)
		{
			FTWShape Shape = MakeSentinelShape();
			// Starts filled, so that the accepted cases show that success clears old text.
			FString Error = TEXT("stale");
			const bool bOk = TW::FitShape(C.bNoPoints ? TArrayView<const FVector3d>() : TArrayView<const FVector3d>(Points), Type,
										  Settings, Shape, Error);
			if (C.Error)
			{
				EXPECT_FALSE(bOk) << C.Name << " " << TypeName(Type);
				EXPECT_STREQ(*Error, C.Error) << C.Name << " " << TypeName(Type);
				EXPECT_EQ(Shape.Name, FName(TEXT("Untouched"))) << C.Name;
			}
			else
			{
				EXPECT_TRUE(bOk) << C.Name << " " << TypeName(Type) << ": " << *Error;
				EXPECT_TRUE(Error.IsEmpty()) << C.Name;
			}
		}
	}
}

TEST(TWShapeFitting, BadCoordinatesAndUnsupportedTypesGiveTheirMessages)
{
	// Both ends are finite, but their difference of 3e308 exceeds the largest double, about
	// 1.8e308. The range check has to catch what the finite check lets through.
	const double Huge = 1.5e308;
	struct FCase
	{
		const char* Name;
		TArray<FVector3d> Points;
		ETWHullType Type;
		const TCHAR* Error;
	};
	// A lone point is valid input as such, so the convex type refuses it with its geometry message
	// and not the general one. The type value 9 is answered like AutoDecompose.
	const FCase Cases[] = {
		{"NaN coordinate",
		 {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, std::numeric_limits<double>::quiet_NaN(), 0), FVector3d(0, 0, 1)},
		 ETWHullType::Box,
		 TEXT("Point set contains non-finite coordinates.")},
		{"infinite coordinate",
		 {FVector3d(0, 0, 0), FVector3d(std::numeric_limits<double>::infinity(), 0, 0)},
		 ETWHullType::Sphere,
		 TEXT("Point set contains non-finite coordinates.")},
		{"overflowing range",
		 {FVector3d(-Huge, 0, 0), FVector3d(Huge, 0, 0), FVector3d(0, 1, 0)},
		 ETWHullType::Box,
		 TEXT("Mesh coordinate range is too large for reliable fitting.")},
		{"auto decompose",
		 {FVector3d(0, 0, 0), FVector3d(1, 0, 0)},
		 ETWHullType::AutoDecompose,
		 TEXT("Auto Decompose requires a decomposition backend, not a single-shape fitter.")},
		{"value above cylinder",
		 {FVector3d(0, 0, 0), FVector3d(1, 0, 0)},
		 ETWHullType(9),
		 TEXT("Auto Decompose requires a decomposition backend, not a single-shape fitter.")},
		{"one point as convex",
		 {FVector3d(1, 2, 3)},
		 ETWHullType::Convex,
		 TEXT("Convex fitting requires at least four non-coplanar points.")},
		{"coplanar convex",
		 {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0), FVector3d(1, 1, 0)},
		 ETWHullType::Convex,
		 TEXT("Convex fitting requires at least four non-coplanar points.")},
	};
	for (const FCase& C : Cases)
	{
		FTWShape Shape = MakeSentinelShape();
		FString Error;
		EXPECT_FALSE(TW::FitShape(C.Points, C.Type, FTWFitSettings(), Shape, Error)) << C.Name;
		EXPECT_STREQ(*Error, C.Error) << C.Name;
		EXPECT_DOUBLE_EQ(Shape.Radius, -7.0) << C.Name;
	}
}

TEST(TWShapeFitting, InflateBeyondTheNormalizedRangeFailsInsteadOfGivingInfiniteShapes)
{
	// Normalized by a half extent of 5e-11, an inflate of 1e300 overflows; no kind may come back with infinite geometry.
	TArray<FVector3d> Cube;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Cube.Add(FVector3d(Corner & 1 ? 1e-10 : 0.0, Corner & 2 ? 1e-10 : 0.0, Corner & 4 ? 1e-10 : 0.0));
	}
	FTWFitSettings Settings;
	// 1e300 is finite and passes the settings check. Divided by 5e-11 it becomes 2e310, beyond the
	// range of a double, so the failure has to be noticed later in the fit.
	Settings.Inflate = 1e300;
	for (const ETWHullType Type : FittedTypes)
	{
		FTWShape Shape = MakeSentinelShape();
		FString Error;
		EXPECT_FALSE(TW::FitShape(Cube, Type, Settings, Shape, Error)) << TypeName(Type);
		EXPECT_STREQ(*Error, TEXT("Fitting failed due to numerical instability.")) << TypeName(Type);
		EXPECT_DOUBLE_EQ(Shape.Radius, -7.0) << TypeName(Type);
	}
}

TEST(TWShapeFitting, CancellationStopsTheFitAtEveryPoll)
{
	const TArray<FVector3d> Points = TWFittingTest::MakeBoxCloud(10000, FVector3d(3.0, 2.0, 1.0), FVector3d(5.0), 2);
	FTWFitSettings Invalid;
	Invalid.Tolerance = 0.0;
	for (const ETWHullType Type : AllTypes)
	{
		// A cancel at entry wins over invalid settings.
		FTWShape Shape = MakeSentinelShape();
		FString Error;
		// A zero tolerance and AutoDecompose would each be refused, yet the text must say
		// Cancelled, so the first poll has to come before those checks.
		EXPECT_FALSE(TW::FitShape(Points, Type, Invalid, Shape, Error, [] { return true; })) << TypeName(Type);
		EXPECT_STREQ(*Error, TEXT("Cancelled"));

		// A run that is not cancelled is refused for this type, so there is no full fit whose
		// polls could be counted.
		if (Type == ETWHullType::AutoDecompose)
		{
			continue;
		}
		int32 TotalPolls = 0;
		// The counter rises on each poll and is never below zero, so this run completes and yields
		// the number of polls of a full fit.
		ASSERT_TRUE(TW::FitShape(Points, Type, FTWFitSettings(), Shape, Error, [&TotalPolls] { return ++TotalPolls < 0; }));
		// Entry, three during the scan of 10000 points, the searches' own polls, and one before assembly.
		EXPECT_GE(TotalPolls, 5) << TypeName(Type);
		// Poll 1 is covered above. The stride spreads a handful of cancels over the run: 70 polls
		// give a step of 10 and cancels at 2, 12 and so on to 62, while fewer than 14 polls give a
		// step of 1. This relies on equal fits polling equally often.
		for (int32 CancelAt = 2; CancelAt <= TotalPolls; CancelAt += FMath::Max(1, TotalPolls / 7))
		{
			FTWShape Cancelled = MakeSentinelShape();
			int32 Polls = 0;
			EXPECT_FALSE(TW::FitShape(Points, Type, FTWFitSettings(), Cancelled, Error, [&] { return ++Polls >= CancelAt; }))
				<< TypeName(Type) << " " << CancelAt;
			EXPECT_STREQ(*Error, TEXT("Cancelled"));
			// After a true answer the callback must not be asked again, otherwise the count would
			// pass CancelAt.
			EXPECT_EQ(Polls, CancelAt);
			EXPECT_DOUBLE_EQ(Cancelled.Radius, -7.0);
		}
		// The last poll comes after every search, so cancelling there still discards the shape.
		int32 Polls = 0;
		EXPECT_FALSE(TW::FitShape(Points, Type, FTWFitSettings(), Shape, Error, [&] { return ++Polls >= TotalPolls; }));
	}
}

TEST(TWShapeFitting, EveryShapeContainsItsPointsWithinTolerance)
{
	const FQuat Turn = FRotator(21.0, -37.0, 52.0).Quaternion();
	struct FInput
	{
		const char* Name;
		TArray<FVector3d> Points;
		bool bSolid; // false: no convex fit ("at least four non-coplanar points")
	};
	// The last three sets have no volume, and all types but convex must still enclose them. The
	// far cloud has half extents of 0.01 to 0.03 at coordinates up to 3e5, where little precision
	// is left for its own shape.
	const FInput Inputs[] = {
		{"turned box cloud",
		 TWFittingTest::Transformed(TWFittingTest::MakeBoxCloud(600, FVector3d(40.0, 12.0, 5.0), FVector3d(0.0), 3), Turn,
									FVector3d(100.0, -50.0, 20.0)),
		 true},
		{"big sphere cloud", TWFittingTest::MakeSphereCloud(3000, 250.0, FVector3d(-1000.0, 300.0, 0.0), 4), true},
		{"small far cloud", TWFittingTest::MakeBoxCloud(80, FVector3d(0.02, 0.01, 0.03), FVector3d(1e5, 2e5, -3e5), 5), true},
		{"collinear", {FVector3d(0, 0, 0), FVector3d(1, 2, 3), FVector3d(2, 4, 6), FVector3d(-1, -2, -3)}, false},
		{"flat square",
		 {FVector3d(0, 0, 7), FVector3d(10, 0, 7), FVector3d(10, 10, 7), FVector3d(0, 10, 7), FVector3d(5, 5, 7)},
		 false},
		{"single point", {FVector3d(-3.0, 8.0, 0.5)}, false},
	};
	for (const FInput& Input : Inputs)
	{
		for (const double Inflate : {0.0, 0.5})
		{
			for (const ETWHullType Type : FittedTypes)
			{
				FTWFitSettings Settings;
				Settings.Inflate = Inflate;
				Settings.MaxVertices = 24;
				FTWShape Shape;
				FString Error;
				const bool bOk = TW::FitShape(Input.Points, Type, Settings, Shape, Error);
				if (Type == ETWHullType::Convex && !Input.bSolid)
				{
					EXPECT_FALSE(bOk);
					EXPECT_STREQ(*Error, TEXT("Convex fitting requires at least four non-coplanar points."));
					continue;
				}
				ASSERT_TRUE(bOk) << Input.Name << " " << TypeName(Type) << ": " << *Error;
				EXPECT_EQ(Shape.Type, Type);
				// Fitting assigns no identity: the id is empty and the name is none, so both are
				// left to the caller.
				EXPECT_EQ(Shape.HullId, FGuid());
				EXPECT_EQ(Shape.Name, NAME_None);
				EXPECT_EQ(Shape.CollisionEnabled, ECollisionEnabled::QueryAndPhysics);
				EXPECT_TRUE(Shape.bContributeToMass);
				// The first part comes to 1e-3, a relative error of 1e-9 on coordinates of size
				// 1e6; the second is what the fit itself may add.
				const double Slack = 1e-9 * 1e6 + Settings.Tolerance;
				// An inflate of 0.5 must leave each point 0.5 deep, less the slack.
				EXPECT_LE(TWFittingTest::MaxOutsideDistance(Shape, Input.Points), Slack - Inflate)
					<< Input.Name << " " << TypeName(Type) << " inflate " << Inflate;
				if (Type == ETWHullType::Convex || Type == ETWHullType::Cylinder)
				{
					EXPECT_LE(Shape.Vertices.Num(), Settings.MaxVertices) << Input.Name;
					// The vertices are in the space of the input points, so the transform has to
					// be exactly the identity. MaxOutsideDistance also reads them without applying
					// it.
					EXPECT_TRUE(Shape.Transform.Equals(FTransform::Identity, 0.0)) << Input.Name;
				}
				else
				{
					EXPECT_TRUE(Shape.Vertices.IsEmpty()) << Input.Name;
				}
			}
		}
	}
}

TEST(TWShapeFitting, SinglePointGivesToleranceSizedShapes)
{
	const TArray<FVector3d> One = {FVector3d(3, -4, 5)};
	FTWFitSettings Settings;
	Settings.Tolerance = 0.25;
	FTWShape Shape;
	FString Error;
	ASSERT_TRUE(TW::FitShape(One, ETWHullType::Box, Settings, Shape, Error));
	// With no extent to measure, the tolerance serves as the half extent on each axis: 0.25 each
	// way gives sides of 0.5.
	EXPECT_EQ(Shape.Dimensions, FVector3d(0.5, 0.5, 0.5));
	EXPECT_EQ(Shape.Transform.GetTranslation(), One[0]);
	EXPECT_EQ(Shape.Transform.GetRotation(), FQuat::Identity);

	for (const double Inflate : {0.0, 0.1, 2.0})
	{
		Settings.Inflate = Inflate;
		ASSERT_TRUE(TW::FitShape(One, ETWHullType::Sphere, Settings, Shape, Error));
		// The tolerance is a lower limit here, not an addition: an inflate of 0.1 gives 0.25 and
		// not 0.35, while 2.0 gives 2.0.
		EXPECT_DOUBLE_EQ(Shape.Radius, FMath::Max(0.25, Inflate));
		EXPECT_EQ(Shape.Transform.GetTranslation(), One[0]);
	}
}

TEST(TWShapeFitting, NegativeInflateCollapsesThinShapesOnly)
{
	// A slab 10 x 10 x 1: an inflate of -0.6 removes more than half the thickness.
	TArray<FVector3d> Slab = TWFittingTest::MakeBoxCloud(300, FVector3d(5.0, 5.0, 0.5), FVector3d(0.0), 6);
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		// Random points stay short of the faces, so the corners are added to make the half extents
		// exactly 5, 5 and 0.5.
		Slab.Add(FVector3d(Corner & 1 ? 5 : -5, Corner & 2 ? 5 : -5, Corner & 4 ? 0.5 : -0.5));
	}
	FTWFitSettings Settings;
	Settings.Inflate = -0.6;
	// Keeps the box on the world axes, so the thin side is 1 and would become 1 - 2 * 0.6 = -0.2.
	Settings.bUseAxisAlignedBox = true;
	FTWShape Shape;
	FString Error;
	EXPECT_FALSE(TW::FitShape(Slab, ETWHullType::Box, Settings, Shape, Error));
	EXPECT_STREQ(*Error, TEXT("Negative inflate collapses the fitted box."));
	ASSERT_TRUE(TW::FitShape(Slab, ETWHullType::Sphere, Settings, Shape, Error)) << *Error;
	// A corner is sqrt(25 + 25 + 0.25) from the centre, about 7.09; taking off 0.6 leaves about
	// 6.49.
	EXPECT_NEAR(Shape.Radius, FMath::Sqrt(50.25) - 0.6, 1e-6);

	// Exceeds the sphere's radius of about 7.09, so even the shape that survived above now
	// collapses.
	Settings.Inflate = -10.0;
	EXPECT_FALSE(TW::FitShape(Slab, ETWHullType::Sphere, Settings, Shape, Error));
	EXPECT_STREQ(*Error, TEXT("Negative inflate collapses the fitted sphere."));
	for (const ETWHullType Type : {ETWHullType::Capsule, ETWHullType::Cylinder})
	{
		EXPECT_FALSE(TW::FitShape(Slab, Type, Settings, Shape, Error));
		EXPECT_STREQ(*Error, TEXT("Negative inflate collapses the axial shape."));
	}
	EXPECT_FALSE(TW::FitShape(Slab, ETWHullType::Convex, Settings, Shape, Error));
	EXPECT_STREQ(*Error, TEXT("Negative inflate collapses the convex hull."));
}

TEST(TWShapeFitting, CylinderVertexCountFollowsSidesAndBudget)
{
	const TArray<FVector3d> Points = TWFittingTest::MakeBoxCloud(200, FVector3d(1.0, 1.0, 3.0), FVector3d(2.0), 7);
	struct FCase
	{
		int32 MaxVertices;
		int32 Sides;
		int32 Expected; // 0: refused
	};
	// A prism has two vertices per side, so the side count is the smaller of Sides and MaxVertices
	// / 2, and it must be at least 3. A cap of 5 allows 2 sides and is refused, 6 allows 3, and 64
	// reduces 40 sides to 32, which gives 64 vertices. The cap of 255 leaves 3 sides as they are.
	const FCase Cases[] = {{5, 16, 0}, {6, 16, 6}, {4, 3, 0}, {64, 16, 32}, {64, 40, 64}, {255, 3, 6}};
	for (const FCase& C : Cases)
	{
		FTWFitSettings Settings;
		Settings.MaxVertices = C.MaxVertices;
		Settings.CylinderSides = C.Sides;
		FTWShape Shape;
		FString Error;
		const bool bOk = TW::FitShape(Points, ETWHullType::Cylinder, Settings, Shape, Error);
		if (C.Expected == 0)
		{
			EXPECT_FALSE(bOk) << C.MaxVertices;
			EXPECT_STREQ(*Error, TEXT("Cylinder fitting needs a vertex cap of at least six."));
			continue;
		}
		ASSERT_TRUE(bOk) << C.MaxVertices;
		EXPECT_EQ(Shape.Vertices.Num(), C.Expected) << C.MaxVertices;
		EXPECT_LE(TWFittingTest::MaxOutsideDistance(Shape, Points), 1e-9) << C.MaxVertices;
		// Radius is the inscribed circle, Length the full height of the prism.
		EXPECT_GT(Shape.Length, 5.5);
		// The cloud's cross-section is a square of half side 1 whose corners reach out to sqrt(2),
		// so a circle that covers it has to be wider than 1.
		EXPECT_GT(Shape.Radius, 1.0);
	}
}

TEST(TWShapeFitting, CapsuleCarriesItsPlacementInTheTransform)
{
	const FQuat Turn = FRotator(0.0, 0.0, 90.0).Quaternion(); // local Z onto world -Y
	TArray<FVector3d> Rod;
	// Forty-one rings of eight points, each on a circle of radius 1, run from -5 to 5 along the
	// local Z axis, so the rod is centred on the offset.
	for (int32 I = 0; I <= 40; ++I)
	{
		for (int32 K = 0; K < 8; ++K)
		{
			const double A = K * 3.141592653589793 / 4.0;
			Rod.Add(FVector3d(10.0, 20.0, 30.0) + Turn.RotateVector(FVector3d(FMath::Cos(A), FMath::Sin(A), I * 0.25 - 5.0)));
		}
	}
	FTWShape Shape;
	FString Error;
	ASSERT_TRUE(TW::FitShape(Rod, ETWHullType::Capsule, FTWFitSettings(), Shape, Error));
	EXPECT_TRUE(Shape.Vertices.IsEmpty());
	EXPECT_NEAR((Shape.Transform.GetTranslation() - FVector3d(10.0, 20.0, 30.0)).Size(), 0.0, 1e-6);
	// The axis may point either way along Y, since a capsule is the same from both ends.
	EXPECT_NEAR(FMath::Abs(Shape.Transform.GetRotation().GetAxisZ().Y), 1.0, 1e-6);
	EXPECT_GT(Shape.Length, 7.0);
	// The segment may stop short of the end rings. With a radius of 1.01 a cap still covers points
	// 1 from the axis up to sqrt(1.01 * 1.01 - 1), about 0.14, past the segment's end, so a length
	// of about 9.72 is enough.
	EXPECT_LT(Shape.Length, 10.0);
	EXPECT_NEAR(Shape.Radius, 1.0, 1e-2);
}

TEST(TWShapeFitting, TrianglesFitTheirSelectedVerticesOrReportTheMeshMessage)
{
	const FTWMesh Mesh = MakeCubeMesh(FVector3d(10.0, 0.0, 0.0));
	FTWShape Shape = MakeSentinelShape();
	FString Error;
	const TArray<int32> Bad = {0, 99};
	// The mesh has 12 triangles, so index 99 refuses the whole selection even though index 0 is
	// valid.
	EXPECT_FALSE(TW::FitShapeToTriangles(Mesh, Bad, ETWHullType::Box, FTWFitSettings(), Shape, Error));
	EXPECT_STREQ(*Error, TEXT("Triangle selection contains an invalid index."));
	EXPECT_DOUBLE_EQ(Shape.Radius, -7.0);

	// An empty selection stands for the whole mesh: all eight corners come back, in mesh order.
	ASSERT_TRUE(TW::FitShapeToTriangles(Mesh, {}, ETWHullType::Convex, FTWFitSettings(), Shape, Error));
	EXPECT_EQ(Shape.Vertices, TArray<FVector3d>(Mesh.Vertices));
	const TArray<int32> Bottom = {0, 1};
	ASSERT_TRUE(TW::FitShapeToTriangles(Mesh, Bottom, ETWHullType::Box, FTWFitSettings(), Shape, Error));
	// The box is centred on the selected face, not on the cube, so the unselected corners had no
	// influence.
	EXPECT_NEAR(Shape.Transform.GetTranslation().Z, -1.0, 1e-12);
	// Four coplanar corners have no thickness, so the box gets 0.01 to each side of their plane
	// instead of a zero dimension.
	EXPECT_NEAR(FMath::Min(Shape.Dimensions.X, FMath::Min(Shape.Dimensions.Y, Shape.Dimensions.Z)), 0.02, 1e-12);
}

TEST(TWShapeFitting, TurnedBoxComesBackWithItsSidesAndCentre)
{
	// The turn takes the sides off the world axes. An axis-aligned box would measure about 4.46 by
	// 3.73 here, so sides of 4 and 2 show that the orientation was found.
	const FQuat Turn(FVector3d(0, 0, 1), FMath::DegreesToRadians(30.0));
	const FVector3d Center(12.0, -3.0, 7.0);
	TArray<FVector3d> Corners;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Corners.Add(Center +
					Turn.RotateVector(FVector3d(Corner & 1 ? 2.0 : -2.0, Corner & 2 ? 1.0 : -1.0, Corner & 4 ? 0.5 : -0.5)));
	}
	FTWShape Shape;
	FString Error;
	ASSERT_TRUE(TW::FitShape(Corners, ETWHullType::Box, FTWFitSettings(), Shape, Error));
	TArray<double> Sides = {Shape.Dimensions.X, Shape.Dimensions.Y, Shape.Dimensions.Z};
	// Which local axis carries which side is left to the fitter, so the sides are compared in
	// order of size.
	Sides.Sort();
	EXPECT_NEAR(Sides[0], 1.0, 1e-9);
	EXPECT_NEAR(Sides[1], 2.0, 1e-9);
	EXPECT_NEAR(Sides[2], 4.0, 1e-9);
	EXPECT_NEAR((Shape.Transform.GetTranslation() - Center).Size(), 0.0, 1e-9);
	EXPECT_LE(TWFittingTest::MaxOutsideDistance(Shape, Corners), 1e-9);
}
