// Paint strokes and selection edits of the context editor: each leaves the region's paint as the whole region's
// assignment of its painted triangles would (weight 1.0, the region mesh's samples), is one undo step, and undo and
// redo chains land on the exact paint each edit made in the region's hull, with its settings in the collision details.
#include "ContextEditor/TWContextEditorTestUtils.h"
#include "Editing/TWContextRegion.h"
#include "Editing/TWTriangleSelection.h"
#include "Editor/TWHullDetails.h"
#include "Skeletal/TWCharacterTestAssets.h"

using namespace TWContextEditorTest;

namespace
{
// A ray onto the front of a triangle of the region, in component space; returns a brush radius about its size.
double RayOnto(const FTWContextRegion& Region, int32 Triangle, FVector& OutOrigin, FVector& OutDirection)
{
	const FIntVector3& T = Region.Mesh.Triangles[Triangle];
	const FVector3d A = Region.Mesh.Vertices[T.X], B = Region.Mesh.Vertices[T.Y], C = Region.Mesh.Vertices[T.Z];
	const FVector3d Normal = FVector3d::CrossProduct(B - A, C - A).GetSafeNormal();
	const FVector3d Centroid = (A + B + C) / 3.0;
	OutOrigin = Region.Transform.TransformPosition(Centroid + Normal * 5.0);
	OutDirection = Region.Transform.TransformVector(-Normal).GetSafeNormal();
	return FVector3d::Distance(A, B);
}
} // namespace

TEST(FTWContextEditorPainting, StrokesAndSelectionEditsUndoAndRedoToTheirExactPaint)
{
	FUndoScope Undo;
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(TWCharacterTestAssets::MakeArticulatedMesh());
	ASSERT_EQ(Editor->GetSelectedRegionIndex(), 1);
	const FTWContextRegion& Region = Editor->GetRegions()[1];
	ASSERT_GE(Region.Mesh.Triangles.Num(), 4);
	const auto Stroke = [&](int32 Triangle, double RadiusScale, bool bErase)
	{
		FVector Origin, Direction;
		Editor->GetHullDetails()->BrushRadius = RadiusScale * RayOnto(Region, Triangle, Origin, Direction);
		ASSERT_TRUE(Editor->BeginPaintStroke());
		Editor->PaintAlongRay(Origin, Direction, bErase, false);
		Editor->EndPaintStroke();
	};
	const int32 Last = Region.Mesh.Triangles.Num() - 1;
	struct FStep
	{
		const TCHAR* Name;
		TFunction<void()> Edit;
	};
	const TArray<FStep> Steps = {
		{TEXT("erasing stroke"), [&]() { Stroke(0, 1.5, true); }},
		{TEXT("wide erasing stroke"), [&]() { Stroke(Last, 3.0, true); }},
		{TEXT("painting stroke"), [&]() { Stroke(0, 1.0, false); }},
		{TEXT("invert"), [&]() { Editor->ModifySelection(ETWTriangleSelectionEdit::Invert); }},
		{TEXT("shrink"), [&]() { Editor->ModifySelection(ETWTriangleSelectionEdit::Shrink); }},
		{TEXT("painting stroke after the edits"), [&]() { Stroke(Last, 2.0, false); }},
		{TEXT("invert again"), [&]() { Editor->ModifySelection(ETWTriangleSelectionEdit::Invert); }},
		{TEXT("select all"), [&]() { Editor->SetRegionPaint(1, ETWRegionPaintAction::SelectAll); }},
		{TEXT("erasing stroke after select all"), [&]() { Stroke(Last, 1.5, true); }},
		{TEXT("clear"), [&]() { Editor->SetRegionPaint(1, ETWRegionPaintAction::Clear); }},
	};
	const auto PaintOf = [&]() { return TWTest::CopyPaint(*Editor->FindHull(1)); };
	TArray<FTWHullDef> States = {PaintOf()};
	for (const FStep& Step : Steps)
	{
		const int32 Queue = GEditor->Trans->GetQueueLength();
		Step.Edit();
		ASSERT_EQ(GEditor->Trans->GetQueueLength(), Queue + 1) << Step.Name;
		States.Add(PaintOf());
		EXPECT_FALSE(States.Last().HasSamePaintState(States[States.Num() - 2])) << Step.Name;
		FTWHullDef Assigned = States.Last();
		Assigned.SetPaintedTriangles(Region.Mesh, States.Last().Triangles);
		EXPECT_TRUE(States.Last().HasSamePaintState(Assigned)) << Step.Name << ": the paint is the region's assignment";
		EXPECT_TRUE(DetailsShowSettingsOf(*Editor, *Editor->FindHull(1))) << Step.Name;
	}
	for (int32 Round = 0; Round < 2; ++Round)
	{
		for (int32 Index = Steps.Num() - 1; Index >= 0; --Index)
		{
			ASSERT_TRUE(GEditor->UndoTransaction());
			EXPECT_TRUE(PaintOf().HasSamePaintState(States[Index])) << "undo of " << Steps[Index].Name;
			EXPECT_TRUE(DetailsShowSettingsOf(*Editor, *Editor->FindHull(1))) << "undo of " << Steps[Index].Name;
		}
		for (int32 Index = 0; Index < Steps.Num(); ++Index)
		{
			ASSERT_TRUE(GEditor->RedoTransaction());
			EXPECT_TRUE(PaintOf().HasSamePaintState(States[Index + 1])) << "redo of " << Steps[Index].Name;
			EXPECT_TRUE(DetailsShowSettingsOf(*Editor, *Editor->FindHull(1))) << "redo of " << Steps[Index].Name;
		}
	}
}

TEST(FTWContextEditorPainting, AnUndoAfterAReplayTheEditorWasNotToldOfShowsTheRestoredHull)
{
	FUndoScope Undo;
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(TWCharacterTestAssets::MakeArticulatedMesh());
	ASSERT_EQ(Editor->GetSelectedRegionIndex(), 1);
	const TArray<int32> Ids = Editor->GetRegions()[1].Mesh.SourceTriangleIds;
	ASSERT_GE(Ids.Num(), 2);
	Editor->SetRegionLocked(1, true);
	Editor->SetRegionLocked(1, false);
	Editor->ApplyTriangleSelection({Ids[0]});
	// The transactor undoes the selection's record, which the editor replays, without telling its clients; the next
	// undo restores the draft from before the unlock.
	ASSERT_TRUE(GEditor->Trans->Undo());
	ASSERT_TRUE(GEditor->UndoTransaction());
	ASSERT_TRUE(Editor->FindHull(1)->bLocked);
	EXPECT_TRUE(Editor->GetHullDetails()->Hull.bLocked) << "the details show the restored hull";
	EXPECT_TRUE(DetailsShowSettingsOf(*Editor, *Editor->FindHull(1)));
}

TEST(FTWContextEditorPainting, AStrokeThatDropsUnmappedPaintShowsTheDroppedCountInTheDetails)
{
	FUndoScope Undo;
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Mesh);
	ASSERT_EQ(Editor->GetSelectedRegionIndex(), 1);
	// Paint of triangles the mesh no longer has, shown in the details once the region is selected again; a stroke
	// rebuilds such a region's paint from the mesh and drops it.
	Editor->FindHull(1)->UnmappedTriangleCount = 2;
	ASSERT_TRUE(Editor->SelectRegionById(Mesh->GetRefSkeleton().FindBoneIndex(TEXT("upperarm_l"))));
	ASSERT_TRUE(Editor->SelectRegionById(1));
	ASSERT_EQ(Editor->GetHullDetails()->Hull.UnmappedTriangleCount, 2);
	FVector Origin, Direction;
	Editor->GetHullDetails()->BrushRadius = RayOnto(Editor->GetRegions()[1], 0, Origin, Direction);
	ASSERT_TRUE(Editor->BeginPaintStroke());
	Editor->PaintAlongRay(Origin, Direction, true, false);
	Editor->EndPaintStroke();
	EXPECT_EQ(Editor->FindHull(1)->UnmappedTriangleCount, 0);
	EXPECT_TRUE(DetailsShowSettingsOf(*Editor, *Editor->FindHull(1)));
}
