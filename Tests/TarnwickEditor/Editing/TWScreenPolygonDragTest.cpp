// One box or lasso drag: a box is its press point and its latest point as opposite corners, a lasso every point in
// order, the pick's edit of an open stroke outdates the stroke's id-weight copy and overlay log, and a pick that ends a
// stroke records what that edit records.
#include "Authoring/TWHullPaintChange.h"
#include "Authoring/TWHullTestUtils.h"
#include "Authoring/TWTriangleSample.h"
#include "Authoring/TWTriangleSampleTable.h"
#include "Core/Geometry/TWMesh.h"
#include "Editing/TWBrushStamp.h"
#include "Editing/TWScreenPolygonDrag.h"
#include "Editing/TWScreenPolygonPick.h"
#include "Editing/TWStrokeEndChange.h"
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

// A pick that ends a stroke on a hull in the stroke form records what editing the stroke with the pick and then
// ending it records, whether it writes the stroke's arrays by id, (ids beyond the count) the stroke itself, or (a
// stroke that changed nothing) reads the hull alone, and replays exactly both ways.
TEST(FTWScreenPolygonDrag, APickThatEndsAStrokeRecordsWhatItsEditOfTheStrokeRecords)
{
	FTWMesh Grid = TWEditingCoreTest::MakeUnitCube();
	for (int32 Triangle = 0; Triangle < Grid.Triangles.Num(); ++Triangle)
	{
		Grid.SourceTriangleIds.Add(Triangle);
	}
	const TMap<int32, FTWTriangleSample> Map = TW::BuildTriangleSampleMap(Grid);
	TArray<FTWTriangleSample> TableSamples;
	Map.GenerateValueArray(TableSamples);
	const TSharedRef<const FTWTriangleSampleTable> Table = MakeShared<const FTWTriangleSampleTable>(MoveTemp(TableSamples));
	// Selected 0..5, with 6 weighted 0.25 and left out of the selection.
	FTWHullDef Before;
	Before.AssignPaint(Map, {0, 1, 2, 3, 4, 5, 6});
	Before.Triangles.Remove(6);
	Before.PaintWeights[6] = 0.25f;
	Before.PaintSamples.Last().PaintWeight = 0.25f;
	ASSERT_TRUE(FTWHullPaintChange::IsInStrokeForm(Before, *Table));
	struct FCase
	{
		const TCHAR* Name;
		TArray<int32> Picked;
		bool bErase;
		int32 IdCount;					 // ids by which the arrays are kept; 0 or too few for the pick: the stroke is edited
		bool bStampedBefore;			 // a grid stamp made the arrays current before the pick
		int32 ErasedBefore = INDEX_NONE; // an id the stroke erased before the pick, by its sets
		// The stroke changed nothing and its sets were never filled from the hull, as a box or lasso press leaves
		// them: the record comes from the hull alone.
		bool bSetsLeftEmpty = false;
	};
	const TArray<FCase> Cases = {
		{TEXT("adds by id"), {4, 6, 7, 8, 8}, false, 12, false},
		{TEXT("erases by id"), {0, 6, 9}, true, 12, false},
		{TEXT("adds by id after a stamp"), {6, 10, 11}, false, 12, true},
		{TEXT("adds with ids beyond the count"), {6, 10, 11}, false, 11, false},
		{TEXT("erases without a count"), {1, 2}, true, 0, false},
		// The stroke changed an id with no place by id, so the pick goes to its sets too.
		{TEXT("erases after the stroke erased an id beyond the count"), {1, 2}, true, 6, false, 6},
		{TEXT("adds on empty sets, picked ids out of order"), {8, 4, 6, 7, 8}, false, 12, false, INDEX_NONE, true},
		{TEXT("erases on empty sets, weighted and unpainted ids"), {9, 6, 0, 5}, true, 12, false, INDEX_NONE, true},
		{TEXT("adds on empty sets over the painted ids"), {0, 1, 2, 3, 4, 5, 6}, false, 0, false, INDEX_NONE, true},
	};
	for (const FCase& Case : Cases)
	{
		FTWPaintStrokeState Stroke;
		Stroke.Weights = Before.PaintWeights;
		Stroke.Triangles.Append(Before.Triangles);
		if (Case.bStampedBefore)
		{
			ASSERT_TRUE(Stroke.SyncIdPaint(Case.IdCount)) << Case.Name;
			Stroke.IdWeights[6] = 0.5f;
			Stroke.IdSelected[6] = true;
			Stroke.Weights[6] = 0.5f;
			Stroke.Triangles.Add(6);
			Stroke.ChangedIds.Add(6);
		}
		if (Case.ErasedBefore != INDEX_NONE)
		{
			Stroke.Weights.Remove(Case.ErasedBefore);
			Stroke.Triangles.Remove(Case.ErasedBefore);
			Stroke.ChangedIds.Add(Case.ErasedBefore);
		}
		FTWPaintStrokeState Edited = Stroke;
		TW::ApplyPickedTrianglesToStroke(Grid, Case.Picked, Case.bErase, Edited);
		const TUniquePtr<FTWHullPaintChange> Expected = TW::MakeStrokeEndChange(Before, Table, Edited);
		FTWHullDef After = Before;
		Expected->ApplyTo(After, true);

		if (Case.bSetsLeftEmpty)
		{
			Stroke.Weights.Empty();
			Stroke.Triangles.Empty();
		}
		const TUniquePtr<FTWHullPaintChange> Change =
			TW::MakePickStrokeEndChange(Before, Table, Grid, Case.Picked, Case.bErase, Case.IdCount, Stroke);
		EXPECT_EQ(Change->GetChangedTriangleCount(), Expected->GetChangedTriangleCount()) << Case.Name;
		EXPECT_TRUE(Stroke.ChangedIds.IsEmpty()) << Case.Name << ": the record takes the changed ids";
		EXPECT_FALSE(Stroke.bIdWeightsCurrent) << Case.Name;
		FTWHullDef Replayed = Before;
		Change->ApplyTo(Replayed, true);
		EXPECT_TRUE(TWTest::SameHulls({Replayed}, {After})) << Case.Name << ": redo";
		Change->ApplyTo(Replayed, false);
		EXPECT_TRUE(TWTest::SameHulls({Replayed}, {Before})) << Case.Name << ": undo";
		Change->ApplyTo(Replayed, true);
		EXPECT_TRUE(TWTest::SameHulls({Replayed}, {After})) << Case.Name << ": redo again";
	}
}
