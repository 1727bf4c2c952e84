/*
 * Drives edits of painted hulls through the editor toolkit: rewriting the active hull's triangles,
 * merging, splitting, mirroring and following a mirror source. The tests write start states
 * straight into the hull definitions, call one editor operation, and then compare the hull data,
 * the status text and the number and title of undo steps. A refused edit must leave the data and
 * the undo queue as they were, while an accepted one must be a single step. Hulls are held by id
 * between operations, because edits can add, remove or move entries in the hull array.
 */
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Engine/StaticMesh.h"
#include "StaticMeshEditor/TWStaticMeshEditorSlateTest.h"
#include "StaticMeshEditor/TWStaticMeshEditorTestMeshes.h"
#include "Widgets/STWHullList.h"

#include <gtest/gtest.h>

using TWStaticMeshEditorTestMeshes::EStripShape;

namespace
{
// Editors on small meshes built by the test.
class FTWHullEditsTest : public FTWStaticMeshEditorSlateTest
{
protected:
	// The meshes stay rooted until the base class teardown has run, so a garbage collection during
	// it cannot free them.
	void TearDown() override
	{
		FTWStaticMeshEditorSlateTest::TearDown();
		for (UStaticMesh* Mesh : Meshes)
			Mesh->RemoveFromRoot();
	}

	// The mesh must be transactional before it is edited, or undo would not record changes to it.
	// The root set keeps it alive, since the plain pointers in Meshes do not. The check is an
	// EXPECT because a GoogleTest ASSERT cannot be used in a function that returns a value.
	TSharedRef<FTWStaticMeshEditorToolkit> OpenHullEditsEditor(UStaticMesh* Mesh)
	{
		Mesh->SetFlags(RF_Transactional);
		Mesh->AddToRoot();
		Meshes.Add(Mesh);
		FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
		const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
		EXPECT_TRUE(Editor.IsValid());
		return Editor.ToSharedRef();
	}
	// Adds a hull named Name holding the ids at weight 1.0 and makes it active.
	static FGuid AddPaintedHull(FTWStaticMeshEditorToolkit& Editor, const TCHAR* Name, TArray<int32> Ids)
	{
		// The paint and the name are written directly, not as an undo step of their own. The id is
		// returned instead of the pointer, since a later AddHull may move the hulls in memory.
		Editor.AddHull();
		FTWHullDef* Hull = Editor.GetActiveHull();
		Hull->Name = Name;
		Hull->AssignPaint(Editor.GetTriangleSampleMap(), Ids);
		return Hull->Id;
	}
	// Null until the mesh has authoring data, so HullNames may be called only once a hull was
	// added.
	static UTWAuthoringData* Data(const FTWStaticMeshEditorToolkit& Editor) { return TW::FindAuthoringData(Editor.GetMesh()); }
	static TArray<FString> HullNames(const FTWStaticMeshEditorToolkit& Editor)
	{
		TArray<FString> Names;
		for (const FTWHullDef& Hull : Data(Editor)->Hulls)
			Names.Add(Hull.Name.ToString());
		return Names;
	}
	// Needs at least one id. A failed ASSERT in here leaves this helper alone and the calling test
	// goes on, so look at the first failure reported. The closing count catches an id that has no
	// row in the list.
	static void SelectRows(FTWStaticMeshEditorToolkit& Editor, TConstArrayView<FGuid> Ids)
	{
		const TSharedPtr<STWHullList> List = Editor.GetHullList();
		ASSERT_TRUE(List.IsValid());
		// As a user's clicks do: the first row becomes active, the others join the selection.
		Editor.SetActiveHullId(Ids[0]);
		List->GetListView()->ClearSelection();
		for (const TSharedPtr<FGuid>& Item : List->GetItems())
		{
			if (Ids.Contains(*Item))
				List->GetListView()->SetItemSelection(Item, true);
		}
		ASSERT_EQ(List->GetSelectedHullIds().Num(), Ids.Num());
	}
	TArray<UStaticMesh*> Meshes;
};

// Half-open: (0, 16) gives 0 to 15, and End at or below First gives an empty array.
TArray<int32> HullEditsRange(int32 First, int32 End)
{
	TArray<int32> Ids;
	for (int32 Id = First; Id < End; ++Id)
		Ids.Add(Id);
	return Ids;
}
} // namespace

// Runs one table of edits against one editor. A case builds its own hull, brings it into the start
// state, applies the edit and then checks either the refusal path (nothing recorded, hull
// identical) or the edit path (one step, full weights, exact undo). The hull list and the undo
// queue are emptied after a case, so the cases do not depend on each other.
TEST_F(FTWHullEditsTest, SelectionEditsRewriteTheActiveHullAsOneUndoStepOrRefuseWithTheirText)
{
	// A 4 x 4 grid: 32 triangles; cell (x, y) holds triangles 2 (4y + x) and 2 (4y + x) + 1; 14 lie on the border.
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor =
		OpenHullEditsEditor(TWStaticMeshFixtures::MakeGridMesh(TEXT("SM_SelectionEdits"), {4}));
	const TArray<int32> All = HullEditsRange(0, 32);
	enum class EEdit : uint8
	{
		SelectAll,
		Invert,
		Grow,
		Shrink,
		Clear
	};
	// How the hull is altered after painting. Painted leaves it as it is; the others add one soft
	// weight, the stale flag, the lock or an imported shape.
	enum class EStart : uint8
	{
		Painted,
		SoftOnly,
		Stale,
		Locked,
		Imported
	};
	struct FCase
	{
		const TCHAR* Label;
		EEdit Edit;
		EStart Start;
		TArray<int32> Painted;
		TArray<int32> Expected;	  // the hull's triangles afterwards
		const TCHAR* Transaction; // null: nothing recorded
		const TCHAR* Status;	  // null: the status text is not written
	};
	// Grow from {10}: triangle 10 is the first one of cell (1, 1), and its three edges lead to 11
	// in the same cell, 3 in cell (1, 0) and 13 in cell (2, 1). Shrink from those four leaves 10,
	// the one triangle whose neighbours are all selected. Growing a full selection still records a
	// step, while a stale hull refuses to grow without any text. Select All may run on a stale
	// hull because it replaces the whole selection.
	const FCase Cases[] = {
		{TEXT("select all"), EEdit::SelectAll, EStart::Painted, {3}, All, TEXT("Select All Collision Triangles"), nullptr},
		{TEXT("select all resolves a stale hull"),
		 EEdit::SelectAll,
		 EStart::Stale,
		 {3},
		 All,
		 TEXT("Select All Collision Triangles"),
		 nullptr},
		{TEXT("invert of nothing"),
		 EEdit::Invert,
		 EStart::Painted,
		 {},
		 All,
		 TEXT("Invert Collision Triangle Selection"),
		 nullptr},
		{TEXT("invert of everything"),
		 EEdit::Invert,
		 EStart::Painted,
		 All,
		 {},
		 TEXT("Invert Collision Triangle Selection"),
		 nullptr},
		{TEXT("invert of half"), EEdit::Invert, EStart::Painted, HullEditsRange(0, 16), HullEditsRange(16, 32),
		 TEXT("Invert Collision Triangle Selection"), nullptr},
		{TEXT("invert of soft paint only"),
		 EEdit::Invert,
		 EStart::SoftOnly,
		 {},
		 All,
		 TEXT("Invert Collision Triangle Selection"),
		 nullptr},
		{TEXT("grow one triangle by its edge neighbours"),
		 EEdit::Grow,
		 EStart::Painted,
		 {10},
		 {3, 10, 11, 13},
		 TEXT("Grow Collision Triangle Selection"),
		 nullptr},
		{TEXT("grow of a whole part adds nothing"), EEdit::Grow, EStart::Painted, All, All,
		 TEXT("Grow Collision Triangle Selection"), nullptr},
		{TEXT("grow of soft paint only"),
		 EEdit::Grow,
		 EStart::SoftOnly,
		 {},
		 {},
		 TEXT("Grow Collision Triangle Selection"),
		 nullptr},
		{TEXT("shrink back to the inner triangle"),
		 EEdit::Shrink,
		 EStart::Painted,
		 {3, 10, 11, 13},
		 {10},
		 TEXT("Shrink Collision Triangle Selection"),
		 nullptr},
		{TEXT("grow of a stale hull"), EEdit::Grow, EStart::Stale, {10}, {10}, nullptr, nullptr},
		{TEXT("clear"),
		 EEdit::Clear,
		 EStart::Painted,
		 {1, 2},
		 {},
		 TEXT("Clear Painted Collision Triangles"),
		 TEXT("Cleared the painted triangles of Hull_01. It has no collision until you paint or select triangles again.")},
		{TEXT("clear of soft paint only"),
		 EEdit::Clear,
		 EStart::SoftOnly,
		 {},
		 {},
		 TEXT("Clear Painted Collision Triangles"),
		 TEXT("Cleared the painted triangles of Hull_01. It has no collision until you paint or select triangles again.")},
		{TEXT("clear of nothing"),
		 EEdit::Clear,
		 EStart::Painted,
		 {},
		 {},
		 nullptr,
		 TEXT("Hull_01 has no painted triangles to clear.")},
		{TEXT("locked"),
		 EEdit::SelectAll,
		 EStart::Locked,
		 {3},
		 {3},
		 nullptr,
		 TEXT("Hull_01 is locked. Unlock it in the Hull List to edit, paint or refit it.")},
		{TEXT("locked clear"),
		 EEdit::Clear,
		 EStart::Locked,
		 {3},
		 {3},
		 nullptr,
		 TEXT("Hull_01 is locked. Unlock it in the Hull List to edit, paint or refit it.")},
		{TEXT("imported shapes"),
		 EEdit::Invert,
		 EStart::Imported,
		 {},
		 {},
		 nullptr,
		 TEXT("Hull Hull_01 is generated from imported shapes. Add a new hull to paint triangles, so the imported collision "
			  "is kept.")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		Editor->AddHull();
		FTWHullDef* Hull = Editor->GetActiveHull();
		ASSERT_NE(Hull, nullptr);
		Hull->Name = TEXT("Hull_01");
		Hull->AssignPaint(Editor->GetTriangleSampleMap(), Case.Painted);
		switch (Case.Start)
		{
			case EStart::SoftOnly:
				// The soft cases paint no triangles, so this weight is the hull's only paint. At
				// 0.3 triangle 5 does not count as selected: Invert therefore yields all 32
				// triangles, 5 included.
				Hull->PaintWeights.Add(5, 0.3f);
				break;
			case EStart::Stale:
				Hull->bStale = true;
				Hull->UnmappedTriangleCount = 2;
				break;
			case EStart::Locked:
				Hull->bLocked = true;
				break;
			case EStart::Imported:
				// One default shape is enough for the hull to count as generated from imported
				// shapes.
				Hull->ImportedShapes.AddDefaulted();
				break;
			default:
				break;
		}
		// Copied after the setup, so the undo check below also covers the soft weight or stale
		// flag written there.
		const FTWHullDef Before = *Hull;
		// The text of an earlier case may still be showing; a case without a status expects
		// exactly that text to remain.
		const FString StatusBefore = Editor->GetStatusText().ToString();
		const int32 Steps = UndoSteps();
		switch (Case.Edit)
		{
			case EEdit::SelectAll:
				Editor->SelectAllTriangles();
				break;
			case EEdit::Invert:
				Editor->InvertTriangleSelection();
				break;
			case EEdit::Grow:
				Editor->GrowOrShrinkSelection(false);
				break;
			case EEdit::Shrink:
				Editor->GrowOrShrinkSelection(true);
				break;
			case EEdit::Clear:
				Editor->ClearPaintedTriangles();
				break;
		}
		// Fetched again, because the edit may have replaced or moved the hull the old pointer
		// refers to.
		Hull = Editor->GetActiveHull();
		EXPECT_EQ(Hull->Triangles, Case.Expected);
		EXPECT_EQ(Editor->GetStatusText().ToString(), Case.Status ? FString(Case.Status) : StatusBefore);
		if (!Case.Transaction)
		{
			EXPECT_EQ(UndoSteps(), Steps);
			// Compares the hull through its reflected properties, so a change to flags, weights or
			// samples also shows, not just one to the triangles.
			EXPECT_TRUE(FTWHullDef::StaticStruct()->CompareScriptStruct(Hull, &Before)) << "a refusal changes nothing";
		}
		else
		{
			EXPECT_EQ(UndoSteps(), Steps + 1);
			EXPECT_EQ(LastStep(), Case.Transaction);
			EXPECT_FALSE(Hull->bStale);
			EXPECT_TRUE(Hull->UnmappedPaintSamples.IsEmpty());
			// A finished edit leaves one weight of exactly 1.0 and one paint sample per triangle,
			// and clears the stale state.
			EXPECT_EQ(Hull->PaintWeights.Num(), Hull->Triangles.Num()) << "soft weights are gone";
			for (const TPair<int32, float>& Weight : Hull->PaintWeights)
				EXPECT_EQ(Weight.Value, 1.0f);
			EXPECT_EQ(Hull->PaintSamples.Num(), Hull->Triangles.Num());
			ASSERT_TRUE(GEditor->UndoTransaction());
			EXPECT_TRUE(FTWHullDef::StaticStruct()->CompareScriptStruct(Editor->GetActiveHull(), &Before))
				<< "undo restores the hull exactly";
		}
		// The hulls are removed outside any transaction, so the undo queue has to be cleared too;
		// its steps would refer to a hull list that no longer exists.
		Data(*Editor)->Hulls.Reset();
		GEditor->ResetTransaction(FText::FromString(TEXT("case")));
	}
}

// An open border counts as unselected for Shrink. The grid has 16 border edges, and at two
// opposite corners one triangle holds two of them, so 14 triangles go and 18 stay.
TEST_F(FTWHullEditsTest, ShrinkOfAWholeGridKeepsItsInnerTriangles)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor =
		OpenHullEditsEditor(TWStaticMeshFixtures::MakeGridMesh(TEXT("SM_Shrink"), {4}));
	AddPaintedHull(*Editor, TEXT("Grid"), HullEditsRange(0, 32));
	Editor->GrowOrShrinkSelection(true);
	EXPECT_EQ(Editor->GetActiveHull()->Triangles.Num(), 32 - 14);
	// Each of the 14 border triangles shares an edge with a kept one, so a single ring is enough
	// to bring them all back.
	Editor->GrowOrShrinkSelection(false);
	EXPECT_EQ(Editor->GetActiveHull()->Triangles, HullEditsRange(0, 32)) << "one ring back out restores the border";
}

// Merging keeps the id and list place of the member that stands first in the hull list, joins the
// paint of the others into it and removes them. Refusals are tried first on the six untouched
// hulls, then one merge is checked together with its effect on mirrors, and undone.
TEST_F(FTWHullEditsTest, MergeJoinsTheSelectedHullsInTheFirstOnesPlaceOrSaysWhyNot)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullEditsEditor(TWStaticMeshEditorTestMeshes::MakeStaticMesh(
		TEXT("SM_Merge"), TWStaticMeshEditorTestMeshes::MakeStripMesh(EStripShape::Symmetric)));
	const FGuid Top = AddPaintedHull(*Editor, TEXT("Top"), {0});
	const FGuid Box = AddPaintedHull(*Editor, TEXT("Box"), {1, 2});
	Editor->GetActiveHull()->Type = ETWHullType::Box;
	const FGuid Capsule = AddPaintedHull(*Editor, TEXT("Capsule"), {2, 3});
	Editor->GetActiveHull()->Type = ETWHullType::Capsule;
	// A mirror of the first member keeps its link; one of a later member loses it.
	const FGuid MirrorOfBox = AddPaintedHull(*Editor, TEXT("Box_MirrorX"), {7, 8});
	Editor->GetActiveHull()->MirrorOf = Box;
	Editor->GetActiveHull()->MirrorAxis = ETWMirrorAxis::X;
	const FGuid MirrorOfCapsule = AddPaintedHull(*Editor, TEXT("Capsule_MirrorX"), {8, 9});
	Editor->GetActiveHull()->MirrorOf = Capsule;
	Editor->GetActiveHull()->MirrorAxis = ETWMirrorAxis::X;
	const FGuid Imported = AddPaintedHull(*Editor, TEXT("Imported"), {});
	Editor->GetActiveHull()->ImportedShapes.AddDefaulted();
	// Types, links and shapes were written straight into the hulls above, so the editor is synced
	// before its list is used.
	Editor->SyncHullState(false);

	struct FRefusal
	{
		TArray<FGuid> Selected;
		TFunction<void()> Setup;
		const TCHAR* Status;
	};
	// A lone hull, a mix that leaves fewer than two painted hulls, a locked member and a stale
	// member are refused. The locked case names the hull in its text, the stale one does not.
	const FRefusal Refusals[] = {
		{{Box}, [] {}, TEXT("Select two or more hulls to merge.")},
		{{Box, Imported},
		 [] {},
		 TEXT("Painted hulls and hulls with imported shapes cannot be merged into one hull. Select two or more painted hulls, "
			  "or two or more imported hulls.")},
		{{Box, Capsule},
		 [&] { Editor->FindHull(Capsule)->bLocked = true; },
		 TEXT("Capsule is locked. Unlock it in the Hull List to edit, paint or refit it.")},
		{{Box, Capsule}, [&] { Editor->FindHull(Box)->bStale = true; }, TEXT("Unlock and resolve stale hulls before merging.")},
	};
	for (const FRefusal& Refusal : Refusals)
	{
		SCOPED_TRACE(Refusal.Status);
		Refusal.Setup();
		SelectRows(*Editor, Refusal.Selected);
		const int32 Steps = UndoSteps();
		Editor->MergeSelectedHulls();
		EXPECT_STREQ(*Editor->GetStatusText().ToString(), Refusal.Status);
		EXPECT_EQ(UndoSteps(), Steps);
		EXPECT_EQ(Data(*Editor)->Hulls.Num(), 6);
		// Both flags are cleared after every refusal, whichever one was set, so the next case and
		// the merge below start from hulls that can be edited.
		Editor->FindHull(Capsule)->bLocked = false;
		Editor->FindHull(Box)->bStale = false;
	}

	// Capsule is given first and becomes the active row, yet Box must survive, because the place
	// in the hull list decides and not the order of selection. Imported is left out of the merge
	// instead of blocking it, since two painted hulls remain.
	SelectRows(*Editor, {Capsule, Imported, Box});
	Editor->MergeSelectedHulls();
	EXPECT_EQ(LastStep(), TEXT("Merge Collision Hulls"));
	EXPECT_EQ(
		Editor->GetStatusText().ToString(),
		TEXT("Merged the painted hulls. Hulls with imported shapes were kept as a separate hull, because a hull is generated "
			 "either from paint or from imported shapes."));
	EXPECT_EQ(HullNames(*Editor),
			  (TArray<FString>{TEXT("Top"), TEXT("Box"), TEXT("Box_MirrorX"), TEXT("Capsule_MirrorX"), TEXT("Imported")}));
	const FTWHullDef* Merged = Editor->GetActiveHull();
	ASSERT_NE(Merged, nullptr);
	EXPECT_EQ(Merged->Id, Box);
	// A Box and a Capsule member give a Convex hull. Their paint {1, 2} and {2, 3} joins to {1, 2,
	// 3}, with the shared triangle 2 held once.
	EXPECT_EQ(Merged->Type, ETWHullType::Convex);
	EXPECT_EQ(Merged->Triangles, (TArray<int32>{1, 2, 3}));
	// The survivor kept its id, so this link still points at a hull. On the strip, triangle n of
	// the first half mirrors to n + 6, which turns {1, 2, 3} into {7, 8, 9}.
	EXPECT_EQ(Editor->FindHull(MirrorOfBox)->MirrorOf, Box);
	EXPECT_EQ(Editor->FindHull(MirrorOfBox)->Triangles, (TArray<int32>{7, 8, 9})) << "the mirror follows the merged paint";
	// Its source Capsule was removed by the merge, so the link is cleared while the paint stays.
	EXPECT_FALSE(Editor->FindHull(MirrorOfCapsule)->MirrorOf.IsValid());
	EXPECT_EQ(Editor->FindHull(MirrorOfCapsule)->Triangles, (TArray<int32>{8, 9}));
	EXPECT_NE(Editor->FindHull(Top), nullptr);

	// One undo brings back the removed hull and the link to it together.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Data(*Editor)->Hulls.Num(), 6);
	EXPECT_EQ(Editor->FindHull(MirrorOfCapsule)->MirrorOf, Capsule) << "undo restores the link";
}

// The four triangles of Wheel lie on two separate islands, so the split gives {0, 1} and {2, 3}.
// The first piece reuses the hull and the second is inserted right behind it, ahead of the
// mirrors.
TEST_F(FTWHullEditsTest, SplitCutsTheActiveHullByRegionOrShapeAndBreaksTheLinksToIt)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullEditsEditor(
		TWStaticMeshEditorTestMeshes::MakeStaticMesh(TEXT("SM_Split"), TWStaticMeshEditorTestMeshes::MakeTwoIslandMesh()));
	const FGuid First = AddPaintedHull(*Editor, TEXT("First"), {0});
	const FGuid Wheel = AddPaintedHull(*Editor, TEXT("Wheel"), {0, 1, 2, 3});
	// Taken before the split, to show that the first piece keeps the colour along with the id.
	const FLinearColor WheelColor = Editor->GetActiveHull()->Color;
	for (const TCHAR* Name : {TEXT("MirrorA"), TEXT("MirrorB")})
	{
		AddPaintedHull(*Editor, Name, {2});
		Editor->GetActiveHull()->MirrorOf = Wheel;
		Editor->GetActiveHull()->MirrorAxis = ETWMirrorAxis::X;
	}
	Editor->SetActiveHullId(Wheel);
	Editor->SplitActiveHull();
	EXPECT_EQ(LastStep(), TEXT("Split Collision Hull"));
	EXPECT_EQ(HullNames(*Editor),
			  (TArray<FString>{TEXT("First"), TEXT("Wheel_01"), TEXT("Wheel_02"), TEXT("MirrorA"), TEXT("MirrorB")}));
	EXPECT_EQ(Editor->GetActiveHullId(), Wheel) << "the first piece keeps the id and stays active";
	EXPECT_EQ(Editor->GetActiveHull()->Color, WheelColor);
	EXPECT_EQ(Editor->GetActiveHull()->Triangles, (TArray<int32>{0, 1}));
	EXPECT_EQ(Data(*Editor)->Hulls[2].Triangles, (TArray<int32>{2, 3}));
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Split broke 2 mirror links; the mirrored hulls keep their triangles."));
	// The inserted piece moved the two mirrors from indices 2 and 3 to 3 and 4. Neither piece
	// alone is what they mirrored, so the links go but the painted triangle 2 stays.
	for (int32 Index = 3; Index < 5; ++Index)
	{
		EXPECT_FALSE(Data(*Editor)->Hulls[Index].MirrorOf.IsValid());
		EXPECT_EQ(Data(*Editor)->Hulls[Index].Triangles, (TArray<int32>{2}));
	}

	struct FCase
	{
		TFunction<void(FTWHullDef&)> Setup;
		const TCHAR* Status; // null: nothing, not even a text
	};
	// A hull without paint gets the same text as one with a single region. With an imported shape
	// and no paint, the shapes are counted instead. A stale hull is refused silently.
	const FCase Cases[] = {
		{[](FTWHullDef&) {}, TEXT("The active selection contains only one connected region.")},
		{[](FTWHullDef& Hull) { Hull.ClearPaint(); }, TEXT("The active selection contains only one connected region.")},
		{[](FTWHullDef& Hull)
		 {
			 Hull.ClearPaint();
			 Hull.ImportedShapes.AddDefaulted();
		 },
		 TEXT("The hull has only one imported shape.")},
		{[](FTWHullDef& Hull) { Hull.bStale = true; }, nullptr},
		{[](FTWHullDef& Hull) { Hull.bLocked = true; },
		 TEXT("First is locked. Unlock it in the Hull List to edit, paint or refit it.")},
	};
	for (const FCase& Case : Cases)
	{
		Editor->SetActiveHullId(First);
		FTWHullDef& Hull = *Editor->GetActiveHull();
		// Paint and lock are set anew for each case, since the previous case altered the same
		// hull.
		Hull.AssignPaint(Editor->GetTriangleSampleMap(), TArray<int32>{0});
		Hull.bLocked = false;
		Case.Setup(Hull);
		const int32 Steps = UndoSteps();
		const FString StatusBefore = Editor->GetStatusText().ToString();
		Editor->SplitActiveHull();
		EXPECT_EQ(Editor->GetStatusText().ToString(), Case.Status ? FString(Case.Status) : StatusBefore);
		EXPECT_EQ(UndoSteps(), Steps);
		EXPECT_EQ(Data(*Editor)->Hulls.Num(), 5);
	}
}

// On the strip, triangles 0 to 5 mirror to 6 to 11. The three shapes cover a full match, a partial
// match that still creates a hull and counts the rest, and no match at all, which creates nothing.
TEST_F(FTWHullEditsTest, MirrorAcrossXMatchesSymmetricPartialAndAsymmetricMeshes)
{
	struct FCase
	{
		EStripShape Shape;
		TArray<int32> Painted;
		TArray<int32> Mirrored; // empty: no hull is created
		int32 Unmatched;
		const TCHAR* Status;
	};
	// In the second case triangle 12 has no partner: 7 painted triangles give 6 mirrored ones and
	// an unmatched count of 1, which the status repeats.
	const FCase Cases[] = {
		{EStripShape::Symmetric, HullEditsRange(0, 6), HullEditsRange(6, 12), 0, TEXT("Mirrored across X: 6 triangles.")},
		{EStripShape::ExtraLeftTriangle,
		 {0, 1, 2, 3, 4, 5, 12},
		 HullEditsRange(6, 12),
		 1,
		 TEXT("Mirrored across X: 6 triangles; 1 source triangle has no mirrored counterpart on the mesh (see the warning on "
			  "the mirror hull).")},
		{EStripShape::Asymmetric,
		 HullEditsRange(0, 6),
		 {},
		 0,
		 TEXT("No mirrored source triangles were found. Wait for the hull's collision to finish generating to mirror its "
			  "geometry off the source surface.")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Status);
		const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullEditsEditor(TWStaticMeshEditorTestMeshes::MakeStaticMesh(
			TEXT("SM_Mirror"), TWStaticMeshEditorTestMeshes::MakeStripMesh(Case.Shape)));
		const FGuid Wheel = AddPaintedHull(*Editor, TEXT("Wheel"), Case.Painted);
		const int32 Steps = UndoSteps();
		// Axis 0 is X.
		Editor->MirrorActiveHull(0);
		EXPECT_EQ(Editor->GetStatusText().ToString(), Case.Status);
		const UTWAuthoringData* Authoring = Data(*Editor);
		// Without a match there is no hull, no undo step and no change of the active hull, so the
		// checks on the new hull do not apply.
		if (Case.Mirrored.IsEmpty())
		{
			EXPECT_EQ(Authoring->Hulls.Num(), 1);
			EXPECT_EQ(UndoSteps(), Steps);
			EXPECT_EQ(Editor->GetActiveHullId(), Wheel);
			continue;
		}
		ASSERT_EQ(Authoring->Hulls.Num(), 2);
		const FTWHullDef& Mirror = Authoring->Hulls[1];
		EXPECT_EQ(Mirror.Name, FName(TEXT("Wheel_MirrorX")));
		EXPECT_EQ(Editor->GetActiveHullId(), Mirror.Id);
		EXPECT_EQ(Mirror.MirrorOf, Wheel);
		EXPECT_EQ(Mirror.MirrorAxis, ETWMirrorAxis::X);
		EXPECT_EQ(Mirror.Triangles, Case.Mirrored);
		EXPECT_EQ(Mirror.MirrorUnmatchedCount, Case.Unmatched);
		// The mirror takes the colour of its own place in the list, index 1, and not that of its
		// source.
		EXPECT_EQ(Mirror.Color, TW::GetHullColor(1));
		EXPECT_EQ(UndoSteps(), Steps + 1);
		EXPECT_EQ(LastStep(), TEXT("Mirror Collision Hull"));
		Editor->CloseWindow();
	}
}

// Builds a chain of Source, Mirror and Chained and edits only the paint of Source. The paint must
// travel down the chain within the same edit, stop at a locked link, resume after unlocking and
// stop for good once the link is broken.
TEST_F(FTWHullEditsTest, MirrorsFollowTheirSourceUntilLockedOrUnlinked)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullEditsEditor(TWStaticMeshEditorTestMeshes::MakeStaticMesh(
		TEXT("SM_Follow"), TWStaticMeshEditorTestMeshes::MakeStripMesh(EStripShape::Symmetric)));
	const FGuid Source = AddPaintedHull(*Editor, TEXT("Leg"), {0, 1});
	Editor->MirrorActiveHull(0);
	const FGuid Mirror = Editor->GetActiveHullId();
	ASSERT_EQ(Editor->FindHull(Mirror)->Triangles, (TArray<int32>{6, 7}));
	// A mirror of the mirror, linked by name only: it resolves its axis from the suffix and writes it.
	const FGuid Chained = AddPaintedHull(*Editor, TEXT("Leg_MirrorX_MirrorX"), {});
	Editor->FindHull(Chained)->MirrorOf = Mirror;

	// MirrorActiveHull and AddHull both moved the active hull away, and Select All works on the
	// active one.
	Editor->SetActiveHullId(Source);
	Editor->SelectAllTriangles();
	EXPECT_EQ(Editor->FindHull(Mirror)->Triangles, HullEditsRange(0, 12)) << "the whole strip reflects onto itself";
	EXPECT_EQ(Editor->FindHull(Chained)->Triangles, HullEditsRange(0, 12));
	EXPECT_EQ(Editor->FindHull(Chained)->MirrorAxis, ETWMirrorAxis::X);
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Editor->FindHull(Mirror)->Triangles, (TArray<int32>{6, 7})) << "the mirrors follow inside the edit's undo step";
	// Redo puts all 12 triangles back on the hulls, which the checks on the locked mirror below
	// start from.
	ASSERT_TRUE(GEditor->RedoTransaction());

	Editor->SetHullLocked(Mirror, true);
	Editor->SetActiveHullId(Source);
	// Chained takes its paint from Mirror and not from Source. As the locked Mirror does not
	// change, Chained has nothing new to follow.
	Editor->ClearPaintedTriangles();
	EXPECT_TRUE(Editor->FindHull(Source)->Triangles.IsEmpty());
	EXPECT_EQ(Editor->FindHull(Mirror)->Triangles, HullEditsRange(0, 12)) << "a locked mirror keeps its paint";
	EXPECT_EQ(Editor->FindHull(Chained)->Triangles, HullEditsRange(0, 12)) << "and so does the chain behind it";
	Editor->SetHullLocked(Mirror, false);
	Editor->SetActiveHullId(Source);
	// Source is already empty here and clearing an empty hull is refused, so it is filled first to
	// make the clear a real edit that the chain can follow.
	Editor->SelectAllTriangles();
	Editor->ClearPaintedTriangles();
	EXPECT_TRUE(Editor->FindHull(Chained)->Triangles.IsEmpty()) << "unlocked, the chain follows again";

	// Mirror is empty at this point, so it would show all 12 triangles after the next Select All
	// if the link still worked.
	Editor->SetActiveHullId(Mirror);
	Editor->BreakActiveHullMirrorLink();
	Editor->SetActiveHullId(Source);
	Editor->SelectAllTriangles();
	EXPECT_TRUE(Editor->FindHull(Mirror)->Triangles.IsEmpty()) << "an unlinked hull no longer follows";
	EXPECT_FALSE(Editor->FindHull(Mirror)->MirrorOf.IsValid());
}
