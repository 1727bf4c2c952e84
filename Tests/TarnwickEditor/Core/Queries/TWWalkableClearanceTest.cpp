/*
 * Tests the query that finds where a collision shape enters spheres of clearance around sampled
 * points. A helper fills the record by hand, then the tests run the same shapes through
 * CheckShape, which gives a pass or an error text, and CountIntrusions, which gives a number and
 * the greatest depth. Depth is the sample's radius minus the signed distance from its point to the
 * shape, so a point inside the shape adds to it. The last test compares both calls with a plain
 * loop over the samples.
 */
#include "Core/Queries/TWWalkableClearance.h"

#include "Core/Queries/TWPreparedShape.h"
#include "Core/Queries/TWQueryTestShapes.h"

#include <gtest/gtest.h>

#include <random>

using namespace TWQueryTest;

namespace
{
struct FSample
{
	FVector3d Point;
	double Radius;
};

// A record with its X index built the way the sampler builds it.
FTWWalkableClearance MakeSampledClearance(const TArray<FSample>& Samples)
{
	FTWWalkableClearance Clearance;
	for (const FSample& Sample : Samples)
	{
		Clearance.Points.Add(Sample.Point);
		Clearance.Radii.Add(Sample.Radius);
		Clearance.Order.Add(Clearance.Order.Num());
		Clearance.MaxRadius = FMath::Max(Clearance.MaxRadius, Sample.Radius);
	}
	// Order is sorted, while Points and Radii stay in sample order, so an index still names its
	// sample. Samples at X 20, 12.5 and 9 give Order 2, 1, 0 and SortedX 9, 12.5, 20. Samples with
	// equal X keep their index order.
	Clearance.Order.StableSort([&Clearance](int32 A, int32 B) { return Clearance.Points[A].X < Clearance.Points[B].X; });
	for (const int32 Index : Clearance.Order)
	{
		Clearance.SortedX.Add(Clearance.Points[Index].X);
	}
	return Clearance;
}

const TCHAR* const Cancelled = TEXT("Walkable clearance cancelled.");

// Depth and Where arrive as finished text, so the tests also pin the number of decimals and the
// compact vector form.
FString IntrusionText(const TCHAR* Depth, const TCHAR* Where)
{
	return FString::Printf(TEXT("Collision intrudes %s cm into sampled walkable clearance at %s. Increase the hull/vertex "
								"budget or reduce decomposition tolerance."),
						   Depth, Where);
}
} // namespace

TEST(FTWWalkableClearance, AnEmptyRecordPassesEveryShape)
{
	const FTWWalkableClearance Empty;
	const FTWCancellationToken Token;
	// The old text shows that a passing check clears Error instead of leaving it alone; Deepest
	// starts at 7 for the same reason.
	FString Error = TEXT("stale");
	EXPECT_TRUE(Empty.CheckShape(MakeSphere(0, FVector3d(0)), Token, Error)); // not even prepared
	EXPECT_TRUE(Error.IsEmpty());
	double Deepest = 7;
	EXPECT_EQ(Empty.CountIntrusions(MakeSphere(0, FVector3d(0)), &Deepest), 0);
	EXPECT_EQ(Deepest, 0.0);
	EXPECT_TRUE(Empty.CheckShapes({MakeSphere(1, FVector3d(0))}, Token, Error));
}

TEST(FTWWalkableClearance, TouchingPassesAndEnteringBeyondTheToleranceIntrudes)
{
	const FTWShape Sphere = MakeSphere(1, FVector3d(0));
	const FTWCancellationToken Token;
	struct FCase
	{
		const char* Name;
		double Radius; // of a sample at (3, 0, 0), 2 from the sphere's surface
		bool bIntrudes;
	};
	// The surface is 3 - 1 = 2 from the sample and the tolerance is 1e-5, so an overlap of 0.5e-5
	// passes and one of 2e-5 counts.
	const FCase Cases[] = {
		{"touches", 2.0, false}, {"within the tolerance", 2.0 + 0.5e-5, false}, {"enters 2e-5", 2.0 + 2e-5, true}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FTWWalkableClearance Clearance = MakeSampledClearance({{FVector3d(3, 0, 0), Case.Radius}});
		FString Error;
		EXPECT_EQ(Clearance.CheckShape(Sphere, Token, Error), !Case.bIntrudes);
		double Deepest = -1;
		EXPECT_EQ(Clearance.CountIntrusions(Sphere, &Deepest), Case.bIntrudes ? 1 : 0);
		// The tolerance decides whether a sample counts but is not taken off the depth: the last
		// case reports 2e-5, which the error text rounds to 0.0000.
		EXPECT_NEAR(Deepest, Case.bIntrudes ? Case.Radius - 2.0 : 0.0, 1e-12);
		if (Case.bIntrudes)
		{
			EXPECT_EQ(Error, IntrusionText(TEXT("0.0000"), TEXT("V(X=3.00)")));
		}
		else
		{
			EXPECT_TRUE(Error.IsEmpty());
		}
	}
}

TEST(FTWWalkableClearance, ReportsTheIntrudedSampleOfLowestIndex)
{
	// Sample 2 comes first in X order and intrudes deeper, but sample 1 has the lower index. Sample 0 is clear.
	const FTWWalkableClearance Clearance =
		MakeSampledClearance({{FVector3d(20, 0, 0), 1.0}, {FVector3d(12.5, 0, -3), 1.0}, {FVector3d(9, 0, 0), 2.0}});
	const FTWShape Box = MakeBox(FVector3d(4, 4, 4), FTransform(FVector3d(10, 0, -1)));
	FString Error;
	EXPECT_FALSE(Clearance.CheckShape(Box, FTWCancellationToken(), Error));
	// Sample 1 lies 0.5 from the box's +X face: 1 - 0.5 = 0.5 deep.
	EXPECT_EQ(Error, IntrusionText(TEXT("0.5000"), TEXT("V(X=12.50, Z=-3.00)")));
	double Deepest = 0;
	EXPECT_EQ(Clearance.CountIntrusions(Box, &Deepest), 2);
	EXPECT_DOUBLE_EQ(Deepest, 3.0); // sample 2 is inside the box, 1 from its surface

	// The sample sits at the sphere's centre, at signed distance -1, so the depth is 1 + 1 = 2. A
	// zero vector prints as V(0), with no axis named.
	const FTWWalkableClearance AtOrigin = MakeSampledClearance({{FVector3d(0), 1.0}});
	EXPECT_FALSE(AtOrigin.CheckShape(MakeSphere(1, FVector3d(0)), FTWCancellationToken(), Error));
	EXPECT_EQ(Error, IntrusionText(TEXT("2.0000"), TEXT("V(0)")));
}

TEST(FTWWalkableClearance, CancellationIsAskedOnlyWhenThereAreCandidates)
{
	const FTWWalkableClearance Clearance = MakeSampledClearance({{FVector3d(0), 1.0}, {FVector3d(100, 0, 0), 1.0}});
	const FTWCancellationToken Stopped;
	Stopped.Cancel();
	FString Error;
	// A shape far from every sample in X passes without asking the token.
	EXPECT_TRUE(Clearance.CheckShape(MakeSphere(1, FVector3d(50, 0, 0)), Stopped, Error));
	EXPECT_TRUE(Error.IsEmpty());
	// With candidates the first poll stops it, after preparation and before any intrusion test.
	for (const double X : {0.0, 101.5})
	{
		// At 101.5 the sphere starts at X 100.5 and the sample at 100 reaches 101, so the sample
		// is a candidate although its centre lies outside the shape.
		EXPECT_FALSE(Clearance.CheckShape(MakeSphere(1, FVector3d(X, 0, 0)), Stopped, Error));
		EXPECT_EQ(Error, FString(Cancelled));
	}
	// The shape's own error wins over the cancelled token, which shows that preparation comes
	// before the first poll. CountIntrusions has no error text and returns -1, distinct from a
	// count of 0.
	EXPECT_FALSE(Clearance.CheckShape(MakeSphere(0, FVector3d(0)), Stopped, Error));
	EXPECT_EQ(Error, TEXT("Unsupported or degenerate collision shape."));
	EXPECT_EQ(Clearance.CountIntrusions(MakeSphere(0, FVector3d(0))), -1);
}

TEST(FTWWalkableClearance, CheckShapesStopsAtTheFirstFailure)
{
	const FTWWalkableClearance Clearance = MakeSampledClearance({{FVector3d(0), 1.0}});
	FString Error;
	// The first shape is clear, the second cannot be prepared and the third intrudes. Getting the
	// second one's error shows that the list is checked in order and not carried on to the third.
	const TArray<FTWShape> Shapes = {MakeSphere(1, FVector3d(10, 0, 0)), MakeSphere(0, FVector3d(0)),
									 MakeSphere(1, FVector3d(0))};
	EXPECT_FALSE(Clearance.CheckShapes(Shapes, FTWCancellationToken(), Error));
	EXPECT_EQ(Error, TEXT("Unsupported or degenerate collision shape."));
	EXPECT_TRUE(Clearance.CheckShapes({Shapes[0]}, FTWCancellationToken(), Error));
	EXPECT_TRUE(Error.IsEmpty());
}

TEST(FTWWalkableClearance, CountsEqualBruteForceOverEverySample)
{
	// Random spheres of clearance against random shapes: the X slab and the per-sample box test must never drop an
	// intruded sample.
	std::mt19937 Random(17);
	std::uniform_real_distribution<double> Coordinate(-20.0, 20.0);
	std::uniform_real_distribution<double> Radius(0.1, 4.0);
	TArray<FSample> Samples;
	for (int32 Index = 0; Index < 3000; ++Index)
	{
		Samples.Add({FVector3d(Coordinate(Random), Coordinate(Random), Coordinate(Random) * 0.2), Radius(Random)});
	}
	// Its radius of 25 becomes MaxRadius, so the X slab alone rules out few samples and the
	// per-sample test has to do the work.
	Samples.Add({FVector3d(0, 0, 30), 25.0}); // one wide sphere widens every slab
	const FTWWalkableClearance Clearance = MakeSampledClearance(Samples);
	for (int32 Trial = 0; Trial < 30; ++Trial)
	{
		const FVector3d Centre(Coordinate(Random), Coordinate(Random), Coordinate(Random) * 0.2);
		// The axis has a fixed X of 1 and Z of 2, so it can be normalised for each Trial. Trial 0
		// has angle 0 and leaves the capsule unrotated.
		const FTransform Placement(FQuat(FVector3d(1, Trial, 2).GetSafeNormal(), Trial * 0.3), Centre);
		const FTWShape Shape = Trial % 2 ? MakeBox(FVector3d(3, 6, 2), Placement) : MakeCapsule(1.5, 4, Placement);
		FTWPreparedShape Prepared;
		FString Error;
		ASSERT_TRUE(Prepared.Prepare(Shape, Error));
		int32 Expected = 0;
		int32 Lowest = -1;
		for (int32 Index = 0; Index < Samples.Num(); ++Index)
		{
			// The tolerance must match the one in the query, or a sample at the border would be
			// counted on one side and not on the other.
			if (Prepared.SignedDistance(Samples[Index].Point) + 1e-5 < Samples[Index].Radius)
			{
				Lowest = Lowest < 0 ? Index : Lowest;
				++Expected;
			}
		}
		EXPECT_EQ(Clearance.CountIntrusions(Shape), Expected);
		EXPECT_EQ(Clearance.CheckShape(Shape, FTWCancellationToken(), Error), Expected == 0);
		if (Lowest >= 0)
		{
			EXPECT_TRUE(Error.Contains(Samples[Lowest].Point.ToCompactString())) << *Error;
		}
	}
}
