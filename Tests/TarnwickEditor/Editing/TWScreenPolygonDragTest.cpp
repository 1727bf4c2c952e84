// One box or lasso drag: a box is its press point and its latest point as opposite corners, a lasso every point in
// order, and the pick's edit of an open stroke outdates the stroke's id-weight copy and overlay log.
#include "Core/Geometry/TWMesh.h"
#include "Editing/TWBrushStamp.h"
#include "Editing/TWScreenPolygonDrag.h"
#include "Editing/TWScreenPolygonPick.h"
#include "TWEditingCoreTestMeshes.h"

#include <gtest/gtest.h>

TEST(FTWScreenPolygonDrag, ABoxKeepsTwoCornersAndALassoEveryPoint)
{
	FTWScreenPolygonDrag Drag;
	Drag.Begin(FVector2D(10, 20));
	EXPECT_TRUE(Drag.bScreenPolygonActive);
	EXPECT_EQ(Drag.GetOutline(true), TArray<FVector2D>({FVector2D(10, 20)})) << "a box needs its second corner";
	Drag.Extend(FVector2D(50, 60), true);
	Drag.Extend(FVector2D(30, 40), true);
	EXPECT_EQ(Drag.GetOutline(true),
			  TArray<FVector2D>({FVector2D(10, 20), FVector2D(30, 20), FVector2D(30, 40), FVector2D(10, 40)}));
	Drag.End();
	EXPECT_FALSE(Drag.bScreenPolygonActive);
	EXPECT_TRUE(Drag.GetOutline(true).IsEmpty());

	Drag.Begin(FVector2D(0, 0));
	for (const FVector2D& Point : {FVector2D(10, 0), FVector2D(10, 10), FVector2D(0, 10)})
	{
		Drag.Extend(Point, false);
	}
	EXPECT_EQ(Drag.GetOutline(false),
			  TArray<FVector2D>({FVector2D(0, 0), FVector2D(10, 0), FVector2D(10, 10), FVector2D(0, 10)}));
}

TEST(FTWScreenPolygonDrag, APickedEditOfAStrokeRecordsItsIdsAndOutdatesTheIdWeightCopy)
{
	FTWMesh Cube = TWEditingCoreTest::MakeUnitCube();
	for (int32 Triangle = 0; Triangle < Cube.Triangles.Num(); ++Triangle)
	{
		Cube.SourceTriangleIds.Add(100 + Triangle / 2);
	}
	FTWPaintStrokeState Stroke;
	Stroke.Triangles = {100};
	Stroke.Weights.Add(100, 0.5f);
	Stroke.bIdWeightsCurrent = true;
	Stroke.StartChangeLog();
	TW::ApplyPickedTrianglesToStroke(Cube, {2, 3}, false, Stroke);
	EXPECT_EQ(Stroke.Weights.FindRef(101), 1.0f);
	EXPECT_TRUE(Stroke.Triangles.Contains(101));
	EXPECT_EQ(Stroke.ChangedIds, TArray<int32>({101, 101}));
	EXPECT_FALSE(Stroke.bIdWeightsCurrent) << "the copy no longer matches the weights";
	EXPECT_FALSE(Stroke.bLogOverlayChanges);
	TW::ApplyPickedTrianglesToStroke(Cube, {0}, true, Stroke);
	EXPECT_FALSE(Stroke.Weights.Contains(100));
	EXPECT_EQ(Stroke.ChangedIds, TArray<int32>({101, 101, 100}));
}
