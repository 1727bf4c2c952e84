/*
 * Drives open Static Mesh editors through the scripting library and reads the outcome back from
 * the editor state. A case opens one or more rooted grid meshes, sends actions, setters or console
 * commands that name a mesh, and compares both the returned bool and the state struct. Slate, the
 * editor layout path and the undo buffer are process-wide, so the fixture sets them up before a
 * window opens and puts them back afterwards. Fitting runs on after its call returns, so its
 * result is read after a wait.
 */
#include "Scripting/TWEditorUILibrary.h"

#include "Authoring/TWAuthoringData.h"
#include "Containers/Ticker.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Materials/MaterialInterface.h"
#include "Misc/Paths.h"
#include "PhysicsEngine/BodySetup.h"
#include "Scripting/TWConsoleHandlers.h"
#include "SlateCairoRenderer.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Grid meshes in open Static Mesh editors drawn by Slate's software renderer, with a layout file of the case's own;
// the editors are closed and the meshes released at the end of each case.
class FTWEditorUILibraryTest : public testing::Test
{
protected:
	void SetUp() override
	{
		UMaterialInterface::InitDefaultMaterials();
		// An empty undo buffer keeps transactions of an earlier case from reaching into this one.
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
		// The application has to exist before a renderer can be given to it, and both before a
		// case opens an editor window.
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
		SavedLayoutIni = GEditorLayoutIni;
		// Process id and test name together keep the file apart from those of other cases and of
		// test processes running at the same time.
		GEditorLayoutIni = FPaths::ProjectIntermediateDir() + FString::Printf(TEXT("Tests/EditorUILibrary/%d_"), getpid()) +
						   testing::UnitTest::GetInstance()->current_test_info()->name() + TEXT(".ini");
		// Process ids are reused, so a file left by an earlier run could carry this very name and
		// would bring its layout along.
		IFileManager::Get().Delete(*GEditorLayoutIni);
	}
	void TearDown() override
	{
		// Windows go first, while Slate still runs and the meshes they show are still rooted.
		for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : FTWStaticMeshEditorToolkit::GetOpenEditors())
			Editor->CloseWindow();
		for (UStaticMesh* Mesh : Meshes)
			Mesh->RemoveFromRoot();
		FSlateApplication::Shutdown();
		// The delete must come before the path is restored; in the other order it would remove the
		// saved layout file instead of the case's own.
		IFileManager::Get().Delete(*GEditorLayoutIni);
		GEditorLayoutIni = SavedLayoutIni;
		// Transactions recorded during the case can refer to its meshes, which are no longer
		// rooted here.
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	}

	// Builds a grid mesh, roots it and opens it. A failed open is recorded by EXPECT, which does
	// not stop the case, so the mesh comes back either way.
	UStaticMesh* OpenGridInEditor(const TCHAR* Name)
	{
		UStaticMesh* Mesh = TWStaticMeshFixtures::MakeGridMesh(Name, {4});
		// Without this flag, changes to the mesh are not recorded for undo.
		Mesh->SetFlags(RF_Transactional);
		// The garbage collector does not see the raw pointers in Meshes, so the root set is what
		// keeps the mesh alive until TearDown.
		Mesh->AddToRoot();
		Meshes.Add(Mesh);
		EXPECT_TRUE(UTWEditorUILibrary::OpenTarnwickEditor(Mesh));
		return Mesh;
	}

	TArray<UStaticMesh*> Meshes;
	FString SavedLayoutIni;
};
} // namespace

TEST_F(FTWEditorUILibraryTest, ActionsCountOnlyWhenTheyHadTheirEffectAndALockedHullTakesNone)
{
	UStaticMesh* Mesh = OpenGridInEditor(TEXT("LibraryActionsGrid"));
	EXPECT_TRUE(UTWEditorUILibrary::RunStaticMeshEditorAction(Mesh, ETWStaticEditorAction::AddHull));
	EXPECT_EQ(UTWEditorUILibrary::GetStaticMeshEditorState(Mesh).HullCount, 1);
	// One ray, starting at height 100 above (20, 20) and pointing straight down. The 32 triangles
	// it paints are the baseline for the locked-hull checks below.
	EXPECT_TRUE(UTWEditorUILibrary::PaintStrokeAlongRays(Mesh, {FVector(20.0, 20.0, 100.0)}, {FVector(0.0, 0.0, -1.0)}, 100.0));
	EXPECT_EQ(UTWEditorUILibrary::GetStaticMeshEditorState(Mesh).ActiveHullTriangles, 32);
	EXPECT_FALSE(UTWEditorUILibrary::RunStaticMeshEditorAction(Mesh, ETWStaticEditorAction::Bake))
		<< "nothing is fitted, so nothing is baked";

	// The lock is set on the toolkit itself. The pointer is dereferenced next, hence ASSERT and
	// not EXPECT.
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
	ASSERT_TRUE(Editor);
	Editor->SetHullLocked(Editor->GetActiveHull()->Id, true);
	// The six actions share one expectation, so the number in the message tells which of them was
	// accepted.
	for (const ETWStaticEditorAction Action :
		 {ETWStaticEditorAction::SelectAll, ETWStaticEditorAction::ClearPaintedTriangles, ETWStaticEditorAction::Invert,
		  ETWStaticEditorAction::Grow, ETWStaticEditorAction::Shrink, ETWStaticEditorAction::DeleteHull})
		EXPECT_FALSE(UTWEditorUILibrary::RunStaticMeshEditorAction(Mesh, Action)) << int32(Action);
	// A false return alone does not prove that nothing happened; the hull must still be there and
	// still hold its 32 triangles.
	EXPECT_EQ(UTWEditorUILibrary::GetStaticMeshEditorState(Mesh).HullCount, 1);
	EXPECT_EQ(UTWEditorUILibrary::GetStaticMeshEditorState(Mesh).ActiveHullTriangles, 32);
	Editor->SetHullLocked(Editor->GetActiveHull()->Id, false);

	EXPECT_TRUE(UTWEditorUILibrary::SetActiveHullType(Mesh, ETWHullType::Box));
	// Settles whatever the type change may have started, so that the busy state seen after Fit
	// belongs to Fit.
	EXPECT_TRUE(UTWEditorUILibrary::WaitForStaticMeshEditor(Mesh, 60.0));
	EXPECT_TRUE(UTWEditorUILibrary::RunStaticMeshEditorAction(Mesh, ETWStaticEditorAction::Fit));
	// Fit returns true while its work is still running. The preview count is therefore read after
	// the next wait.
	EXPECT_TRUE(UTWEditorUILibrary::IsStaticMeshEditorBusy(Mesh));
	EXPECT_TRUE(UTWEditorUILibrary::WaitForStaticMeshEditor(Mesh, 60.0));
	EXPECT_EQ(UTWEditorUILibrary::GetStaticMeshEditorState(Mesh).PreviewElementCount, 1);
	// The same action was refused above; with a fitted box to write, it succeeds and the body
	// setup gains one box element.
	EXPECT_TRUE(UTWEditorUILibrary::RunStaticMeshEditorAction(Mesh, ETWStaticEditorAction::Bake));
	ASSERT_NE(Mesh->GetBodySetup(), nullptr);
	EXPECT_EQ(Mesh->GetBodySetup()->AggGeom.BoxElems.Num(), 1);
}

TEST_F(FTWEditorUILibraryTest, SettersRefuseOutOfRangeValuesAndPreviewsToggleOnlyWhenTheyDiffer)
{
	UStaticMesh* Mesh = OpenGridInEditor(TEXT("LibrarySettersGrid"));
	EXPECT_TRUE(UTWEditorUILibrary::RunStaticMeshEditorAction(Mesh, ETWStaticEditorAction::AddHull));
	// With a single hull, 0 is the one valid index; -1 and 1 are its direct neighbours on both
	// sides.
	for (const int32 Index : {-1, 1})
		EXPECT_FALSE(UTWEditorUILibrary::SetActiveHull(Mesh, Index)) << Index;
	EXPECT_TRUE(UTWEditorUILibrary::SetActiveHull(Mesh, 0));
	EXPECT_FALSE(UTWEditorUILibrary::SetBrushRadius(Mesh, 0.005));
	// NaN fails every ordered comparison, so a check that only asks "below the minimum or above
	// the maximum" would let it through.
	EXPECT_FALSE(UTWEditorUILibrary::SetBrushRadius(Mesh, std::numeric_limits<double>::quiet_NaN()));
	// A radius beyond the largest brush is refused, not clamped without a word.
	const double Before = UTWEditorUILibrary::GetStaticMeshEditorState(Mesh).BrushRadius;
	EXPECT_FALSE(UTWEditorUILibrary::SetBrushRadius(Mesh, 5e6));
	EXPECT_EQ(UTWEditorUILibrary::GetStaticMeshEditorState(Mesh).BrushRadius, Before);
	// The upper limit itself is accepted and stored unchanged.
	EXPECT_TRUE(UTWEditorUILibrary::SetBrushRadius(Mesh, 1000000.0));
	EXPECT_EQ(UTWEditorUILibrary::GetStaticMeshEditorState(Mesh).BrushRadius, 1000000.0);

	// Asking for the same state twice in a row exposes a setter that flips blindly: the second
	// false would turn the preview on.
	for (const bool bVisible : {false, false, true, true})
	{
		EXPECT_TRUE(UTWEditorUILibrary::SetStaticMeshEditorPreview(Mesh, ETWEditorPreview::Collision, bVisible));
		EXPECT_EQ(UTWEditorUILibrary::GetStaticMeshEditorState(Mesh).bShowCollision, bVisible);
	}
	EXPECT_TRUE(UTWEditorUILibrary::SetStaticMeshEditorPreview(Mesh, ETWEditorPreview::HiddenCollision, true));
	EXPECT_TRUE(UTWEditorUILibrary::GetStaticMeshEditorState(Mesh).bShowHiddenCollision);
	EXPECT_FALSE(UTWEditorUILibrary::SetStaticMeshEditorCamera(Mesh, FVector(0.0), FRotator(0.0, NAN, 0.0)));
	EXPECT_FALSE(UTWEditorUILibrary::PaintStrokeInViewportOverTime(Mesh, {FVector2D(0.5, 0.5)}, 0.0));
}

TEST_F(FTWEditorUILibraryTest, EditorsAreListedInTheOrderTheyOpenedAndClosingNoneIsDone)
{
	UStaticMesh* First = OpenGridInEditor(TEXT("LibraryFirstGrid"));
	// Two milliseconds between the openings give them different open times to be ordered by.
	FPlatformProcess::Sleep(0.002f);
	UStaticMesh* Second = OpenGridInEditor(TEXT("LibrarySecondGrid"));
	ASSERT_TRUE(UTWEditorUILibrary::OpenTarnwickEditor(First)) << "focusing keeps the open time";
	// Had the second call on First counted as a new opening, the list would read Second, First.
	EXPECT_EQ(UTWEditorUILibrary::GetAssetsWithOpenEditor(), (TArray<UObject*>{First, Second}));
	EXPECT_TRUE(UTWEditorUILibrary::CloseTarnwickEditor(Second));
	EXPECT_FALSE(UTWEditorUILibrary::IsTarnwickEditorOpen(Second));
	EXPECT_TRUE(UTWEditorUILibrary::CloseTarnwickEditor(Second)) << "nothing left to close";
	// Asking for the state of a closed editor still yields a struct, with bOpen false and -1 in
	// place of a hull index.
	const FTWStaticEditorState Closed = UTWEditorUILibrary::GetStaticMeshEditorState(Second);
	EXPECT_FALSE(Closed.bOpen);
	EXPECT_EQ(Closed.ActiveHullIndex, -1);
}

TEST_F(FTWEditorUILibraryTest, ScreenshotsStillCountingDownAreDroppedAtShutDown)
{
	UStaticMesh* Mesh = OpenGridInEditor(TEXT("LibraryShotGrid"));
	const FString Folder = FString(
		(std::filesystem::temp_directory_path() / ("TWEditorUILibraryShot_" + std::to_string(getpid()))).string().c_str());
	const FString Shot = FPaths::Combine(Folder, TEXT("Dropped.png"));
	TW::Console::HandleScreenshotCommand({Shot, Mesh->GetPathName(), TEXT("frames=3")});
	TW::Console::RemoveScreenshotCountdowns();
	// Six ticks outlast the three frames asked for, so a countdown that survived the removal would
	// have written its file by now.
	for (int32 Tick = 0; Tick < 6; ++Tick)
		FTSTicker::GetCoreTicker().Tick(0.01f);
	EXPECT_FALSE(IFileManager::Get().FileExists(*Shot));

	const FString Kept = FPaths::Combine(Folder, TEXT("Kept.png"));
	// Counterpart to the dropped shot: the same command with no frames to wait leaves a file after
	// one tick, which shows that the missing file above comes from the removal.
	TW::Console::HandleScreenshotCommand({Kept, Mesh->GetPathName(), TEXT("frames=0")});
	FTSTicker::GetCoreTicker().Tick(0.01f);
	EXPECT_TRUE(IFileManager::Get().FileExists(*Kept));
	// The false lets a missing folder pass without an error; the true deletes its contents with
	// it.
	IFileManager::Get().DeleteDirectory(*Folder, false, true);
}
