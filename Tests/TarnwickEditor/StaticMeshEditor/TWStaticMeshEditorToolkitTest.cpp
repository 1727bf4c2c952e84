/*
 * Checks the toolkit behind a Static Mesh editor window: how it is opened and found again, which
 * per-triangle caches it builds, and how it answers undo, reimport, failed extraction and bad
 * setter values. A test makes a grid mesh, adds painted hulls to its authoring data, opens the
 * editor and then compares the editor's state with counts worked out from the grid size. Hulls are
 * added before opening, because the editor reads them when it starts. Meshes, editors and the undo
 * buffer are shared engine state, so the fixture releases or resets them around each test. Some
 * tests break a setting on the default UTWSettings object for one scope to force a failure.
 */
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Editor.h"
#include "Editor/TWHullDetails.h"
#include "EditorReimportHandler.h"
#include "Engine/StaticMesh.h"
#include "Materials/MaterialInterface.h"
#include "Misc/TransactionObjectEvent.h"
#include "Settings/TWSettings.h"
#include "Templates/UnrealTemplate.h"

#include <gtest/gtest.h>

namespace
{
// Reads the same default settings object that the failure tests change, so it must run outside
// their guard scopes. EXPECT_TRUE does not stop the test: after a failed extraction the caller
// still gets whatever mesh was filled in.
FTWMesh Extract(UStaticMesh* Mesh)
{
	FTWMesh Result;
	FString Error;
	EXPECT_TRUE(GetDefault<UTWSettings>()->ExtractAuthoringMesh(Mesh, Result, Error)) << *Error;
	return Result;
}

// Source triangle ids of the mesh's triangles whose centroid passes the filter.
TArray<int32> IdsWhere(const FTWMesh& Mesh, TFunctionRef<bool(const FVector3d&)> Filter)
{
	// Ids come back in triangle order and are not sorted. The reimport tests rely on nothing more
	// than that when they take the first N of them.
	TArray<int32> Ids;
	for (int32 Index = 0; Index < Mesh.Triangles.Num(); ++Index)
	{
		const FIntVector3& T = Mesh.Triangles[Index];
		if (Filter((Mesh.Vertices[T.X] + Mesh.Vertices[T.Y] + Mesh.Vertices[T.Z]) / 3.0))
			Ids.Add(Mesh.GetSourceTriangleId(Index));
	}
	return Ids;
}

// A hand-made shape to store as a hull's fit, so that the preview tests do not depend on running a
// fitter. It has no name, which lets a test see a name that the editor gave it.
FTWShape MakeBox()
{
	FTWShape Shape;
	Shape.Type = ETWHullType::Box;
	Shape.Dimensions = FVector(10.0, 10.0, 10.0);
	return Shape;
}

// A grid mesh of Cells x Cells quads (10 cm each) with authoring data; editors of the test are closed at the end.
class FTWStaticMeshEditorToolkitTest : public testing::Test
{
protected:
	void SetUp() override
	{
		UMaterialInterface::InitDefaultMaterials();
		// Undo calls in a test act on the newest transaction, so entries left by another test must
		// be gone before this one starts.
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	}
	void TearDown() override
	{
		// Editors close before their meshes leave the root set, so no open editor is left showing
		// a mesh that may be collected.
		for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : FTWStaticMeshEditorToolkit::GetOpenEditors())
			Editor->CloseWindow();
		for (UStaticMesh* Mesh : Meshes)
			Mesh->RemoveFromRoot();
		// Transaction records refer to the objects they saved; clearing them lets go of the meshes
		// and data of this test.
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	}

	UStaticMesh* MakeMesh(const TCHAR* Name, int32 Cells)
	{
		UStaticMesh* Mesh = TWStaticMeshFixtures::MakeGridMesh(Name, {Cells});
		// Modify() records an object in a transaction only when it carries this flag.
		Mesh->SetFlags(RF_Transactional);
		// Meshes is a plain array that the garbage collector does not see, so the root set is what
		// keeps the mesh alive until TearDown removes it.
		Mesh->AddToRoot();
		Meshes.Add(Mesh);
		return Mesh;
	}

	// Adds a hull painted on the given source triangles.
	static FTWHullDef& AddHull(UStaticMesh* Mesh, TConstArrayView<int32> Ids, const TCHAR* Name = TEXT("Hull"))
	{
		UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
		// The returned reference points into the Hulls array. Adding another hull may move the
		// array's memory, so callers copy the Id at once instead of keeping the reference.
		FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
		Hull.Name = Name;
		// The mesh is extracted again for each hull, so the paint is stored against the source as
		// it is at this moment, before any reimport in the test.
		Hull.SetPaintedTriangles(Extract(Mesh), Ids);
		return Hull;
	}

	// OpenOrFocus hands nothing back, so the editor is looked up by its mesh. ToSharedRef requires
	// a valid pointer: if opening failed, the run stops there rather than going on with an empty
	// editor.
	static TSharedRef<FTWStaticMeshEditorToolkit> Open(UStaticMesh* Mesh)
	{
		FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
		const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
		EXPECT_TRUE(Editor.IsValid());
		return Editor.ToSharedRef();
	}

	// Plays the part of a reimport without a source file: LOD 0 is refilled, committed and built,
	// and then the post-reimport event is sent by hand. The broadcast must come last, since the
	// editor extracts the mesh again in answer to it and needs the new geometry in place.
	static void Reimport(UStaticMesh* Mesh, int32 Cells)
	{
		TWStaticMeshFixtures::FillGrid(*Mesh->CreateMeshDescription(0), Cells);
		Mesh->CommitMeshDescription(0);
		Mesh->Build();
		FReimportManager::Instance()->OnPostReimport().Broadcast(Mesh, true);
	}

	TArray<UStaticMesh*> Meshes;
};
} // namespace

TEST_F(FTWStaticMeshEditorToolkitTest, OpeningAnOpenMeshFocusesItsEditorAndClosingRemovesItFromTheRegistry)
{
	UStaticMesh* Crate = MakeMesh(TEXT("SM_Crate"), 2);
	UStaticMesh* Rock = MakeMesh(TEXT("SM_Rock"), 2);
	// A null mesh must be ignored and must not leave an entry in the registry.
	FTWStaticMeshEditorToolkit::OpenOrFocus(nullptr);
	EXPECT_TRUE(FTWStaticMeshEditorToolkit::GetOpenEditors().IsEmpty());

	const TSharedRef<FTWStaticMeshEditorToolkit> CrateEditor = Open(Crate);
	const TSharedRef<FTWStaticMeshEditorToolkit> RockEditor = Open(Rock);
	EXPECT_EQ(CrateEditor->GetToolkitName().ToString(), Crate->GetName() + TEXT(" (Tarnwick)"));
	EXPECT_EQ(CrateEditor->GetToolkitFName(), FName(TEXT("Tarnwick")));
	// The first editor may share its open time with the second when both open within one clock
	// step, hence less-or-equal.
	EXPECT_LE(CrateEditor->GetOpenTime(), RockEditor->GetOpenTime());

	FTWStaticMeshEditorToolkit::OpenOrFocus(Crate);
	EXPECT_EQ(FTWStaticMeshEditorToolkit::GetOpenEditors().Num(), 2);
	// The count covers later focus requests and not the opening itself: Crate was asked for twice
	// and has a count of 1.
	EXPECT_EQ(CrateEditor->GetFocusCount(), 1);
	EXPECT_EQ(FTWStaticMeshEditorToolkit::FindOpenEditor(Rock), RockEditor.ToSharedPtr());
	EXPECT_FALSE(FTWStaticMeshEditorToolkit::FindOpenEditor(nullptr).IsValid());
	// A package is a valid object but has no editor here, so the lookup has to cope with objects
	// that are not meshes.
	EXPECT_FALSE(FTWStaticMeshEditorToolkit::FindOpenEditor(GetTransientPackage()).IsValid());

	EXPECT_TRUE(CrateEditor->CloseWindow());
	// This local hides the fixture's Open helper for the rest of the test, which is why the crate
	// is opened again below through OpenOrFocus.
	const TArray<TSharedRef<FTWStaticMeshEditorToolkit>> Open = FTWStaticMeshEditorToolkit::GetOpenEditors();
	ASSERT_EQ(Open.Num(), 1);
	EXPECT_EQ(Open[0], RockEditor);
	FTWStaticMeshEditorToolkit::OpenOrFocus(Crate);
	// CrateEditor still holds the closed toolkit, so its address cannot be given to the new one
	// and the comparison really tells two objects apart.
	EXPECT_NE(FTWStaticMeshEditorToolkit::FindOpenEditor(Crate), CrateEditor.ToSharedPtr()) << "a closed editor is not reused";
}

TEST_F(FTWStaticMeshEditorToolkitTest, TheEditorStartsWithTheCachesOfItsAuthoringMesh)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Grid"), 4);
	const FTWHullDef& Hull = AddHull(Mesh, {0, 1, 2});
	// The Id is copied because later hull edits could move the array that Hull refers to.
	const FGuid HullId = Hull.Id;
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	EXPECT_TRUE(Editor->IsSourceExtracted());
	EXPECT_TRUE(Editor->HasTriangleTree());
	// A grid of 4 x 4 quads has 32 triangles, and the triangle caches below must have one entry
	// for each. A cache of another size would be indexed wrongly by code that walks the mesh.
	EXPECT_EQ(Editor->GetAuthoringMesh().Triangles.Num(), 32);
	EXPECT_EQ(Editor->GetSourceTriangleLookup().Num(), 32);
	EXPECT_EQ(Editor->GetTriangleSampleMap().Num(), 32);
	EXPECT_EQ(Editor->GetTriangleNeighbors().Num(), 32);
	EXPECT_EQ(Editor->GetTriangleCentroidGrid().Records.Num(), 32);
	EXPECT_EQ(Editor->GetActiveHullId(), HullId);
	EXPECT_EQ(Editor->GetActiveHullIndex(), 0);
	EXPECT_EQ(Editor->GetHullMaterials().Num(), 1);
	EXPECT_TRUE(Editor->IsFitAllPending()) << "a painted hull without a baked preview is fitted after opening";
	EXPECT_EQ(Editor->GetHullDetails()->Hull.Id, HullId);
	// One percent of the median edge value, but at least 0.1, so the floor takes over for values
	// under 10. The diagonal of a 10 cm quad, about 14.14, would give 0.1414.
	EXPECT_DOUBLE_EQ(Editor->GetMirrorMatchTolerance(),
					 FMath::Max(0.1, 0.01 * Editor->GetTriangleCentroidGrid().MedianLongestEdge));
}

// A fit belongs to the exact triangles it was made from. Undo must therefore compare paint, not
// just notice that the hull changed: a changed triangle list drops the fit, a changed name does
// not.
TEST_F(FTWStaticMeshEditorToolkitTest, UndoOfAHullEditDropsItsPreviewAndQueuesARefitWhileARenameKeepsTheFit)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Undo"), 4);
	const FGuid HullId = AddHull(Mesh, {0, 1, 2, 3}, TEXT("Lid")).Id;
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	UTWAuthoringData* Data = Editor->GetAuthoringData();
	ASSERT_NE(Data, nullptr);
	{
		FScopedTransaction Transaction(FText::FromString(TEXT("Paint Collision Triangles")));
		// Modify saves the data as it was, so it has to come before the edit. The transaction is
		// closed at the end of this scope and is then ready to be undone.
		Data->Modify();
		Editor->FindHull(HullId)->Triangles.Pop();
	}
	// The fit of the painted triangles; undoing the stroke makes it describe other triangles.
	Editor->SetHullPreviewShapes(*Editor->FindHull(HullId), {MakeBox()});
	ASSERT_TRUE(Editor->GetHullPreviewGeometry().Contains(HullId));
	EXPECT_EQ(Editor->GetPreviewElementCount(), 1);
	// Undo brings the hull from 3 back to 4 triangles while the stored box was made for 3, so
	// shapes, geometry and sources must all go together and a refit is queued.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_FALSE(Editor->GetHullPreviewShapes().Contains(HullId));
	EXPECT_FALSE(Editor->GetHullPreviewGeometry().Contains(HullId));
	EXPECT_FALSE(Editor->GetHullPreviewSources().Contains(HullId));
	EXPECT_TRUE(Editor->GetPendingRefitHullIds().Contains(HullId));
	EXPECT_EQ(Editor->FindHull(HullId)->Triangles.Num(), 4);
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Editor->FindHull(HullId)->Triangles.Num(), 3);

	// The redo left 3 triangles again. The fit is stored anew for them, so the rename below starts
	// from a valid preview.
	Editor->SetHullPreviewShapes(*Editor->FindHull(HullId), {MakeBox()});
	{
		FScopedTransaction Transaction(FText::FromString(TEXT("Rename Collision Hull")));
		Data->Modify();
		Editor->FindHull(HullId)->Name = TEXT("Body");
	}
	ASSERT_TRUE(GEditor->UndoTransaction());
	ASSERT_TRUE(Editor->GetHullPreviewShapes().Contains(HullId)) << "a rename does not invalidate the fit";
	// MakeBox leaves the name unset, so the name read here was put on the shape by the editor and
	// must agree with the hull's restored name.
	EXPECT_EQ(Editor->GetHullPreviewShapes()[HullId][0].Name, FName(TEXT("Lid")));
	EXPECT_EQ(Editor->GetHullDetails()->Hull.Name, FName(TEXT("Lid")));
}

TEST_F(FTWStaticMeshEditorToolkitTest, UndoOfTheActiveHullsCreationPrunesItsCachesAndAnUnrelatedUndoIsIgnored)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Prune"), 2);
	const FGuid FirstId = AddHull(Mesh, {0}).Id;
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	UTWAuthoringData* Data = Editor->GetAuthoringData();
	FGuid AddedId;
	{
		FScopedTransaction Transaction(FText::FromString(TEXT("Add Collision Hull")));
		Data->Modify();
		FTWHullDef& Added = Data->Hulls.AddDefaulted_GetRef();
		Added.SetPaintedTriangles(Editor->GetAuthoringMesh(), TArray<int32>({1, 2}));
		AddedId = Added.Id;
	}
	// The hull was added straight to the data, behind the editor's back. The caches must be
	// synchronised before the new hull can be made active and given a preview.
	Editor->SyncHullState(true);
	Editor->SetActiveHullId(AddedId);
	Editor->SetHullPreviewShapes(*Editor->FindHull(AddedId), {MakeBox()});
	EXPECT_EQ(Editor->GetHullMaterials().Num(), 2);

	// A transaction on an object the editor does not show leaves it alone.
	UTWHullDetails* Unrelated = NewObject<UTWHullDetails>(GetTransientPackage(), NAME_None, RF_Transactional);
	{
		FScopedTransaction Transaction(FText::FromString(TEXT("Elsewhere")));
		Unrelated->Modify();
		Unrelated->BrushRadius = 3.0;
	}
	// Undo takes the newest transaction first, so this one reverts the unrelated object and the
	// hull's creation stays on the stack for the next undo.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_TRUE(Editor->GetHullPreviewShapes().Contains(AddedId));

	ASSERT_TRUE(GEditor->UndoTransaction());
	// With the hull gone, entries kept under its Id would never be used or removed, so previews,
	// materials and queued refits are all expected to forget it.
	EXPECT_EQ(Editor->GetHullCount(), 1);
	EXPECT_FALSE(Editor->GetHullPreviewShapes().Contains(AddedId));
	EXPECT_FALSE(Editor->GetHullMaterials().Contains(AddedId));
	EXPECT_FALSE(Editor->GetPendingRefitHullIds().Contains(AddedId));
	EXPECT_EQ(Editor->GetActiveHullId(), FirstId) << "the first remaining hull becomes active";
}

TEST_F(FTWStaticMeshEditorToolkitTest, MatchesContextSeesTheMeshItsDataAndGeometryChanges)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Context"), 2);
	AddHull(Mesh, {0});
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	// The source changes behind the editor's back; only a transaction that may have changed it re-extracts.
	TWStaticMeshFixtures::FillGrid(*Mesh->CreateMeshDescription(0), 3);
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	// One row is a transaction as the editor sees it: the object, the names of its changed
	// properties, and whether something other than a property changed. The last two fields are the
	// expected answers.
	struct FCase
	{
		UObject* Object;
		TArray<FName> Changed;
		bool bNonProperty;
		bool bMatches;
		bool bReExtracts;
	};
	// The source has differed from the extracted mesh since before the first row, yet only the
	// last row may cause an extraction. That row has to stay last, because the refresh brings the
	// editor up to date.
	const FCase Cases[] = {
		{GetTransientPackage(), {TEXT("Anything")}, true, false, false},
		{Editor->GetAuthoringData(), {TEXT("Hulls")}, false, true, false},
		{Editor->GetHullDetails(), {TEXT("BrushRadius")}, false, true, false},
		{Mesh, {TEXT("AssetUserData"), TEXT("BodySetup")}, false, true, false},
		{Mesh, {TEXT("SourceModels")}, false, true, true},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<TPair<UObject*, FTransactionObjectEvent>> Objects = {
			{Case.Object, FTransactionObjectEvent(ETransactionObjectEventType::UndoRedo, Case.bNonProperty, Case.Changed)}};
		// The context is left at its defaults, so the match rests on the object list.
		// RefreshSourceIfChanged takes no arguments and depends on what this call saw, so the two
		// must run in this order.
		EXPECT_EQ(Editor->MatchesContext(FTransactionContext(), Objects), Case.bMatches) << *Case.Object->GetName();
		EXPECT_EQ(Editor->RefreshSourceIfChanged(), Case.bReExtracts) << *Case.Object->GetName();
	}
	// The 3 x 3 grid has 18 triangles; the editor opened with the 8 of the 2 x 2 grid.
	EXPECT_EQ(Editor->GetAuthoringMesh().Triangles.Num(), 18);
}

TEST_F(FTWStaticMeshEditorToolkitTest, ReimportRemapsPaintOrMarksHullsStaleByTheUnmappedShare)
{
	// The 10 x 10 grid becomes 9 x 9: triangles in the last row and column (x or y above 90) disappear.
	struct FCase
	{
		const TCHAR* Name;
		int32 Inside;  // painted triangles that survive
		int32 Outside; // painted triangles that disappear
		bool bStale;
	};
	// The limit is a tenth, and exactly a tenth still passes: 10 of 100 lost is 0.10 and stays
	// current, 11 of 100 is 0.11 and goes stale. The whole grid loses 38 of 200, or 0.19.
	const FCase Cases[] = {
		{TEXT("all inside"), 50, 0, false},
		{TEXT("a tenth lost"), 90, 10, false},
		{TEXT("more than a tenth lost"), 89, 11, true},
		{TEXT("the whole grid"), 162, 38, true},
	};
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Reimport"), 10);
	const FTWMesh Before = Extract(Mesh);
	// No centroid lies on the 90 cm line: in the last cells they sit at about 83.3, 86.7, 93.3 and
	// 96.7. The two strict filters therefore split the 200 triangles into 162 and 38 with none
	// left out.
	const TArray<int32> Inside = IdsWhere(Before, [](const FVector3d& C) { return C.X < 90.0 && C.Y < 90.0; });
	const TArray<int32> Outside = IdsWhere(Before, [](const FVector3d& C) { return C.X > 90.0 || C.Y > 90.0; });
	ASSERT_EQ(Inside.Num(), 162);
	ASSERT_EQ(Outside.Num(), 38);
	TArray<FGuid> Ids;
	for (const FCase& Case : Cases)
	{
		TArray<int32> Painted(Inside.GetData(), Case.Inside);
		Painted.Append(Outside.GetData(), Case.Outside);
		// The Id is taken at once, because the next AddHull may move the hull this reference
		// points to.
		Ids.Add(AddHull(Mesh, Painted, Case.Name).Id);
	}
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	ASSERT_TRUE(Editor->GetAuthoringData()->bHasSourceFingerprint);

	Reimport(Mesh, 9);
	EXPECT_EQ(Editor->GetAuthoringMesh().Triangles.Num(), 162);
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		const FCase& Case = Cases[Index];
		const FTWHullDef* Hull = Editor->FindHull(Ids[Index]);
		ASSERT_NE(Hull, nullptr);
		EXPECT_EQ(Hull->bStale, Case.bStale) << Case.Name;
		// The lost triangles are counted for hulls that stay current too, so the 90 and 10 case
		// reports 10 while it is not stale.
		EXPECT_EQ(Hull->UnmappedTriangleCount, Case.Outside) << Case.Name;
		// A stale hull keeps its old paint; the others hold what mapped.
		EXPECT_EQ(Hull->Triangles.Num(), Case.bStale ? Case.Inside + Case.Outside : Case.Inside) << Case.Name;
	}
	EXPECT_EQ(Editor->GetStaleHullCount(), 2);

	// Review walks the stale hulls; Keep Mapped on a stale active hull touches only that one.
	Editor->SetActiveHullId(Ids[0]);
	// Starting from the first hull, the walk passes over the second, which is current, and stops
	// at the third.
	Editor->SelectNextStaleHull();
	EXPECT_EQ(Editor->GetActiveHullId(), Ids[2]);
	Editor->KeepMappedTriangles();
	EXPECT_FALSE(Editor->FindHull(Ids[2])->bStale);
	EXPECT_EQ(Editor->FindHull(Ids[2])->Triangles.Num(), 89);
	EXPECT_TRUE(Editor->FindHull(Ids[3])->bStale);
	// The numbers come from the 89 and 11 case: 89 triangles have a place on the new mesh and the
	// other 11 are dropped. The fourth hull is stale as well but is not counted.
	EXPECT_TRUE(Editor->GetStatusText().ToString().StartsWith(TEXT("Kept 89 mapped triangles on 1 hull; discarded 11")))
		<< *Editor->GetStatusText().ToString();
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_TRUE(Editor->FindHull(Ids[2])->bStale) << "Keep Mapped is one undoable step";
}

TEST_F(FTWStaticMeshEditorToolkitTest, AFailedExtractionKeepsTheLastMeshWithItsOwnCaches)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Failing"), 4);
	AddHull(Mesh, {0});
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	{
		// A threshold of 0 makes the extraction fail. The guard puts the old value back at the end
		// of the scope, so the reimport has to be broadcast inside it.
		TGuardValue<int32> Broken(GetMutableDefault<UTWSettings>()->ProxyTriangleThreshold, 0);
		Reimport(Mesh, 2);
	}
	EXPECT_TRUE(Editor->GetStatusText().ToString().StartsWith(TEXT("The source mesh could not be read: ")));
	// This flag is how callers learn that the kept mesh is no longer the current source. The mesh
	// and its caches stay at 32 triangles although the asset now has 8.
	EXPECT_FALSE(Editor->IsSourceExtracted());
	// Every cache still describes the mesh it was built from.
	EXPECT_EQ(Editor->GetAuthoringMesh().Triangles.Num(), 32);
	EXPECT_EQ(Editor->GetSourceTriangleLookup().Num(), 32);
	EXPECT_EQ(Editor->GetTriangleSampleMap().Num(), 32);
	EXPECT_EQ(Editor->GetTriangleNeighbors().Num(), 32);
	EXPECT_TRUE(Editor->GetHullPreviewShapes().IsEmpty());

	// The next extraction builds everything for the new mesh.
	Editor->ExtractSourceMesh();
	EXPECT_TRUE(Editor->IsSourceExtracted());
	EXPECT_EQ(Editor->GetAuthoringMesh().Triangles.Num(), 8);
	EXPECT_EQ(Editor->GetSourceTriangleLookup().Num(), 8);
	EXPECT_EQ(Editor->GetTriangleSampleMap().Num(), 8);
	// The shared mesh must be replaced together with the others, or its holders would go on using
	// the old 32 triangles.
	EXPECT_EQ(Editor->GetSharedAuthoringMesh()->Triangles.Num(), 8);
}

TEST_F(FTWStaticMeshEditorToolkitTest, AFailedRemapOfStalePaintKeepsTheStoredFingerprint)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Fingerprint"), 10);
	const FTWMesh Before = Extract(Mesh);
	// Painting all 200 triangles makes the hull lose 38 on the 9 x 9 grid, which is more than a
	// tenth and so leaves it stale.
	AddHull(Mesh, IdsWhere(Before, [](const FVector3d&) { return true; }));
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	Reimport(Mesh, 9);
	ASSERT_EQ(Editor->GetStaleHullCount(), 1);
	UTWAuthoringData* Data = Editor->GetAuthoringData();
	// Data that is not transactional: cancelling the transaction restores nothing.
	Data->ClearFlags(RF_Transactional);
	const FTWMeshFingerprint Stored = Data->SourceFingerprint;
	{
		// A negative distance tolerance makes the remap fail. The guard restores the setting
		// before the second attempt below.
		TGuardValue<float> Broken(GetMutableDefault<UTWSettings>()->RemapDistanceTolerance, -1.0f);
		Editor->RemapStalePaint();
	}
	EXPECT_TRUE(Editor->GetStatusText().ToString().StartsWith(TEXT("Stale paint could not be remapped: ")));
	// Since a cancelled transaction cannot restore this data, an unchanged fingerprint shows that
	// the failed remap never wrote a new one.
	EXPECT_TRUE(Data->SourceFingerprint == Stored);
	// CanUndo is tested first so that the title is not read from an empty undo stack. A failed
	// remap must not leave an undo step under its name.
	EXPECT_FALSE(GEditor->Trans->CanUndo() &&
				 GEditor->Trans->GetUndoContext().Title.ToString() == TEXT("Remap Stale Collision Paint"));
	Data->SetFlags(RF_Transactional);

	// With a larger tolerance the same remap succeeds and reports what is still stale.
	Editor->RemapStalePaint();
	EXPECT_TRUE(
		Editor->GetStatusText().ToString().StartsWith(TEXT("Remapped 0 stale hulls; 1 still has too much unmapped paint.")))
		<< *Editor->GetStatusText().ToString();
	// The fingerprint moves on to the current mesh even though the hull remains stale, because the
	// remap itself went through.
	EXPECT_TRUE(Data->SourceFingerprint == TW::MakeMeshFingerprint(Editor->GetAuthoringMesh()));
}

TEST_F(FTWStaticMeshEditorToolkitTest, SettersRefuseBadValuesAndOpenStrokes)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Setters"), 2);
	AddHull(Mesh, {0});
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	UTWHullDetails* Details = Editor->GetHullDetails();
	struct FCase
	{
		double Radius;
		double Expected;
	};
	const double Previous = Details->BrushRadius;
	// Zero, negative and non-finite radii are refused and leave the old value, while finite
	// positive ones are brought into 0.01 to 1e6. The refused rows come first, since they expect
	// the radius the editor started with.
	const FCase Cases[] = {{0.0, Previous},
						   {-1.0, Previous},
						   {std::numeric_limits<double>::quiet_NaN(), Previous},
						   {std::numeric_limits<double>::infinity(), Previous},
						   {0.001, 0.01},
						   {5e6, 1e6},
						   {10.0, 10.0}};
	for (const FCase& Case : Cases)
	{
		Editor->SetBrushRadius(Case.Radius);
		EXPECT_DOUBLE_EQ(Details->BrushRadius, Case.Expected) << Case.Radius;
	}
	Editor->ScaleBrushRadius(1.1);
	EXPECT_DOUBLE_EQ(Details->BrushRadius, 11.0);
	Details->BrushRadius = 0.015;
	// Half of 0.015 is 0.0075, so scaling has to respect the same lower limit of 0.01 as setting
	// does.
	Editor->ScaleBrushRadius(0.5);
	EXPECT_DOUBLE_EQ(Details->BrushRadius, 0.01);

	EXPECT_TRUE(Editor->SetSelectionInteraction(ETWSelectionInteraction::Lasso));
	Editor->SetPaintEnabled(true);
	// Turning paint on replaces the Lasso chosen above with Brush, and turning it off again does
	// not bring Lasso back.
	EXPECT_EQ(Details->Interaction, ETWSelectionInteraction::Brush);
	EXPECT_EQ(Editor->GetInteractionLabel().ToString(), TEXT("Brush"));
	Editor->SetPaintEnabled(false);
	EXPECT_FALSE(Details->bPaintEnabled);
	EXPECT_EQ(Details->Interaction, ETWSelectionInteraction::Brush);
	// The mesh has a single hull, so index 1 is just past the end and must be refused.
	EXPECT_FALSE(Editor->SetActiveHullByIndex(1));
	EXPECT_TRUE(Editor->SetActiveHullByIndex(0));
	EXPECT_FALSE(Editor->ShouldShowDistanceHeatmap());
	Details->HeatmapRange = 0.0;
	// A stored range of 0 is read as 0.001, which keeps the range above zero for whoever uses it.
	EXPECT_DOUBLE_EQ(Editor->GetHeatmapRange(), 0.001);
}

TEST_F(FTWStaticMeshEditorToolkitTest, ResolvingStalePaintSchedulesALiveFitOfTheHullsThatQualify)
{
	struct FCase
	{
		const TCHAR* Name;
		// A member function pointer lets one body run both ways of resolving stale paint under the
		// same conditions.
		void (FTWStaticMeshEditorToolkit::*Resolve)();
	};
	const FCase Cases[] = {
		{TEXT("Keep Mapped Triangles"), &FTWStaticMeshEditorToolkit::KeepMappedTriangles},
		{TEXT("Remap Stale Paint"), &FTWStaticMeshEditorToolkit::RemapStalePaint},
	};
	for (const FCase& Case : Cases)
	{
		UStaticMesh* Mesh = MakeMesh(TEXT("SM_ResolveLive"), 10);
		const FTWMesh Before = Extract(Mesh);
		const TArray<int32> Inside = IdsWhere(Before, [](const FVector3d& C) { return C.X < 90.0 && C.Y < 90.0; });
		const TArray<int32> Outside = IdsWhere(Before, [](const FVector3d& C) { return C.X > 90.0 || C.Y > 90.0; });
		// 11 of the 100 painted triangles vanish with the reimport, just over the tenth that is
		// allowed, so this hull goes stale. The second hull loses nothing.
		TArray<int32> StalePaint(Inside.GetData(), 89);
		StalePaint.Append(Outside.GetData(), 11);
		AddHull(Mesh, StalePaint, TEXT("Stale"));
		AddHull(Mesh, TArray<int32>(Inside.GetData(), 50), TEXT("Mapped"));
		const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
		Reimport(Mesh, 9);
		ASSERT_EQ(Editor->GetStaleHullCount(), 1) << Case.Name;
		Editor->GetHullDetails()->bLiveFit = true;
		// Fits queued up to this point are thrown away, so a pending fit seen after the resolve
		// step can only come from that step.
		Editor->ClearPendingLiveFits();
		ASSERT_FALSE(Editor->IsLiveFitPending()) << Case.Name;
		(Editor.Get().*Case.Resolve)();
		EXPECT_TRUE(Editor->IsLiveFitPending()) << Case.Name << " leaves the resolved paint without a fit";
		// The next pass makes another mesh of the same name, so this editor is closed first
		// instead of being left to TearDown.
		Editor->CloseWindow();
	}
}
