#include "Core/Decomposition/TWPaintCoverage.h"

#include "Core/Decomposition/TWGenerationTestMeshes.h"
#include "Core/Geometry/TWTriangleGeometry.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

using namespace TWGenerationTest;

TEST(TWPaintCoverage, OneRecordAnswersEveryDistanceInAnyOrderAsTheGeometryDecides)
{
	// A 4 x 4 grid of 2.5 cm squares at z = 0 and a box over x in [-1, 5]: centroids up to x = 5 lie inside it, the
	// others outside it, x - 5 from it.
	const FTWMesh Grid = MakeSquareGrid(4, 10.0, 0.0);
	const FTWMesh Candidate = MakeBox(FVector3d(-1, -1, -1), FVector3d(5, 11, 1));
	FTWPaintCoverage Coverage(Grid, Candidate, nullptr);
	// Asked nearer and farther by turns, and twice at one distance, so that what an earlier question measured is read
	// by a later one.
	for (const double Distance : {2.0, 0.5, 5.0, 1.0, 0.5, 0.1})
	{
		TArray<int32> Expected;
		for (int32 Triangle = 0; Triangle < Grid.Triangles.Num(); ++Triangle)
		{
			const double X = TW::TriangleCentroid(Grid, Triangle).X;
			if (X > 5.0 && X - 5.0 > Distance)
			{
				Expected.Add(Triangle);
			}
		}
		TArray<int32> Listed;
		const double Fraction = Coverage.FindUncovered(Distance, &Listed, nullptr);
		EXPECT_EQ(Listed, Expected) << "distance " << Distance;
		// Every grid triangle has the same area.
		EXPECT_DOUBLE_EQ(Fraction, double(Expected.Num()) / Grid.Triangles.Num()) << "distance " << Distance;
		EXPECT_EQ(Coverage.FindUncovered(Distance, nullptr, nullptr), Fraction) << "distance " << Distance;
	}
}

TEST(TWPaintCoverage, EmptyCandidateAndStoppedTokenLeaveEverythingUncovered)
{
	const FTWMesh Grid = MakeSquareGrid(2, 10.0, 0.0);
	TArray<int32> Listed;
	FTWPaintCoverage Empty(Grid, FTWMesh(), nullptr);
	EXPECT_EQ(Empty.FindUncovered(0.5, &Listed, nullptr), 1.0);
	EXPECT_EQ(Listed.Num(), Grid.Triangles.Num());

	FTWCancellationToken Token;
	Token.Cancel();
	FTWPaintCoverage Stopped(Grid, MakeBox(FVector3d(-1, -1, -1), FVector3d(11, 11, 1)), nullptr);
	EXPECT_EQ(Stopped.FindUncovered(0.5, &Listed, &Token), 1.0);
}
