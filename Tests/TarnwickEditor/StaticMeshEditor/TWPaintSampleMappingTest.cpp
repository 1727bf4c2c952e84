/*
 * Checks how stored paint is carried over to other triangles, how the next stale hull is found,
 * and how the centroid grid picks its cell size. TW::MapPaintSamples pairs a hull's samples with
 * target triangles by distance and normal and returns the pairing; TW::KeepMappedPaint writes the
 * mapped paint into the hull, but only if it is marked stale, and clears that mark. The grid test
 * needs no hull and builds its small meshes by hand.
 */
#include "StaticMeshEditor/TWPaintSampleMapping.h"
#include "Editing/TWTriangleCentroidGrid.h"

#include "Core/Geometry/TWMesh.h"

#include <gtest/gtest.h>

namespace
{
FTWTriangleSample Sample(int32 Id, const FVector& Centroid, float Weight = 1.0f, const FVector& Normal = FVector(0, 0, 1))
{
	FTWTriangleSample Result;
	Result.SourceTriangleId = Id;
	Result.Centroid = Centroid;
	Result.Normal = Normal;
	Result.PaintWeight = Weight;
	return Result;
}
} // namespace

TEST(TWPaintSampleMapping, SamplesMapToTheNearestTriangleWithinToleranceAndAngle)
{
	// 7 goes in before 3 and both lie 1 from the origin, so the tie for sample 100 is not settled
	// by the order of insertion.
	TMap<int32, FTWTriangleSample> Targets;
	Targets.Add(7, Sample(7, FVector(1, 0, 0)));
	Targets.Add(3, Sample(3, FVector(-1, 0, 0)));
	Targets.Add(9, Sample(9, FVector(0, 5, 0), 1.0f, FVector(1, 0, 0)));

	FTWHullDef Hull;
	Hull.PaintSamples = {Sample(100, FVector(0, 0, 0), 0.4f),	// two candidates at equal distance: the smaller id
						 Sample(101, FVector(0.1, 0, 0), 0.8f), // nearer to 7, and 7 keeps the larger weight
						 Sample(102, FVector(0, 5, 0))};		// within reach of 9, but its normal is 90 degrees off
	Hull.UnmappedPaintSamples = {Sample(103, FVector(50, 0, 0))};
	// Sample 101 lies 0.9 from 7 and 1.1 from 3, both within 1.5, and goes to 7. Sample 103 was
	// unmapped before and has no target near it, so it is listed again, after 102.
	const FTWPaintSampleMapping Mapping = TW::MapPaintSamples(Hull, Targets, 1.5, 45.0);
	ASSERT_EQ(Mapping.Mapped.Num(), 2);
	EXPECT_EQ(Mapping.Mapped[0].SourceTriangleId, 3);
	EXPECT_FLOAT_EQ(Mapping.Mapped[0].PaintWeight, 0.4f);
	EXPECT_EQ(Mapping.Mapped[1].SourceTriangleId, 7);
	EXPECT_FLOAT_EQ(Mapping.Mapped[1].PaintWeight, 0.8f);
	ASSERT_EQ(Mapping.Unmapped.Num(), 2);
	EXPECT_EQ(Mapping.Unmapped[0].SourceTriangleId, 102);
	EXPECT_EQ(Mapping.Unmapped[1].SourceTriangleId, 103);

	// Without samples the triangles map by id; a bad tolerance falls back to 0.1.
	FTWHullDef ById;
	ById.Triangles = {3, 4, 9};
	const FTWPaintSampleMapping Ids = TW::MapPaintSamples(ById, Targets, -1.0, 45.0);
	ASSERT_EQ(Ids.Mapped.Num(), 2);
	EXPECT_EQ(Ids.Mapped[1].SourceTriangleId, 9);
	FTWHullDef Near;
	Near.PaintSamples = {Sample(1, FVector(1.05, 0, 0))};
	// The sample is 0.05 from target 7, inside the fallback of 0.1; the next one is 0.2 away and
	// too far.
	EXPECT_EQ(TW::MapPaintSamples(Near, Targets, std::numeric_limits<double>::quiet_NaN(), 45.0).Mapped.Num(), 1);
	Near.PaintSamples = {Sample(1, FVector(1.2, 0, 0))};
	EXPECT_EQ(TW::MapPaintSamples(Near, Targets, 0.0, 45.0).Mapped.Num(), 0);
}

TEST(TWPaintSampleMapping, KeepMappedPaintRewritesOnlyStaleHulls)
{
	TMap<int32, FTWTriangleSample> Targets;
	Targets.Add(8, Sample(8, FVector(2, 0, 0)));
	Targets.Add(2, Sample(2, FVector(0, 0, 0)));
	FTWHullDef Hull;
	Hull.PaintSamples = {Sample(20, FVector(2, 0, 0), 1.0f), Sample(21, FVector(0, 0, 0), 0.3f), Sample(22, FVector(90, 0, 0))};
	Hull.Triangles = {20, 21, 22};
	// -1 reports a hull that is not stale; its triangles keep their old ids even though targets
	// lie within reach.
	EXPECT_EQ(TW::KeepMappedPaint(Hull, Targets, 0.5, 45.0), -1);
	EXPECT_EQ(Hull.Triangles, TArray<int32>({20, 21, 22}));

	Hull.bStale = true;
	Hull.UnmappedTriangleCount = 1;
	EXPECT_EQ(TW::KeepMappedPaint(Hull, Targets, 0.5, 45.0), 1);
	EXPECT_FALSE(Hull.bStale);
	EXPECT_EQ(Hull.UnmappedTriangleCount, 0);
	EXPECT_EQ(Hull.Triangles, TArray<int32>({8})) << "the 0.3 weight stays stored but is not painted";
	EXPECT_EQ(Hull.PaintWeights.Num(), 2);
	ASSERT_EQ(Hull.PaintSamples.Num(), 2);
	// Ordered by the new id: sample 20 went to 8 and sample 21 to 2, so the second stored sample
	// comes first. Sample 22 is 88 or more from both targets and is dropped, not kept as unmapped.
	EXPECT_EQ(Hull.PaintSamples[0].SourceTriangleId, 2);
	EXPECT_TRUE(Hull.UnmappedPaintSamples.IsEmpty());
}

TEST(TWPaintSampleMapping, TheNextStaleHullWrapsAroundAndComesBackToTheCurrentOneLast)
{
	TArray<FTWHullDef> Hulls;
	// The checks tell hulls apart by Id, so they rely on each default hull having one of its own.
	Hulls.SetNum(4);
	Hulls[0].bStale = true;
	Hulls[2].bStale = true;
	struct FCase
	{
		int32 Current; // -1: an id no hull has
		int32 Expected;
	};
	// The search starts behind the current hull and wraps: from 2 it passes 3 and reaches 0. An
	// unknown id starts at the first hull.
	const FCase Cases[] = {{-1, 0}, {0, 2}, {1, 2}, {2, 0}, {3, 0}};
	for (const FCase& Case : Cases)
	{
		const FGuid Current = Case.Current >= 0 ? Hulls[Case.Current].Id : FGuid::NewGuid();
		EXPECT_EQ(TW::FindNextStaleHullId(Hulls, Current), Hulls[Case.Expected].Id) << Case.Current;
	}
	Hulls[2].bStale = false;
	EXPECT_EQ(TW::FindNextStaleHullId(Hulls, Hulls[0].Id), Hulls[0].Id) << "the only stale hull is found again";
	Hulls[0].bStale = false;
	EXPECT_FALSE(TW::FindNextStaleHullId(Hulls, Hulls[0].Id).IsValid());
	EXPECT_FALSE(TW::FindNextStaleHullId({}, FGuid()).IsValid());
}

TEST(FTWTriangleCentroidGrid, CellsFollowTheMedianLongestEdge)
{
	FTWTriangleCentroidGrid Grid;
	Grid.Build(FTWMesh());
	EXPECT_TRUE(Grid.Records.IsEmpty());
	// With no edges to measure the size is 1, since a size of 0 could not divide space into cells.
	EXPECT_EQ(Grid.CellSize, 1.0);
	EXPECT_EQ(Grid.MedianLongestEdge, 0.0);

	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(0, 0, 0),  FVector3d(4, 0, 0),  FVector3d(0, 3, 0),
					 FVector3d(10, 0, 0), FVector3d(10, 2, 0), FVector3d(12, 0, 0)};
	// In order: a 3-4-5 triangle, a right triangle with legs of 2, one whose corner 77 does not
	// exist, and three points on a line. Records has no gap for the skipped one, so record 2 is
	// the fourth triangle.
	Mesh.Triangles = {FIntVector3(0, 1, 2), FIntVector3(3, 5, 4), FIntVector3(0, 1, 77), FIntVector3(0, 3, 5)};
	Mesh.SourceTriangleIds = {40, 41, 42, 40};
	Grid.Build(Mesh);
	ASSERT_EQ(Grid.Records.Num(), 3) << "the triangle with a missing corner is skipped";
	EXPECT_DOUBLE_EQ(Grid.Records[0].LongestEdge, 5.0);
	EXPECT_EQ(Grid.Records[0].Normal, FVector3d(0, 0, -1)) << "clockwise seen from +Z, so it faces -Z";
	EXPECT_EQ(Grid.Records[2].Normal, FVector3d::ZeroVector) << "a degenerate triangle has no normal";
	EXPECT_EQ(Grid.RecordById[40], 2) << "a later triangle with the same id wins";
	// Longest edges 5, 2.83 and 12: the upper median of three is 5.
	EXPECT_DOUBLE_EQ(Grid.MedianLongestEdge, 5.0);
	EXPECT_DOUBLE_EQ(Grid.CellSize, 5.0);
	EXPECT_TRUE(Grid.Cells.Contains(Grid.GetCell(Grid.Records[1].Centroid)));

	// Tiny triangles use cells of 1.
	FTWMesh Tiny;
	Tiny.Vertices = {FVector3d(0, 0, 0), FVector3d(1e-5, 0, 0), FVector3d(0, 1e-5, 0)};
	Tiny.Triangles = {FIntVector3(0, 1, 2)};
	// The grid still has its cell size of 5 here, so Build has to replace what the last mesh left.
	Grid.Build(Tiny);
	EXPECT_EQ(Grid.CellSize, 1.0);
}
