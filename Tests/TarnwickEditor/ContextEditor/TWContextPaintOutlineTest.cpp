// The context editor's dense editing on a grid character: the dabs' sorted hull triangles follow the working selection
// by its flips, Grow and Shrink record only the triangles they flip, undo and redo land on each edit's exact paint in
// the region's hull and in the collision details' copy of it, and the cached outline draws exactly the edges of the painted
// triangles through all of it.
#include "ContextEditor/TWContextEditorTestUtils.h"
#include "ContextEditor/TWSortedIdFlips.h"
#include "Editing/TWContextRegion.h"
#include "Editing/TWTriangleSelection.h"
#include "Editor/TWHullDetails.h"
#include "Materials/Material.h"
#include "Materials/MaterialInterface.h"
#include "MaterialShared.h"
#include "SceneManagement.h"
#include "Skeletal/TWCharacterTestAssets.h"

#include <algorithm>

using namespace TWContextEditorTest;

namespace
{
// 4,608 triangles: the outline keeps them in two chunks, split at row 42 and two thirds.
constexpr int32 GridCells = 48;

// One bone holding a GridCells x GridCells grid of 1 cm squares in the XZ plane facing -Y, two triangles a square.
USkeletalMesh* MakeGridCharacter()
{
	FSkeletalMeshImportData Data;
	Data.Materials.Add({TEXT("Skin")});
	SkeletalMeshImportData::FBone& Bone = Data.RefBonesBinary.AddDefaulted_GetRef();
	Bone.Name = TEXT("root");
	Bone.ParentIndex = INDEX_NONE;
	// The bone sits away from the origin, so mixing up the bone's frame and component space shifts
	// positions by (2, 0, 1) and the edge comparison fails.
	Bone.BonePos.Transform = FTransform3f(FQuat4f::Identity, FVector3f(2.0f, 0.0f, 1.0f));
	for (int32 Point = 0; Point < (GridCells + 1) * (GridCells + 1); ++Point)
	{
		// Points run along X first, GridCells + 1 = 49 to a row: point 50 is 50 % 49 = 1 along X
		// and 50 / 49 = 1 up Z.
		Data.Points.Add(FVector3f(float(Point % (GridCells + 1)), 0.0f, float(Point / (GridCells + 1))));
		// Full weight on bone 0 for every point keeps the whole grid in a single region.
		Data.Influences.Add({1.0f, Point, 0});
		// One wedge per point, added in the same order, so a wedge index below is also a point
		// index.
		Data.Wedges.AddDefaulted_GetRef().VertexIndex = uint32(Point);
	}
	for (int32 Cell = 0; Cell < GridCells * GridCells; ++Cell)
	{
		// The cell's corner with the lowest X and Z. A row has 48 cells but 49 points, so cell 50,
		// in row 1 and column 2, starts at point 1 * 49 + 2 = 51.
		const uint32 A = uint32(Cell / GridCells * (GridCells + 1) + Cell % GridCells);
		const uint32 Quad[4] = {A, A + 1, A + GridCells + 2, A + GridCells + 1};
		// Splits the square into a fan from A: Second 2 gives A, A + 1, A + 50 and Second 3 gives
		// A, A + 50, A + 49. Both wind the same way, so both face the same side.
		for (const int32 Second : {2, 3})
		{
			SkeletalMeshImportData::FTriangle& Triangle = Data.Faces.AddDefaulted_GetRef();
			Triangle.WedgeIndex[0] = Quad[0];
			Triangle.WedgeIndex[1] = Quad[Second - 1];
			Triangle.WedgeIndex[2] = Quad[Second];
		}
	}
	return TWCharacterTestAssets::MakeMesh(Data, TEXT("Grid"));
}

using FSegment = TPair<FVector3f, FVector3f>;

// Any strict order serves to compare two lists of segments as sets: this one orders their bytes.
bool SegmentLess(const FSegment& A, const FSegment& B)
{
	// Memcmp reads every byte of the pair, so padding between the floats would make the order
	// depend on stray memory.
	static_assert(sizeof(FSegment) == 6 * sizeof(float));
	return FMemory::Memcmp(&A, &B, sizeof(FSegment)) < 0;
}

// The edges of the region's painted triangles as lines drawn each frame would place them: 0.1 units above each face
// along its normal, in component space.
TArray<FSegment> GetPaintedEdges(const FTWContextEditorToolkit& Editor)
{
	const FTWContextRegion& Region = Editor.GetRegions()[Editor.GetSelectedRegionIndex()];
	const TSet<int32> Painted(Editor.FindHull(Editor.GetSelectedRegionIndex())->Triangles);
	TArray<FSegment> Edges;
	for (int32 Index = 0; Index < Region.Mesh.Triangles.Num(); ++Index)
	{
		// The hull stores source triangle ids, while Index counts the region mesh's own triangles,
		// so the id has to be looked up before the test.
		if (!Painted.Contains(Region.Mesh.GetSourceTriangleId(Index)))
			continue;
		const FIntVector3& Tri = Region.Mesh.Triangles[Index];
		const FVector3d Offset = 0.1 * TW::ComputeTriangleNormal(Region.Mesh, Index);
		// Each triangle gives its three directed edges, 0 to 1, 1 to 2 and 2 to 0. An edge between
		// two painted neighbours therefore appears once for each, and the drawn edges are
		// collected in the same way, so the lists match only if the repeats do.
		for (int32 Corner = 0; Corner < 3; ++Corner)
			Edges.Emplace(FVector3f(Region.Transform.TransformPosition(Region.Mesh.Vertices[Tri[Corner]] + Offset)),
						  FVector3f(Region.Transform.TransformPosition(Region.Mesh.Vertices[Tri[(Corner + 1) % 3]] + Offset)));
	}
	Edges.Sort(SegmentLess);
	return Edges;
}

// The edges of the outline the overlays draw: those of the triangles of their wireframe batches.
TArray<FSegment> GetDrawnOutlineEdges(FTWContextEditorToolkit& Editor, FLinearColor& OutColor)
{
	FPrimitiveDrawInterface PDI;
	Editor.DrawRegionOverlays(&PDI);
	// Holds only while no collision preview is drawn, since preview wires arrive as lines.
	EXPECT_TRUE(PDI.Lines.IsEmpty()) << "no preview, so no lines";
	TArray<FSegment> Edges;
	for (const FMeshBatch& Batch : PDI.Meshes)
	{
		EXPECT_TRUE(Batch.bWireframe && !Batch.bSelectable && Batch.DepthBias == 0.1f && Batch.DepthPriorityGroup == SDPG_World);
		// With an identity transform the batch positions are already in component space, so they
		// can be compared with GetPaintedEdges without converting them.
		EXPECT_TRUE(Batch.LocalToWorld.Equals(FMatrix::Identity, 0.0));
		// With several batches the last one's colour is kept, and with none OutColor stays as the
		// caller left it; callers should read it only when edges came back.
		OutColor = Batch.MaterialRenderProxy->GetResolvedColor();
		const TArray<FVector3f>& P = Batch.Geometry->Positions;
		const TArray<uint32>& I = Batch.Geometry->Indices;
		for (int32 First = 0; First + 2 < I.Num(); First += 3)
		{
			const FVector3f Corners[3] = {P[I[First]], P[I[First + 1]], P[I[First + 2]]};
			for (int32 Corner = 0; Corner < 3; ++Corner)
				Edges.Emplace(Corners[Corner], Corners[(Corner + 1) % 3]);
		}
	}
	Edges.Sort(SegmentLess);
	return Edges;
}

// Returns a copy, so a recorded state stays fixed while later edits change the live hull.
FTWHullDef PaintOf(const FTWContextEditorToolkit& Editor)
{
	return TWTest::CopyPaint(*Editor.FindHull(Editor.GetSelectedRegionIndex()));
}
} // namespace

// Strictly ascending rules out repeats as well as disorder. The case {1, 2, 9, 5} goes wrong only
// at its final pair, so it catches a check that stops one pair early.
TEST(FTWSortedIdFlips, OnlyStrictlyAscendingIdsCountAsSorted)
{
	struct FCase
	{
		const TCHAR* Name;
		TArray<int32> Ids;
		bool bAscending;
	};
	const FCase Cases[] = {
		{TEXT("empty"), {}, true},
		{TEXT("one id"), {4}, true},
		{TEXT("ascending, from below zero"), {-3, 0, 2, 900}, true},
		{TEXT("a repeat"), {1, 2, 2, 5}, false},
		{TEXT("the last two swapped"), {1, 2, 9, 5}, false},
		{TEXT("descending"), {3, 2}, false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(TW::AreIdsStrictlyAscending(Case.Ids), Case.bAscending) << Case.Name;
	}
}

// The flips merely name ids that may have changed, in any order and with repeats; the predicate
// decides whether each one ends up in the list. From {1, 8} with flips {8, 8, 3}, 8 is still
// selected and stays, and 3 is selected and goes in, giving {1, 3, 8}.
TEST(FTWSortedIdFlips, AppliedFlipsGiveTheSortedSetAsAFullRebuildWould)
{
	struct FCase
	{
		const TCHAR* Name;
		TArray<int32> Before;
		TArray<int32> Flips;
		TArray<int32> Selected;
	};
	const FCase Cases[] = {
		{TEXT("no flips"), {1, 4, 9}, {}, {1, 4, 9}},
		{TEXT("adds into an empty list"), {}, {7, 3, 3}, {3, 7}},
		{TEXT("removes every id"), {2, 5}, {5, 2}, {}},
		{TEXT("adds before, between and after"), {10, 20}, {30, 5, 15}, {5, 10, 15, 20, 30}},
		{TEXT("removes and adds in one range"), {1, 2, 3, 4, 5, 6}, {2, 7, 0, 4, 2}, {0, 1, 3, 5, 6, 7}},
		{TEXT("a flip back and forth leaves the id"), {1, 8}, {8, 8, 3}, {1, 3, 8}},
	};
	for (const FCase& Case : Cases)
	{
		// The ids are edited in place, so the call works on copies and leaves the const case as it
		// is.
		TArray<int32> Ids = Case.Before, Flips = Case.Flips;
		const TSet<int32> Selected(Case.Selected);
		TW::ApplySortedIdFlips(Ids, Flips, [&Selected](int32 Id) { return Selected.Contains(Id); });
		EXPECT_EQ(Ids, Case.Selected) << Case.Name;
	}
	// Random flips of a large list against the sorted set.
	FRandomStream Random(17);
	// The list carries over from round to round, so each batch of flips meets the result of the
	// earlier ones.
	TArray<int32> Ids;
	TSet<int32> Selected;
	for (int32 Round = 0; Round < 50; ++Round)
	{
		TArray<int32> Flips;
		const int32 Centre = Random.RandRange(0, 5000);
		// Up to 300 ids come from the 801 values around Centre, so repeats are likely and a batch
		// touches one stretch of the list. A low Centre also brings ids below zero.
		for (int32 Flip = Random.RandRange(0, 300); Flip > 0; --Flip)
		{
			const int32 Id = Centre + Random.RandRange(-400, 400);
			Flips.Add(Id);
			// Selected takes every toggle before ApplySortedIdFlips asks it anything, so the
			// predicate reports the final state and not the one midway through the flips.
			if (Selected.Contains(Id))
				Selected.Remove(Id);
			else
				Selected.Add(Id);
		}
		TW::ApplySortedIdFlips(Ids, Flips, [&Selected](int32 Id) { return Selected.Contains(Id); });
		TArray<int32> Rebuilt = Selected.Array();
		Rebuilt.Sort();
		// Stops at the first bad round, because the later rounds build on this list.
		ASSERT_EQ(Ids, Rebuilt) << "round " << Round;
	}
}

// Runs a chain of edits and records the paint after each, compares Grow and Shrink with an edit of
// the whole selection, then walks the entire chain back and forth through undo and redo. The
// outline is compared with freshly computed edges at each stop, which is what exposes a cached
// chunk that was not refreshed.
TEST(FTWContextPaintOutline, DabsEditsUndoAndRedoKeepTheExactPaintAndTheOutlineOfIt)
{
	FUndoScope Undo;
	UMaterialInterface::InitDefaultMaterials();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(MakeGridCharacter());
	ASSERT_TRUE(Editor->SelectRegionById(0));
	const FTWContextRegion& Region = Editor->GetRegions()[0];
	// The whole grid must lie in this one region, or its outline would not fill both chunks.
	ASSERT_EQ(Region.Mesh.Triangles.Num(), 2 * GridCells * GridCells);
	UTWHullDetails* Details = Editor->GetHullDetails();
	// Leaves the painted outline as the only thing the overlays draw, as GetDrawnOutlineEdges
	// expects.
	Details->bShowCollision = false;
	const auto ExpectOutline = [&Editor](const TCHAR* Name)
	{
		FLinearColor Color;
		const TArray<FSegment> Drawn = GetDrawnOutlineEdges(*Editor, Color);
		const TArray<FSegment> Expected = GetPaintedEdges(*Editor);
		EXPECT_EQ(Drawn.Num(), Expected.Num()) << Name;
		EXPECT_TRUE(Drawn == Expected) << Name << ": the outline's edges are the painted triangles' edges";
		if (!Drawn.IsEmpty())
		{
			EXPECT_EQ(Color, Editor->FindHull(0)->Color) << Name;
		}
	};
	const auto ExpectSortedUnique = [&Editor](const TCHAR* Name)
	{
		const TArray<int32>& Triangles = Editor->FindHull(0)->Triangles;
		// The predicate matches neighbours that fail to rise, so reaching the end means the ids
		// are sorted and without repeats.
		EXPECT_TRUE(std::adjacent_find(Triangles.begin(), Triangles.end(), [](int32 A, int32 B) { return A >= B; }) ==
					Triangles.end())
			<< Name;
	};
	// Dabs along -Y onto the grid (in the bone's frame, offset by (2, 0, 1)); each checks the hull and the outline.
	struct FDab
	{
		double X, Z, Radius;
		bool bErase, bFlood;
	};
	// Paints several dabs as one stroke. The hull has to be right after each dab, not just at the
	// end, and closing the stroke must leave the triangles the dabs produced.
	const auto Stroke = [&](const TCHAR* Name, TArrayView<const FDab> Dabs)
	{
		ASSERT_TRUE(Editor->BeginPaintStroke()) << Name;
		for (const FDab& Dab : Dabs)
		{
			Details->BrushRadius = Dab.Radius;
			Editor->PaintAlongRay(FVector(2.0 + Dab.X, -10.0, 1.0 + Dab.Z), FVector(0.0, 1.0, 0.0), Dab.bErase, Dab.bFlood);
			ExpectSortedUnique(Name);
			ExpectOutline(Name);
		}
		// A copy, because EndPaintStroke may write the hull it is compared with.
		const TArray<int32> Dabbed = Editor->FindHull(0)->Triangles;
		Editor->EndPaintStroke();
		EXPECT_EQ(Dabbed, Editor->FindHull(0)->Triangles) << Name << ": the dabs' hull is the stroke's whole selection";
	};
	// The first two dabs overlap, their centres about 0.9 apart with radius 1.6. The last, at Z
	// 42.6 with radius 2, reaches triangles on both sides of the outline's chunk split.
	const FDab PaintDabs[] = {{3.3, 3.3, 1.6, false, false},
							  {4.1, 3.7, 1.6, false, false},
							  {8.2, 8.6, 2.1, false, false},
							  {20.0, 42.6, 2.0, false, false}};
	// The last dab covers the whole area the first one erased, so triangles leave the paint and
	// return to it within a single stroke.
	const FDab MixedDabs[] = {{3.8, 3.4, 1.1, true, false}, {9.0, 9.0, 1.0, false, false}, {4.0, 3.6, 2.5, false, false}};
	const FDab EraseDabs[] = {{8.4, 8.4, 1.4, true, false}, {1.0, 1.0, 0.5, false, false}, {20.5, 42.0, 1.0, true, false}};
	// Cuts a small hole into the fully selected region. Without it the following Grow would have
	// nothing to flip, and each step is required to change the paint.
	const FDab SmallDab[] = {{5.5, 5.5, 0.4, true, false}};
	const FDab FloodDabs[] = {{6.5, 6.5, 0.3, true, true}, {2.5, 10.5, 0.3, false, true}, {6.0, 6.2, 3.0, true, false}};
	struct FStep
	{
		const TCHAR* Name;
		TFunction<void()> Edit;
	};
	// The order matters: every edit starts from the paint the one before it left, and each must
	// change it. Clear can come first because the region opens painted.
	const TArray<FStep> Steps = {
		{TEXT("clear"), [&]() { Editor->SetRegionPaint(0, ETWRegionPaintAction::Clear); }},
		{TEXT("painting dabs"), [&]() { Stroke(TEXT("painting dabs"), PaintDabs); }},
		{TEXT("grow"), [&]() { Editor->ModifySelection(ETWTriangleSelectionEdit::Grow); }},
		{TEXT("erasing and painting dabs"), [&]() { Stroke(TEXT("erasing and painting dabs"), MixedDabs); }},
		{TEXT("shrink"), [&]() { Editor->ModifySelection(ETWTriangleSelectionEdit::Shrink); }},
		{TEXT("grow again"), [&]() { Editor->ModifySelection(ETWTriangleSelectionEdit::Grow); }},
		{TEXT("erasing dabs"), [&]() { Stroke(TEXT("erasing dabs"), EraseDabs); }},
		{TEXT("invert"), [&]() { Editor->ModifySelection(ETWTriangleSelectionEdit::Invert); }},
		{TEXT("flood dabs"), [&]() { Stroke(TEXT("flood dabs"), FloodDabs); }},
		{TEXT("select all"), [&]() { Editor->SetRegionPaint(0, ETWRegionPaintAction::SelectAll); }},
		{TEXT("a small erasing dab"), [&]() { Stroke(TEXT("a small erasing dab"), SmallDab); }},
		{TEXT("grow back"), [&]() { Editor->ModifySelection(ETWTriangleSelectionEdit::Grow); }},
		{TEXT("shrink the whole region"), [&]() { Editor->ModifySelection(ETWTriangleSelectionEdit::Shrink); }},
	};
	// States[Index] is the paint before Steps[Index] and States[Index + 1] the paint after it, so
	// there is one more state than steps.
	TArray<FTWHullDef> States = {PaintOf(*Editor)};
	for (const FStep& Step : Steps)
	{
		const int32 Queue = GEditor->Trans->GetQueueLength();
		Step.Edit();
		// One transaction per step, so a stroke of four dabs is undone as a whole.
		ASSERT_EQ(GEditor->Trans->GetQueueLength(), Queue + 1) << Step.Name;
		States.Add(PaintOf(*Editor));
		EXPECT_FALSE(States.Last().HasSamePaintState(States[States.Num() - 2])) << Step.Name;
		// Assigns the same triangles afresh to a copy. An equal paint state shows that the
		// step-by-step edits left the hull's recorded paint just as a full assignment would.
		FTWHullDef Assigned = States.Last();
		Assigned.SetPaintedTriangles(Region.Mesh, States.Last().Triangles);
		EXPECT_TRUE(States.Last().HasSamePaintState(Assigned)) << Step.Name << ": the paint is the region's assignment";
		EXPECT_TRUE(DetailsShowSettingsOf(*Editor, *Editor->FindHull(0))) << Step.Name;
		ExpectOutline(Step.Name);
	}
	// Grow and Shrink agree with the whole-selection edit of the paint before them.
	for (int32 Index = 0; Index < Steps.Num(); ++Index)
	{
		const FString Name = Steps[Index].Name;
		// Other step names also come out as Shrink here, but the prefix test below skips them.
		const ETWTriangleSelectionEdit Edit =
			Name.StartsWith(TEXT("grow")) ? ETWTriangleSelectionEdit::Grow : ETWTriangleSelectionEdit::Shrink;
		if (Name.StartsWith(TEXT("grow")) || Name.StartsWith(TEXT("shrink")))
		{
			EXPECT_EQ(States[Index + 1].Triangles, TW::ModifyTriangleSelection(Region.Mesh, States[Index].Triangles, Edit))
				<< *Name;
		}
	}
	// The second round shows that the states redo brings back can be undone and redone again.
	for (int32 Round = 0; Round < 2; ++Round)
	{
		for (int32 Index = Steps.Num() - 1; Index >= 0; --Index)
		{
			ASSERT_TRUE(GEditor->UndoTransaction());
			EXPECT_TRUE(PaintOf(*Editor).HasSamePaintState(States[Index])) << "undo of " << Steps[Index].Name;
			EXPECT_TRUE(DetailsShowSettingsOf(*Editor, *Editor->FindHull(0))) << "undo of " << Steps[Index].Name;
			ExpectOutline(Steps[Index].Name);
		}
		for (int32 Index = 0; Index < Steps.Num(); ++Index)
		{
			ASSERT_TRUE(GEditor->RedoTransaction());
			EXPECT_TRUE(PaintOf(*Editor).HasSamePaintState(States[Index + 1])) << "redo of " << Steps[Index].Name;
			EXPECT_TRUE(DetailsShowSettingsOf(*Editor, *Editor->FindHull(0))) << "redo of " << Steps[Index].Name;
			ExpectOutline(Steps[Index].Name);
		}
	}
	// The paint view switch and a hidden region draw no outline; shown again, it is whole.
	Details->bShowPaint = false;
	FLinearColor Color;
	EXPECT_TRUE(GetDrawnOutlineEdges(*Editor, Color).IsEmpty());
	Details->bShowPaint = true;
	// Set straight on the hull, with no edit or transaction, so drawing has to look at the flag
	// itself and cannot wait for a change notice.
	Editor->FindHull(0)->bHidden = true;
	EXPECT_TRUE(GetDrawnOutlineEdges(*Editor, Color).IsEmpty());
	Editor->FindHull(0)->bHidden = false;
	ExpectOutline(TEXT("shown again"));
}
