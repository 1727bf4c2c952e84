#include "Core/Fitting/TWAxialFit.h"

#include "TWFittingTestUtils.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// The largest distance by which a point lies outside the axial shape.
double MaxOutside(const FTWAxialFit& Fit, TArrayView<const FVector3d> Points, bool bCapsule)
{
	double Worst = -1.0;
	for (const FVector3d& P : Points)
	{
		const FVector3d D = P - Fit.Center;
		const double T = D | Fit.Axis;
		const double Radial = (D - Fit.Axis * T).Size();
		const double Half = Fit.Length * 0.5;
		const double Outside = bCapsule ? FVector2d(Radial, T - FMath::Clamp(T, -Half, Half)).Size() - Fit.Radius
										: FMath::Max(Radial - Fit.Radius, FMath::Abs(T) - Half);
		Worst = FMath::Max(Worst, Outside);
	}
	return Worst;
}

// Points in a solid upright cylinder of the given radius and half height, turned by Rotation.
TArray<FVector3d> MakeCylinderCloud(int32 Count, double Radius, double HalfHeight, const FQuat& Rotation, uint32 Seed)
{
	std::mt19937 Rng(Seed);
	std::uniform_real_distribution<double> U(-1.0, 1.0);
	TArray<FVector3d> Points;
	while (Points.Num() < Count)
	{
		const double X = U(Rng), Y = U(Rng);
		if (X * X + Y * Y <= 1.0)
		{
			Points.Add(Rotation.RotateVector(FVector3d(X * Radius, Y * Radius, U(Rng) * HalfHeight)));
		}
	}
	return Points;
}
} // namespace

TEST(TWAxialFit, PointsOnASegmentGiveAZeroRadiusAlongIt)
{
	const FVector3d Direction = FVector3d(1, 2, -0.5).GetSafeNormal();
	TArray<FVector3d> Points;
	for (int32 I = 0; I <= 20; ++I)
	{
		Points.Add(Direction * (I * 0.1 - 1.0));
	}
	for (const bool bCapsule : {false, true})
	{
		const FTWAxialFit Fit = TW::FitAxialShape(Points, Points, bCapsule);
		EXPECT_NEAR(FMath::Abs(Fit.Axis | Direction), 1.0, 1e-9) << bCapsule;
		EXPECT_NEAR(Fit.Radius, 0.0, 1e-9) << bCapsule;
		EXPECT_NEAR(Fit.Length, 2.0, 1e-9) << bCapsule;
		EXPECT_LE(MaxOutside(Fit, Points, bCapsule), 1e-9) << bCapsule;
	}
}

TEST(TWAxialFit, ABallBecomesAZeroLengthCapsule)
{
	const TArray<FVector3d> Ball = TWFittingTest::MakeSphereCloud(400, 1.0, FVector3d(0.0), 9);
	const FTWAxialFit Fit = TW::FitAxialShape(Ball, Ball, true);
	EXPECT_NEAR(Fit.Radius, 1.0, 2e-2);
	EXPECT_LT(Fit.Length, 0.1);
	EXPECT_LE(MaxOutside(Fit, Ball, true), 1e-9);
}

TEST(TWAxialFit, TallCylinderFollowsItsLongAxis)
{
	const FQuat Turn = FRotator(20.0, 35.0, 10.0).Quaternion();
	const TArray<FVector3d> Points = MakeCylinderCloud(3000, 0.2, 1.0, Turn, 4);
	const FVector3d LongAxis = Turn.RotateVector(FVector3d(0, 0, 1));
	const FTWAxialFit Cylinder = TW::FitAxialShape(Points, Points, false);
	const FTWAxialFit Capsule = TW::FitAxialShape(Points, Points, true);
	EXPECT_GT(FMath::Abs(Cylinder.Axis | LongAxis), 0.999);
	EXPECT_GT(FMath::Abs(Capsule.Axis | LongAxis), 0.999);
	EXPECT_NEAR(Cylinder.Radius, 0.2, 1e-2);
	EXPECT_NEAR(Cylinder.Length, 2.0, 1e-2);
	EXPECT_LT(Capsule.Length, Cylinder.Length);
	EXPECT_LE(MaxOutside(Cylinder, Points, false), 1e-9);
	EXPECT_LE(MaxOutside(Capsule, Points, true), 1e-9);
}

TEST(TWAxialFit, EqualVolumesKeepTheEarlierCandidate)
{
	const TArray<FVector3d> Corners = TWFittingTest::MakeBoxCorners(FVector3d(1.0));
	// Along X, Y or Z the cube's cylinder has the same volume; X comes first, and no 15-degree turn is smaller.
	const FTWAxialFit Direct = TW::EvaluateAxis(Corners, FVector3d(1, 0, 0), false);
	const FTWAxialFit Fit = TW::FitAxialShape(Corners, Corners, false);
	EXPECT_EQ(Fit.Axis, FVector3d(1, 0, 0));
	EXPECT_DOUBLE_EQ(Fit.Volume, Direct.Volume);
	EXPECT_NEAR(Fit.Radius, FMath::Sqrt(2.0), 1e-12);
	EXPECT_NEAR(Fit.Length, 2.0, 1e-12);
}

TEST(TWAxialFit, SegmentOfACapsuleReachesEveryPoint)
{
	// Two points on the axis and one off it: with radius 1 the segment must come within 1 of each.
	const TArray<FVector2d> Pairs = {FVector2d(-2.0, 0.0), FVector2d(2.0, 0.0), FVector2d(0.5, 0.64)};
	const FTWAxialFit Capsule = TW::FitAxialSegment(Pairs, -2.0, 2.0, FVector3d(0.0), FVector3d(0, 0, 1), 1.0, true);
	EXPECT_DOUBLE_EQ(Capsule.Length, 2.0);
	EXPECT_DOUBLE_EQ(Capsule.Center.Z, 0.0);
	EXPECT_DOUBLE_EQ(Capsule.Volume, 3.141592653589793 * 2.0 + 4.1887902047863905);
	const FTWAxialFit Cylinder = TW::FitAxialSegment(Pairs, -2.0, 2.0, FVector3d(0.0), FVector3d(0, 0, 1), 1.0, false);
	EXPECT_DOUBLE_EQ(Cylinder.Length, 4.0);
	// A radius that reaches every point from the middle gives length 0.
	const FTWAxialFit Round = TW::FitAxialSegment(Pairs, -2.0, 2.0, FVector3d(0.0), FVector3d(0, 0, 1), 3.0, true);
	EXPECT_DOUBLE_EQ(Round.Length, 0.0);
}
