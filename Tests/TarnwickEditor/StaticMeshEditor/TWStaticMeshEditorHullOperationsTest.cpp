/*
 * Covers the hull list operations of the static mesh editor (add, move, rename, type, lock,
 * colour, duplicate, delete) and its painting tools, on a grid of 32 triangles. The fixture owns
 * the mesh and starts with an empty undo queue, so tests can count steps and read the title of the
 * last one. Painting tests run shared case tables through a begin, paint and end stroke sequence
 * and compare with an expected selection computed from the mesh. Further tests cover the colour
 * edit state, the list's data source and the size of undo records.
 */
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Editor/TWHullDetails.h"
#include "Editing/TWEditorPickCases.h"
#include "Editing/TWEditorSelectionEditCases.h"
#include "Editor/TransBuffer.h"
#include "Engine/StaticMesh.h"
#include "Materials/MaterialInterface.h"
#include "Settings/TWSettings.h"
#include "StaticMeshEditor/TWHullColorEdit.h"
#include "StaticMeshEditor/TWStaticMeshHullListSource.h"

#include <gtest/gtest.h>

namespace
{
// A 4 x 4 grid mesh (32 triangles) whose editor is opened by the test; editors are closed at the end.
class FTWHullOperationsTest : public testing::Test
{
protected:
	// The queue is reset so that step counts start at zero. The mesh is transactional so undo
	// records it, and rooted because the plain pointer below does not keep it from garbage
	// collection.
	void SetUp() override
	{
		UMaterialInterface::InitDefaultMaterials();
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
		Mesh = TWStaticMeshFixtures::MakeGridMesh(TEXT("SM_HullOps"), {4});
		Mesh->SetFlags(RF_Transactional);
		Mesh->AddToRoot();
	}
	// Editors are closed while their mesh is still rooted. The undo queue is reset last, dropping
	// the records this test made about the mesh.
	void TearDown() override
	{
		for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : FTWStaticMeshEditorToolkit::GetOpenEditors())
			Editor->CloseWindow();
		Mesh->RemoveFromRoot();
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	}

	// A failed EXPECT does not stop the function, and ToSharedRef then asserts on the null
	// pointer.
	TSharedRef<FTWStaticMeshEditorToolkit> OpenHullOpsEditor()
	{
		FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
		const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
		EXPECT_TRUE(Editor.IsValid());
		return Editor.ToSharedRef();
	}
	// Gives an empty list when the mesh has no authoring data, the state before the first hull and
	// after undoing it.
	TArray<FString> HullNames() const
	{
		TArray<FString> Names;
		if (const UTWAuthoringData* Data = TW::FindAuthoringData(Mesh))
			for (const FTWHullDef& Hull : Data->Hulls)
				Names.Add(Hull.Name.ToString());
		return Names;
	}
	// Transactions that undo would take back (undone ones wait in the queue until the next edit drops them).
	static int32 UndoSteps() { return GEditor->Trans->GetQueueLength() - GEditor->Trans->GetUndoCount(); }
	// Title of the step that the next undo would take back, not of one already undone.
	static FString LastStep() { return GEditor->Trans->GetUndoContext().Title.ToString(); }

	UStaticMesh* Mesh = nullptr;
};
} // namespace

// Opening an editor creates no authoring data; the first AddHull does. Data pointers are therefore
// fetched after a hull was added or the data was created by hand.
TEST_F(FTWHullOperationsTest, AddHullCreatesTheDataAndPicksUnusedNamesInOneUndoStepEach)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullOpsEditor();
	ASSERT_EQ(TW::FindAuthoringData(Mesh), nullptr);
	Editor->AddHull();
	EXPECT_EQ(HullNames(), (TArray<FString>{TEXT("Hull_01")}));
	EXPECT_EQ(UndoSteps(), 1);
	EXPECT_EQ(LastStep(), TEXT("Add Collision Hull"));
	EXPECT_EQ(Editor->GetActiveHullIndex(), 0);
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Select All or enable Paint to assign triangles to the new hull."));
	// The vertex limit of a new hull comes from the plugin settings, not from a constant in the
	// hull.
	EXPECT_EQ(TW::FindAuthoringData(Mesh)->Hulls[0].Fit.MaxVertices, GetDefault<UTWSettings>()->MaxHullVertices);

	Editor->AddHull();
	Editor->AddHull();
	// Index 1 is Hull_02. Its name is free after the delete but is not handed out again.
	Editor->SetActiveHullByIndex(1);
	Editor->DeleteActiveHull();
	EXPECT_EQ(HullNames(), (TArray<FString>{TEXT("Hull_01"), TEXT("Hull_03")}));
	Editor->AddHull();
	// Hull_03 is taken: two hulls never share a name, so their baked elements keep mapping back to them.
	EXPECT_EQ(HullNames(), (TArray<FString>{TEXT("Hull_01"), TEXT("Hull_03"), TEXT("Hull_03_2")}));

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(HullNames().Num(), 2);
	// Undoes until nothing is left. The last step taken back is the first add, which also made the
	// authoring data.
	while (GEditor->UndoTransaction())
	{
	}
	EXPECT_TRUE(HullNames().IsEmpty()) << "undoing the first Add Hull removes the hull with the data it created";
}

// Data of a higher schema version is read-only. The version is raised before the editor opens, and
// the add must then change neither the hulls nor the undo queue.
TEST_F(FTWHullOperationsTest, AddHullRefusesDataOfANewerSchemaWithItsText)
{
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	Data->SchemaVersion = UTWAuthoringData::CurrentSchemaVersion + 1;
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullOpsEditor();
	const int32 Before = UndoSteps();
	Editor->AddHull();
	EXPECT_TRUE(Data->Hulls.IsEmpty());
	EXPECT_EQ(UndoSteps(), Before);
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("This mesh's collision authoring data was saved by a newer version of the plugin and is read-only."));
}

TEST_F(FTWHullOperationsTest, MoveHullPutsTheDraggedHullBeforeOrAfterItsTarget)
{
	struct FCase
	{
		int32 Dragged;
		int32 Target;
		bool bAfter;
		TArray<FString> Expected;
		bool bRecorded;
	};
	// The target is found again after the dragged hull is taken out: moving A before C gives B, A,
	// C, and after C gives B, C, A. Dropping B after A leaves the order as it was but is still
	// recorded, while dropping a hull on itself is not.
	const FCase Cases[] = {
		{0, 2, false, {TEXT("B"), TEXT("A"), TEXT("C")}, true},	 {0, 2, true, {TEXT("B"), TEXT("C"), TEXT("A")}, true},
		{2, 0, false, {TEXT("C"), TEXT("A"), TEXT("B")}, true},	 {1, 0, true, {TEXT("A"), TEXT("B"), TEXT("C")}, true},
		{1, 1, false, {TEXT("A"), TEXT("B"), TEXT("C")}, false},
	};
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullOpsEditor();
	for (const TCHAR* Name : {TEXT("A"), TEXT("B"), TEXT("C")})
	{
		Editor->AddHull();
		Editor->RenameHull(Editor->GetActiveHullId(), Name);
	}
	// Fetched after the first AddHull, since there is no data before it.
	UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	for (const FCase& Case : Cases)
	{
		const FGuid Active = Editor->GetActiveHullId();
		const int32 Before = UndoSteps();
		Editor->MoveHull(Data->Hulls[Case.Dragged].Id, Data->Hulls[Case.Target].Id, Case.bAfter);
		EXPECT_EQ(HullNames(), Case.Expected);
		EXPECT_EQ(UndoSteps(), Before + (Case.bRecorded ? 1 : 0));
		EXPECT_EQ(Editor->GetActiveHullId(), Active) << "the active hull is held by id";
		if (Case.bRecorded)
		{
			EXPECT_EQ(LastStep(), TEXT("Reorder Collision Hulls"));
			// Taken back so the next case starts from A, B, C again; the indices in the table
			// refer to that order.
			GEditor->UndoTransaction();
		}
		EXPECT_EQ(HullNames(), (TArray<FString>{TEXT("A"), TEXT("B"), TEXT("C")}));
	}
	Editor->SetActiveHullByIndex(0);
	const int32 Before = UndoSteps();
	Editor->MoveActiveHull(-1);
	Editor->SetActiveHullByIndex(2);
	Editor->MoveActiveHull(+1);
	EXPECT_EQ(UndoSteps(), Before) << "the first hull cannot move up, the last cannot move down";
	// The active hull is C at index 2, so one move up gives A, C, B.
	Editor->MoveActiveHull(-1);
	EXPECT_EQ(HullNames(), (TArray<FString>{TEXT("A"), TEXT("C"), TEXT("B")}));
}

// Walks one hull through several edits, then locks it and checks that the edits are refused. The
// order of the steps matters: the lock comes last, because a locked hull would refuse the rename
// and the type change before it.
TEST_F(FTWHullOperationsTest, FlagTypeColourAndRenameEditsAreOneUndoStepEachAndRefuseLockedHulls)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullOpsEditor();
	Editor->AddHull();
	Editor->AddHull();
	UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	const FGuid First = Data->Hulls[0].Id;
	const FGuid Second = Data->Hulls[1].Id;

	struct FStep
	{
		const TCHAR* Title;
		TFunction<void()> Edit;
		TFunction<bool()> Applied;
	};
	const TArray<FStep> Steps = {
		{TEXT("Change Collision Hull Visibility"), [&] { Editor->SetHullHidden(First, true); },
		 [&] { return Editor->FindHull(First)->bHidden; }},
		{TEXT("Change Collision Hull Type"),
		 [&]
		 {
			 const FGuid Ids[] = {First};
			 Editor->SetHullsType(Ids, ETWHullType::Box);
		 },
		 [&] { return Editor->FindHull(First)->Type == ETWHullType::Box; }},
		{TEXT("Rename Collision Hull"), [&] { Editor->RenameHull(First, TEXT("Seat")); },
		 [&] { return Editor->FindHull(First)->Name == FName(TEXT("Seat")); }},
		{TEXT("Lock Collision Hull"), [&] { Editor->SetHullLocked(First, true); },
		 [&] { return Editor->FindHull(First)->bLocked; }},
	};
	for (const FStep& Step : Steps)
	{
		// The edit runs twice. The first call must apply and add one step, the second sets the
		// same value again and must add none.
		const int32 Before = UndoSteps();
		Step.Edit();
		EXPECT_TRUE(Step.Applied()) << Step.Title;
		EXPECT_EQ(UndoSteps(), Before + 1) << Step.Title;
		EXPECT_EQ(LastStep(), Step.Title);
		Step.Edit();
		EXPECT_EQ(UndoSteps(), Before + 1) << Step.Title << ": an unchanged value records nothing";
	}

	// The locked hull refuses rename, type, colour and delete with the notice and records nothing.
	const FString Notice = TEXT("Seat is locked. Unlock it in the Hull List to edit, paint or refit it.");
	const int32 Before = UndoSteps();
	const TArray<TFunction<void()>> Refused = {
		[&] { Editor->RenameHull(First, TEXT("Other")); },
		[&]
		{
			const FGuid Ids[] = {First};
			Editor->SetHullsType(Ids, ETWHullType::Sphere);
		},
		[&] { Editor->OpenHullColorPicker(First); },
		[&]
		{
			Editor->SetActiveHullByIndex(0);
			Editor->DeleteActiveHull();
		},
	};
	for (const TFunction<void()>& Refusal : Refused)
	{
		// The other hull is made active before each refusal, so the delete case has to select the
		// locked hull itself.
		Editor->SetActiveHullByIndex(1);
		Refusal();
		EXPECT_EQ(Editor->GetStatusText().ToString(), Notice);
		EXPECT_EQ(UndoSteps(), Before);
	}
	EXPECT_EQ(Editor->FindHull(First)->Name, FName(TEXT("Seat")));
	// The picker was refused before a colour edit could begin.
	EXPECT_FALSE(Editor->GetHullColorEdit().bActive);

	// A type change of several hulls skips the locked one; renaming to another hull's name picks an unused one.
	const FGuid Both[] = {First, Second};
	// The edit goes on past the locked hull instead of refusing the whole set: Second becomes a
	// capsule and First stays a box.
	Editor->SetHullsType(Both, ETWHullType::Capsule);
	EXPECT_EQ(Editor->FindHull(Second)->Type, ETWHullType::Capsule);
	EXPECT_EQ(Editor->FindHull(First)->Type, ETWHullType::Box);
	// Names are FNames, which compare without regard to case. So "seat" clashes with "Seat" and
	// gets a suffix, and "SEAT_2" further down equals the hull's own name.
	Editor->RenameHull(Second, TEXT("seat"));
	EXPECT_EQ(Editor->FindHull(Second)->Name.ToString(), TEXT("seat_2"));
	const int32 AfterRename = UndoSteps();
	Editor->RenameHull(Second, TEXT("SEAT_2"));
	Editor->RenameHull(Second, TEXT(""));
	EXPECT_EQ(UndoSteps(), AfterRename) << "a change of case alone or an empty name is no rename";

	// Solo is not recorded.
	Editor->ToggleHullSolo(Second);
	EXPECT_TRUE(Editor->GetSoloHullIds().Contains(Second));
	Editor->ToggleHullSolo(Second);
	EXPECT_TRUE(Editor->GetSoloHullIds().IsEmpty());
	EXPECT_EQ(UndoSteps(), AfterRename);
}

// Hulls 1 and 2 become mirrors of hull 0 by direct writes. The copy of a mirror must be
// independent of the source, and deleting the source must release its mirrors without touching
// their paint.
TEST_F(FTWHullOperationsTest, DuplicateAndDeleteKeepMirrorLinksAndTheActiveHullAsTheEditorSays)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullOpsEditor();
	Editor->AddHull();
	Editor->AddHull();
	Editor->AddHull();
	UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	const FGuid Source = Data->Hulls[0].Id;
	for (int32 Index : {1, 2})
	{
		Data->Hulls[Index].MirrorOf = Source;
		Data->Hulls[Index].MirrorAxis = ETWMirrorAxis::X;
	}
	// Lock and hidden flag are both set so the copy can show the difference: it drops the lock and
	// keeps the hidden flag.
	Data->Hulls[1].bLocked = true;
	Data->Hulls[1].bHidden = true;

	Editor->SetActiveHullByIndex(1);
	Editor->DuplicateActiveHull();
	// This refers to an element of the hull array and must not be used after the delete below.
	const FTWHullDef& Copy = Data->Hulls.Last();
	EXPECT_EQ(Copy.Name.ToString(), TEXT("Hull_02_Copy"));
	EXPECT_FALSE(Copy.bLocked);
	EXPECT_TRUE(Copy.bHidden);
	EXPECT_FALSE(Copy.MirrorOf.IsValid());
	EXPECT_EQ(Editor->GetActiveHullId(), Copy.Id);
	EXPECT_EQ(LastStep(), TEXT("Duplicate Collision Hull"));

	// The copy carries no link, so the delete counts 2 broken links and not 3. Index 0 stays
	// active because the next hull moves into it.
	Editor->SetActiveHullByIndex(0);
	Editor->DeleteActiveHull();
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Deleting the hull broke 2 mirror links; the mirrored hulls keep their triangles."));
	EXPECT_EQ(Editor->GetActiveHullIndex(), 0);
	for (const FTWHullDef& Hull : Data->Hulls)
		EXPECT_FALSE(Hull.MirrorOf.IsValid());
	while (Data->Hulls.Num() > 0)
	{
		// Delete refuses a locked hull, and one of these is still locked; without the unlock this
		// loop would not end.
		Data->Hulls[0].bLocked = false;
		Editor->SetActiveHullByIndex(0);
		Editor->DeleteActiveHull();
	}
	EXPECT_FALSE(Editor->GetActiveHullId().IsValid());
}

// Begin hands out a serial, and SetPending accepts a colour only with the current one. A late
// callback of an earlier picker therefore cannot alter a newer edit. TakeChange ends the edit and
// tells whether the colour really changed.
TEST(TWHullColorEdit, SerialsKeepOlderPickersAwayAndTakeChangeNeedsAVisibleDifference)
{
	FTWHullDef Hull;
	Hull.Color = FLinearColor(0.2f, 0.4f, 0.6f, 1.0f);
	FTWHullColorEdit Edit;
	const int32 First = Edit.Begin(Hull);
	EXPECT_TRUE(Edit.SetPending(First, FLinearColor::Red));
	EXPECT_EQ(Edit.GetDisplayColor(Hull), FLinearColor::Red);
	// Cancel drops the pending colour, so the hull's own colour shows again and there is no change
	// to take.
	Edit.Cancel();
	EXPECT_EQ(Edit.GetDisplayColor(Hull), Hull.Color);
	EXPECT_FALSE(Edit.TakeChange());

	const int32 Second = Edit.Begin(Hull);
	EXPECT_FALSE(Edit.SetPending(First, FLinearColor::Green)) << "an older picker's callback";
	// Red differs by 0.00005 from the hull's 0.2, under the limit of 0.0001; the other channels
	// are equal.
	EXPECT_TRUE(Edit.SetPending(Second, FLinearColor(0.20005f, 0.4f, 0.6f, 1.0f)));
	EXPECT_FALSE(Edit.TakeChange()) << "below 1e-4 in every channel";
	Edit.Begin(Hull);
	EXPECT_TRUE(Edit.SetPending(Edit.Serial, FLinearColor::Blue));
	EXPECT_TRUE(Edit.TakeChange());
	EXPECT_FALSE(Edit.bActive);
}

// The list source reads from an editor it is given as a weak pointer. With an editor it answers
// ids, rows and edits; with an empty pointer it must return empty or false results instead of
// failing.
TEST_F(FTWHullOperationsTest, TheListSourceAnswersRowsForTheEditorAndNothingOnceItIsGone)
{
	{
		const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullOpsEditor();
		Editor->AddHull();
		const TSharedRef<FTWStaticMeshHullListSource> Source = MakeShared<FTWStaticMeshHullListSource>(Editor.ToSharedPtr());
		const TArray<FGuid> Ids = Source->GetHullIds();
		ASSERT_EQ(Ids.Num(), 1);
		FTWHullListRow Row;
		ASSERT_TRUE(Source->GetHullRow(Ids[0], Row));
		EXPECT_EQ(Row.WarningLevel, ETWHullWarningSeverity::Warning);
		EXPECT_EQ(Row.Warning.ToString(), TEXT("No Triangles: paint or select triangles, or delete this hull."));
		// The hull has no triangles and so no fitted shape, which leaves the count unset instead
		// of zero.
		EXPECT_FALSE(Row.VertexCount.IsSet());
		EXPECT_TRUE(Source->CanEditHull(Ids[0]));
		EXPECT_EQ(Source->GetActiveHullId(), Ids[0]);
		EXPECT_EQ(Source->GetHullColorTooltip().ToString(), TEXT("Hull preview color. Click to change."));
		Source->RenameHull(Ids[0], TEXT("Back"));
		EXPECT_EQ(Editor->FindHull(Ids[0])->Name, FName(TEXT("Back")));
	}
	const TSharedRef<FTWStaticMeshHullListSource> Source =
		MakeShared<FTWStaticMeshHullListSource>(TWeakPtr<FTWStaticMeshEditorToolkit>());
	EXPECT_TRUE(Source->GetHullIds().IsEmpty());
	FTWHullListRow Row;
	EXPECT_FALSE(Source->GetHullRow(FGuid::NewGuid(), Row));
	EXPECT_FALSE(Source->GetActiveHullId().IsValid());
	EXPECT_FALSE(Source->MakeHullContextMenu({}).IsValid());
	EXPECT_FALSE(Source->IsEditable());
}

// A copy can take over a preview only if its source has one. Here the source has paint but no
// preview, so the copy has to ask for a fit of its own.
TEST_F(FTWHullOperationsTest, ADuplicateWithoutAPreviewIsFittedLiveAndForgetsTheMirrorAxis)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullOpsEditor();
	Editor->AddHull();
	UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	Data->Hulls[0].SetPaintedTriangles(Editor->GetAuthoringMesh(), {0, 1, 2, 3});
	Data->Hulls[0].MirrorAxis = ETWMirrorAxis::Y;
	Data->Hulls[0].MirrorUnmatchedCount = 2;
	Editor->SetActiveHullByIndex(0);
	Editor->GetHullDetails()->bLiveFit = true;
	// Drops requests made so far, so a pending fit at the end can only come from the duplicate.
	Editor->ClearPendingLiveFits();
	ASSERT_FALSE(Editor->GetHullPreviewShapes().Contains(Data->Hulls[0].Id));

	Editor->DuplicateActiveHull();
	ASSERT_EQ(Data->Hulls.Num(), 2);
	const FTWHullDef& Copy = Data->Hulls.Last();
	EXPECT_EQ(Editor->GetActiveHullId(), Copy.Id);
	EXPECT_EQ(Copy.Triangles, Data->Hulls[0].Triangles);
	// The axis and unmatched count describe a mirror link, which a copy does not have, so both go
	// back to their defaults.
	EXPECT_EQ(Copy.MirrorAxis, ETWMirrorAxis::None);
	EXPECT_EQ(Copy.MirrorUnmatchedCount, 0);
	EXPECT_TRUE(Editor->IsLiveFitPending()) << "a painted copy without a preview waits for a live fit";
}

// Paints a screen outline into a new hull for each shared case, from above or below the grid, and
// compares with the triangles expected for that eye position. The same table of cases can then
// serve other selection code.
TEST_F(FTWHullOperationsTest, TheSharedPickTableSelectsInTheEditorWhatFacesItsEye)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullOpsEditor();
	constexpr int32 ViewSize = 500;
	const FVector Above(20.0, 20.0, 60.0), Below(20.0, 20.0, -60.0);
	for (const TWEditorPickCases::FCase& Case : TWEditorPickCases::GetCases())
	{
		// A new hull starts without paint, so a case does not see the selection of the one before.
		Editor->AddHull();
		const FVector Eye = Case.bBackEye ? Below : Above;
		const FSceneView View(TWEditorPickCases::MakeVerticalView(Eye, !Case.bBackEye, ViewSize));
		Editor->GetHullDetails()->bFrontFacesOnly = Case.bFrontFacesOnly;
		Editor->GetHullDetails()->bErase = false;
		// The polygon is applied within an open stroke, and the result is read after the stroke
		// has ended.
		ASSERT_TRUE(Editor->BeginPaintStroke(false)) << Case.Name;
		Editor->PaintTrianglesInScreenPolygon(View, TWEditorPickCases::MakeOutline(Case, ViewSize, ViewSize), false);
		Editor->EndPaintStroke();
		TArray<int32> Selected = Editor->GetActiveHull()->Triangles;
		// Sorted so that the comparison does not depend on the order in which triangles were
		// painted.
		Selected.Sort();
		// The identity transform keeps the expectation in the mesh's own space, the one in which
		// the eye positions are given.
		EXPECT_EQ(Selected, TWEditorPickCases::ExpectedSelection(Editor->GetAuthoringMesh(), FTransform::Identity, Eye,
																 Case.bFrontFacesOnly))
			<< Case.Name;
	}
}

// The start selection is painted and then taken from the editor itself, so this test checks the
// edits and not the pick. Expected and the hull advance by one edit at a time, and they are
// compared after the last.
TEST_F(FTWHullOperationsTest, TheSharedSelectionEditTableGrowsShrinksAndInvertsInTheEditor)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullOpsEditor();
	constexpr int32 ViewSize = 500;
	const FVector Above(20.0, 20.0, 60.0);
	const FSceneView View(TWEditorPickCases::MakeVerticalView(Above, true, ViewSize));
	for (const TWEditorSelectionEditCases::FCase& Case : TWEditorSelectionEditCases::GetCases())
	{
		Editor->AddHull();
		Editor->GetHullDetails()->bFrontFacesOnly = false;
		Editor->GetHullDetails()->bErase = false;
		ASSERT_TRUE(Editor->BeginPaintStroke(false)) << Case.Name;
		Editor->PaintTrianglesInScreenPolygon(View, TWEditorSelectionEditCases::MakeStartOutline(ViewSize, ViewSize), false);
		Editor->EndPaintStroke();
		TArray<int32> Expected = Editor->GetActiveHull()->Triangles;
		// An empty start would make Grow and Shrink pass without doing anything.
		ASSERT_FALSE(Expected.IsEmpty()) << Case.Name;
		for (int32 Step = 0; Step < Case.Times; ++Step)
		{
			Expected = TWEditorSelectionEditCases::ExpectedEdit(Editor->GetAuthoringMesh(), Expected, Case.Edit);
			if (Case.Edit == ETWTriangleSelectionEdit::Invert)
			{
				Editor->InvertTriangleSelection();
			}
			else
			{
				Editor->GrowOrShrinkSelection(Case.Edit == ETWTriangleSelectionEdit::Shrink);
			}
		}
		EXPECT_EQ(Editor->GetActiveHull()->Triangles, Expected) << Case.Name;
	}
}

namespace
{
// An oblique ray from above onto the grid, off its vertices and edges.
const FVector3d EditorStampOrigin(13.3, 17.1, 60.0);
// Over 60 units down the ray drifts 3 in x and -1.8 in y, from (13.3, 17.1) to (16.3, 15.3). It is
// scaled to unit length.
const FVector3d EditorStampDirection = FVector3d(0.05, -0.03, -1.0).GetSafeNormal();
} // namespace

// Applies one brush stamp per shared case along the oblique ray. The brush settings live on the
// editor's details object and would carry over, so a case sets all those it depends on.
TEST_F(FTWHullOperationsTest, TheSharedStampTablePaintsInTheEditorWithItsSoftBrush)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullOpsEditor();
	for (const TWEditorSelectionEditCases::FStampCase& Case : TWEditorSelectionEditCases::GetStampCases())
	{
		Editor->AddHull();
		// An erase stamp needs paint to remove, so its hull starts fully selected; the other
		// stamps start from an empty one.
		if (Case.bErase)
		{
			Editor->SelectAllTriangles();
		}
		UTWHullDetails* Details = Editor->GetHullDetails();
		Details->Interaction = ETWSelectionInteraction::Brush;
		Details->BrushRadius = TWEditorSelectionEditCases::GetStampRadius(Editor->GetAuthoringMesh(), Case);
		Details->Falloff = Case.Falloff;
		Details->bFrontFacesOnly = Case.bFrontFacesOnly;
		Details->bConnectedOnly = false;
		Details->FloodAngle = TWEditorSelectionEditCases::StampFloodAngle;
		// Erasing is asked for through the argument of ApplyBrushAtRay below, so the switch on the
		// details object stays off.
		Details->bErase = false;
		ASSERT_TRUE(Editor->BeginPaintStroke(false)) << Case.Name;
		Editor->ApplyBrushAtRay(EditorStampOrigin, EditorStampDirection, Case.bErase, Case.bFlood);
		Editor->EndPaintStroke();
		TArray<int32> Painted = Editor->GetActiveHull()->Triangles;
		Painted.Sort();
		EXPECT_EQ(Painted, TWEditorSelectionEditCases::ExpectedStamp(Editor->GetAuthoringMesh(), EditorStampOrigin,
																	  EditorStampDirection, Case, true))
			<< Case.Name;
	}
}

// Here the interaction mode decides what one click of the ray selects. Erase and flood are both
// off, so the result comes from the mode and the flood angle.
TEST_F(FTWHullOperationsTest, TheSharedAttributePickTableSelectsInTheEditor)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullOpsEditor();
	for (const TWEditorSelectionEditCases::FAttributePickCase& Case : TWEditorSelectionEditCases::GetAttributePickCases())
	{
		Editor->AddHull();
		UTWHullDetails* Details = Editor->GetHullDetails();
		Details->Interaction = Case.Interaction;
		Details->FloodAngle = TWEditorSelectionEditCases::StampFloodAngle;
		Details->bErase = false;
		ASSERT_TRUE(Editor->BeginPaintStroke(false)) << Case.Name;
		Editor->ApplyBrushAtRay(EditorStampOrigin, EditorStampDirection, false, false);
		Editor->EndPaintStroke();
		TArray<int32> Picked = Editor->GetActiveHull()->Triangles;
		Picked.Sort();
		EXPECT_EQ(Picked, TWEditorSelectionEditCases::ExpectedAttributePick(Editor->GetAuthoringMesh(), EditorStampOrigin,
																			 EditorStampDirection, Case.Interaction))
			<< Case.Name;
	}
}

// Guards the size of undo records: adding, deleting or duplicating a hull must save that hull and
// not the whole list. It measures the bytes of the last transaction at 10 and at 1000 hulls, then
// checks that undo and redo still rebuild the exact order.
TEST_F(FTWHullOperationsTest, AddDeleteAndDuplicateRecordTheOneHullWhateverTheListLength)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenHullOpsEditor();
	// Reads the newest transaction in the queue, so it gives the last edit only while nothing has
	// been undone. Without a transaction it returns 0, which the ASSERT_GT below catches.
	const auto LastRecordBytes = []()
	{
		const FTransaction* Done = GEditor->Trans->GetTransaction(GEditor->Trans->GetQueueLength() - 1);
		return Done ? Done->DataSize() : SIZE_T(0);
	};
	// Ids in list order, so comparing two results also checks positions.
	const auto HullIds = [this]()
	{
		TArray<FGuid> Ids;
		for (const FTWHullDef& Hull : TW::FindAuthoringData(Mesh)->Hulls)
		{
			Ids.Add(Hull.Id);
		}
		return Ids;
	};
	// The first add also creates the data and records the mesh; from the second on only the new hull is recorded.
	SIZE_T AddAt10 = 0, AddAt1000 = 0;
	for (int32 Count = 1; Count <= 1000; ++Count)
	{
		Editor->AddHull();
		if (Count == 10)
		{
			AddAt10 = LastRecordBytes();
		}
		if (Count == 1000)
		{
			AddAt1000 = LastRecordBytes();
		}
	}
	ASSERT_GT(AddAt10, SIZE_T(0));
	// A record of the whole list would grow with the 990 hulls added in between; 64 bytes leave
	// room for small differences such as longer names.
	EXPECT_LE(AddAt1000, AddAt10 + 64);

	const TArray<FGuid> Thousand = HullIds();
	Editor->SetActiveHullByIndex(500);
	Editor->DeleteActiveHull();
	// Delete and duplicate may take up to twice the bytes of an add, still far from the cost of
	// 1000 hulls.
	EXPECT_LE(LastRecordBytes(), 2 * AddAt10);
	Editor->SetActiveHullByIndex(20);
	Editor->DuplicateActiveHull();
	EXPECT_LE(LastRecordBytes(), 2 * AddAt10);
	const TArray<FGuid> Edited = HullIds();
	// 1000 less the deleted hull plus the copy. The copy of hull 20 goes to the end of the list
	// and becomes active.
	ASSERT_EQ(Edited.Num(), 1000);
	EXPECT_EQ(Edited.Last(), Editor->GetActiveHullId());

	// Two undos take back the duplicate and then the delete, and the deleted hull must return to
	// index 500. The second round shows that a redo leaves records which can be undone again.
	for (int32 Round = 0; Round < 2; ++Round)
	{
		ASSERT_TRUE(GEditor->UndoTransaction());
		ASSERT_TRUE(GEditor->UndoTransaction());
		EXPECT_EQ(HullIds(), Thousand);
		ASSERT_TRUE(GEditor->RedoTransaction());
		ASSERT_TRUE(GEditor->RedoTransaction());
		EXPECT_EQ(HullIds(), Edited);
	}
}
