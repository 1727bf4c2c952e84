/*
 * Checks that OptimizeOrientedBox3Points, which reads points through an index callback, returns a
 * box that still holds them and is no larger than the start. A test builds a point list, usually
 * takes its tight world-axis box as the start, runs the search and examines the result. The last
 * test instead rebuilds the box from the returned rotation alone and compares half-sizes and
 * origin bit by bit.
 */
#include "CompGeom/FitOrientedBox3.h"
#include "Containers/Array.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

using namespace UE::Geometry;

namespace
{

// Tight box of the points in the world axes.
FOrientedBox3d AxisAlignedStart(const TArray<FVector3d>& Points)
{
	// Inverted limits let the first point set both corners. An empty list would leave half-sizes
	// of -1e300, so callers pass at least one point.
	FVector3d Lo(1e300, 1e300, 1e300), Hi(-1e300, -1e300, -1e300);
	for (const FVector3d& P : Points)
	{
		Lo = FVector3d::Min(Lo, P);
		Hi = FVector3d::Max(Hi, P);
	}
	return FOrientedBox3d((Lo + Hi) * 0.5, (Hi - Lo) * 0.5);
}

void ExpectContains(const FOrientedBox3d& Box, const TArray<FVector3d>& Points)
{
	FOrientedBox3d Loose = Box;
	// Turning a point into the box frame rounds, so a point that defines a face may land a hair
	// outside; the slack absorbs that.
	Loose.Extents = Box.Extents + FVector3d(1e-9, 1e-9, 1e-9);
	for (const FVector3d& P : Points)
	{
		ASSERT_TRUE(Loose.Contains(P));
	}
}

} // namespace

TEST(OptimizeOrientedBox3Points, RotatedBoxIsFoundAndNeverGrows)
{
	std::mt19937 Rng(11);
	std::uniform_real_distribution<double> U(-1.0, 1.0);
	const double Angle = 0.5235987755982988; // 30 degrees about Z
	const FQuat Rotation(0.0, 0.0, std::sin(Angle / 2), std::cos(Angle / 2));
	const FFrame3d Frame(FVector3d(3, -2, 1), Rotation);
	TArray<FVector3d> Points;
	for (int32 I = 0; I < 8; ++I)
	{
		Points.Add(Frame.FromFramePoint(FVector3d((I & 1) ? 4 : -4, (I & 2) ? 2 : -2, (I & 4) ? 1 : -1)));
	}
	for (int32 I = 0; I < 300; ++I)
	{
		Points.Add(Frame.FromFramePoint(FVector3d(4 * U(Rng), 2 * U(Rng), U(Rng))));
	}
	for (const EBox3FitCriteria Criterion : {EBox3FitCriteria::Volume, EBox3FitCriteria::SurfaceArea})
	{
		const FOrientedBox3d Start = AxisAlignedStart(Points);
		const FOrientedBox3d Box = OptimizeOrientedBox3Points<double>(
			Start, 36, Points.Num(), [&Points](int32 I) { return Points[I]; }, [](int32) { return true; }, Criterion);
		ExpectContains(Box, Points);
		EXPECT_LE(Box.Volume(), Start.Volume());
		// Full sides 8, 4 and 2 give 64. The world-axis start measures about 8.93 x 7.46 x 2 =
		// 133, so returning it unchanged would fail here.
		EXPECT_NEAR(Box.Volume(), 64.0, 64.0 * 1e-3);
	}
}

TEST(OptimizeOrientedBox3Points, RandomCloudsStayContainedAndNoLarger)
{
	for (uint32 Seed = 1; Seed <= 5; ++Seed)
	{
		std::mt19937 Rng(Seed);
		std::normal_distribution<double> N(0.0, 1.0);
		TArray<FVector3d> Points;
		for (int32 I = 0; I < 200; ++I)
		{
			Points.Add(FVector3d(3 * N(Rng) + N(Rng), N(Rng) - 0.5 * N(Rng), 0.3 * N(Rng)));
		}
		const FOrientedBox3d Start = AxisAlignedStart(Points);
		FProgressCancel Progress;
		const FOrientedBox3d Box = OptimizeOrientedBox3Points<double>(
			Start, 36, Points.Num(), [&Points](int32 I) { return Points[I]; }, [](int32) { return true; },
			EBox3FitCriteria::Volume, &Progress);
		ExpectContains(Box, Points);
		EXPECT_LE(Box.Volume(), Start.Volume());
	}
}

TEST(OptimizeOrientedBox3Points, DegenerateInputsNeverCrash)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const FOrientedBox3d Start(FVector3d(1, 2, 3), FVector3d(1, 1, 1));
	const TArray<FVector3d> Cases[] = {
		{},
		{FVector3d(NaN, 0, 0)},
		{FVector3d(1, 1, 1), FVector3d(1, 1, 1)},
		{FVector3d(0, 0, 0), FVector3d(1, 1, 0), FVector3d(2, 2, 0)},
	};
	for (const TArray<FVector3d>& Points : Cases)
	{
		const FOrientedBox3d Box = OptimizeOrientedBox3Points<double>(
			Start, 10, Points.Num(), [&Points](int32 I) { return Points[I]; }, [](int32) { return true; });
		EXPECT_TRUE(std::isfinite(Box.Volume()));
		EXPECT_LE(Box.Volume(), Start.Volume());
	}
	// A cancelled search still returns a box around the points.
	const TArray<FVector3d> Points = {FVector3d(0, 0, 0), FVector3d(1, 2, 3), FVector3d(-1, 0, 2)};
	FProgressCancel Progress;
	// Cancels at the first poll. Start spans x 0..2, y 1..3 and z 2..4, which misses (0, 0, 0), so
	// handing it back unchanged would fail the containment check.
	Progress.CancelF = []() { return true; };
	const FOrientedBox3d Box = OptimizeOrientedBox3Points<double>(
		Start, 10, Points.Num(), [&Points](int32 I) { return Points[I]; }, [](int32) { return true; }, EBox3FitCriteria::Volume,
		&Progress);
	ExpectContains(Box, Points);
}

// The result is exactly the tight box of the points in its own rotation, as one scan of the points in order gives it,
// whatever the number of points (below, at and above each multiple of the four lanes) and with repeated points and zero
// coordinates.
TEST(OptimizeOrientedBox3Points, ResultIsTheTightBoxInItsRotationBitForBit)
{
	std::mt19937 Rng(5);
	std::uniform_real_distribution<double> U(-2.0, 2.0);
	for (int32 Count = 1; Count <= 13; ++Count)
	{
		TArray<FVector3d> Points;
		for (int32 I = 0; I < Count; ++I)
		{
			// I = 3 repeats point 1 and I = 7 repeats point 3. The other arms are temporaries, so
			// the conditional copies the repeated point before Add may move the array's storage.
			Points.Add(I % 4 == 3	? Points[I / 2]
					   : I % 4 == 2 ? FVector3d(0.0, U(Rng), -0.0)
									: FVector3d(U(Rng), U(Rng), U(Rng)));
		}
		const FOrientedBox3d Box = OptimizeOrientedBox3Points<double>(
			AxisAlignedStart(Points), 36, Points.Num(), [&Points](int32 I) { return Points[I]; }, [](int32) { return true; });
		const FFrame3d Frame(FVector3d(0.0, 0.0, 0.0), Box.Frame.Rotation);
		double Lo[3] = {1e308, 1e308, 1e308}, Hi[3] = {-1e308, -1e308, -1e308};
		for (const FVector3d& P : Points)
		{
			const FVector3d L = Frame.ToFrameVector(P);
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				// On a tie std::min and std::max keep their first argument, so of 0.0 and -0.0 the
				// one met earlier stays. The bitwise comparison below would notice the other sign.
				Lo[Axis] = std::min(Lo[Axis], L[Axis]);
				Hi[Axis] = std::max(Hi[Axis], L[Axis]);
			}
		}
		const FVector3d Centre = Frame.FromFrameVector(FVector3d((Lo[0] + Hi[0]) / 2, (Lo[1] + Hi[1]) / 2, (Lo[2] + Hi[2]) / 2));
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			EXPECT_EQ(std::bit_cast<uint64>(Box.Extents[Axis]), std::bit_cast<uint64>((Hi[Axis] - Lo[Axis]) / 2))
				<< Count << " points, axis " << Axis;
			EXPECT_EQ(std::bit_cast<uint64>(Box.Frame.Origin[Axis]), std::bit_cast<uint64>(Centre[Axis]))
				<< Count << " points, axis " << Axis;
		}
	}
}
