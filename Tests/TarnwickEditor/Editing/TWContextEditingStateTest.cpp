// The context editor's editing state on its own, without a toolkit or widgets: the regions, tree rows and draft hulls
// with the selection over them, the previews per region, and the job and stroke flags the editor's commands read.
#include "Authoring/TWHullDef.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Editing/TWContextJobState.h"
#include "Editing/TWContextPreviewState.h"
#include "Editing/TWContextRegionState.h"
#include "Editing/TWContextStrokeSession.h"
#include "Editor/TWContextAssetEditor.h"
#include "TWEditingCoreTestMeshes.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
// The context editor's state with the members its toolkit sets.
class FTestContextState : public FTWContextRegionState,
						  public FTWContextPreviewState,
						  public FTWContextJobState,
						  public FTWContextStrokeSession
{
public:
	// A tree row, with a region of the unit cube framed at Offset when bWithRegion; the region's tree is built when
	// bWithTree.
	void AddRow(int32 Id, FName Name, bool bWithRegion, bool bWithTree, const FVector& Offset = FVector::ZeroVector)
	{
		TSharedPtr<FTWContextTreeItem> Item = MakeShared<FTWContextTreeItem>();
		Item->Id = Id;
		Item->Name = Name;
		TreeItemsById.Add(Id, Item);
		RootTreeItems.Add(Item);
		if (!bWithRegion)
		{
			return;
		}
		FTWContextRegion& Region = Regions.Add(Id);
		Region.Mesh = TWEditingCoreTest::MakeUnitCube();
		Region.Transform = FTransform(Offset);
		if (bWithTree)
		{
			TSharedPtr<FTWTriangleTree> Tree = MakeShared<FTWTriangleTree>();
			FString Error;
			ASSERT_TRUE(Tree->Build(Region.Mesh, Error)) << *Error;
			Region.Tree = Tree;
		}
	}
	void Select(int32 Id) { SelectedRegionId = Id; }
	UTWContextDraftData* MakeDraft()
	{
		DraftData = NewObject<UTWContextDraftData>(GetTransientPackage());
		return DraftData;
	}
	void SetPreview(int32 Id, int32 ShapeCount) { PreviewShapes.Add(Id).SetNum(ShapeCount); }
	void SetJobRunning(bool bRunning) { bJobRunning = bRunning; }
	void OpenStroke() { PaintTransaction = MakeUnique<FScopedTransaction>(FText::GetEmpty(), false); }
	void CloseStroke() { PaintTransaction.Reset(); }
};
} // namespace

TEST(FTWContextRegionState, SelectionQueriesAnswerOnlyForARowThatHasARegion)
{
	FTestContextState State;
	EXPECT_EQ(State.GetRegionCount(), 0);
	EXPECT_EQ(State.GetSelectedRegionIndex(), INDEX_NONE);
	EXPECT_EQ(State.GetSelectedRegionName(), FName(NAME_None));
	EXPECT_EQ(State.GetSelectedRegion(), nullptr);
	EXPECT_EQ(State.GetSelectedRegionTree(), nullptr);

	State.AddRow(3, TEXT("pelvis"), true, true);
	State.AddRow(5, TEXT("spine_01"), true, false);
	State.AddRow(7, TEXT("ik_foot_root"), false, false);
	EXPECT_EQ(State.GetRegionCount(), 2);
	EXPECT_EQ(State.GetTreeItems().Num(), 3);
	EXPECT_EQ(State.GetRootTreeItems().Num(), 3);

	struct FCase
	{
		int32 Id;
		FName Name;
		bool bRegion;
		bool bTree;
	};
	const FCase Cases[] = {
		{3, TEXT("pelvis"), true, true},
		{5, TEXT("spine_01"), true, false},
		{7, NAME_None, false, false}, // a row without triangles
		{9, NAME_None, false, false}, // no row at all
	};
	for (const FCase& Case : Cases)
	{
		State.Select(Case.Id);
		EXPECT_EQ(State.GetSelectedRegionIndex(), Case.Id);
		EXPECT_EQ(State.GetSelectedRegionName(), Case.Name) << Case.Id;
		EXPECT_EQ(State.GetSelectedRegion(), State.GetRegions().Find(Case.Id)) << Case.Id;
		EXPECT_EQ(State.GetSelectedRegion() != nullptr, Case.bRegion) << Case.Id;
		EXPECT_EQ(State.GetSelectedRegionTree() != nullptr, Case.bTree) << Case.Id;
	}
}

TEST(FTWContextRegionState, HullQueriesReadTheDraftHullOfTheSelectedRegion)
{
	FTestContextState State;
	State.AddRow(3, TEXT("pelvis"), true, false);
	State.AddRow(5, TEXT("spine_01"), true, false);
	State.AddRow(7, TEXT("spine_02"), true, false);
	State.Select(3);
	EXPECT_EQ(State.FindHull(3), nullptr) << "no draft yet";
	EXPECT_EQ(State.GetSelectedHull(), nullptr);
	EXPECT_EQ(State.GetSelectedTriangleCount(), 0);
	EXPECT_EQ(State.CountStaleRegions(), 0);

	UTWContextDraftData* Draft = State.MakeDraft();
	FTWHullDef& Pelvis = Draft->Hulls.Add(3);
	Pelvis.Triangles = {4, 1, 9};
	Pelvis.bStale = true;
	Draft->Hulls.Add(5).Triangles = {2};
	Draft->Hulls.Add(11).bStale = true; // a stale hull whose bone has no region counts for nothing
	EXPECT_EQ(State.CountStaleRegions(), 1);

	EXPECT_EQ(State.GetSelectedHull(), Draft->Hulls.Find(3));
	EXPECT_EQ(State.GetSelectedTriangleCount(), 3);
	EXPECT_EQ(State.GetSelectedRegionTriangles(), TArray<int32>({4, 1, 9})) << "in the order the hull stores them";
	EXPECT_EQ(State.FindHull(5), Draft->Hulls.Find(5));
	State.Select(7);
	EXPECT_EQ(State.GetSelectedHull(), nullptr) << "a region without a working hull";
	EXPECT_EQ(State.GetSelectedTriangleCount(), 0);
	EXPECT_TRUE(State.GetSelectedRegionTriangles().IsEmpty());
}

TEST(FTWContextRegionState, RegionRaysAreCastInTheRegionsFrame)
{
	FTestContextState State;
	State.AddRow(1, TEXT("hand_l"), true, true, FVector(10.0, 0.0, 0.0));
	State.AddRow(2, TEXT("hand_r"), true, false);
	const FTWContextRegion& Framed = State.GetRegions().FindChecked(1);
	FVector3d LocalDirection, Hit;
	int32 Triangle = INDEX_NONE;
	// Down onto the top of the cube that sits at x = 10 in component space: the hit is on the local top face.
	ASSERT_TRUE(Framed.RaycastLocal(FVector(10.5, 0.5, 5.0), FVector(0.0, 0.0, -4.0), LocalDirection, Hit, Triangle));
	EXPECT_NEAR(LocalDirection.Z, -1.0, 1e-12) << "the direction is normalized";
	EXPECT_NEAR(Hit.X, 0.5, 1e-9);
	EXPECT_NEAR(Hit.Z, 1.0, 1e-9);
	EXPECT_TRUE(Triangle == 8 || Triangle == 9) << "the +Z face holds triangles 8 and 9, got " << Triangle;
	// The same ray misses where the cube would be without its frame.
	EXPECT_FALSE(Framed.RaycastLocal(FVector(0.5, 0.5, 5.0), FVector(0.0, 0.0, -1.0), LocalDirection, Hit, Triangle));
	// A region without a tree hits nothing but still reports the local direction.
	LocalDirection = FVector3d::ZeroVector;
	EXPECT_FALSE(State.GetRegions().FindChecked(2).RaycastLocal(FVector(0.5, 0.5, 5.0), FVector(0.0, 2.0, 0.0), LocalDirection, Hit,
												 Triangle));
	EXPECT_NEAR(LocalDirection.Y, 1.0, 1e-12);
}

TEST(FTWContextPreviewState, CountsShapesPerRegionAndRegionsWithShapes)
{
	FTestContextState State;
	EXPECT_EQ(State.GetPreviewRegionCount(), 0);
	State.SetPreview(3, 2);
	State.SetPreview(5, 0); // a fit that produced nothing
	State.SetPreview(7, 1);
	EXPECT_EQ(State.GetPreviewShapeCount(3), 2);
	EXPECT_EQ(State.GetPreviewShapeCount(5), 0);
	EXPECT_EQ(State.GetPreviewShapeCount(9), 0);
	EXPECT_EQ(State.GetPreviewRegionCount(), 2);
	EXPECT_EQ(State.GetPreviewShapes().Num(), 3);
}

TEST(FTWContextJobState, JobAndStrokeFlagsFollowTheirState)
{
	FTestContextState State;
	EXPECT_FALSE(State.IsJobPending());
	EXPECT_FALSE(State.IsStrokeOpen());
	EXPECT_EQ(State.GetEditSerial(), 0u);
	State.SetJobRunning(true);
	State.OpenStroke();
	EXPECT_TRUE(State.IsJobPending());
	EXPECT_TRUE(State.IsStrokeOpen());
	State.SetJobRunning(false);
	State.CloseStroke();
	EXPECT_FALSE(State.IsJobPending());
	EXPECT_FALSE(State.IsStrokeOpen());
}
