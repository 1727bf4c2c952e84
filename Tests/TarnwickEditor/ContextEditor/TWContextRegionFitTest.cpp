// Fit of the selected region on a task whose result reaches the preview only through the editor tick, its refusals
// (the mapping of painted ids to local triangles is the editing core's, tested with it), and what the overlay draws of
// previews and paint.
#include "Async/TaskGraphInterfaces.h"
#include "ContextEditor/TWContextEditorTestUtils.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "Materials/Material.h"
#include "SceneManagement.h"
#include "Skeletal/TWCharacterTestAssets.h"

using namespace TWContextEditorTest;

namespace
{
// Tasks run inside Launch, so a launched fit has finished before the test looks and only the tick can apply it.
struct FInlineFitTasks
{
	FInlineFitTasks() { FTaskGraphInterface::SetRunInlineForTesting(true); }
	~FInlineFitTasks() { FTaskGraphInterface::SetRunInlineForTesting(false); }
};
} // namespace

TEST(FTWContextRegionFit, AFitReachesThePreviewOnlyThroughTheTickAndEditsDuringItDiscardIt)
{
	FUndoScope Undo;
	FInlineFitTasks Inline;
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(TWCharacterTestAssets::MakeArticulatedMesh());
	const int32 Region = Editor->GetSelectedRegionIndex();
	ASSERT_GE(Region, 0);

	Editor->FitSelected();
	EXPECT_TRUE(Editor->IsJobPending());
	EXPECT_EQ(Editor->GetPreviewShapeCount(Region), 0) << "the finished task waits for the tick";
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Fitting collision\u2026 Cancel stops the pending result."));
	Editor->FitSelected();
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Fitting collision\u2026 Cancel stops the pending result."))
		<< "a second fit while one is pending changes nothing";
	Editor->Tick(0.0f);
	EXPECT_FALSE(Editor->IsJobPending());
	EXPECT_EQ(Editor->GetPreviewShapeCount(Region), 1);
	EXPECT_TRUE(Editor->GetStatusText().ToString().StartsWith(TEXT("Preview ready.")));

	// An undo between launch and tick makes the result obsolete.
	Editor->SetRegionHidden(Region + 1, true);
	Editor->FitSelected();
	ASSERT_TRUE(GEditor->UndoTransaction());
	Editor->Tick(0.0f);
	EXPECT_FALSE(Editor->IsJobPending());
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Fit cancelled or source changed; no collision was applied."));
	EXPECT_EQ(Editor->GetPreviewShapeCount(Region), 0) << "undo emptied the previews and the stale result stays out";

	Editor->FitSelected();
	Editor->Tick(0.0f);
	Editor->FitSelected();
	Editor->Tick(0.0f);
	EXPECT_EQ(Editor->GetPreviewShapeCount(Region), 1) << "a second fit replaces the preview";
	EXPECT_EQ(Editor->GetPreviewRegionCount(), 1);
}

TEST(FTWContextRegionFit, RefusalsSayWhyAndLaunchNothing)
{
	FUndoScope Undo;
	FInlineFitTasks Inline;
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(TWCharacterTestAssets::MakeArticulatedMesh());
	const int32 Region = Editor->GetSelectedRegionIndex();
	struct FCase
	{
		const TCHAR* Name;
		TFunction<void(FTWHullDef&)> Edit;
		const TCHAR* Status; // null: the status line is left as it was
	};
	const FCase Cases[] = {
		{TEXT("stale"), [](FTWHullDef& Hull) { Hull.bStale = true; },
		 TEXT("Source changed. Clear Paint or Select All before fitting this region.")},
		{TEXT("no paint"), [](FTWHullDef& Hull) { Hull.Triangles.Empty(); },
		 TEXT("Paint triangles or choose Select All before fitting.")},
		{TEXT("a painted id the mesh lost"), [](FTWHullDef& Hull) { Hull.Triangles.Add(987654); },
		 TEXT("Paint contains a triangle removed by reimport. Clear and repaint this region.")},
		{TEXT("locked"), [](FTWHullDef& Hull) { Hull.bLocked = true; }, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		const FTWHullDef Saved = *Editor->FindHull(Region);
		Case.Edit(*Editor->FindHull(Region));
		Editor->SetStatusText(FText::FromString(TEXT("Before")));
		Editor->FitSelected();
		EXPECT_FALSE(Editor->IsJobPending()) << Case.Name;
		// The status line also counts the stale region of the first case.
		EXPECT_TRUE(Editor->GetStatusText().ToString().StartsWith(Case.Status ? Case.Status : TEXT("Before"))) << Case.Name;
		*Editor->FindHull(Region) = Saved;
	}
}

TEST(FTWContextRegionFit, TheOverlayDrawsPreviewsAndThePaintedOutlineByTheViewSwitches)
{
	FUndoScope Undo;
	FInlineFitTasks Inline;
	// The engine makes its default materials at start-up; the solid previews are made from one of them.
	UMaterialInterface::InitDefaultMaterials();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(TWCharacterTestAssets::MakeArticulatedMesh());
	const int32 Region = Editor->GetSelectedRegionIndex();
	const int32 Painted = Editor->FindHull(Region)->Triangles.Num();
	ASSERT_GT(Painted, 0);
	UTWHullDetails* Settings = Editor->GetHullDetails();
	Settings->bShowSolidCollision = false;
	// The preview's wires are lines; the outline draws its triangles' edges as wireframe batches.
	const auto CountLines = [&Editor]
	{
		FPrimitiveDrawInterface PDI;
		Editor->DrawRegionOverlays(&PDI);
		int32 Lines = PDI.Lines.Num();
		for (const FMeshBatch& Batch : PDI.Meshes)
		{
			Lines += Batch.bWireframe ? 3 * Batch.Geometry->GetNumTriangles() : 0;
		}
		return Lines;
	};
	EXPECT_EQ(CountLines(), 3 * Painted) << "the outline only, before any preview";
	Editor->FitSelected();
	Editor->Tick(0.0f);
	const int32 WithPreview = CountLines();
	EXPECT_GT(WithPreview, 3 * Painted) << "the fitted capsule's wires";

	struct FCase
	{
		const TCHAR* Name;
		bool bShowCollision;
		bool bShowPaint;
		bool bHidden;
		bool bSolo;
		int32 Lines;
	};
	const FCase Cases[] = {
		{TEXT("collision off keeps the outline"), false, true, false, false, 3 * Painted},
		{TEXT("paint off keeps the preview"), true, false, false, false, WithPreview - 3 * Painted},
		{TEXT("a hidden region draws nothing"), true, true, true, false, 0},
		{TEXT("solo keeps the selected region"), true, true, false, true, WithPreview},
	};
	for (const FCase& Case : Cases)
	{
		Settings->bShowCollision = Case.bShowCollision;
		Settings->bShowPaint = Case.bShowPaint;
		Settings->bSoloActiveHull = Case.bSolo;
		Editor->FindHull(Region)->bHidden = Case.bHidden;
		EXPECT_EQ(CountLines(), Case.Lines) << Case.Name;
		Editor->FindHull(Region)->bHidden = false;
	}
	Settings->bShowSolidCollision = true;
	Settings->bShowCollision = true;
	FPrimitiveDrawInterface PDI;
	Editor->DrawRegionOverlays(&PDI);
	const bool bSolidMesh = PDI.Meshes.ContainsByPredicate([](const FMeshBatch& Batch) { return !Batch.bWireframe; });
	EXPECT_FALSE(!bSolidMesh && PDI.SolidElements.IsEmpty()) << "solid collision draws the translucent capsule";
}
