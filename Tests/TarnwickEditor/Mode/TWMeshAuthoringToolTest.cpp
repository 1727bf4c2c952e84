/*
 * Drives the editor mode and its tools the way a user would, and compares the outcome with fixed
 * or separately computed expectations. The fixture selects a grid mesh and enters the mode; a case
 * then starts a tool by id, feeds it rays, actions and property edits, and ends it with a shutdown
 * type that decides whether the working hulls reach the asset. Fitting and measuring run as jobs,
 * so a case calls TickJobs and then WaitForJob before it reads results, and refreshes and flushes
 * the overlays before it inspects them. Cases share the editor's transaction queue and the preview
 * switches, which is why queue lengths are compared with a value read just before and switches are
 * put back. Helpers between the cases record drawing or supply the view in which a screen-space
 * box or lasso is evaluated.
 */
#include "Mode/TWMeshAuthoringTool.h"

#include "Async/TaskGraphInterfaces.h"
#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWHullTestUtils.h"
#include "Commands/TWCommands.h"
#include "CanvasTypes.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Editing/TWEditorPickCases.h"
#include "Editing/TWEditorSelectionEditCases.h"
#include "Editing/TWEditorPickMeshes.h"
#include "EdModeInteractiveToolsContext.h"
#include "Editor.h"
#include "EditorModeManager.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Framework/MultiBox/MultiBox.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/MultiBox/SMultiBoxWidget.h"
#include "InteractiveToolManager.h"
#include "LevelEditor.h"
#include "Mode/TWEdMode.h"
#include "Mode/TWMeshAuthoringToolBuilder.h"
#include "Mode/TWModeHullChange.h"
#include "Mode/TWModeToolkit.h"
#include "Modules/ModuleManager.h"
#include "PhysicsEngine/BodySetup.h"
#include "Authoring/TWSelectionOverlay.h"
#include "Components/DynamicMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Containers/Ticker.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "Framework/Notifications/NotificationManager.h"
#include "HAL/PlatformTime.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "SceneManagement.h"
#include "SceneView.h"
#include "Settings/TWSettings.h"
#include "Tasks/Task.h"
#include "Templates/Casts.h"
#include "ToolContextInterfaces.h"
#include "UnrealClient.h"
#include "TWPreviewMaterials.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"
#include "Widgets/Notifications/SNotificationList.h"

#include <gtest/gtest.h>
#include <future>
#include <string>

namespace
{
// The level editor's mode manager, a world with one Static Mesh actor of a 4 x 4 grid (32 triangles, 40 x 40 cm in
// the XY plane) that is selected, and the mode entered.
class FTWMeshAuthoringToolTest : public testing::Test
{
protected:
	// The order matters: the actor needs its mesh and the editor its selection before a tool
	// starts, because the tool builder looks for its target among the selected objects. A fatal
	// failure in here makes gtest skip the test body, so the bodies use Mode and Actor without
	// checking them again.
	void SetUp() override
	{
		FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
		ASSERT_TRUE(LevelEditor.GetFirstLevelEditor().IsValid());
		Modes = &LevelEditor.GetFirstLevelEditor()->GetEditorModeManager();
		// Steps a test of another suite left undone in this process would be dropped by the first new record and
		// change the queue lengths the cases count.
		GEditor->ResetTransaction(FText::FromString(TEXT("AuthoringToolTest")));
		// TearDown does not destroy the world, so a counter that lives as long as the process
		// gives the world of each case its own name.
		static int32 WorldCount = 0;
		World = UWorld::CreateWorld(EWorldType::Editor, FName(*FString::Printf(TEXT("AuthoringToolWorld%d"), ++WorldCount)));
		// 4 cells a side with 2 triangles each make the 32 triangles that many cases expect for a
		// fully painted hull; a cell is 10 cm wide.
		Mesh = TWStaticMeshFixtures::MakeGridMesh(TEXT("AuthoringToolGrid"), {4});
		Actor = World->SpawnActor<AStaticMeshActor>();
		Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
		GEditor->SelectNone(false);
		GEditor->SelectActor(Actor, true, true);
		Modes->ActivateMode(UTWEdMode::ModeId);
		Mode = Cast<UTWEdMode>(Modes->GetActiveScriptableMode(UTWEdMode::ModeId));
		// Cast yields null when the mode is not active or has another class; stopping here keeps
		// the helpers below from dereferencing it.
		ASSERT_NE(Mode, nullptr);
	}
	// Several cases return with their tool still active, so the mode is left first, while the
	// actor is still selected. The reset then drops the undo records of the case so they cannot be
	// counted by the next one.
	void TearDown() override
	{
		Modes->DeactivateAllModes();
		GEditor->SelectNone(false);
		GEditor->ResetTransaction(FText::FromString(TEXT("AuthoringToolTest")));
	}
	// Starts a tool through the same context the editor uses. A refused start is only recorded as
	// a failure here, and Cast passes null on, so callers stop at their own ASSERT_NE before
	// touching the result.
	UTWMeshAuthoringTool* Start(const TCHAR* ToolId)
	{
		EXPECT_TRUE(Mode->GetInteractiveToolsContext()->StartTool(ToolId)) << ToolId;
		return Cast<UTWMeshAuthoringTool>(Mode->GetToolManager()->GetActiveTool(EToolSide::Mouse));
	}
	// The type carries the meaning: Accept writes the working hulls to the asset if the tool
	// allows it, while Cancel and Completed are expected to leave the asset as it was.
	void End(EToolShutdownType Type) { Mode->GetInteractiveToolsContext()->EndTool(Type); }
	// A ray straight down onto the grid at (X, Y).
	static FRay DownAt(double X, double Y) { return FRay(FVector(X, Y, 100.0), FVector(0.0, 0.0, -1.0)); }

	// Mode holds its toolkit weakly and ToSharedRef requires a valid pointer, so this may be
	// called only while the mode is active.
	TSharedRef<FTWModeToolkit> GetToolkit() const
	{
		return StaticCastSharedPtr<FTWModeToolkit>(Mode->GetToolkit().Pin()).ToSharedRef();
	}
	// The blocks of a built menu or toolbar: label, then "+" when it can run, "x" when checked; "|" for separators.
	static std::string DescribeModeMenu(const TSharedPtr<SWidget>& Widget)
	{
		FString Result;
		for (const TSharedRef<const FMultiBlock>& Block :
			 StaticCastSharedPtr<SMultiBoxWidget>(Widget)->GetMultiBox()->GetBlocks())
		{
			// Headings are skipped before the comma is added, so they leave no empty entry in the
			// text.
			if (Block->Type == EMultiBlockType::Heading)
				continue;
			// A separator counts as an entry of its own. A checked, runnable Collision, a
			// separator and a disabled, unchecked Walkable Faces give "Collision+x, |, Walkable
			// Faces".
			Result += Result.IsEmpty() ? TEXT("") : TEXT(", ");
			if (Block->Type == EMultiBlockType::Separator)
			{
				Result += TEXT("|");
				continue;
			}
			Result += Block->GetLabel().ToString();
			Result += Block->CanExecute() ? TEXT("+") : TEXT("");
			Result += Block->GetCheckState() == ECheckBoxState::Checked ? TEXT("x") : TEXT("");
		}
		return TCHAR_TO_UTF8(*Result);
	}
	// Returns the first block with this label. The reference points into the widget's multibox, so
	// the caller has to keep the widget alive while using it.
	static const FMultiBlock& FindModeMenuBlock(const TSharedPtr<SWidget>& Widget, const TCHAR* Label)
	{
		for (const TSharedRef<const FMultiBlock>& Block :
			 StaticCastSharedPtr<SMultiBoxWidget>(Widget)->GetMultiBox()->GetBlocks())
			if (Block->GetLabel().ToString() == Label)
				return *Block;
		// A miss is recorded as a failure but still has to return a reference; the static empty
		// block outlives the call, so the caller can go on without touching freed memory.
		ADD_FAILURE() << "no block " << Label;
		static const FMultiBlock None;
		return None;
	}

	// The fixture owns none of the objects behind these pointers. This one belongs to the level
	// editor and is shared by all cases in the process.
	FEditorModeTools* Modes = nullptr;
	UWorld* World = nullptr;
	// Cases rebuild this mesh in place to imitate a reimport, so the pointer stays the same while
	// the triangles behind it change.
	UStaticMesh* Mesh = nullptr;
	AStaticMeshActor* Actor = nullptr;
	// Valid from the activation in SetUp until TearDown deactivates the modes.
	UTWEdMode* Mode = nullptr;
};
} // namespace

// Checks the registration and the palette first, then the builder's choice of target with
// hand-made states, and last the same gate through the live editor selection.
TEST_F(FTWMeshAuthoringToolTest, ModeOffersTheSixToolsForASelectedStaticMesh)
{
	FEditorModeInfo Info;
	ASSERT_TRUE(FEditorModeRegistry::Get().GetModeInfo(UTWEdMode::ModeId, Info));
	EXPECT_EQ(Info.Name.ToString(), TEXT("Tarnwick"));
	EXPECT_EQ(Info.PriorityOrder, 1000000);
	const TMap<FName, TArray<TSharedPtr<FUICommandInfo>>> Palettes = Mode->GetModeCommands();
	ASSERT_EQ(Palettes.Num(), 1);
	const FTWCommands& Commands = FTWCommands::Get();
	// Array equality includes the order, so this also fixes the sequence in which the palette
	// lists the tools.
	EXPECT_EQ(Palettes[TEXT("Collision")], TArray<TSharedPtr<FUICommandInfo>>({Commands.Paint, Commands.Select, Commands.Fit,
																			   Commands.Auto, Commands.Bake, Commands.QA}));
	TSharedPtr<FTWModeToolkit> Toolkit = StaticCastSharedPtr<FTWModeToolkit>(Mode->GetToolkit().Pin());
	ASSERT_TRUE(Toolkit.IsValid());
	EXPECT_TRUE(Toolkit->GetInlineContent().IsValid());
	EXPECT_TRUE(Toolkit->GetToolkitCommands()->CanExecuteAction(Commands.Fit.ToSharedRef()));

	// The builder's target: a selected component wins; one without a mesh, or of another class, is skipped.
	AStaticMeshActor* Empty = World->SpawnActor<AStaticMeshActor>();
	// Shares the fixture's mesh, so the two usable actors differ only by their component and the
	// comparison shows which one the builder took.
	AStaticMeshActor* Other = World->SpawnActor<AStaticMeshActor>();
	Other->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	struct FCase
	{
		TArray<AActor*> Actors;
		TArray<UActorComponent*> Components;
		// Null means that nothing can be targeted; the loop reuses it as the expected answer of
		// CanBuildTool.
		UStaticMeshComponent* Expected;
	};
	// Row by row: an actor without a mesh is passed over and the first usable actor wins; a
	// selected component beats the actor; a component without a mesh falls back to the actor; the
	// last two rows have nothing usable left.
	const FCase Cases[] = {
		{{Empty, Actor, Other}, {}, Actor->GetStaticMeshComponent()},
		{{Actor}, {Other->GetStaticMeshComponent()}, Other->GetStaticMeshComponent()},
		{{Actor}, {Empty->GetStaticMeshComponent()}, Actor->GetStaticMeshComponent()},
		{{Empty}, {Empty->GetStaticMeshComponent()}, nullptr},
		{{}, {}, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		FToolBuilderState State;
		State.SelectedActors = Case.Actors;
		State.SelectedComponents = Case.Components;
		EXPECT_EQ(UTWMeshAuthoringToolBuilder::FindTargetComponent(State), Case.Expected);
		UTWMeshAuthoringToolBuilder* Builder = NewObject<UTWMeshAuthoringToolBuilder>(GetTransientPackage());
		EXPECT_EQ(Builder->CanBuildTool(State), Case.Expected != nullptr);
	}
	// Here the builder state comes from the editor's real selection instead of a hand-filled one,
	// so emptying that selection must close the tool as well.
	GEditor->SelectNone(false);
	EXPECT_FALSE(Mode->GetInteractiveToolsContext()->CanStartTool(TEXT("TWPaint")));
}

// Runs three stages on one mesh: what each tool starts with and that Cancel stores nothing, what
// Accept stores after a fit, and how a tool opens on data it may not write.
TEST_F(FTWMeshAuthoringToolTest, SetupAcceptAndCancelFollowTheOperation)
{
	struct FCase
	{
		const TCHAR* ToolId;
		// Number of triangles expected in the default hull right after the tool's setup.
		int32 Triangles;
		bool bHasAccept;
	};
	// Paint and Select begin with an empty hull for the user to fill, while the other four begin
	// with the whole grid. QA is the one tool without an Accept step.
	const FCase Cases[] = {{TEXT("TWPaint"), 0, true}, {TEXT("TWSelect"), 0, true}, {TEXT("TWFit"), 32, true},
						   {TEXT("TWAuto"), 32, true}, {TEXT("TWBake"), 32, true},	{TEXT("TWQA"), 32, false}};
	for (const FCase& Case : Cases)
	{
		UTWMeshAuthoringTool* Tool = Start(Case.ToolId);
		ASSERT_NE(Tool, nullptr);
		ASSERT_TRUE(Tool->IsSourceReady()) << Case.ToolId;
		ASSERT_EQ(Tool->WorkingHulls.Num(), 1);
		EXPECT_EQ(Tool->WorkingHulls[0].Name, FName(TEXT("Hull_01")));
		EXPECT_EQ(Tool->WorkingHulls[0].Triangles.Num(), Case.Triangles) << Case.ToolId;
		// Compares two truth values, so it demands Auto Decompose for TWAuto and some other type
		// for the remaining tools.
		EXPECT_EQ(Tool->WorkingHulls[0].Type == ETWHullType::AutoDecompose, FString(Case.ToolId) == TEXT("TWAuto"));
		EXPECT_EQ(Tool->HasAccept(), Case.bHasAccept);
		EXPECT_EQ(Tool->ActiveHullId, Tool->WorkingHulls[0].Id);
		// Cancelling must leave no authoring data on the mesh. The next round depends on it too,
		// since stored hulls would replace the fresh Hull_01 it expects.
		End(EToolShutdownType::Cancel);
		EXPECT_EQ(TW::FindAuthoringData(Mesh), nullptr) << Case.ToolId;
	}

	// The Fit tool accepts only a current, error-free preview; Accept then stores the working hulls.
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWFit"));
	ASSERT_NE(Tool, nullptr);
	// No job has run yet, so there is no preview that could be accepted.
	EXPECT_FALSE(Tool->CanAccept());
	// The grid is flat: a sphere fits it, a convex would not.
	Tool->SetHullType({Tool->WorkingHulls[0].Id}, ETWHullType::Sphere);
	// TickJobs starts the job for the changed hull and WaitForJob blocks until its result has been
	// taken over; without both, the checks below would look at the state before the fit.
	Tool->TickJobs();
	Tool->WaitForJob();
	ASSERT_TRUE(Tool->GetLastJobResult().Collision.Error.IsEmpty()) << *Tool->GetLastJobResult().Collision.Error;
	EXPECT_EQ(Tool->GetPreviewShapes().Num(), 1);
	ASSERT_TRUE(Tool->CanAccept());
	// Copied before the shutdown so that the stored hull can be compared with it: Accept has to
	// keep the id, not create a new one.
	const FGuid HullId = Tool->WorkingHulls[0].Id;
	End(EToolShutdownType::Accept);
	const UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	ASSERT_NE(Data, nullptr);
	ASSERT_EQ(Data->Hulls.Num(), 1);
	EXPECT_EQ(Data->Hulls[0].Id, HullId);
	EXPECT_EQ(Data->Hulls[0].Triangles.Num(), 32);
	EXPECT_TRUE(Data->bHasSourceFingerprint);

	// Authoring data of a newer schema leaves the tool inert.
	TW::FindAuthoringData(Mesh)->SchemaVersion = UTWAuthoringData::CurrentSchemaVersion + 1;
	Tool = Start(TEXT("TWPaint"));
	// The start itself succeeds on such data; the refusal shows in IsSourceReady, CanAccept and
	// the status text.
	ASSERT_NE(Tool, nullptr);
	EXPECT_FALSE(Tool->IsSourceReady());
	EXPECT_FALSE(Tool->CanAccept());
	EXPECT_EQ(Tool->Properties->Status.ToString(), TEXT("Authoring data uses a newer plugin schema and is read-only."));
	End(EToolShutdownType::Cancel);
}

// Paint is a list of triangle indices, so it fits only the mesh it was made on. The rebuilt grid
// has 3 x 3 cells and 18 triangles, and of the selected indices 0 to 31 those from 18 on would
// point at nothing.
TEST_F(FTWMeshAuthoringToolTest, AcceptAfterTheMeshChangedKeepsTheAssetUnchanged)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	Tool->ExecuteToolAction(ETWModeToolAction::SelectAll);
	ASSERT_TRUE(Tool->CanAccept());
	// The mesh is rebuilt under the tool (a reimport or an edit).
	TWStaticMeshFixtures::FillGrid(*Mesh->CreateMeshDescription(0), 3);
	// The new description is committed and built, so the asset itself changes; the tool is not
	// told and has to notice by itself.
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	EXPECT_FALSE(Tool->CanAccept());
	TArray<FString> Warnings;
	// Bound before End because the warning is raised during the shutdown.
	Mode->GetInteractiveToolsContext()->OnToolWarningMessage.AddLambda([&Warnings](const FText& Text)
																	   { Warnings.Add(Text.ToString()); });
	// Accept is requested although CanAccept has just said no, so it is the shutdown itself that
	// has to refuse the write.
	End(EToolShutdownType::Accept);
	EXPECT_EQ(TW::FindAuthoringData(Mesh), nullptr);
	EXPECT_EQ(Warnings,
			  TArray<FString>({TEXT("The source mesh changed while the tool was active. Reopen the tool to remap paint.")}));
}

// Follows the added hull through undo and redo, then checks two limits: an edit without effect
// leaves no record, and records do not act once their tool is gone.
TEST_F(FTWMeshAuthoringToolTest, EveryEditIsOneUndoRecordThatExpiresWithTheTool)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	const FGuid First = Tool->WorkingHulls[0].Id;
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	ASSERT_EQ(Tool->WorkingHulls.Num(), 2);
	const FGuid Added = Tool->WorkingHulls[1].Id;
	EXPECT_EQ(Tool->ActiveHullId, Added);
	EXPECT_EQ(Tool->WorkingHulls[1].Name, FName(TEXT("Hull_02")));
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Add Collision Hull"));

	// Undo must put back the active hull along with the list; otherwise ActiveHullId would still
	// name the hull that was just removed.
	ASSERT_TRUE(GEditor->UndoTransaction());
	ASSERT_EQ(Tool->WorkingHulls.Num(), 1);
	EXPECT_EQ(Tool->ActiveHullId, First);
	ASSERT_TRUE(GEditor->RedoTransaction());
	ASSERT_EQ(Tool->WorkingHulls.Num(), 2);
	// Redo has to bring back the same id, not a new one, because materials, shapes and menus refer
	// to hulls by id.
	EXPECT_EQ(Tool->WorkingHulls[1].Id, Added);
	EXPECT_EQ(Tool->ActiveHullId, Added);

	// An action that changes nothing records nothing: Clear on an empty hull.
	const int32 Queue = GEditor->Trans->GetQueueLength();
	// The active hull is Hull_02, which was added without paint, so there is nothing to clear.
	Tool->ExecuteToolAction(ETWModeToolAction::Clear);
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), Queue);

	// After the tool is gone its records are skipped.
	End(EToolShutdownType::Cancel);
	// A change asked about a null object must report itself expired; that is how the undo system
	// knows to pass over it.
	FTWModeHullChange Change(nullptr, FTWModeHullDelta());
	EXPECT_TRUE(Change.HasExpired(nullptr));
	// The return value is left unchecked on purpose: whatever the queue does with the expired
	// records, the asset must stay without authoring data.
	GEditor->UndoTransaction();
	EXPECT_EQ(TW::FindAuthoringData(Mesh), nullptr);
}

// Reads the enable state of fifteen actions as one string and changes the hull between readings.
TEST_F(FTWMeshAuthoringToolTest, ActionsFollowTheirEnableRules)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	using EAction = ETWModeToolAction;
	// The position in this list is the position of the digit in the expected strings, so a new
	// action has to be added at the same place in both.
	const EAction All[] = {EAction::AddHull, EAction::DuplicateHull, EAction::DeleteHull, EAction::MirrorX, EAction::MirrorY,
						   EAction::MirrorZ, EAction::SelectAll,	 EAction::Clear,	  EAction::Invert,	EAction::Grow,
						   EAction::Shrink,	 EAction::Recompute,	 EAction::FitAll,	  EAction::Cancel,	EAction::Split};
	// Builds one digit per action. A failed comparison then shows the whole pattern, and the
	// differing position names the action.
	const auto Enabled = [&]()
	{
		FString Bits;
		for (const EAction Action : All)
			Bits += Tool->CanExecuteToolAction(Action) ? TEXT("1") : TEXT("0");
		return Bits;
	};
	struct FStep
	{
		const TCHAR* What;
		TFunction<void()> Change;
		const TCHAR* Expected;
	};
	// The steps build on each other. With paint in the hull, Split (digit 15) turns on; a stale
	// hull loses the three mirrors (digits 4 to 6) and Split; a locked hull keeps only Add,
	// Duplicate and Fit All (digits 1, 2 and 13). Cancel (digit 14) stays off because no job is
	// running.
	const FStep Steps[] = {
		{TEXT("empty unlocked hull"), [] {}, TEXT("111111111111100")},
		{TEXT("two painted regions"), [&] { Tool->ExecuteToolAction(EAction::SelectAll); }, TEXT("111111111111101")},
		{TEXT("stale hull"), [&] { Tool->WorkingHulls[0].bStale = true; }, TEXT("111000111111100")},
		{TEXT("locked hull"),
		 [&]
		 {
			 // The stale flag of the previous step is cleared first, so the last pattern shows the
			 // effect of the lock alone.
			 Tool->WorkingHulls[0].bStale = false;
			 Tool->WorkingHulls[0].bLocked = true;
		 },
		 TEXT("110000000000100")},
	};
	for (const FStep& Step : Steps)
	{
		Step.Change();
		EXPECT_EQ(Enabled(), Step.Expected) << Step.What;
	}
	// A refused action on a locked hull says why.
	Tool->ExecuteToolAction(EAction::Grow);
	EXPECT_EQ(Tool->Properties->Status.ToString(),
			  TEXT("Hull_01 is locked. Unlock it in the Hull List to edit, paint or refit it."));
	End(EToolShutdownType::Cancel);
}

// Simulates whole strokes by hand: the hit test, the press, a drag and the release, with the undo
// queue read around the release.
TEST_F(FTWMeshAuthoringToolTest, BrushStrokePaintsUnderTheCursorAndRecordsOneStep)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	// At Y = 5 a 4 cm radius reaches from Y = 1 to Y = 9 and so stays within the first 10 cm row
	// of cells. That is why the stroke must paint something but not all 32 triangles.
	Tool->BrushProperties->Radius = 4.0;
	Tool->BrushProperties->Falloff = 0.0;
	const FInputDeviceRay Press(DownAt(5.0, 5.0));
	ASSERT_TRUE(Tool->CanBeginClickDragSequence(Press).bHit);
	Tool->OnClickPress(Press);
	Tool->OnClickDrag(FInputDeviceRay(DownAt(25.0, 5.0)));
	// Read after the drag, so the growth by one belongs to the release: the stroke is recorded
	// when it ends, not at each stamp.
	const int32 Queue = GEditor->Trans->GetQueueLength();
	Tool->OnClickRelease(FInputDeviceRay(DownAt(25.0, 5.0)));
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), Queue + 1);
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Paint Collision Triangles"));
	// Kept as a copy, because the erase stroke below empties the hull's own array.
	const TArray<int32> Painted = Tool->WorkingHulls[0].Triangles;
	EXPECT_FALSE(Painted.IsEmpty());
	EXPECT_LT(Painted.Num(), 32);

	// A press that misses the mesh starts nothing; an erase stroke with Shift removes the paint again.
	EXPECT_FALSE(Tool->CanBeginClickDragSequence(FInputDeviceRay(DownAt(500.0, 500.0))).bHit);
	// Modifier 1 is Shift here. It is set before the press and cleared after the release, so the
	// whole stroke erases and later input does not.
	Tool->OnUpdateModifierState(1, true);
	Tool->OnClickPress(Press);
	Tool->OnClickDrag(FInputDeviceRay(DownAt(25.0, 5.0)));
	Tool->OnClickRelease(FInputDeviceRay(DownAt(25.0, 5.0)));
	Tool->OnUpdateModifierState(1, false);
	EXPECT_TRUE(Tool->WorkingHulls[0].Triangles.IsEmpty());
	// Undoes the erase stroke and must return the identical list, the order of the indices
	// included.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Tool->WorkingHulls[0].Triangles, Painted);

	// The wheel's step: ten steps up from 10 cm.
	Tool->BrushProperties->Radius = 10.0;
	for (int32 Step = 0; Step < 10; ++Step)
		Tool->OnMouseWheelScrollUp(FInputDeviceRay(DownAt(0, 0)));
	// The value fits a step that grows the radius by a tenth: 10 x 1.1^10 = 25.937. The status
	// line shows the same value rounded to two decimals, 25.94.
	EXPECT_NEAR(Tool->BrushProperties->Radius, 25.937, 1e-3);
	EXPECT_EQ(Tool->Properties->Status.ToString(), TEXT("Brush radius: 25.94 cm"));
	End(EToolShutdownType::Cancel);
}

// Takes one pair of hulls through a refused split, a merge with its undo, and a mirror that finds
// nothing.
TEST_F(FTWMeshAuthoringToolTest, SplitMergeAndTheirUndoThroughTheTool)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWSelect"));
	ASSERT_NE(Tool, nullptr);
	Tool->ExecuteToolAction(ETWModeToolAction::SelectAll);
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	// AddHull has made the new, empty hull active. Split works on the active hull, so the painted
	// one has to be chosen again first.
	Tool->SetActiveHull(Tool->WorkingHulls[0].Id);
	// The whole grid is one region.
	Tool->ExecuteToolAction(ETWModeToolAction::Split);
	EXPECT_EQ(Tool->Properties->Status.ToString(), TEXT("The hull has only one connected region."));
	// A refused split must leave the list as it was: the painted hull and the added one.
	EXPECT_EQ(Tool->WorkingHulls.Num(), 2);

	// Gives the second hull triangle 0, which the first holds too, so the merge joins two
	// overlapping paints. The sample map is passed along so the paint is stored together with its
	// samples.
	Tool->WorkingHulls[1].AssignPaint(TW::BuildTriangleSampleMap(Tool->GetAuthoringMesh()), TArray<int32>({0}));
	const TArray<FGuid> Ids = {Tool->WorkingHulls[0].Id, Tool->WorkingHulls[1].Id};
	ASSERT_TRUE(Tool->CanMergeHulls(Ids));
	Tool->MergeHulls(Ids);
	ASSERT_EQ(Tool->WorkingHulls.Num(), 1);
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Merge Collision Hulls"));
	ASSERT_TRUE(GEditor->UndoTransaction());
	// One undo must bring back both source hulls, so the merge has to be a single record even
	// though it removes one hull and changes another.
	EXPECT_EQ(Tool->WorkingHulls.Num(), 2);

	// Mirror of a hull painted on the left half across X finds the right half (the grid spans 0..40 in X, so only a
	// mesh symmetric about the origin mirrors onto itself: here nothing is found).
	Tool->SetActiveHull(Tool->WorkingHulls[0].Id);
	// The mirrored grid would cover X from -40 to 0, where the mesh has no triangles. No job was
	// run in this case either, so there is no generated collision to mirror instead, as the status
	// text explains.
	Tool->ExecuteToolAction(ETWModeToolAction::MirrorX);
	EXPECT_EQ(Tool->WorkingHulls.Num(), 2);
	EXPECT_EQ(Tool->Properties->Status.ToString(),
			  TEXT("No mirrored source triangles were found. Wait for the hull's collision to finish generating to mirror its "
				   "geometry off the source surface."));
	End(EToolShutdownType::Cancel);
}

// Panel edits stay pending for a while so that a run of them can become one undo step. The case
// checks what happens when undo or redo arrives before that step has been recorded.
TEST_F(FTWMeshAuthoringToolTest, ADetailsEditPendingAtAnUndoBecomesTheStepThatUndoReverts)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	// The notification below takes the reflected property that was edited, so it is looked up by
	// name on the class.
	FProperty* HullProperty = UTWModeToolProperties::StaticClass()->FindPropertyByName(TEXT("Hull"));
	ASSERT_NE(HullProperty, nullptr);
	// Does what the details panel does: it writes the value into the shared properties object and
	// then notifies the tool. The value has to be written first, as the tool takes it from there.
	const auto EditName = [&](const TCHAR* Name)
	{
		Tool->Properties->Hull.Name = Name;
		Tool->OnPropertyModified(Tool->Properties, HullProperty);
	};
	// A run of two panel edits, still open when the user presses Undo.
	EditName(TEXT("Renamed"));
	EditName(TEXT("RenamedAgain"));
	// Two edits have been made and neither is recorded yet; without this the undo below would test
	// an ordinary record.
	ASSERT_TRUE(Tool->HasPendingSettingsEdit());
	// The undo first turns the pending run into a record and then reverts that record. The name
	// therefore goes back past Renamed to Hull_02, and the added hull stays in the list.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_FALSE(Tool->HasPendingSettingsEdit());
	ASSERT_EQ(Tool->WorkingHulls.Num(), 2);
	EXPECT_EQ(Tool->WorkingHulls[1].Name, FName(TEXT("Hull_02")));
	EXPECT_EQ(GEditor->Trans->GetRedoContext().Title.ToString(), TEXT("Edit Collision Hull Settings"));
	ASSERT_TRUE(GEditor->RedoTransaction());
	// Redo restores the last value of the run; the intermediate name Renamed was not a step of its
	// own.
	EXPECT_EQ(Tool->WorkingHulls[1].Name, FName(TEXT("RenamedAgain")));
	// The first undo takes back the rename, the second the added hull, which leaves one hull.
	ASSERT_TRUE(GEditor->UndoTransaction());
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Tool->WorkingHulls.Num(), 1);

	// A redo with an edit pending records the edit, which discards what was undone: nothing is redone.
	ASSERT_TRUE(GEditor->RedoTransaction());
	// Only the added hull has been redone so far, so the rename still waits to be redone.
	// Recording this new edit drops that waiting record, and the redo then has nothing to do and
	// returns false.
	EditName(TEXT("Pending"));
	EXPECT_FALSE(GEditor->RedoTransaction());
	EXPECT_EQ(Tool->WorkingHulls[1].Name, FName(TEXT("Pending")));
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Edit Collision Hull Settings"));
	End(EToolShutdownType::Cancel);
}

// Lets the bake fail after the tool's own checks have passed, and compares the queue, the
// authoring data and the body setup with their state before.
TEST_F(FTWMeshAuthoringToolTest, AFailedBakeAtAcceptWritesNothingAndClosesItsTransaction)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWBake"));
	ASSERT_NE(Tool, nullptr);
	// A valid, current preview is needed so that CanAccept says yes; otherwise Accept would be
	// refused before the bake began and the failure path would not run.
	Tool->SetHullType({Tool->WorkingHulls[0].Id}, ETWHullType::Sphere);
	Tool->TickJobs();
	Tool->WaitForJob();
	ASSERT_TRUE(Tool->CanAccept());
	// Authoring data of a newer version appears on the mesh after Setup: the bake must refuse to rewrite it.
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	Data->SchemaVersion = UTWAuthoringData::CurrentSchemaVersion + 1;
	// The mesh may have no body setup at all, which counts as zero spheres here and in the
	// comparison after the shutdown.
	const int32 SpheresBefore = Mesh->GetBodySetup() ? Mesh->GetBodySetup()->AggGeom.SphereElems.Num() : 0;
	const int32 Queue = GEditor->Trans->GetQueueLength();
	TArray<FString> Warnings;
	Mode->GetInteractiveToolsContext()->OnToolWarningMessage.AddLambda([&Warnings](const FText& Text)
																	   { Warnings.Add(Text.ToString()); });
	End(EToolShutdownType::Accept);
	// A transaction left open would collect later, unrelated edits into the failed step, so it has
	// to be closed on the error path too.
	EXPECT_FALSE(GEditor->IsTransactionActive());
	// The closed transaction must not stay behind as an empty undo step.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), Queue);
	// The object was created empty a few lines up, so hulls in it or a fingerprint would mean that
	// the bake wrote something before it gave up.
	EXPECT_TRUE(Data->Hulls.IsEmpty());
	EXPECT_FALSE(Data->bHasSourceFingerprint);
	EXPECT_EQ(Mesh->GetBodySetup() ? Mesh->GetBodySetup()->AggGeom.SphereElems.Num() : 0, SpheresBefore);
	ASSERT_EQ(Warnings.Num(), 1);
	EXPECT_TRUE(Warnings[0].StartsWith(TEXT("The collision authoring data on this mesh was saved by a newer version")))
		<< *Warnings[0];
}

// Accept stores paint for the 4 x 4 grid, the mesh changes, and a second start has to adapt that
// paint in the working copy alone.
TEST_F(FTWMeshAuthoringToolTest, SetupRemapsPaintOfAChangedMeshWithoutAnUndoStep)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	Tool->ExecuteToolAction(ETWModeToolAction::SelectAll);
	End(EToolShutdownType::Accept);
	const UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	ASSERT_NE(Data, nullptr);
	// A copy of the stored list, so it can be compared later with both the remapped working hull
	// and the asset.
	const TArray<int32> Stored = Data->Hulls[0].Triangles;
	// The mesh grows to 5 x 5 cells: the stored paint no longer matches it.
	TWStaticMeshFixtures::FillGrid(*Mesh->CreateMeshDescription(0), 5);
	// 5 x 5 cells make 50 triangles, so the stored 32 indices no longer describe the same surface.
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	// Both values are read after the rebuild and just before the start, so only what the setup
	// does can change them.
	const int32 Queue = GEditor->Trans->GetQueueLength();
	const FText Title = GEditor->Trans->GetUndoContext().Title;
	Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	ASSERT_TRUE(Tool->IsSourceReady());
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), Queue);
	// The length alone would miss a record that replaced the last one, so the title on top of the
	// queue is compared as well.
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), Title.ToString());
	// The working copy follows the new mesh; the asset keeps what Accept stored.
	EXPECT_NE(Tool->WorkingHulls[0].Triangles, Stored);
	EXPECT_FALSE(Tool->WorkingHulls[0].Triangles.IsEmpty());
	EXPECT_EQ(Data->Hulls[0].Triangles, Stored);
	End(EToolShutdownType::Cancel);
}

// Compares menus and toolbars as text in several states: without a tool, with the Paint tool, for
// chosen hulls, and with the QA tool.
TEST_F(FTWMeshAuthoringToolTest, HullToolbarAndMenusReachTheActiveToolOnly)
{
	// The toolkit and its command list are fetched once and used across both tools, so the
	// commands have to look up the active tool whenever they are asked.
	const TSharedRef<FTWModeToolkit> Toolkit = GetToolkit();
	const TSharedRef<FUICommandList> List = Toolkit->GetToolkitCommands();
	const FTWCommands& Commands = FTWCommands::Get();
	const TCHAR* QAOnly = TEXT("Available in the QA tool, which measures the collision these displays show.");
	// No tool: every hull button and toggle is disabled and unchecked; the Preview combo still opens.
	EXPECT_EQ(DescribeModeMenu(Toolkit->MakeHullToolbar()),
			  "Add Hull, Duplicate Hull, Delete Hull, Mirror Hull, Fit All, Preview+");
	EXPECT_EQ(DescribeModeMenu(Toolkit->MakePreviewMenu()),
			  "Collision, Paint Overlay, |, Distance Heatmap, Walkable Faces, Overlap Pairs");
	EXPECT_FALSE(List->CanExecuteAction(Commands.Accept.ToSharedRef()));

	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	// The preview set carries over between the mode's tools: start from known flags.
	Tool->PreviewProperties->bShowDistanceHeatmap = false;
	// The two switches are cleared by hand because a tool used earlier may have left them on, and
	// the expected text shows them unchecked.
	Tool->PreviewProperties->bShowOverlapPairs = false;
	EXPECT_EQ(DescribeModeMenu(Toolkit->MakeHullToolbar()),
			  "Add Hull+, Duplicate Hull+, Delete Hull+, Mirror Hull+, Fit All+, Preview+");
	// Kept in a variable because the block found below is a reference into this widget.
	const TSharedRef<SWidget> Preview = Toolkit->MakePreviewMenu();
	EXPECT_EQ(DescribeModeMenu(Preview), "Collision+x, Paint Overlay+x, |, Distance Heatmap, Walkable Faces, Overlap Pairs");
	EXPECT_EQ(FindModeMenuBlock(Preview, TEXT("Walkable Faces")).GetToolTip().ToString(), QAOnly);
	ASSERT_TRUE(List->ExecuteAction(Commands.ToggleCollision.ToSharedRef()));
	EXPECT_FALSE(Tool->PreviewProperties->bShowCollision);
	// The command's check state has to follow the flag that the action has just changed, without a
	// rebuild of the menu.
	EXPECT_FALSE(List->IsChecked(Commands.ToggleCollision.ToSharedRef()));
	// Outside the QA tool the QA toggles neither run nor change the flag.
	List->ExecuteAction(Commands.ToggleHeatmap.ToSharedRef());
	EXPECT_FALSE(Tool->PreviewProperties->bShowDistanceHeatmap);
	EXPECT_EQ(DescribeModeMenu(Toolkit->MakeMirrorMenu()), "Mirror Along X+, Mirror Along Y+, Mirror Along Z+");
	// Turns the collision display back on, since the switch carries over to the QA tool below,
	// where the menu text expects it checked.
	List->ExecuteAction(Commands.ToggleCollision.ToSharedRef());

	// The context menu of three hulls, the active one not among them, merges exactly those three.
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	ASSERT_EQ(Tool->WorkingHulls.Num(), 4);
	const TArray<FGuid> Three = {Tool->WorkingHulls[0].Id, Tool->WorkingHulls[1].Id, Tool->WorkingHulls[2].Id};
	// Adding a hull makes it active, so the fourth is the active one here and is deliberately left
	// out of the menu's hulls.
	const FGuid Fourth = Tool->WorkingHulls[3].Id;
	// One locked hull among the three is enough to disable Merge, while Duplicate, Mirror, Convert
	// Type and Delete stay available.
	Tool->WorkingHulls[1].bLocked = true;
	const TSharedPtr<SWidget> Locked = Toolkit->FillHullMenu(Three);
	EXPECT_EQ(DescribeModeMenu(Locked), TEXT("Duplicate Hull+, Mirror+, Merge Selected Hulls, Split Connected Regions, "
											 "Convert Type+, Delete Hull+"));
	Tool->WorkingHulls[1].bLocked = false;
	// The menu is a temporary that lives until the end of this statement, which is long enough for
	// the found block to run.
	FindModeMenuBlock(Toolkit->FillHullMenu(Three), TEXT("Merge Selected Hulls")).Execute();
	// Three of four hulls become one, which takes the id of the first in the list; the active
	// fourth hull is neither merged nor removed.
	ASSERT_EQ(Tool->WorkingHulls.Num(), 2);
	EXPECT_EQ(Tool->WorkingHulls[0].Id, Three[0]);
	EXPECT_EQ(Tool->WorkingHulls[1].Id, Fourth);

	// Convert Type: one Box hull shows Box checked; two hulls check nothing; a locked hull alone disables every entry.
	Tool->SetHullType({Fourth}, ETWHullType::Box);
	struct FCase
	{
		TArray<FGuid> Ids;
		// Applies to WorkingHulls[0], which after the merge is the hull with the id Three[0].
		bool bLockFirst;
		const char* Expected;
	};
	// In the last row "Convexx" is the label Convex followed by the mark for checked; the missing
	// plus shows that the entry cannot run. In the third row one unlocked hull keeps the entries
	// enabled.
	const FCase Cases[] = {
		{{Fourth}, false, "Convex+, Box+x, Sphere+, Capsule+, Cylinder+, Auto Decompose+"},
		{{Three[0], Fourth}, false, "Convex+, Box+, Sphere+, Capsule+, Cylinder+, Auto Decompose+"},
		{{Three[0], Fourth}, true, "Convex+, Box+, Sphere+, Capsule+, Cylinder+, Auto Decompose+"},
		{{Three[0]}, true, "Convexx, Box, Sphere, Capsule, Cylinder, Auto Decompose"},
	};
	for (const FCase& Case : Cases)
	{
		// Written in each round, false included, so the lock of one row does not leak into the
		// next.
		Tool->WorkingHulls[0].bLocked = Case.bLockFirst;
		FMenuBuilder Menu(true, List);
		Toolkit->FillConvertTypeMenu(Menu, Case.Ids);
		EXPECT_EQ(DescribeModeMenu(Menu.MakeWidget()), Case.Expected);
	}
	End(EToolShutdownType::Cancel);

	// The QA tool offers its three displays, the heat map on from the start, each with its own name as tooltip.
	Tool = Start(TEXT("TWQA"));
	ASSERT_NE(Tool, nullptr);
	const TSharedRef<SWidget> QAPreview = Toolkit->MakePreviewMenu();
	EXPECT_EQ(DescribeModeMenu(QAPreview),
			  "Collision+x, Paint Overlay+x, |, Distance Heatmap+x, Walkable Faces+, Overlap Pairs+");
	EXPECT_EQ(FindModeMenuBlock(QAPreview, TEXT("Walkable Faces")).GetToolTip().ToString(), TEXT("Walkable Faces"));
	ASSERT_TRUE(List->ExecuteAction(Commands.ToggleWalkable.ToSharedRef()));
	EXPECT_TRUE(Tool->PreviewProperties->bShowWalkableFaces);
	// Switched off again, because this display also carries over to tools started later.
	List->ExecuteAction(Commands.ToggleWalkable.ToSharedRef());
	Tool->PreviewProperties->bShowOverlapPairs = true;
	End(EToolShutdownType::Cancel);
}

// Measures two spheres, checks the shapes, the status and the report that come out, and then shows
// that a single edit makes the result outdated.
TEST_F(FTWMeshAuthoringToolTest, TheQAToolMeasuresItsShapesUntilTheNextEdit)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWQA"));
	ASSERT_NE(Tool, nullptr);
	// Two spheres over the whole grid overlap each other; a pair index past the new pairs falls back to all pairs.
	Tool->SetHullType({Tool->WorkingHulls[0].Id}, ETWHullType::Sphere);
	// The copy covers the same triangles as its source, so the two spheres coincide and form
	// exactly one overlapping pair.
	Tool->ExecuteToolAction(ETWModeToolAction::DuplicateHull);
	ASSERT_EQ(Tool->WorkingHulls.Num(), 2);
	// One pair means that 0 is the only valid index. The stale 3 has to become -1, the value for
	// showing all pairs, once the new result arrives.
	Tool->PreviewProperties->OverlapPairIndex = 3;
	Tool->TickJobs();
	Tool->WaitForJob();
	ASSERT_TRUE(Tool->GetLastJobResult().Collision.Error.IsEmpty()) << *Tool->GetLastJobResult().Collision.Error;
	ASSERT_TRUE(Tool->IsQualityResultCurrent()) << *Tool->Properties->Status.ToString();
	// Shapes and geometries both hold one entry per hull here, since a sphere hull yields a single
	// shape.
	EXPECT_EQ(Tool->GetPreviews().QualityShapes.Num(), 2);
	EXPECT_EQ(Tool->GetPreviews().QualityGeoms.Num(), 2);
	EXPECT_TRUE(Tool->GetPreviews().QualityWalkableFaces.IsValid());
	EXPECT_EQ(Tool->PreviewProperties->OverlapPairIndex, -1);
	const FString Status = Tool->Properties->Status.ToString();
	EXPECT_TRUE(Status.StartsWith(TEXT("Sampled distance ")) && Status.Contains(TEXT(" cm | 1 overlapping pairs | Cost ")))
		<< *Status;
	TArray<FString> Lines;
	Tool->PreviewProperties->QualityReport.ParseIntoArray(Lines, TEXT("\n"));
	// The report has one summary line followed by one line per pair, which makes two lines for the
	// single pair.
	ASSERT_EQ(Lines.Num(), 2) << *Tool->PreviewProperties->QualityReport;
	EXPECT_TRUE(Lines[0].StartsWith(TEXT("Sampled Hausdorff: ")) && Lines[0].Contains(TEXT("Overlap pairs: 1."))) << *Lines[0];
	EXPECT_TRUE(Lines[1].StartsWith(TEXT("Overlap 0: ")) && Lines[1].Contains(TEXT(" [0] / ")) && Lines[1].EndsWith(TEXT(" [1]")))
		<< *Lines[1];
	// The QA tool has no Accept step; its results stop being current at the next edit.
	EXPECT_FALSE(Tool->HasAccept());
	Tool->SetHullType({Tool->WorkingHulls[1].Id}, ETWHullType::Box);
	// No job has been started since the edit, so the result must count as outdated from the edit
	// itself, not from the next measurement.
	EXPECT_FALSE(Tool->IsQualityResultCurrent());
	// QA ends with Completed, and the two hulls edited in it must not reach the asset.
	End(EToolShutdownType::Completed);
	EXPECT_EQ(TW::FindAuthoringData(Mesh), nullptr);
}

// Draws the HUD into a canvas that records its elements while a drag is still open, and checks the
// recorded lines.
TEST_F(FTWMeshAuthoringToolTest, TheHUDOutlinesAnOpenBoxOrLassoDrag)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWSelect"));
	ASSERT_NE(Tool, nullptr);
	const FLinearColor HullColor = Tool->WorkingHulls[0].Color;
	// Presses at the first point, drags through the others and draws before the drag ends. The ray
	// stays the same throughout, since only the screen positions shape the outline. Terminating
	// instead of releasing leaves no selection, so the next call starts clean.
	const auto Outline = [Tool](ETWSelectionInteraction Interaction, TArray<FVector2D> Points, float DPIScale)
	{
		Tool->BrushProperties->Interaction = Interaction;
		Tool->OnClickPress(FInputDeviceRay(DownAt(5.0, 5.0), Points[0]));
		for (int32 Index = 1; Index < Points.Num(); ++Index)
			Tool->OnClickDrag(FInputDeviceRay(DownAt(5.0, 5.0), Points[Index]));
		// Has no render target; the elements are only gathered. The last argument is the DPI scale
		// by which screen pixels are divided to get canvas units.
		FCanvas Canvas(nullptr, nullptr, nullptr, 0, FCanvas::CDM_DeferDrawing, DPIScale);
		Tool->DrawHUD(&Canvas, nullptr);
		Tool->OnTerminateDragSequence();
		return Canvas.GetElements();
	};
	// A lasso of three points closes into a triangle; the lines are in canvas units.
	const TArray<FCanvas::FElement> Lasso =
		Outline(ETWSelectionInteraction::Lasso, {FVector2D(10, 10), FVector2D(50, 10), FVector2D(30, 40)}, 2.0f);
	ASSERT_EQ(Lasso.Num(), 3);
	// At a scale of 2 the pixel (50, 10) becomes (25, 5) and (30, 40) becomes (15, 20). The third
	// line leads from there back to the first point, (10, 10), drawn at (5, 5).
	EXPECT_EQ(Lasso[1].A, FVector2D(25, 5));
	EXPECT_EQ(Lasso[2].A, FVector2D(15, 20));
	EXPECT_EQ(Lasso[2].B, FVector2D(5, 5));
	EXPECT_EQ(Lasso[0].Color, HullColor);
	// A box keeps its first and last point and draws the rectangle they span; a box of one point is one dot.
	const TArray<FCanvas::FElement> Box =
		Outline(ETWSelectionInteraction::Box, {FVector2D(10, 10), FVector2D(20, 20), FVector2D(50, 30)}, 1.0f);
	// The middle point (20, 20) is ignored. The corners (10, 10) and (50, 30) give four sides: the
	// first ends at (50, 10), the third at (10, 30).
	ASSERT_EQ(Box.Num(), 4);
	EXPECT_EQ(Box[0].B, FVector2D(50, 10));
	EXPECT_EQ(Box[2].B, FVector2D(10, 30));
	const TArray<FCanvas::FElement> Dot = Outline(ETWSelectionInteraction::Box, {FVector2D(10, 10)}, 1.0f);
	// With no second point there is no rectangle to draw, so a single line of zero length marks
	// the start of the drag.
	ASSERT_EQ(Dot.Num(), 1);
	EXPECT_EQ(Dot[0].A, Dot[0].B);
	// A brush stroke draws nothing.
	EXPECT_TRUE(Outline(ETWSelectionInteraction::Brush, {FVector2D(10, 10)}, 1.0f).IsEmpty());
	End(EToolShutdownType::Cancel);
}

// Checks where the overlay components live, how the paint overlay follows the hull and the display
// switch, and that the shutdown removes them.
TEST_F(FTWMeshAuthoringToolTest, TheSurfaceOverlaysLiveInTheTargetsWorldFromSetupToShutdown)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	// Held separately because the tool clears its own pointer when it ends, and the component is
	// still asked about its registration after that.
	UDynamicMeshComponent* Surface = Tool->SurfaceOverlay;
	ASSERT_TRUE(IsValid(Surface));
	ASSERT_TRUE(IsValid(Tool->WalkableComponent));
	EXPECT_EQ(Surface->GetWorld(), World);
	EXPECT_TRUE(Surface->IsRegistered());
	// The overlay must have the target's transform, as its triangles are drawn over the target's
	// surface.
	EXPECT_TRUE(Surface->GetComponentTransform().Equals(Actor->GetStaticMeshComponent()->GetComponentTransform()));
	// The paint overlay follows the active hull's triangles, and shows nothing once the paint display is off.
	Tool->ExecuteToolAction(ETWModeToolAction::SelectAll);
	Tool->RefreshSurfaceOverlays();
	// The refresh may leave rebuilds waiting, so they are flushed before the highlighted triangles
	// are counted.
	Tool->GetPaintOverlay()->FlushPendingRebuilds();
	EXPECT_EQ(Tool->GetPaintOverlay()->GetHighlightedTriangleCount(), 32);
	// Index 1 is the paint display. It is toggled a second time below, because the switch outlives
	// this tool.
	Tool->TogglePreviewOption(1);
	Tool->RefreshSurfaceOverlays();
	Tool->GetPaintOverlay()->FlushPendingRebuilds();
	EXPECT_EQ(Tool->GetPaintOverlay()->GetHighlightedTriangleCount(), 0);
	Tool->TogglePreviewOption(1);
	End(EToolShutdownType::Cancel);
	EXPECT_FALSE(Surface->IsRegistered());
	EXPECT_EQ(Tool->SurfaceOverlay, nullptr);
	EXPECT_EQ(Tool->GetPaintOverlay(), nullptr);
}

namespace
{
// An orthographic view (its depth bias is half a unit toward the viewer), and a render API whose draw interface only
// records.
FSceneViewInitOptions MakeToolRecordingViewOptions()
{
	// With identity matrices world axes pass straight through, and W stays 1, which is what makes
	// the view count as orthographic.
	FSceneViewInitOptions Options;
	Options.ViewRotationMatrix = FMatrix::Identity;
	Options.ProjectionMatrix = FMatrix::Identity;
	// Gives the view a 64 x 64 pixel rectangle; the cases that draw through it do not depend on
	// that size.
	Options.SetViewRectangle(FIntRect(0, 0, 64, 64));
	return Options;
}

class FTWToolRecordingRenderAPI : public IToolsContextRenderAPI
{
public:
	// The draw interface gets the address of this object's own view, so the object must stay in
	// place while it is in use.
	FTWToolRecordingRenderAPI() : View(MakeToolRecordingViewOptions()), PDI(&View) {}
	FPrimitiveDrawInterface* GetPrimitiveDrawInterface() override { return &PDI; }
	const FSceneView* GetSceneView() override { return &View; }
	FViewCameraState GetCameraState() override { return FViewCameraState(); }
	// Reports the view as hovered, the state in which the tool takes a view as the one the user
	// works in.
	EViewInteractionState GetViewInteractionState() override { return EViewInteractionState::Hovered; }

	// Has to stay declared before PDI: members are built in the order of declaration, and PDI is
	// constructed with a pointer to this view.
	const FSceneView View;
	FPrimitiveDrawInterface PDI;
};

// One frame of the tool's drawing: the solids' kinds in drawing order (B box, S sphere, C capsule, X convex), then
// "+wires" when any line was drawn.
struct FTWToolFrame
{
	// The wires mark follows the solids whichever was drawn first, so the string tells the order
	// among solids but not between solids and lines.
	std::string Solids;
	// Runs parallel to Elements: entry N is the material of solid N, repeats included.
	TArray<const FMaterialRenderProxy*> SolidMaterials;
	TArray<FRecordedSolidElement> Elements;
	// Holds a colour once however many lines used it, so one entry means that all wires had the
	// same colour.
	TArray<FLinearColor> LineColors;
	TArray<const FMaterialRenderProxy*> MeshMaterials;
};

// Renders once into a fresh recorder and copies out what is needed, since the recorder and its
// lists are gone when this returns. The proxies belong to the materials and are only compared by
// address.
FTWToolFrame RenderToolFrame(UTWMeshAuthoringTool* Tool)
{
	FTWToolRecordingRenderAPI API;
	Tool->Render(&API);
	FTWToolFrame Frame;
	for (const FRecordedSolidElement& Element : API.PDI.SolidElements)
	{
		// A kind that is not expected becomes "?", so it shows up in the string comparison instead
		// of being dropped.
		Frame.Solids += Element.Shape == EAggCollisionShape::Box	  ? "B"
						: Element.Shape == EAggCollisionShape::Sphere ? "S"
						: Element.Shape == EAggCollisionShape::Sphyl  ? "C"
						: Element.Shape == EAggCollisionShape::Convex ? "X"
																	  : "?";
		Frame.SolidMaterials.Add(Element.Material);
	}
	Frame.Elements = API.PDI.SolidElements;
	if (!API.PDI.Lines.IsEmpty())
		Frame.Solids += "+wires";
	for (const FRecordedLine& Line : API.PDI.Lines)
		Frame.LineColors.AddUnique(Line.Color);
	for (const FMeshBatch& Batch : API.PDI.Meshes)
		Frame.MeshMaterials.AddUnique(Batch.MaterialRenderProxy);
	return Frame;
}

// Fills all the size fields whatever the type, and leaves it to the type which of them count. A
// size of 6 gives a radius of 3 and a length of 6.
FTWShape MakeToolImportedShape(ETWHullType Type, double Size, const FVector& Location)
{
	FTWShape Shape;
	Shape.Type = Type;
	Shape.Transform = FTransform(Location);
	Shape.Dimensions = FVector(Size);
	Shape.Radius = Size * 0.5;
	Shape.Length = Size;
	// A convex is described by its points; four of them, one at the origin and one on each axis,
	// make the smallest solid possible.
	if (Type == ETWHullType::Convex)
		Shape.Vertices = {FVector(0, 0, 0), FVector(Size, 0, 0), FVector(0, Size, 0), FVector(0, 0, Size)};
	return Shape;
}

// Records every object a property walk reports to the garbage collector.
class FTWToolReferenceRecorder : public FReferenceCollector
{
public:
	// Only notes the object and leaves the reference unchanged, so the walk has no effect on the
	// tool.
	void HandleObjectReference(UObject*& Object, const UObject*) override { Objects.Add(Object); }
	TArray<UObject*> Objects;
};

bool IsToolNotificationActive(const TSharedPtr<SNotificationItem>& Item)
{
	TArray<TSharedRef<SNotificationItem>> Active;
	FSlateNotificationManager::Get().GetActiveNotifications(Active);
	// The pointer is tested first because ToSharedRef requires a valid one; a null item simply
	// counts as not active.
	return Item && Active.Contains(Item.ToSharedRef());
}
} // namespace

// Follows one hull from its fit result through its material to the recorded frame, then varies the
// preview switches, the material base and the hull list.
TEST_F(FTWMeshAuthoringToolTest, FittedHullsDrawAsTranslucentSolidsUnderTheirWires)
{
	UMaterialInterface::InitDefaultMaterials();
	const FTransform ToWorld(FVector(100.0, 0.0, 0.0));
	// Moved before the tool starts, and away from the origin, so a solid drawn without the
	// component's transform would end up in the wrong place.
	Actor->GetStaticMeshComponent()->SetWorldTransform(ToWorld);
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	UTWModePreviewProperties* Preview = Tool->PreviewProperties;
	// A hull of imported shapes listed out of kind order, passed through by the job.
	const FGuid First = Tool->WorkingHulls[0].Id;
	Tool->WorkingHulls[0].Color = FLinearColor(0.8f, 0.2f, 0.1f);
	Tool->WorkingHulls[0].ImportedShapes = {
		MakeToolImportedShape(ETWHullType::Convex, 4.0, FVector::ZeroVector),
		MakeToolImportedShape(ETWHullType::Box, 10.0, FVector(10, 0, 5)),
		MakeToolImportedShape(ETWHullType::Sphere, 6.0, FVector::ZeroVector),
		MakeToolImportedShape(ETWHullType::Box, 20.0, FVector::ZeroVector),
		MakeToolImportedShape(ETWHullType::Capsule, 8.0, FVector::ZeroVector),
	};
	Tool->TickJobs();
	Tool->WaitForJob();
	ASSERT_TRUE(Tool->GetLastJobResult().Collision.Error.IsEmpty()) << *Tool->GetLastJobResult().Collision.Error;
	// The shapes are there from here on, so a missing solid in the next frame can only come from
	// the missing material.
	ASSERT_TRUE(Tool->GetPreviewShapes().Contains(First));

	// Until the overlays refresh the hull has no fill material, so only its wires show.
	EXPECT_EQ(RenderToolFrame(Tool).Solids, "+wires");
	Tool->RefreshSurfaceOverlays();
	ASSERT_TRUE(Tool->HullMaterials.Contains(First));
	// Found under the hull's id. The map holds one fill instance per hull, which later steps swap
	// or remove.
	UMaterialInstanceDynamic* Fill = Tool->HullMaterials[First];
	ASSERT_NE(Fill, nullptr);
	EXPECT_EQ(Fill->Parent.Get(), Tool->CollisionMaterial.Get());
	// Outered to the tool, so the instance belongs to the tool and not to the shared base
	// material.
	EXPECT_EQ(Fill->GetOuter(), Tool);
	// Red, green and blue come from the hull; the alpha of 0.15 is set by the tool and gives the
	// fill its translucency.
	EXPECT_EQ(Fill->K2_GetVectorParameterValue(TEXT("Color")), FLinearColor(0.8f, 0.2f, 0.1f, 0.15f));

	// Boxes, sphere, capsule, convex, each kind in list order, filled with the hull's instance and pulled toward the
	// camera; the wires are in the hull's colour.
	FTWToolFrame Frame = RenderToolFrame(Tool);
	// The list held convex, box, sphere, box, capsule. Drawing sorts by kind, and the two boxes
	// keep their list order: size 10, then size 20.
	EXPECT_EQ(Frame.Solids, "BBSCX+wires");
	EXPECT_EQ(Frame.SolidMaterials,
			  TArray<const FMaterialRenderProxy*>({Fill->GetRenderProxy(), Fill->GetRenderProxy(), Fill->GetRenderProxy(),
												   Fill->GetRenderProxy(), Fill->GetRenderProxy()}));
	ASSERT_EQ(Frame.Elements.Num(), 5);
	EXPECT_EQ(Frame.Elements[0].Size, FVector(10.0));
	EXPECT_EQ(Frame.Elements[1].Size, FVector(20.0));
	// A second recorder made only for its view, which equals the one used for the frame, so the
	// same depth bias can be computed here.
	const FTWToolRecordingRenderAPI ViewOfFrame;
	const FTransform Bias = TW::MakeViewDepthBiasTransform(&ViewOfFrame.View);
	// The box at (10, 0, 5) moves by 100 in X to (110, 0, 5), and then by the bias toward the
	// viewer. The small tolerance covers rounding in the combined transforms.
	EXPECT_TRUE(
		Frame.Elements[0].Transform.GetLocation().Equals((FTransform(FVector(10, 0, 5)) * ToWorld * Bias).GetLocation(), 1e-9))
		<< *Frame.Elements[0].Transform.GetLocation().ToString();
	// The wire colour passes through 8 bits per channel, so the expected value takes the same
	// round trip; the plain float colour would not compare equal.
	EXPECT_EQ(Frame.LineColors, TArray<FLinearColor>({FLinearColor(FLinearColor(0.8f, 0.2f, 0.1f).ToFColorSRGB())}));

	// What the preview switches and the hull's visibility leave of the frame.
	struct FCase
	{
		const TCHAR* Name;
		// Called with true to apply the change and with false to take it back.
		TFunction<void(bool)> Set;
		std::string Expected;
	};
	// The collision row ignores its argument because the option is a toggle, so the second call
	// undoes the first. The heat map row remembers the initial value of the switch and returns to
	// it.
	const FCase Cases[] = {
		{TEXT("solids off"), [Preview](bool bOn) { Preview->bShowSolidCollision = !bOn; }, "+wires"},
		{TEXT("collision off"), [Tool](bool) { Tool->TogglePreviewOption(0); }, ""},
		{TEXT("hidden hull"), [Tool, First](bool bOn) { Tool->SetHullHidden(First, bOn); }, ""},
		{TEXT("heat map outside the QA tool"),
		 [Preview, bHeat = Preview->bShowDistanceHeatmap](bool bOn) { Preview->bShowDistanceHeatmap = bOn || bHeat; },
		 "BBSCX+wires"},
	};
	for (const FCase& Case : Cases)
	{
		Case.Set(true);
		EXPECT_EQ(RenderToolFrame(Tool).Solids, Case.Expected) << Case.Name;
		// Taking the change back has to restore the full frame, which also proves that the next
		// row starts from the same state.
		Case.Set(false);
		EXPECT_EQ(RenderToolFrame(Tool).Solids, "BBSCX+wires") << Case.Name;
	}

	// Show Hidden Collision fills with an instance of the see-through base, kept in the same slot.
	Preview->bSeeThroughCollision = true;
	// No refresh is called in between, so drawing the frame has to notice the changed switch and
	// replace the instance by itself.
	Frame = RenderToolFrame(Tool);
	// Read from the map again, since the earlier Fill pointer names the instance that has just
	// been replaced.
	UMaterialInstanceDynamic* SeeThrough = Tool->HullMaterials[First];
	ASSERT_NE(SeeThrough, nullptr);
	EXPECT_EQ(SeeThrough->Parent.Get(), TW::GetCollisionPreviewBaseMaterial(true));
	EXPECT_EQ(SeeThrough->GetOuter(), Tool);
	EXPECT_EQ(Frame.SolidMaterials[0], SeeThrough->GetRenderProxy());
	Preview->bSeeThroughCollision = false;

	// A hull without a fit result gets no material; the instances are reported to the garbage collector; a deleted
	// hull's instance is dropped with it.
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	// The new hull has no triangles, so the job yields no shape for it and there is nothing that
	// would need a fill.
	ASSERT_EQ(Tool->WorkingHulls.Num(), 2);
	const FGuid Second = Tool->WorkingHulls[1].Id;
	Tool->TickJobs();
	Tool->WaitForJob();
	Tool->RefreshSurfaceOverlays();
	EXPECT_FALSE(Tool->HullMaterials.Contains(Second));
	// Walks the tool's reflected properties as the garbage collector does. An instance missing
	// from this list could be collected while the tool still draws with it.
	FTWToolReferenceRecorder Recorder;
	Recorder.AddPropertyReferences(Tool->GetClass(), Tool);
	EXPECT_TRUE(Recorder.Objects.Contains(Tool->HullMaterials[First].Get()));
	// AddHull left the second hull active and DeleteHull removes the active one, so the first has
	// to be chosen before.
	Tool->SetActiveHull(First);
	Tool->ExecuteToolAction(ETWModeToolAction::DeleteHull);
	ASSERT_EQ(Tool->WorkingHulls.Num(), 1);
	// Checked without another refresh: the entry must go when the hull does.
	EXPECT_FALSE(Tool->HullMaterials.Contains(First));
	End(EToolShutdownType::Cancel);
}

// Compares the overlay's vertex colours with the measured distances, then follows the frame
// through switching the heat map off and through an edit that makes the result outdated.
TEST_F(FTWMeshAuthoringToolTest, TheQAHeatMapReplacesPaintAndSolidsUntilTheNextEdit)
{
	UMaterialInterface::InitDefaultMaterials();
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWQA"));
	ASSERT_NE(Tool, nullptr);
	UTWModePreviewProperties* Preview = Tool->PreviewProperties;
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	// A sphere over the grid; the QA tool opens with the heat map on.
	const FGuid Sphere = Tool->WorkingHulls[0].Id;
	// The QA tool starts with the whole grid in its hull, so changing the type is enough to get a
	// sphere around all of it.
	Tool->SetHullType({Sphere}, ETWHullType::Sphere);
	Tool->TickJobs();
	Tool->WaitForJob();
	ASSERT_TRUE(Tool->IsQualityResultCurrent()) << *Tool->Properties->Status.ToString();
	ASSERT_TRUE(Preview->bShowDistanceHeatmap);
	Tool->RefreshSurfaceOverlays();
	Tool->GetPaintOverlay()->FlushPendingRebuilds();

	// Every surface triangle shows the heat map: each corner in the colour of its vertex's signed distance.
	const FTWMesh& Surface = Tool->GetAuthoringMesh();
	// Holds one signed distance per surface vertex, which the count below confirms before vertex
	// indices are used on it.
	const TArray<double>& Distances = Tool->GetLastJobResult().Quality->MeshToCollision;
	ASSERT_EQ(Distances.Num(), Surface.Vertices.Num());
	// A reference, not a copy, so the same name shows the new colours after the overlay is rebuilt
	// further down.
	const UE::Geometry::FDynamicMesh3& Overlay = *Tool->SurfaceOverlay->GetMesh();
	ASSERT_EQ(Overlay.TriangleCount(), Surface.Triangles.Num());
	int32 Tinted = 0;
	for (int32 Triangle = 0; Triangle < Surface.Triangles.Num(); ++Triangle)
	{
		FVector4f Corners[3];
		// The loop index serves as triangle id in both meshes, so it relies on the overlay keeping
		// the order of the surface triangles; the comparison of each corner would reveal a shift.
		ASSERT_TRUE(Overlay.Attributes()->PrimaryColors()->GetTriElements(Triangle, Corners[0], Corners[1], Corners[2]));
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const double Distance = Distances[Surface.Triangles[Triangle][Corner]];
			const FLinearColor Expected =
				TW::GetHeatmapColor(Distance, Preview->HeatmapRange, Settings->HeatmapInsideColor, Settings->HeatmapOutsideColor);
			EXPECT_EQ(Corners[Corner], FVector4f(Expected.R, Expected.G, Expected.B, Expected.A)) << Triangle << "/" << Corner;
			// Counts corners that are not white. Without it the loop could pass on a surface with
			// no visible heat map at all.
			Tinted += Expected != FLinearColor::White ? 1 : 0;
		}
	}
	EXPECT_GT(Tinted, 0);
	// The blend reaches the side colour at the range and halfway (by its square root) at a quarter of it.
	EXPECT_EQ(TW::GetHeatmapBlend(0.0, 2.0), 0.0);
	// The sign does not matter for the blend: sqrt(0.5 / 2) = sqrt(0.25) = 0.5. Distances beyond
	// the range, such as 30 at a range of 2, stay at 1.
	EXPECT_EQ(TW::GetHeatmapBlend(-0.5, 2.0), 0.5);
	EXPECT_EQ(TW::GetHeatmapBlend(2.0, 2.0), 1.0);
	EXPECT_EQ(TW::GetHeatmapBlend(30.0, 2.0), 1.0);

	// With the heat map shown only the sphere's wires remain; the walkable faces draw in their own material.
	Tool->TogglePreviewOption(3);
	FTWToolFrame Frame = RenderToolFrame(Tool);
	EXPECT_EQ(Frame.Solids, "+wires");
	// The walkable faces keep their material in the same map as the hulls, under a fixed key in
	// place of a hull id.
	const FGuid WalkableKey = *TW::GetWalkableMaterialKey();
	ASSERT_TRUE(Tool->HullMaterials.Contains(WalkableKey));
	UMaterialInstanceDynamic* Walkable = Tool->HullMaterials[WalkableKey];
	ASSERT_NE(Walkable, nullptr);
	EXPECT_EQ(Walkable->Parent.Get(), TW::GetCollisionPreviewBaseMaterial(false));
	const FLinearColor WalkableColor = Settings->WalkableColor;
	// The colour comes from the settings, but its alpha is replaced by 0.6.
	EXPECT_EQ(Walkable->K2_GetVectorParameterValue(TEXT("Color")),
			  FLinearColor(WalkableColor.R, WalkableColor.G, WalkableColor.B, 0.6f));
	EXPECT_EQ(Frame.MeshMaterials, TArray<const FMaterialRenderProxy*>({Walkable->GetRenderProxy()}));

	// Heat map off: the surface shows the active hull's paint in its colour, and the sphere fills in it too.
	Tool->TogglePreviewOption(2);
	Tool->RefreshSurfaceOverlays();
	Tool->GetPaintOverlay()->FlushPendingRebuilds();
	FVector4f A, B, C;
	// The hull covers the whole grid, so the count stays the same and any one triangle is enough
	// to check the colour.
	ASSERT_EQ(Overlay.TriangleCount(), Surface.Triangles.Num());
	ASSERT_TRUE(Overlay.Attributes()->PrimaryColors()->GetTriElements(0, A, B, C));
	const FLinearColor Paint = Tool->GetActiveHull()->Color;
	EXPECT_EQ(A, FVector4f(Paint.R, Paint.G, Paint.B, Paint.A));
	Frame = RenderToolFrame(Tool);
	EXPECT_EQ(Frame.Solids, "S+wires");
	EXPECT_EQ(Frame.SolidMaterials, TArray<const FMaterialRenderProxy*>({Tool->HullMaterials[Sphere]->GetRenderProxy()}));

	// An edit ends the QA result: the heat map's switch no longer hides solids and the walkable faces are gone.
	Tool->TogglePreviewOption(2);
	// The type is now Box, but no job has run since, so the frame still shows the fitted sphere
	// and the expected string has an S, not a B.
	Tool->SetHullType({Sphere}, ETWHullType::Box);
	Frame = RenderToolFrame(Tool);
	EXPECT_EQ(Frame.Solids, "S+wires");
	EXPECT_FALSE(Frame.MeshMaterials.Contains(Walkable->GetRenderProxy()));
	// Switches the walkable faces off again, since the preview switches carry over to later tools.
	Tool->TogglePreviewOption(3);
	End(EToolShutdownType::Cancel);
}

// Controls both the worker and the clock, so that whether a job is still running at a given moment
// does not depend on the speed of the machine.
TEST_F(FTWMeshAuthoringToolTest, TheProgressToastShowsWhileAJobRunsAndItsCancelStopsTheJob)
{
	// The one worker is held by a task that waits for the end of the case, so a job stays queued until the test
	// waits on it (and runs it); the clock is fake.
	struct FTWToastTestWorker
	{
		// The task graph must exist before a task can be launched, and the clock is fixed before
		// the first job reads it. With a single worker, one waiting task is enough to hold back
		// every job queued after it.
		FTWToastTestWorker()
		{
			FTaskGraphInterface::Startup(0, 1);
			FPlatformTime::SetFakeTimeForTesting(50.0);
			// share() turns the move-only future into one that the task body can keep and wait on.
			Hold = UE::Tasks::Launch(
				TEXT("TWMeshAuthoringToolTest.Hold"), [Released = Release.get_future().share()]() { Released.wait(); },
				UE::Tasks::ETaskPriority::BackgroundHigh);
		}
		// Releases the worker before waiting for it, as the wait would otherwise not end, and
		// shuts the graph down after that. It runs when the case leaves its scope, so an early
		// return from a failed assertion also restores the real clock.
		~FTWToastTestWorker()
		{
			Release.set_value();
			Hold.Wait();
			FTaskGraphInterface::Shutdown();
			FPlatformTime::ClearFakeTimeForTesting();
		}
		// Setting this promise is the only thing that lets the held task finish.
		std::promise<void> Release;
		UE::Tasks::TTask<void> Hold;
	} Worker;
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWFit"));
	ASSERT_NE(Tool, nullptr);
	Tool->SetHullType({Tool->WorkingHulls[0].Id}, ETWHullType::Sphere);
	// Advances the ticker by 100 seconds in one call, well past the fade, so that an expired toast
	// is removed at once.
	const auto FadeOut = []() { FTSTicker::GetCoreTicker().Tick(100.0f); };

	// A job that ends within 0.6 s shows no toast.
	Tool->TickJobs();
	// The job counts as running as soon as it is queued, even though the held worker has not begun
	// it.
	ASSERT_TRUE(Tool->IsJobRunning());
	FPlatformTime::AdvanceFakeTimeForTesting(0.5);
	// The tool looks at the clock when it ticks, so time has to be advanced first; 0.5 s is still
	// below the 0.6 s limit.
	Tool->TickJobs();
	EXPECT_EQ(Tool->GetJobNotification(), nullptr);
	Tool->WaitForJob();
	EXPECT_FALSE(Tool->IsJobRunning());
	EXPECT_EQ(Tool->GetJobNotification(), nullptr);
	// The job ran to its end during the wait, so the missing toast is not the result of a missing
	// job.
	EXPECT_EQ(Tool->GetPreviewShapes().Num(), 1);

	// A longer one shows its progress with a Cancel button, which stops the job; the toast then fades out.
	Tool->ExecuteToolAction(ETWModeToolAction::Recompute);
	Tool->TickJobs();
	ASSERT_TRUE(Tool->IsJobRunning());
	// 0.7 s is past the limit, so the next tick has to put up the toast.
	FPlatformTime::AdvanceFakeTimeForTesting(0.7);
	Tool->TickJobs();
	// Kept as a shared pointer because the tool lets go of its toast when the job ends, while its
	// final text and state are still checked.
	TSharedPtr<SNotificationItem> Toast = Tool->GetJobNotification();
	ASSERT_TRUE(IsToolNotificationActive(Toast));
	// The job is queued but has not begun, so its progress is exactly 0%.
	EXPECT_EQ(Toast->GetText().ToString(), TEXT("Generating collision... 0%"));
	EXPECT_EQ(Toast->GetCompletionState(), SNotificationItem::CS_Pending);
	ASSERT_EQ(Toast->GetButtons().Num(), 1);
	EXPECT_EQ(Toast->GetButtons()[0].Text.ToString(), TEXT("Cancel"));
	EXPECT_EQ(Toast->GetButtonVisibility(0), EVisibility::Visible);
	// Presses the button through its callback. That only asks for the stop, so the status says
	// Cancelling until the wait below collects the job.
	Toast->GetButtons()[0].Callback.ExecuteIfBound();
	EXPECT_EQ(Tool->Properties->Status.ToString(), TEXT("Cancelling..."));
	Tool->WaitForJob();
	EXPECT_FALSE(Tool->IsJobRunning());
	EXPECT_EQ(Tool->GetJobNotification(), nullptr);
	EXPECT_EQ(Toast->GetText().ToString(), TEXT("Collision generation cancelled."));
	EXPECT_EQ(Toast->GetCompletionState(), SNotificationItem::CS_Fail);
	EXPECT_EQ(Toast->GetButtonVisibility(0), EVisibility::Collapsed);
	// The cancelled run replaces the last result and carries no shapes.
	EXPECT_TRUE(Tool->GetLastJobResult().Collision.Shapes.IsEmpty());
	FadeOut();
	EXPECT_FALSE(IsToolNotificationActive(Toast));

	// One left to finish reports success and goes too.
	Tool->ExecuteToolAction(ETWModeToolAction::Recompute);
	Tool->TickJobs();
	FPlatformTime::AdvanceFakeTimeForTesting(0.7);
	Tool->TickJobs();
	Toast = Tool->GetJobNotification();
	ASSERT_TRUE(IsToolNotificationActive(Toast));
	Tool->WaitForJob();
	EXPECT_EQ(Toast->GetText().ToString(), TEXT("Collision generated."));
	EXPECT_EQ(Toast->GetCompletionState(), SNotificationItem::CS_Success);
	// The shape is back after the successful run, so the earlier cancellation has no lasting
	// effect.
	EXPECT_EQ(Tool->GetPreviewShapes().Num(), 1);
	FadeOut();
	EXPECT_FALSE(IsToolNotificationActive(Toast));
	End(EToolShutdownType::Cancel);
}

namespace
{
// A render API for one level viewport's view, hovered or not.
class FTWToolViewRenderAPI : public IToolsContextRenderAPI
{
public:
	// View and interaction state are given by the case, so two of these can stand for two
	// viewports drawn one after the other.
	FTWToolViewRenderAPI(const FSceneViewInitOptions& Options, EViewInteractionState InState)
		: View(Options), PDI(&View), State(InState)
	{
	}
	FPrimitiveDrawInterface* GetPrimitiveDrawInterface() override { return &PDI; }
	const FSceneView* GetSceneView() override { return &View; }
	FViewCameraState GetCameraState() override { return FViewCameraState(); }
	// The tool reads this to decide whether the view it is being drawn in should become the one
	// for box and lasso.
	EViewInteractionState GetViewInteractionState() override { return State; }

	// Declared ahead of PDI, whose constructor takes its address.
	const FSceneView View;
	FPrimitiveDrawInterface PDI;
	EViewInteractionState State;
};

// Side of the square view in pixels. Views and drag paths have to use the same size, or the
// outlines would not cover the intended part of the mesh.
constexpr int32 ToolPickViewSize = 500;

// Drags the tool's box or lasso along Path (screen pixels) and releases it.
void DragToolOutline(UTWMeshAuthoringTool* Tool, const TArray<FVector2D>& Path)
{
	// Points straight down at the centre of the 40 cm grid for every event, so the selection can
	// depend on the screen positions alone. Path needs at least one point, because its first and
	// last entries are read without a check.
	const FRay Ray(FVector(20.0, 20.0, 60.0), FVector(0.0, 0.0, -1.0));
	Tool->OnClickPress(FInputDeviceRay(Ray, Path[0]));
	for (int32 Index = 1; Index < Path.Num(); ++Index)
		Tool->OnClickDrag(FInputDeviceRay(Ray, Path[Index]));
	Tool->OnClickRelease(FInputDeviceRay(Ray, Path.Last()));
}

TArray<int32> SortedToolTriangles(const UTWMeshAuthoringTool* Tool)
{
	// Works on a copy, so the hull keeps its own order. Sorting lets cases compare sets of
	// triangles, and a missing active hull gives an empty list.
	TArray<int32> Ids = Tool->GetActiveHull() ? Tool->GetActiveHull()->Triangles : TArray<int32>();
	Ids.Sort();
	return Ids;
}
} // namespace

// Runs the table of pick cases through real drags in the tool and compares them with the selection
// computed from the mesh and the eye position.
TEST_F(FTWMeshAuthoringToolTest, TheSharedPickTableSelectsInTheToolWhatFacesItsEye)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWSelect"));
	ASSERT_NE(Tool, nullptr);
	const FVector Above(20.0, 20.0, 60.0), Below(20.0, 20.0, -60.0);
	for (const TWEditorPickCases::FCase& Case : TWEditorPickCases::GetCases())
	{
		// Empties the hull so that a row does not add to the selection of the row before.
		Tool->ExecuteToolAction(ETWModeToolAction::Clear);
		ASSERT_TRUE(SortedToolTriangles(Tool).IsEmpty()) << Case.Name;
		// The eye sits 60 cm above or below the grid's centre; a back eye looks at the undersides
		// of the triangles.
		const FVector Eye = Case.bBackEye ? Below : Above;
		FTWToolViewRenderAPI API(TWEditorPickCases::MakeVerticalView(Eye, !Case.bBackEye, ToolPickViewSize),
								 EViewInteractionState::Hovered);
		// Has to come before the drag: drawing is how the tool learns the view in which the
		// outline's pixels are evaluated.
		Tool->Render(&API);
		Tool->BrushProperties->Interaction = Case.bLasso ? ETWSelectionInteraction::Lasso : ETWSelectionInteraction::Box;
		Tool->BrushProperties->bFrontFacesOnly = Case.bFrontFacesOnly;
		Tool->BrushProperties->bErase = false;
		DragToolOutline(Tool, TWEditorPickCases::MakeDragPath(Case, ToolPickViewSize, ToolPickViewSize));
		// The actor stands at the origin, so the identity transform is right for the expected
		// selection.
		EXPECT_EQ(SortedToolTriangles(Tool),
				  TWEditorPickCases::ExpectedSelection(Tool->GetAuthoringMesh(), FTransform::Identity, Eye, Case.bFrontFacesOnly))
			<< Case.Name;
	}
}

// Makes a starting selection with a box drag, then applies the buttons and a separate calculation
// side by side.
TEST_F(FTWMeshAuthoringToolTest, TheSharedSelectionEditTableGrowsShrinksAndInvertsInTheTool)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWSelect"));
	ASSERT_NE(Tool, nullptr);
	for (const TWEditorSelectionEditCases::FCase& Case : TWEditorSelectionEditCases::GetCases())
	{
		Tool->ExecuteToolAction(ETWModeToolAction::Clear);
		FTWToolViewRenderAPI API(TWEditorPickCases::MakeVerticalView(FVector(20.0, 20.0, 60.0), true, ToolPickViewSize),
								 EViewInteractionState::Hovered);
		Tool->Render(&API);
		Tool->BrushProperties->Interaction = ETWSelectionInteraction::Box;
		Tool->BrushProperties->bFrontFacesOnly = false;
		Tool->BrushProperties->bErase = false;
		DragToolOutline(Tool, TWEditorSelectionEditCases::MakeStartDragPath(ToolPickViewSize, ToolPickViewSize));
		// The start is taken from the tool itself, so the case judges the edits and not the box
		// drag that precedes them.
		TArray<int32> Expected = SortedToolTriangles(Tool);
		// From an empty start, growing and shrinking would have nothing to work on and the row
		// would prove nothing.
		ASSERT_FALSE(Expected.IsEmpty()) << Case.Name;
		// Edits other than Grow and Shrink map to Invert, so a new kind of edit in the table would
		// need its own branch here.
		const ETWModeToolAction Action = Case.Edit == ETWTriangleSelectionEdit::Grow	 ? ETWModeToolAction::Grow
										 : Case.Edit == ETWTriangleSelectionEdit::Shrink ? ETWModeToolAction::Shrink
																						 : ETWModeToolAction::Invert;
		for (int32 Step = 0; Step < Case.Times; ++Step)
		{
			// Each step builds on the previous expected value and not on the tool's, so an early
			// error is not carried into the expectation.
			Expected = TWEditorSelectionEditCases::ExpectedEdit(Tool->GetAuthoringMesh(), Expected, Case.Edit);
			Tool->ExecuteToolAction(Action);
		}
		EXPECT_EQ(SortedToolTriangles(Tool), Expected) << Case.Name;
	}
}

namespace
{
// An oblique ray from above onto the grid, off its vertices and edges; the actor sits at the origin, so world and
// mesh space agree.
const FVector3d ToolStampOrigin(13.3, 17.1, 60.0);
// From a height of 60 the ray moves 3 in X and -1.8 in Y, so it meets the grid at about (16.3,
// 15.3), inside the cell from 10 to 20 on both axes.
const FVector3d ToolStampDirection = FVector3d(0.05, -0.03, -1.0).GetSafeNormal();

// One click of the tool along the stamp ray with Shift (erase) and Ctrl (flood) as given.
void ClickToolStamp(UTWMeshAuthoringTool* Tool, bool bErase, bool bFlood)
{
	// The last argument says that the direction already has unit length, which the normalisation
	// above provides.
	const FRay Ray(ToolStampOrigin, ToolStampDirection, true);
	// Both modifiers are set before the press, so they apply to the whole click, and both are
	// released at the end so that the next click starts without them.
	Tool->OnUpdateModifierState(1, bErase);
	Tool->OnUpdateModifierState(2, bFlood);
	Tool->OnClickPress(FInputDeviceRay(Ray));
	Tool->OnClickRelease(FInputDeviceRay(Ray));
	Tool->OnUpdateModifierState(1, false);
	Tool->OnUpdateModifierState(2, false);
}
} // namespace

// Makes a single stamp per row with the row's brush settings and compares it with a separate
// calculation along the same ray.
TEST_F(FTWMeshAuthoringToolTest, TheSharedStampTablePaintsInTheToolWithItsSoftBrush)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	for (const TWEditorSelectionEditCases::FStampCase& Case : TWEditorSelectionEditCases::GetStampCases())
	{
		// An erase row needs paint to remove, so it starts from a full hull; the other rows start
		// from an empty one.
		Tool->ExecuteToolAction(Case.bErase ? ETWModeToolAction::SelectAll : ETWModeToolAction::Clear);
		UTWModeBrushProperties* Brush = Tool->BrushProperties;
		Brush->Interaction = ETWSelectionInteraction::Brush;
		// The radius is derived from the mesh and the row, so the brush has to be set up again
		// each time.
		Brush->Radius = TWEditorSelectionEditCases::GetStampRadius(Tool->GetAuthoringMesh(), Case);
		Brush->Falloff = Case.Falloff;
		Brush->bFrontFacesOnly = Case.bFrontFacesOnly;
		Brush->bConnectedOnly = false;
		Brush->FloodAngle = TWEditorSelectionEditCases::StampFloodAngle;
		// The tool's own erase switch stays off, so the modifier passed to the click alone decides
		// between painting and erasing.
		Brush->bErase = false;
		ClickToolStamp(Tool, Case.bErase, Case.bFlood);
		EXPECT_EQ(SortedToolTriangles(Tool), TWEditorSelectionEditCases::ExpectedStamp(Tool->GetAuthoringMesh(), ToolStampOrigin,
																					   ToolStampDirection, Case, true))
			<< Case.Name;
	}
}

TEST_F(FTWMeshAuthoringToolTest, TheSharedAttributePickTableSelectsInTheTool)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	for (const TWEditorSelectionEditCases::FAttributePickCase& Case : TWEditorSelectionEditCases::GetAttributePickCases())
	{
		Tool->ExecuteToolAction(ETWModeToolAction::Clear);
		// The kind of pick changes with each row while the ray and the flood angle stay the same.
		Tool->BrushProperties->Interaction = Case.Interaction;
		Tool->BrushProperties->FloodAngle = TWEditorSelectionEditCases::StampFloodAngle;
		Tool->BrushProperties->bErase = false;
		// No modifiers: the result must come from the interaction mode alone.
		ClickToolStamp(Tool, false, false);
		EXPECT_EQ(SortedToolTriangles(Tool), TWEditorSelectionEditCases::ExpectedAttributePick(
												 Tool->GetAuthoringMesh(), ToolStampOrigin, ToolStampDirection, Case.Interaction))
			<< Case.Name;
	}
}

// The same table on a mesh a user imports: the OBJ cube read through the engine's importer, placed as the selected
// actor's mesh; one face (two triangles) faces each eye.
TEST_F(FTWMeshAuthoringToolTest, ThePickTableSelectsWhatFacesTheEyeOnAnImportedObjCube)
{
	FString Error;
	UStaticMesh* Cube = TWEditorPickMeshes::ImportObjCube(TEXT("/Game/ImportedPick/ModeCube"), Error);
	ASSERT_NE(Cube, nullptr) << *Error;
	// The mesh is exchanged before the tool starts, because the tool reads its target during
	// setup.
	Actor->GetStaticMeshComponent()->SetStaticMesh(Cube);
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWSelect"));
	ASSERT_NE(Tool, nullptr);
	// Six faces of two triangles each; a different count would mean that the import changed the
	// shape.
	ASSERT_EQ(Tool->GetAuthoringMesh().Triangles.Num(), 12);
	for (const TWEditorPickCases::FCase& Case : TWEditorPickCases::GetCases())
	{
		Tool->ExecuteToolAction(ETWModeToolAction::Clear);
		const FVector Eye = Case.bBackEye ? TWEditorPickMeshes::CubeBelow : TWEditorPickMeshes::CubeAbove;
		FTWToolViewRenderAPI API(TWEditorPickCases::MakeVerticalView(Eye, !Case.bBackEye, ToolPickViewSize),
								 EViewInteractionState::Hovered);
		Tool->Render(&API);
		Tool->BrushProperties->Interaction = Case.bLasso ? ETWSelectionInteraction::Lasso : ETWSelectionInteraction::Box;
		Tool->BrushProperties->bFrontFacesOnly = Case.bFrontFacesOnly;
		Tool->BrushProperties->bErase = false;
		DragToolOutline(Tool, TWEditorPickCases::MakeDragPath(Case, ToolPickViewSize, ToolPickViewSize));
		const TArray<int32> Expected =
			TWEditorPickCases::ExpectedSelection(Tool->GetAuthoringMesh(), FTransform::Identity, Eye, Case.bFrontFacesOnly);
		EXPECT_EQ(SortedToolTriangles(Tool), Expected) << Case.Name;
		// Checks the expectation itself: one face toward the eye, or all twelve triangles when
		// back faces count. Otherwise tool and calculation could agree on a wrong set.
		EXPECT_EQ(Expected.Num(), Case.bFrontFacesOnly ? 2 : 12) << Case.Name;
		if (Case.bFrontFacesOnly)
		{
			// The last argument is the side looked at: 0 for the eye below the cube, 40 for the
			// eye above it.
			EXPECT_TRUE(TWEditorPickMeshes::AreCubeFacesAt(Tool->GetAuthoringMesh(), Expected, Case.bBackEye ? 0.0 : 40.0))
				<< Case.Name << ": the faces toward the eye are not the cube's face on that side";
		}
	}
}

// Tests the choice of view twice, first by drawing the tool directly with two states and then
// through the tools context with two viewports.
TEST_F(FTWMeshAuthoringToolTest, OnlyTheHoveredOfTwoLevelViewportsGivesTheViewABoxIsEvaluatedIn)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWSelect"));
	ASSERT_NE(Tool, nullptr);
	Tool->ExecuteToolAction(ETWModeToolAction::Clear);
	// The hovered viewport looks down at the whole grid; the other, drawn after it, looks up and away from it.
	FTWToolViewRenderAPI Hovered(TWEditorPickCases::MakeVerticalView(FVector(20.0, 20.0, 60.0), true, ToolPickViewSize),
								 EViewInteractionState::Hovered);
	FTWToolViewRenderAPI Other(TWEditorPickCases::MakeVerticalView(FVector(20.0, 20.0, 60.0), false, ToolPickViewSize),
							   EViewInteractionState::None);
	Tool->Render(&Hovered);
	// The viewport that is not hovered is drawn last, so a tool that just kept the latest view
	// would evaluate the box in the wrong one and select nothing like the whole grid.
	Tool->Render(&Other);
	Tool->BrushProperties->Interaction = ETWSelectionInteraction::Box;
	Tool->BrushProperties->bFrontFacesOnly = false;
	Tool->BrushProperties->bErase = false;
	// From pixel 1 to pixel 498 the box covers nearly the whole 500 pixel view, and with it all 32
	// triangles.
	DragToolOutline(Tool, {FVector2D(1, 1), FVector2D(ToolPickViewSize - 2, ToolPickViewSize - 2)});
	EXPECT_EQ(SortedToolTriangles(Tool).Num(), 32) << "the box was evaluated in the viewport it was not drawn in";

	// Through the tools context: only the viewport the pointer moved over sets the view.
	UEditorInteractiveToolsContext* Context = Mode->GetInteractiveToolsContext();
	ASSERT_NE(Context, nullptr);
	// The context has to tell the two viewports apart by their identity; neither has a client.
	FViewport HoveredViewport(nullptr), OtherViewport(nullptr);
	Context->MouseMove(nullptr, &HoveredViewport, 10, 10);
	const FSceneView Away(TWEditorPickCases::MakeVerticalView(FVector(20.0, 20.0, 60.0), false, ToolPickViewSize));
	FPrimitiveDrawInterface PDI(&Away);
	Tool->ExecuteToolAction(ETWModeToolAction::Clear);
	// Gives the tool the right view first. The context then draws the other viewport, which must
	// not replace it.
	Tool->Render(&Hovered);
	Context->Render(&Away, &OtherViewport, &PDI);
	DragToolOutline(Tool, {FVector2D(1, 1), FVector2D(ToolPickViewSize - 2, ToolPickViewSize - 2)});
	EXPECT_EQ(SortedToolTriangles(Tool).Num(), 32) << "a view of a viewport that is neither hovered nor focused";
	// Takes the pointer out of the viewport again before this local object goes out of scope.
	Context->MouseLeave(nullptr, &HoveredViewport);
}

// Covers two ways in which hull data is carried on: into a duplicate, and into shapes that have
// already been measured.
TEST_F(FTWMeshAuthoringToolTest, ADuplicateKeepsTheMirrorAxisAndARenameReachesTheMeasuredShapes)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWQA"));
	ASSERT_NE(Tool, nullptr);
	Tool->SetHullType({Tool->WorkingHulls[0].Id}, ETWHullType::Sphere);
	// Written straight into the working hull to stand for an earlier mirror operation, so that
	// there is something to copy.
	Tool->WorkingHulls[0].MirrorAxis = ETWMirrorAxis::Y;
	Tool->WorkingHulls[0].MirrorUnmatchedCount = 3;
	Tool->ExecuteToolAction(ETWModeToolAction::DuplicateHull);
	ASSERT_EQ(Tool->WorkingHulls.Num(), 2);
	EXPECT_EQ(Tool->WorkingHulls[1].MirrorAxis, ETWMirrorAxis::Y);
	EXPECT_EQ(Tool->WorkingHulls[1].MirrorUnmatchedCount, 3);
	// The duplicate keeps the axis and the count but no link to a mirrored source.
	EXPECT_FALSE(Tool->WorkingHulls[1].MirrorOf.IsValid());

	Tool->TickJobs();
	Tool->WaitForJob();
	ASSERT_TRUE(Tool->IsQualityResultCurrent()) << *Tool->Properties->Status.ToString();
	const FGuid Renamed = Tool->WorkingHulls[1].Id;
	// No job follows, so the new name must be written into the existing measured shapes; a result
	// that still counts as current would otherwise show the old one.
	Tool->RenameHull(Renamed, TEXT("Measured"));
	int32 Found = 0;
	for (const FTWShape& Shape : Tool->GetPreviews().QualityShapes)
	{
		if (Shape.HullId == Renamed)
		{
			++Found;
			EXPECT_EQ(Shape.Name, FName(TEXT("Measured")));
		}
	}
	// Makes sure that the comparison inside the loop ran, and that a sphere hull gives exactly one
	// shape.
	EXPECT_EQ(Found, 1);
}

// Strokes, a soft stroke's retained weights, and the selection edits of the buttons are each one undo step that holds
// what the edit changed in the hull's paint; undoing and redoing the chain lands on each edit's exact paint.
TEST_F(FTWMeshAuthoringToolTest, PaintAndSelectionEditsUndoAndRedoToTheirExactPaint)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	Tool->BrushProperties->Radius = 6.0;
	// Strokes run along Y = 15, the middle of the second row of cells. With a radius of 6 they
	// reach from Y = 9 to Y = 21 and so touch the neighbouring rows too.
	const auto Stroke = [&](double FromX, double ToX, bool bErase, double Falloff)
	{
		Tool->BrushProperties->Falloff = Falloff;
		Tool->OnUpdateModifierState(1, bErase);
		Tool->OnClickPress(FInputDeviceRay(DownAt(FromX, 15.0)));
		Tool->OnClickDrag(FInputDeviceRay(DownAt(ToX, 15.0)));
		Tool->OnClickRelease(FInputDeviceRay(DownAt(ToX, 15.0)));
		Tool->OnUpdateModifierState(1, false);
	};
	struct FStep
	{
		const TCHAR* Name;
		TFunction<void()> Edit;
	};
	// The order is part of the test, because each step has to change what the one before left:
	// Clear, for instance, comes last, while Shrink still has a fully selected hull to work on.
	const TArray<FStep> Steps = {
		{TEXT("stroke"), [&]() { Stroke(5.0, 25.0, false, 0.0); }},
		{TEXT("soft stroke"), [&]() { Stroke(10.0, 35.0, false, 0.9); }},
		{TEXT("erasing stroke"), [&]() { Stroke(15.0, 20.0, true, 0.0); }},
		{TEXT("grow"), [&]() { Tool->ExecuteToolAction(ETWModeToolAction::Grow); }},
		{TEXT("invert"), [&]() { Tool->ExecuteToolAction(ETWModeToolAction::Invert); }},
		{TEXT("select all"), [&]() { Tool->ExecuteToolAction(ETWModeToolAction::SelectAll); }},
		{TEXT("shrink"), [&]() { Tool->ExecuteToolAction(ETWModeToolAction::Shrink); }},
		{TEXT("clear"), [&]() { Tool->ExecuteToolAction(ETWModeToolAction::Clear); }},
	};
	// Takes a separate copy of the hull's paint, so later edits do not alter the states collected
	// below.
	const auto PaintOf = [&]() { return TWTest::CopyPaint(Tool->WorkingHulls[0]); };
	// The paint overlay shows the hull's triangles after every edit, undo and redo: the records tell it what changed.
	Tool->RefreshSurfaceOverlays();
	// Sums the hashes of the overlay's chunks and compares them with the hash of the hull's whole
	// list, so it does not matter how the triangles are divided into chunks. Nothing is refreshed
	// here: the edit itself must have updated the overlay.
	const auto ExpectOverlayShowsPaint = [&](const FString& When)
	{
		uint64 Shown = 0;
		for (const FTWSelectionOverlay::FChunk& Chunk : Tool->GetPaintOverlay()->GetChunks())
		{
			Shown += Chunk.Hash;
		}
		EXPECT_EQ(Shown, FTWSelectionOverlay::HashTriangles(Tool->WorkingHulls[0].Triangles)) << *When;
	};
	// Starts with the paint before any edit, so States[N] is the state before step N and States[N
	// + 1] the state after it; eight steps give nine states.
	TArray<FTWHullDef> States = {PaintOf()};
	for (const FStep& Step : Steps)
	{
		const int32 Queue = GEditor->Trans->GetQueueLength();
		Step.Edit();
		// Fatal, because a step with no record or with two would shift all later undos against the
		// list of states.
		ASSERT_EQ(GEditor->Trans->GetQueueLength(), Queue + 1) << Step.Name;
		States.Add(PaintOf());
		// Compares with the entry before the one just added, so a step without effect cannot pass
		// unnoticed.
		EXPECT_FALSE(States.Last().HasSamePaintState(States[States.Num() - 2])) << Step.Name;
		ExpectOverlayShowsPaint(Step.Name);
	}
	// Goes backwards: undoing Clear, step 7, must land on States[7], the paint that Shrink left.
	for (int32 Index = Steps.Num() - 1; Index >= 0; --Index)
	{
		ASSERT_TRUE(GEditor->UndoTransaction());
		EXPECT_TRUE(PaintOf().HasSamePaintState(States[Index])) << "undo of " << Steps[Index].Name;
		// The undo of a paint edit must not move the active hull.
		EXPECT_EQ(Tool->ActiveHullId, Tool->WorkingHulls[0].Id);
		ExpectOverlayShowsPaint(FString(TEXT("undo of ")) + Steps[Index].Name);
	}
	// Goes forward again: redoing step N must land on States[N + 1], the retained weights of the
	// soft stroke included.
	for (int32 Index = 0; Index < Steps.Num(); ++Index)
	{
		ASSERT_TRUE(GEditor->RedoTransaction());
		EXPECT_TRUE(PaintOf().HasSamePaintState(States[Index + 1])) << "redo of " << Steps[Index].Name;
		ExpectOverlayShowsPaint(FString(TEXT("redo of ")) + Steps[Index].Name);
	}
	End(EToolShutdownType::Cancel);
}
