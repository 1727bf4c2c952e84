/*
 * Drives a scriptable editor mode through the level editor's mode manager, from registration and
 * activation to tool input, messages, selection queries and the details panel. The fixture selects
 * one mesh component in a new world, which the tool builder needs before it will build. Input
 * enters either directly at the mode manager or through a real viewport widget, and the tool's
 * static log shows what arrived and in which order. The manager, the selection and the log are
 * shared across tests, so set-up and tear-down have to reset them.
 */
#include "EdModeInteractiveToolsContext.h"
#include "Editor.h"
#include "IDetailsView.h"
#include "EditorViewportClient.h"
#include "Layout/Geometry.h"
#include "SEditorViewport.h"
#include "Slate/SceneViewport.h"
#include "EditorModeManager.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "InteractiveToolManager.h"
#include "LevelEditor.h"
#include "ModeTestTypes.h"
#include "Modules/ModuleManager.h"
#include "Selection.h"
#include "Templates/Casts.h"
#include "Toolkits/BaseToolkit.h"

#include <gtest/gtest.h>
#include <ostream>

// gtest finds this printer by argument-dependent lookup, so it must stay in the global namespace
// with TArray; inside the anonymous namespace below it would not be found that way.
inline void PrintTo(const TArray<FString>& Lines, std::ostream* Os)
{
	for (const FString& Line : Lines)
		*Os << "[" << *Line << "] ";
}

namespace
{
// The level editor's mode manager with one actor whose mesh component is selected.
class FEditorModeTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The log is static and would otherwise still hold the calls of the test before.
		UHostTestTool::Log.Reset();
		FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
		ASSERT_TRUE(LevelEditor.GetFirstLevelEditor().IsValid());
		Modes = &LevelEditor.GetFirstLevelEditor()->GetEditorModeManager();
		// The counter outlives a single test, so worlds are named ModeTestWorld1, ModeTestWorld2
		// and so on, and no name comes up twice in a run.
		static int32 WorldCount = 0;
		World = UWorld::CreateWorld(EWorldType::Editor, FName(*FString::Printf(TEXT("ModeTestWorld%d"), ++WorldCount)));
		Actor = World->SpawnActor<AStaticMeshActor>();
		// The selection belongs to the global editor object. It is emptied first, so the actor and
		// its component are the only things selected when a test begins.
		GEditor->SelectNone(false);
		GEditor->SelectActor(Actor, true, true);
		GEditor->SelectComponent(Actor->GetStaticMeshComponent(), true, true);
	}
	void TearDown() override
	{
		// The mode manager outlives the test, so a mode left active would change what the next
		// test sees. Modes go before the selection, while the component a running tool works on is
		// still selected.
		Modes->DeactivateAllModes();
		GEditor->SelectNone(false);
	}
	// Uses EXPECT_NE because ASSERT_NE only compiles in a function that returns void. The result
	// can therefore be null, and callers assert it before they use it.
	UHostTestEdMode* Activate()
	{
		Modes->ActivateMode(UHostTestEdMode::ModeId);
		UHostTestEdMode* Mode = Cast<UHostTestEdMode>(Modes->GetActiveScriptableMode(UHostTestEdMode::ModeId));
		EXPECT_NE(Mode, nullptr);
		return Mode;
	}

	FEditorModeTools* Modes = nullptr;
	UWorld* World = nullptr;
	AStaticMeshActor* Actor = nullptr;
};

// An editor viewport whose client routes its input to the level editor's mode tools.
class SModeTestViewport : public SEditorViewport
{
public:
	SLATE_BEGIN_ARGS(SModeTestViewport) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& /*InArgs*/, FEditorModeTools* InModeTools)
	{
		// Must be set before the base Construct, which calls MakeEditorViewportClient; that
		// override would otherwise hand a null mode manager to the client.
		ModeTools = InModeTools;
		SEditorViewport::Construct(SEditorViewport::FArguments());
	}

protected:
	TSharedRef<FEditorViewportClient> MakeEditorViewportClient() override
	{
		return MakeShared<FEditorViewportClient>(ModeTools);
	}

private:
	FEditorModeTools* ModeTools = nullptr;
};
} // namespace

TEST_F(FEditorModeTest, RegistryFindsLoadedModesByReflectionSortedByPriority)
{
	FEditorModeInfo Info;
	ASSERT_TRUE(FEditorModeRegistry::Get().GetModeInfo(UHostTestEdMode::ModeId, Info));
	EXPECT_EQ(Info.Name.ToString(), TEXT("Host Test"));
	EXPECT_TRUE(Info.IsVisible());
	EXPECT_EQ(Info.PriorityOrder, 500);
	EXPECT_FALSE(FEditorModeRegistry::Get().GetModeInfo(TEXT("EM_Missing"), Info));

	// The whole list is compared, so another registered mode class in this program would have to
	// be added to the expectation. EM_HostTest comes before EM_HostTestOther because it is a
	// prefix of it.
	TArray<FEditorModeID> Ids;
	for (const FEditorModeInfo& Each : FEditorModeRegistry::Get().GetSortedModeInfo())
		Ids.Add(Each.ID);
	// Priority first, then id: 10, then the two of 500 by name.
	EXPECT_EQ(Ids, TArray<FEditorModeID>({TEXT("EM_HostTestCompatible"), TEXT("EM_HostTest"), TEXT("EM_HostTestOther")}));
}

TEST_F(FEditorModeTest, ModeActivatesInTheLevelEditorStartsItsToolAndTheToolGetsAClickADragAndAKey)
{
	// Collects one pair per change, true for activated and false for deactivated. The handler
	// writes to this local by reference, so it is removed before the test returns.
	TArray<TPair<FEditorModeID, bool>> Changes;
	const FDelegateHandle Handle = Modes->OnEditorModeIDChanged().AddLambda(
		[&](const FEditorModeID& Id, bool bActive) { Changes.Add(TPair<FEditorModeID, bool>(Id, bActive)); });
	UHostTestEdMode* Mode = Activate();
	ASSERT_NE(Mode, nullptr);
	EXPECT_TRUE(Modes->IsModeActive(UHostTestEdMode::ModeId));
	EXPECT_EQ(Mode->GetModeManager(), Modes);
	// The mode hands out a weak pointer. Pinning it keeps the toolkit alive past the mode's
	// deactivation, so its command list can still be queried at the end.
	TSharedPtr<FModeToolkit> Toolkit = Mode->GetToolkit().Pin();
	ASSERT_TRUE(Toolkit.IsValid());
	EXPECT_EQ(Toolkit->GetScriptableEditorMode(), Mode);
	// The palette name is the key that the mode's GetModeCommands puts in its map.
	TArray<FName> Palettes;
	Toolkit->GetToolPaletteNames(Palettes);
	EXPECT_EQ(Palettes, TArray<FName>({TEXT("Tools")}));

	// The tool command runs through the toolkit's list, which holds the mode's commands.
	const TSharedRef<const FUICommandInfo> Command = UHostTestEdMode::StartToolCommand().ToSharedRef();
	// The command can run because a component is selected. Its checked state follows the tool:
	// false before it starts, true while it is active.
	EXPECT_TRUE(Toolkit->GetToolkitCommands()->CanExecuteAction(Command));
	EXPECT_FALSE(Toolkit->GetToolkitCommands()->IsChecked(Command));
	EXPECT_TRUE(Toolkit->GetToolkitCommands()->TryExecuteAction(Command));
	EXPECT_TRUE(Toolkit->GetToolkitCommands()->IsChecked(Command));
	UHostTestTool* Tool = Cast<UHostTestTool>(Mode->GetToolManager()->GetActiveTool(EToolSide::Mouse));
	ASSERT_NE(Tool, nullptr);
	EXPECT_EQ(Tool->Target, Actor->GetStaticMeshComponent());
	EXPECT_EQ(Tool->GetToolProperties(), TArray<UObject*>({Tool->Properties.Get()}));

	// Input as a viewport client hands it to the mode tools (no client or viewport here).
	Modes->MouseMove(nullptr, nullptr, 10, 20);
	// The press carries no position of its own; the tool sees 10,20 from the move before it. The
	// drag behaviour then captures the mouse, which is why the captured moves return true.
	EXPECT_TRUE(Modes->InputKey(nullptr, nullptr, EKeys::LeftMouseButton, IE_Pressed));
	EXPECT_TRUE(Modes->CapturedMouseMove(nullptr, nullptr, 12, 20));
	// Shift changes in the middle of the drag. The tool hears of it with the next captured move,
	// not with the key event itself.
	Modes->InputKey(nullptr, nullptr, EKeys::LeftShift, IE_Pressed);
	EXPECT_TRUE(Modes->CapturedMouseMove(nullptr, nullptr, 14, 22));
	EXPECT_TRUE(Modes->InputKey(nullptr, nullptr, EKeys::LeftMouseButton, IE_Released));
	// Shift is let go only after the button, so the release at 14,22 still reports the modifier as
	// on.
	Modes->InputKey(nullptr, nullptr, EKeys::LeftShift, IE_Released);
	EXPECT_FALSE(Modes->CapturedMouseMove(nullptr, nullptr, 15, 22)); // nothing holds the mouse any more
	Modes->MouseMove(nullptr, nullptr, 30, 40);
	EXPECT_TRUE(Modes->InputKey(nullptr, nullptr, EKeys::RightMouseButton, IE_Pressed));
	EXPECT_TRUE(Modes->InputKey(nullptr, nullptr, EKeys::RightMouseButton, IE_Released));

	// Ended by hand before the mode goes, so the log closes with Accept; leaving the mode with the
	// tool running would give Cancel.
	Mode->GetInteractiveToolsContext()->EndTool(EToolShutdownType::Accept);
	// The modifier state is sent ahead of each press, drag and release, even when it has not
	// changed. The right click adds no modifier line, since only the drag behaviour registers one,
	// and the refused move to 15,22 leaves no entry.
	const TArray<FString> Expected = {TEXT("Setup"),		 TEXT("Modifier 1 off"), TEXT("Press 10,20"),
									  TEXT("Modifier 1 off"), TEXT("Drag 12,20"),	  TEXT("Modifier 1 on"),
									  TEXT("Drag 14,22"),	 TEXT("Modifier 1 on"),	 TEXT("Release 14,22"),
									  TEXT("Click 30,40"),	 TEXT("Shutdown Accept")};
	EXPECT_EQ(UHostTestTool::Log, Expected);

	Modes->DeactivateMode(UHostTestEdMode::ModeId);
	EXPECT_FALSE(Modes->IsModeActive(UHostTestEdMode::ModeId));
	EXPECT_FALSE(Toolkit->GetToolkitCommands()->CanExecuteAction(Command)); // Exit unmapped the tool command
	// Exactly one activation and one deactivation; starting and ending the tool sends no mode
	// change.
	ASSERT_EQ(Changes.Num(), 2);
	EXPECT_TRUE(Changes[0].Value);
	EXPECT_FALSE(Changes[1].Value);
	Modes->OnEditorModeIDChanged().Remove(Handle);
}

TEST_F(FEditorModeTest, ToolCannotStartWithoutASelectedComponentAndExitCancelsARunningTool)
{
	UHostTestEdMode* Mode = Activate();
	ASSERT_NE(Mode, nullptr);
	UEditorInteractiveToolsContext* Context = Mode->GetInteractiveToolsContext();
	// With no component left, the builder's CanBuildTool returns false, so the start is refused
	// before a tool is made. That is why the log checked further down holds a single Setup.
	GEditor->SelectActor(Actor, false, true); // takes the actor's components with it
	EXPECT_EQ(GEditor->GetSelectedComponents()->Num(), 0);
	EXPECT_FALSE(Context->CanStartTool(UHostTestEdMode::ToolId));
	EXPECT_FALSE(Context->StartTool(UHostTestEdMode::ToolId));

	GEditor->SelectComponent(Actor->GetStaticMeshComponent(), true, true);
	ASSERT_TRUE(Context->StartTool(UHostTestEdMode::ToolId));
	// Gives the press its position, 1,1.
	Modes->MouseMove(nullptr, nullptr, 1, 1);
	Modes->InputKey(nullptr, nullptr, EKeys::LeftMouseButton, IE_Pressed);
	// Deactivates while the left button is still held. The drag is terminated before the tool
	// shuts down, so the tool gets Terminate instead of a Release.
	Modes->DeactivateMode(UHostTestEdMode::ModeId);
	EXPECT_EQ(UHostTestTool::Log, TArray<FString>({TEXT("Setup"), TEXT("Modifier 1 off"), TEXT("Press 1,1"),
												   TEXT("Terminate"), TEXT("Shutdown Cancel")}));
	// Exit drops the tools context, so the local Context pointer must not be used from here on.
	EXPECT_EQ(Mode->GetInteractiveToolsContext(), nullptr);
}

TEST_F(FEditorModeTest, ActivationFollowsCompatibilityAndToggles)
{
	// The steps run in order on one manager, so each one starts from the modes the step before it
	// left active. ActiveAfter lists them in order of activation.
	struct FStep
	{
		FEditorModeID Activate;
		bool bToggle;
		TArray<FEditorModeID> ActiveAfter;
	};
	const FEditorModeID Test = UHostTestEdMode::ModeId, Compatible = TEXT("EM_HostTestCompatible"),
						Other = TEXT("EM_HostTestOther");
	const FStep Steps[] = {
		{Test, false, {Test}},
		{Compatible, false, {Test, Compatible}}, // either side declaring compatibility keeps both
		{Test, false, {Test, Compatible}},		 // activating an active mode changes nothing
		{Other, false, {Other}},				 // neither is compatible with Other
		{Other, true, {}},						 // a toggle deactivates
		{TEXT("EM_Missing"), false, {}},		 // unknown ids are ignored
	};
	for (const FStep& Step : Steps)
	{
		Modes->ActivateMode(Step.Activate, Step.bToggle);
		TArray<FEditorModeID> Active;
		for (UEdMode* Mode : Modes->GetActiveScriptableModes())
			Active.Add(Mode->GetID());
		EXPECT_EQ(Active, Step.ActiveAfter) << *Step.Activate.ToString();
	}
}

TEST_F(FEditorModeTest, ToolWarningsReachTheModeToolkitUntilTheToolEnds)
{
	UHostTestEdMode* Mode = Activate();
	ASSERT_NE(Mode, nullptr);
	UEditorInteractiveToolsContext* Context = Mode->GetInteractiveToolsContext();
	ASSERT_TRUE(Context->StartTool(UHostTestEdMode::ToolId));
	UInteractiveToolManager* Manager = Mode->GetToolManager();
	// The level chooses where a message goes: warning and notification have separate slots in the
	// toolkit. The internal one is sent last, so if it reached either slot it would replace the
	// text checked below.
	Manager->DisplayMessage(FText::FromString(TEXT("Careful")), EToolMessageLevel::UserWarning);
	Manager->DisplayMessage(FText::FromString(TEXT("Working")), EToolMessageLevel::UserNotification);
	Manager->DisplayMessage(FText::FromString(TEXT("Debug only")), EToolMessageLevel::Internal);
	EXPECT_EQ(Mode->GetToolkit().Pin()->GetWarningMessage().ToString(), TEXT("Careful"));
	EXPECT_EQ(Mode->GetToolkit().Pin()->GetNotificationMessage().ToString(), TEXT("Working"));
	// Ending the tool clears both slots, while the mode and its toolkit stay.
	Context->EndTool(EToolShutdownType::Cancel);
	EXPECT_TRUE(Mode->GetToolkit().Pin()->GetWarningMessage().IsEmpty());
	EXPECT_TRUE(Mode->GetToolkit().Pin()->GetNotificationMessage().IsEmpty());
}

TEST_F(FEditorModeTest, BuilderStateHoldsTheEditorSelectionInOrderAndItsWorld)
{
	UHostTestEdMode* Mode = Activate();
	ASSERT_NE(Mode, nullptr);
	// A second actor is added to the selection without naming a component. The state then lists
	// two actors but still only the component chosen in SetUp.
	AStaticMeshActor* Second = World->SpawnActor<AStaticMeshActor>();
	GEditor->SelectActor(Second, true, true);
	FToolBuilderState State;
	Mode->GetToolManager()->GetContextQueriesAPI()->GetCurrentSelectionState(State);
	EXPECT_EQ(State.SelectedActors, TArray<AActor*>({Actor, Second}));
	EXPECT_EQ(State.SelectedComponents, TArray<UActorComponent*>({Actor->GetStaticMeshComponent()}));
	EXPECT_EQ(State.World, World);
	// No viewport has given the context a camera in this test, so the query returns false.
	FViewCameraState Camera;
	EXPECT_FALSE(Mode->GetToolManager()->GetContextQueriesAPI()->GetCurrentViewState(Camera));
}

TEST_F(FEditorModeTest, AClickInAnEditorViewportReachesTheToolWithTheRayThroughTheClickedPixel)
{
	UHostTestEdMode* Mode = Activate();
	ASSERT_NE(Mode, nullptr);
	ASSERT_TRUE(Mode->GetInteractiveToolsContext()->StartTool(UHostTestEdMode::ToolId));
	// The widget makes its own client, tied to the same mode manager, so a mouse event takes the
	// whole way from the viewport to the tool.
	const TSharedRef<SModeTestViewport> Widget = SNew(SModeTestViewport, Modes);
	FEditorViewportClient& Client = *Widget->GetViewportClient();
	FSceneViewport& Viewport = *Widget->GetSceneViewport();
	// Size and camera must be set before the click, because the ray is worked out from them.
	Viewport.SetSizeXY(200, 100);
	Client.SetViewLocation(FVector(10, 20, 30));
	Client.SetViewRotation(FRotator::ZeroRotator);
	// A root geometry with an identity transform makes screen positions equal to viewport pixels,
	// so 150,30 needs no conversion.
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(200, 100), FSlateLayoutTransform());
	const FModifierKeysState NoModifiers;
	TSet<FKey> Right;
	Right.Add(EKeys::RightMouseButton);
	// Down and up are at the same point, which makes a click and not a drag. The pressed-button
	// set holds the right button on the way down and is empty on the way up.
	Viewport.OnMouseButtonDown(
		Geometry, FPointerEvent(FVector2D(150, 30), FVector2D(150, 30), Right, EKeys::RightMouseButton, 0.0f, NoModifiers));
	Viewport.OnMouseButtonUp(
		Geometry, FPointerEvent(FVector2D(150, 30), FVector2D(150, 30), TSet<FKey>(), EKeys::RightMouseButton, 0.0f, NoModifiers));
	// Has to hold before the ray is read: LastClickRay is static and SetUp does not reset it, so
	// without a click it could be an earlier test's ray.
	ASSERT_TRUE(UHostTestTool::Log.Contains(TEXT("Click 150,30")));

	// Looking along +X with a 90 degree view 200 px wide: pixel (150, 30) lies half the half-width right of the
	// centre and a fifth of it up, so the ray runs along (1, 0.5, 0.2) from the camera.
	const FRay& Ray = UHostTestTool::LastClickRay;
	// From the centre (100, 50), the pixel is 50 / 100 = 0.5 to the right and 20 / 100 = 0.2 up. A
	// thousand units forward, that gives the point (1010, 520, 230).
	const FVector Clicked = FVector(10, 20, 30) + FVector(1000.0, 500.0, 200.0);
	const FVector ToClicked = Clicked - Ray.Origin;
	// The ray's origin need not be the camera itself. Taking the part along the ray out of
	// ToClicked leaves the distance from the point to the line, which is 0 for any origin on the
	// right line; a positive Along rules out a ray pointing backwards.
	const double Along = ToClicked | Ray.Direction;
	EXPECT_GT(Along, 0.0);
	EXPECT_NEAR((ToClicked - Ray.Direction * Along).Size(), 0.0, 1e-6);
	EXPECT_NEAR(Ray.Direction.Size(), 1.0, 1e-9);
	// The camera stayed: the tool took the click.
	EXPECT_TRUE(Client.GetViewRotation().Equals(FRotator::ZeroRotator, 0.0));
}

TEST_F(FEditorModeTest, TheModesDetailsPanelShowsTheToolsPropertySetAndItsEditsReachTheTool)
{
	UHostTestEdMode* Mode = Activate();
	ASSERT_NE(Mode, nullptr);
	const TSharedPtr<IDetailsView> Details = Mode->GetToolkit().Pin()->GetDetailsView();
	ASSERT_TRUE(Details.IsValid());
	// The panel exists as soon as the mode is active but shows nothing until a tool supplies a
	// property set.
	EXPECT_EQ(Details->GetSelectedObjects().Num(), 0);

	ASSERT_TRUE(Mode->GetInteractiveToolsContext()->StartTool(UHostTestEdMode::ToolId));
	UHostTestTool* Tool = Cast<UHostTestTool>(Mode->GetToolManager()->GetActiveTool(EToolSide::Mouse));
	ASSERT_NE(Tool, nullptr);
	ASSERT_EQ(Details->GetSelectedObjects().Num(), 1);
	EXPECT_EQ(Details->GetSelectedObjects()[0].Get(), Tool->Properties.Get());
	TSharedPtr<IPropertyHandle> Radius;
	// Rows are searched by property path, so the check does not depend on their order or number.
	for (const FDetailsViewRowInfo& Row : Details->GetDisplayedRows())
		if (Row.Path == TEXT("Radius"))
		{
			EXPECT_EQ(Row.Category, FName(TEXT("Options")));
			Radius = Row.Handle;
		}
	ASSERT_TRUE(Radius.IsValid()) << "no Radius row";

	// Drops the Setup entry, so the log below holds nothing but the edit.
	UHostTestTool::Log.Reset();
	// Writing through the row's handle both changes the tool's own object and calls its
	// OnPropertyModified. 7.5 is exact as a float, so plain equality is enough.
	EXPECT_EQ(Radius->SetValue(7.5f), FPropertyAccess::Success);
	EXPECT_EQ(Tool->Properties->Radius, 7.5f);
	EXPECT_EQ(UHostTestTool::Log, TArray<FString>({TEXT("Modified HostTestToolProperties.Radius")}));

	Mode->GetInteractiveToolsContext()->EndTool(EToolShutdownType::Cancel);
	EXPECT_EQ(Details->GetSelectedObjects().Num(), 0);
}
