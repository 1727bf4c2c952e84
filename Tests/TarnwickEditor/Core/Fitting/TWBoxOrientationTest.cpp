/*
 * Checks the search for a rotation that gives a point set a small enclosing box.
 * TW::FindBoxOrientation runs on turned, squashed and flat points, and its result is judged by
 * measuring the points again in the returned frame, not by comparing quaternions, since several
 * rotations describe one box with its axes swapped. TW::AddBoxCandidate and TW::MeasureBoxVolume
 * are also called directly: the first keeps a short list ordered by volume, the second measures
 * the box for one given rotation.
 */
#include "Core/Fitting/TWBoxOrientation.h"

#include "TWFittingTestUtils.h"

#include <gtest/gtest.h>

#include <bit>

namespace
{
// Corners and face points of a box of the given half extents, turned by Rotation.
TArray<FVector3d> MakeTurnedBoxPoints(const FVector3d& Half, const FQuat& Rotation, int32 CloudCount, uint32 Seed)
{
	// Points of the cloud need not reach the sides, so the corners are appended to make the
	// extents exactly twice Half. The result therefore holds CloudCount + 8 points.
	TArray<FVector3d> Local = TWFittingTest::MakeBoxCloud(CloudCount, Half, FVector3d(0.0), Seed);
	Local.Append(TWFittingTest::MakeBoxCorners(Half));
	return TWFittingTest::Transformed(Local, Rotation, FVector3d(0.0));
}

// Full extents of the points in Rotation's frame, sorted ascending.
TArray<double> SortedExtents(TArrayView<const FVector3d> Points, const FQuat& Rotation)
{
	// The bounds start inverted so that the first point sets both ends. Points must not be empty,
	// or they stay inverted.
	FVector3d Min(TNumericLimits<double>::Max()), Max(-TNumericLimits<double>::Max());
	for (const FVector3d& P : Points)
	{
		const FVector3d L = Rotation.UnrotateVector(P);
		Min = Min.ComponentMin(L);
		Max = Max.ComponentMax(L);
	}
	TArray<double> Extents = {Max.X - Min.X, Max.Y - Min.Y, Max.Z - Min.Z};
	Extents.Sort();
	return Extents;
}
} // namespace

TEST(TWBoxOrientation, AxisAlignedRequestOrTooFewPointsGiveTheIdentity)
{
	const TArray<FVector3d> Turned = MakeTurnedBoxPoints(FVector3d(0.9, 0.5, 0.2), FRotator(10, 30, 0).Quaternion(), 50, 1);
	const TArray<FVector3d> Two = {FVector3d(-1, -1, 0), FVector3d(1, 1, 0)};
	struct FCase
	{
		const char* Name;
		TArrayView<const FVector3d> Points;
		bool bAxisAligned;
	};
	const FCase Cases[] = {{"axis-aligned request", Turned, true}, {"two points", Two, false}};
	for (const FCase& C : Cases)
	{
		// The start value is neither the identity nor of unit length, so a match shows that the
		// function wrote the result.
		FQuat Rotation(0.1, 0.2, 0.3, 0.9);
		FString Error;
		ASSERT_TRUE(TW::FindBoxOrientation(C.Points, C.Points, C.bAxisAligned, nullptr, Rotation, Error)) << C.Name;
		EXPECT_EQ(Rotation, FQuat::Identity) << C.Name;
		EXPECT_TRUE(Error.IsEmpty()) << C.Name;
	}
}

TEST(TWBoxOrientation, FindsTheSidesOfATurnedBoxOnBothPaths)
{
	// 200 cloud points take the full hull; 1000 take the support-point path.
	const FVector3d Half(0.9, 0.5, 0.2);
	const FQuat Turns[] = {FQuat(FVector3d(0, 0, 1), FMath::DegreesToRadians(30.0)), FRotator(17.0, 41.0, -23.0).Quaternion()};
	for (const FQuat& Turn : Turns)
	{
		for (const int32 Count : {200, 1000})
		{
			const TArray<FVector3d> Points = MakeTurnedBoxPoints(Half, Turn, Count, 5);
			FQuat Rotation;
			FString Error;
			ASSERT_TRUE(TW::FindBoxOrientation(Points, Points, false, nullptr, Rotation, Error));
			// Sorting removes the order of the axes, which the search is free to choose. Half
			// extents of 0.9, 0.5 and 0.2 give sides of 1.8, 1.0 and 0.4.
			const TArray<double> Extents = SortedExtents(Points, Rotation);
			EXPECT_NEAR(Extents[0], 0.4, 1e-3) << Count;
			EXPECT_NEAR(Extents[1], 1.0, 1e-3) << Count;
			EXPECT_NEAR(Extents[2], 1.8, 1e-3) << Count;
		}
	}
}

TEST(TWBoxOrientation, NeverWorseThanTheAxisAlignedBoxAtThePathBoundary)
{
	// No corners are added to this cloud, so exactly 512 and 513 points reach the search, one
	// count on each side of the path switch.
	for (const int32 Count : {512, 513})
	{
		const TArray<FVector3d> Points = TWFittingTest::Transformed(
			TWFittingTest::MakeSphereCloud(Count, 1.0, FVector3d(0.0), 11), FQuat::Identity, FVector3d(0.0));
		TArray<FVector3d> Squashed;
		for (const FVector3d& P : Points)
		{
			Squashed.Add(FRotator(0, 35, 20).Quaternion().RotateVector(FVector3d(P.X, P.Y * 0.5, P.Z * 0.2)));
		}
		FQuat Rotation;
		FString Error;
		ASSERT_TRUE(TW::FindBoxOrientation(Squashed, Squashed, false, nullptr, Rotation, Error)) << Count;
		EXPECT_NEAR(Rotation.SizeSquared(), 1.0, 1e-9) << Count;
		// A squashed ball has no flat sides to recover, so the test asks only that the result is
		// no larger than the unrotated box.
		EXPECT_LE(TW::MeasureBoxVolume(Squashed, Rotation), TW::MeasureBoxVolume(Squashed, FQuat::Identity)) << Count;
	}
}

TEST(TWBoxOrientation, FlatPointsStillGiveAThinBox)
{
	TArray<FVector3d> Square;
	for (int32 I = 0; I <= 10; ++I)
	{
		for (int32 J = 0; J <= 10; ++J)
		{
			Square.Add(FVector3d(I * 0.1 - 0.5, J * 0.1 - 0.5, 0.0));
		}
	}
	const TArray<FVector3d> Tilted = TWFittingTest::Transformed(Square, FRotator(30, 0, 0).Quaternion(), FVector3d(0.0));
	FQuat Rotation;
	FString Error;
	ASSERT_TRUE(TW::FindBoxOrientation(Tilted, Tilted, false, nullptr, Rotation, Error));
	const TArray<double> Extents = SortedExtents(Tilted, Rotation);
	// Each box lying in the plane of the points has zero volume, so volume alone cannot pick the
	// best turn. Turned 45 degrees within the plane, the box would measure about 1.414 by 1.414 at
	// the same zero volume; sides of 1.0 demand the tight one.
	EXPECT_NEAR(Extents[0], 0.0, 1e-9);
	EXPECT_NEAR(Extents[1], 1.0, 1e-9);
	EXPECT_NEAR(Extents[2], 1.0, 1e-9);
}

TEST(TWBoxOrientation, CancellationDuringTheSearchReportsCancelled)
{
	// The n-th poll cancels: early polls land in the direction scan, later ones in the face sampling and refinement.
	const TArray<FVector3d> Big = MakeTurnedBoxPoints(FVector3d(0.9, 0.5, 0.2), FRotator(10, 30, 0).Quaternion(), 1000, 2);
	const TArray<FVector3d> Small = MakeTurnedBoxPoints(FVector3d(0.9, 0.5, 0.2), FRotator(10, 30, 0).Quaternion(), 100, 2);
	for (const TArray<FVector3d>* Points : {&Big, &Small})
	{
		// The first run never cancels and only counts the polls; later runs then cancel at the
		// first, the middle and the last of them. This relies on equal input being polled equally
		// often.
		int32 TotalPolls = 0;
		FQuat Rotation;
		FString Error;
		ASSERT_TRUE(TW::FindBoxOrientation(
			*Points, *Points, false, [&TotalPolls] { return ++TotalPolls < 0; }, Rotation, Error));
		ASSERT_GT(TotalPolls, 8);
		for (const int32 CancelAt : {1, TotalPolls / 2, TotalPolls})
		{
			int32 Polls = 0;
			EXPECT_FALSE(TW::FindBoxOrientation(
				*Points, *Points, false, [&] { return ++Polls >= CancelAt; }, Rotation, Error));
			EXPECT_STREQ(*Error, TEXT("Cancelled"));
			// After a poll answers true the search must not ask again. The last poll counts as
			// well: a search that is almost done still reports the cancellation.
			EXPECT_EQ(Polls, CancelAt);
		}
	}
}

TEST(TWBoxOrientation, CandidateListStaysSortedAndBounded)
{
	const TArray<FVector3d> Points = MakeTurnedBoxPoints(FVector3d(0.9, 0.5, 0.2), FQuat::Identity, 30, 4);
	TArray<UE::Geometry::TOrientedBox3<double>> Candidates;
	// Yaws from 0 to 85 in steps of 5 offer 18 candidates, of which 8 are kept. Yaw 90 is left out
	// because it gives the box of yaw 0 again with X and Y swapped.
	for (int32 Yaw = 0; Yaw < 90; Yaw += 5)
	{
		TW::AddBoxCandidate(Candidates, Points, FRotator(0, double(Yaw), 0).Quaternion());
	}
	ASSERT_EQ(Candidates.Num(), 8);
	EXPECT_TRUE(Candidates[0].Frame.Rotation.Equals(FQuat::Identity, 1e-12));
	for (int32 Index = 1; Index < Candidates.Num(); ++Index)
	{
		EXPECT_LE(Candidates[Index - 1].Volume(), Candidates[Index].Volume());
	}
	// The box holds the points: its centre is the rotated local midpoint.
	for (const FVector3d& P : Points)
	{
		EXPECT_LE(FMath::Abs(P.X - Candidates[0].Center().X), Candidates[0].Extents.X + 1e-12);
	}
	EXPECT_DOUBLE_EQ(TW::MeasureBoxVolume({}, FQuat::Identity), 0.0);
	EXPECT_NEAR(TW::MeasureBoxVolume(Points, FQuat::Identity), 1.8 * 1.0 * 0.4, 1e-12);
}

TEST(TWBoxOrientation, BoxVolumeIsTheOnePointAtATimeScanBitForBit)
{
	// Every remainder of four, below and above four whole lanes, with repeated points and zero coordinates, in a turned
	// frame.
	const FQuat Rotation = FRotator(17.0, -41.0, 63.0).Quaternion();
	// Six cloud points and eight corners make 14, enough for the largest Count of 13.
	const TArray<FVector3d> Cloud = MakeTurnedBoxPoints(FVector3d(0.9, 0.5, 0.2), FQuat::Identity, 6, 9);
	for (int32 Count = 1; Count <= 13; ++Count)
	{
		TArray<FVector3d> Points;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// Index 3 repeats point 1, 7 repeats 3 and 11 repeats 5, while 2, 6 and 10 get a zero
			// X and a negative zero Z. The conditional yields a copy, so Add receives no reference
			// into the array it may be reallocating.
			Points.Add(Index % 4 == 3 ? Points[Index / 2] : Index % 4 == 2 ? FVector3d(0.0, Cloud[Index].Y, -0.0) : Cloud[Index]);
		}
		FVector3d Min(TNumericLimits<double>::Max()), Max(-TNumericLimits<double>::Max());
		for (const FVector3d& P : Points)
		{
			const FVector3d L = Rotation.UnrotateVector(P);
			Min = FVector3d(FMath::Min(Min.X, L.X), FMath::Min(Min.Y, L.Y), FMath::Min(Min.Z, L.Z));
			Max = FVector3d(FMath::Max(Max.X, L.X), FMath::Max(Max.Y, L.Y), FMath::Max(Max.Z, L.Z));
		}
		// The order of the factors matters, because another grouping can round differently.
		// Comparing the bits is also stricter than ==, which takes 0.0 and -0.0 as equal.
		const double Expected = (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z);
		EXPECT_EQ(std::bit_cast<uint64>(TW::MeasureBoxVolume(Points, Rotation)), std::bit_cast<uint64>(Expected)) << Count;
	}
}
