/*
 * Drives a Static Mesh editor toolkit through painting, fitting, baking, quality checks and
 * command execution, and checks the status text, the mesh's stored collision and the overlay's
 * triangle counts. Work follows a launch-then-tick pattern: a launch sets the status at once, and
 * the next Tick on the editor delivers the result or the cancellation. The tests therefore check
 * the in-progress state between the two calls and the outcome after them. Bakes write to the
 * mesh's body setup, which the tests also fill directly to stand for collision that was there
 * before any hull.
 */
#include "Authoring/TWSelectionOverlay.h"
#include "Commands/TWCommands.h"
#include "Editor/TWHullDetails.h"
#include "Framework/Commands/GenericCommands.h"
#include "PhysicsEngine/BodySetup.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "StaticMeshEditor/TWStaticMeshEditorJobsFixture.h"

using TWStaticMeshEditorJobsFixture::FTWStaticMeshEditorJobsTest;

namespace
{
// Creates the body setup on first use, so a test can add collision to a fresh mesh. Mesh must not
// be null, and the returned reference stays owned by the mesh.
UBodySetup& BodyOfResultsTestMesh(UStaticMesh* Mesh)
{
	if (!Mesh->GetBodySetup())
		Mesh->CreateBodySetup();
	return *Mesh->GetBodySetup();
}
} // namespace

// Each stage relies on the one before it: the fit needs the painted triangles, the bake needs the
// fitted shape, and the reopened editor needs what the bake stored with the mesh.
TEST_F(FTWStaticMeshEditorJobsTest, AddPaintFitBakeAndQAThenReopeningShowsTheBakedElementAsAPreview)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Flow"), 4);
	BodyOfResultsTestMesh(Mesh).AggGeom.BoxElems.Add(FKBoxElem(5.0f, 5.0f, 5.0f));
	// Not const, unlike the editors in the other tests, because the reference is pointed at the
	// reopened editor at the end.
	TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	Editor->AddHull();
	ASSERT_EQ(Editor->GetHullCount(), 1);
	// The new hull has no fit yet, so both Bake and QA must refuse with their own message, and
	// neither may start a job.
	Editor->Bake();
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Fit all hulls before baking. Empty or stale hulls must be resolved or deleted."));
	Editor->LaunchQualityCheck();
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Fit all hulls before running QA. Empty or stale hulls must be resolved or deleted."));
	EXPECT_FALSE(Editor->IsJobRunning());

	ASSERT_TRUE(Editor->SetActiveHullType(ETWHullType::Box));
	ASSERT_TRUE(Editor->BeginPaintStroke(false));
	Editor->GetHullDetails()->BrushRadius = 15.0;
	// The dabs are 10 apart and the radius is 15, so neighbours overlap and the stroke has no gaps
	// along X. The rays start below the mesh at z = -50 and point up.
	for (const double X : {5.0, 15.0, 25.0, 35.0})
		Editor->ApplyBrushAtRay(FVector3d(X, 15.0, -50.0), FVector3d(0.0, 0.0, 1.0), false, false);
	Editor->EndPaintStroke();
	// Dropping queued live fits leaves the explicit LaunchFit as the one whose result is checked.
	Editor->ClearPendingLiveFits();
	Editor->LaunchFit(false, false, false, nullptr);
	Editor->Tick(0.0f);
	const FGuid HullId = Editor->GetActiveHullId();
	ASSERT_TRUE(Editor->GetHullPreviewShapes().Contains(HullId));
	// The message includes the elapsed time, so this exact match needs a clock that stands still
	// between the launch and the Tick.
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Fit: 1 collision element in 0.000 s."));

	// Without Replace All Collision the mesh's own box stays beside the baked one.
	Editor->Bake();
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  FString::Printf(TEXT("Baked 1 collision element to %s (0 convex, 1 primitive). Kept 1 existing collision "
								   "element. Turn on Replace All Collision and bake again to remove it. Save the Static Mesh "
								   "to keep the changes."),
							  *Mesh->GetName()));
	// One box put there by the test plus one from the bake.
	EXPECT_EQ(Mesh->GetBodySetup()->AggGeom.BoxElems.Num(), 2);
	Editor->GetHullDetails()->bReplaceAllCollision = true;
	Editor->Bake();
	// The count of 2 covers the mesh's own box and the element of the first bake, so a repeated
	// bake treats its earlier output as existing collision too.
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  FString::Printf(TEXT("Baked 1 collision element to %s (0 convex, 1 primitive). Replaced 2 existing collision "
								   "elements. Save the Static Mesh to keep the changes."),
							  *Mesh->GetName()));
	EXPECT_EQ(Mesh->GetBodySetup()->AggGeom.GetElementCount(), 1);
	// Two bakes have run, yet there is one link: links describe the current elements and do not
	// pile up.
	EXPECT_EQ(TW::FindAuthoringData(Mesh)->BakedLinks.Num(), 1);

	Editor->LaunchQualityCheck();
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Measuring sampled collision distances, overlap and cost..."));
	EXPECT_FALSE(Editor->GetJobProgress().IsSet());
	Editor->Tick(0.0f);
	EXPECT_TRUE(Editor->IsQualityCurrent());
	EXPECT_FALSE(Editor->IsQualityOfSavedCollision());
	// Only the prefix is compared, because measured numbers follow it. The same goes for the two
	// reports below.
	EXPECT_TRUE(Editor->GetStatusText().ToString().StartsWith(TEXT("QA: sampled Hausdorff ")));
	EXPECT_TRUE(Editor->GetHullDetails()->QualityReport.ToString().StartsWith(TEXT("Sampled Hausdorff: ")));
	EXPECT_TRUE(Editor->GetHullDetails()->ShapeCostsAndVolumes.ToString().StartsWith(TEXT("Hull_01 [0]: cost 1.00, volume ")));
	ASSERT_EQ(Editor->GetQualityShapes().Num(), 1);

	// A hull edit while QA runs cancels it, and the results go out of date.
	Editor->LaunchQualityCheck();
	Editor->InvalidateHullResults(HullId);
	// The cancelled job reports its end on this Tick, so the status is read after it.
	Editor->Tick(0.0f);
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Collision generation cancelled."));
	EXPECT_FALSE(Editor->IsQualityCurrent());

	// The next editor of the mesh shows the baked element as the hull's preview.
	Editor->CloseWindow();
	Editor = Open(Mesh);
	// The hull keeps its id across closing and reopening, so the id taken from the first editor
	// still finds the preview.
	ASSERT_TRUE(Editor->GetHullPreviewShapes().Contains(HullId));
	EXPECT_EQ(Editor->GetHullPreviewShapes()[HullId][0].Type, ETWHullType::Box);
	EXPECT_EQ(Editor->GetPreviewElementCount(), 1);
}

TEST_F(FTWStaticMeshEditorJobsTest, BakeAndQAWithoutHullsRefuseOrMeasureTheSavedCollision)
{
	// Hulls deleted: a bake would only wipe the mesh's collision, so it refuses and writes nothing.
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_NoHulls"));
	// Two boxes, so that the counts below show the whole saved collision being kept and then
	// measured.
	BodyOfResultsTestMesh(Mesh).AggGeom.BoxElems = {FKBoxElem(20.0f, 20.0f, 2.0f), FKBoxElem(4.0f, 4.0f, 4.0f)};
	AddHull(Mesh, TEXT("Gone"), {0});
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	Editor->ClearPendingLiveFits();
	Editor->DeleteActiveHull();
	ASSERT_EQ(Editor->GetHullCount(), 0);
	Editor->Bake();
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Add a hull and fit it before baking. The mesh's collision was left unchanged."));
	EXPECT_EQ(Mesh->GetBodySetup()->AggGeom.BoxElems.Num(), 2);

	Editor->LaunchQualityCheck();
	// The flag is already set at launch, before the Tick that delivers the measurements.
	EXPECT_TRUE(Editor->IsQualityOfSavedCollision());
	Editor->Tick(0.0f);
	EXPECT_TRUE(Editor->GetStatusText().ToString().StartsWith(TEXT("Existing collision (2 elements). QA: sampled Hausdorff ")));
	EXPECT_TRUE(Editor->GetHullDetails()->QualityReport.ToString().StartsWith(
		TEXT("Measured the collision the mesh already has; it has no hulls yet.\nSampled Hausdorff: ")));
	EXPECT_EQ(Editor->GetQualityShapes().Num(), 2);

	// With neither hulls nor saved elements nothing is left to measure, so QA must refuse instead
	// of starting a job.
	Mesh->GetBodySetup()->AggGeom.BoxElems.Empty();
	Editor->LaunchQualityCheck();
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("This mesh has no collision for QA to check yet. Add a hull and fit it, or use Auto."));
	EXPECT_FALSE(Editor->IsJobRunning());
}

TEST_F(FTWStaticMeshEditorJobsTest, QAOnAMeshWithoutAnAuthoringMeshRefusesWithItsReason)
{
	UStaticMesh* Mesh = TWStaticMeshFixtures::NewMesh(TEXT("SM_NoSource"));
	// This mesh does not come from MakeMesh, so it is rooted against garbage collection and
	// entered in the fixture's list by hand.
	Mesh->AddToRoot();
	Meshes.Add(Mesh);
	// The mesh has collision, so the refusal can only come from the absent authoring mesh and not
	// from having nothing to check.
	BodyOfResultsTestMesh(Mesh).AggGeom.BoxElems.Add(FKBoxElem(10.0f, 10.0f, 10.0f));
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	ASSERT_FALSE(Editor->GetSharedAuthoringMesh().IsValid());
	Editor->LaunchQualityCheck();
	EXPECT_FALSE(Editor->IsJobRunning());
	EXPECT_FALSE(Editor->IsQualityOfSavedCollision());
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("QA needs the authoring mesh, and it could not be extracted from this "
													   "Static Mesh. Reimport or fix the mesh first."));
}

TEST_F(FTWStaticMeshEditorJobsTest, TheOverlayShowsTheStrokeOrTheHullsPaintOrTheCurrentHeatmap)
{
	// Slate has to run before the editor opens, since the overlay is reached through the editor's
	// viewport widget.
	StartSlate();
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Overlay"));
	const FGuid HullId = AddHull(Mesh, TEXT("Ball"), {0, 1, 2});
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	ASSERT_TRUE(Editor->GetViewport().IsValid());
	FTWSelectionOverlay& Overlay = *Editor->GetViewport()->GetPaintOverlay();
	// The overlay starts its chunk rebuilds on one tick (inline tasks here), no more often than its interval, and
	// takes them on the next.
	const auto Shown = [&Overlay]()
	{
		FPlatformTime::AdvanceFakeTimeForTesting(1.0);
		Overlay.Tick();
		Overlay.Tick();
		return Overlay.GetHighlightedTriangleCount();
	};
	Editor->Tick(0.0f);
	Editor->UpdateViewportPreview();
	EXPECT_EQ(Shown(), 3);

	UTWHullDetails* Details = Editor->GetHullDetails();
	Details->bShowDistanceHeatmap = true;
	Editor->UpdateViewportPreview();
	// With the flag on but no QA result, the overlay falls back to the hull's three painted
	// triangles.
	EXPECT_EQ(Shown(), 3) << "no heat map before QA";
	Editor->LaunchQualityCheck();
	Editor->Tick(0.0f);
	ASSERT_TRUE(Editor->IsQualityCurrent());
	Editor->UpdateViewportPreview();
	EXPECT_EQ(Shown(), 8) << "the heat map tints every triangle";

	Details->bShowDistanceHeatmap = false;
	ASSERT_TRUE(Editor->BeginPaintStroke(false));
	Editor->ApplyBrushAtRay(FVector3d(15.0, 15.0, -50.0), FVector3d(0.0, 0.0, 1.0), false, false);
	const int32 Stroke = Editor->GetStroke().Triangles.Num();
	// The stroke must cover more than the hull's three triangles, or the next count could not tell
	// the stroke from the saved paint.
	ASSERT_GT(Stroke, 3);
	Editor->UpdateViewportPreview();
	EXPECT_EQ(Shown(), Stroke);
	Editor->CancelPaintStroke();
	Editor->SetHullHidden(HullId, true);
	Editor->UpdateViewportPreview();
	// The stroke is cancelled, the heat map is off and the only hull is hidden, so no source of
	// highlights remains.
	EXPECT_EQ(Shown(), 0);
}

TEST_F(FTWStaticMeshEditorJobsTest, EveryCommandFollowsItsEnableAndCheckRulesIdleDuringAStrokeAndDuringAJob)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Commands"));
	AddHull(Mesh, TEXT("Ball"), {0, 1});
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	Editor->ClearPendingLiveFits();
	const FTWCommands& Commands = FTWCommands::Get();
	const FUICommandList& List = *Editor->GetToolkitCommands();
	UTWHullDetails* Details = Editor->GetHullDetails();

	// The order matters to the loop below: the stroke is opened and cancelled within its own pass,
	// while the job starts last and keeps running until the Tick after the loop.
	enum class EState : uint8
	{
		Idle,
		Stroke,
		Job
	};
	struct FCase
	{
		const TCHAR* Name;
		TSharedPtr<FUICommandInfo> Command;
		bool bWhileBusy; // enabled during a stroke and during a job
	};
	const TArray<FCase> Cases = {
		{TEXT("Paint"), Commands.Paint, true},
		{TEXT("Select"), Commands.Select, true},
		{TEXT("Fit"), Commands.Fit, false},
		{TEXT("Auto"), Commands.Auto, false},
		{TEXT("Bake"), Commands.Bake, true},
		{TEXT("QA"), Commands.QA, false},
		{TEXT("AddHull"), Commands.AddHull, false},
		{TEXT("DeleteHull"), Commands.DeleteHull, false},
		{TEXT("DuplicateHull"), Commands.DuplicateHull, false},
		{TEXT("FitAll"), Commands.FitAll, false},
		{TEXT("Accept"), Commands.Accept, true},
		{TEXT("Cancel"), Commands.Cancel, true},
		{TEXT("ToggleCollision"), Commands.ToggleCollision, true},
		{TEXT("TogglePaintOverlay"), Commands.TogglePaintOverlay, true},
		{TEXT("ToggleHeatmap"), Commands.ToggleHeatmap, true},
		{TEXT("ToggleWalkable"), Commands.ToggleWalkable, true},
		{TEXT("ToggleOverlaps"), Commands.ToggleOverlaps, true},
		{TEXT("SelectAll"), Commands.SelectAll, false},
		{TEXT("ClearSelection"), Commands.ClearSelection, false},
		{TEXT("Invert"), Commands.Invert, false},
		{TEXT("Grow"), Commands.Grow, false},
		{TEXT("Shrink"), Commands.Shrink, false},
	};
	for (const EState State : {EState::Idle, EState::Stroke, EState::Job})
	{
		if (State == EState::Stroke)
		{
			ASSERT_TRUE(Editor->BeginPaintStroke(false));
		}
		if (State == EState::Job)
		{
			Editor->LaunchFit(false, false, false, nullptr);
			ASSERT_TRUE(Editor->IsJobRunning());
		}
		for (const FCase& Case : Cases)
		{
			// Every listed command is enabled when idle; otherwise the table decides. Fit gives
			// true, false, false over the three states, and Bake gives true in all three.
			EXPECT_EQ(List.CanExecuteAction(Case.Command.ToSharedRef()), State == EState::Idle || Case.bWhileBusy)
				<< Case.Name << " in state " << int32(State);
		}
		// Rename needs an active hull and no open stroke; a running job does not stop it.
		EXPECT_EQ(List.CanExecuteAction(FGenericCommands::Get().Rename.ToSharedRef()), State != EState::Stroke)
			<< "Rename in state " << int32(State);
		if (State == EState::Stroke)
			Editor->CancelPaintStroke();
	}
	Editor->Tick(0.0f);

	// Check marks follow the details flags; Paint and Select share painting by interaction.
	struct FToggle
	{
		TSharedPtr<FUICommandInfo> Command;
		// A pointer to member lets one loop read and flip each flag on the same details object.
		bool UTWHullDetails::*Flag;
	};
	for (const FToggle& Toggle : TArray<FToggle>{{Commands.ToggleCollision, &UTWHullDetails::bShowCollision},
												 {Commands.TogglePaintOverlay, &UTWHullDetails::bShowPaint},
												 {Commands.ToggleHeatmap, &UTWHullDetails::bShowDistanceHeatmap},
												 {Commands.ToggleWalkable, &UTWHullDetails::bShowWalkableFaces},
												 {Commands.ToggleOverlaps, &UTWHullDetails::bShowOverlapPairs}})
	{
		// The expected values are relative to the flag's starting value, so the check does not
		// depend on the defaults.
		const bool bBefore = Details->*Toggle.Flag;
		EXPECT_EQ(List.IsChecked(Toggle.Command.ToSharedRef()), bBefore);
		ASSERT_TRUE(List.ExecuteAction(Toggle.Command.ToSharedRef()));
		EXPECT_EQ(Details->*Toggle.Flag, !bBefore);
		EXPECT_EQ(List.IsChecked(Toggle.Command.ToSharedRef()), !bBefore);
	}
	// Returns the check marks as a pair, Paint first and Select second.
	const auto PaintAndSelect = [&List, &Commands]()
	{ return TPair<bool, bool>(List.IsChecked(Commands.Paint.ToSharedRef()), List.IsChecked(Commands.Select.ToSharedRef())); };
	EXPECT_EQ(PaintAndSelect(), (TPair<bool, bool>(false, false)));
	ASSERT_TRUE(List.ExecuteAction(Commands.Select.ToSharedRef()));
	EXPECT_EQ(Details->Interaction, ETWSelectionInteraction::Triangle) << "Select starts with Triangle";
	EXPECT_EQ(PaintAndSelect(), (TPair<bool, bool>(false, true)));
	ASSERT_TRUE(List.ExecuteAction(Commands.Paint.ToSharedRef()));
	EXPECT_EQ(PaintAndSelect(), (TPair<bool, bool>(false, false))) << "Paint over a selection turns painting off";
	ASSERT_TRUE(List.ExecuteAction(Commands.Paint.ToSharedRef()));
	EXPECT_EQ(PaintAndSelect(), (TPair<bool, bool>(true, false)));
	Editor->SetSelectionInteraction(ETWSelectionInteraction::Lasso);
	// From Lasso, Paint first switches the selection off, and Select then has to bring Lasso back.
	// Getting Triangle here would mean that the last mode was forgotten.
	ASSERT_TRUE(List.ExecuteAction(Commands.Paint.ToSharedRef()));
	ASSERT_TRUE(List.ExecuteAction(Commands.Select.ToSharedRef()));
	EXPECT_EQ(Details->Interaction, ETWSelectionInteraction::Lasso) << "Select returns to the last selection mode";
	EXPECT_EQ(Editor->GetSelectionModesTip().ToString(),
			  TEXT("Selection mode: Lasso. Choose how Paint and Select pick triangles."));

	// Accept without a stroke fits like Fit; Cancel without one cancels the running job.
	ASSERT_TRUE(List.ExecuteAction(Commands.Accept.ToSharedRef()));
	EXPECT_TRUE(Editor->IsJobRunning());
	ASSERT_TRUE(List.ExecuteAction(Commands.Cancel.ToSharedRef()));
	// As with a hull edit, the cancellation reaches the status text on the next Tick.
	Editor->Tick(0.0f);
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Collision generation cancelled."));
}
