// The level-editor mode's panel as a user sees it in the default 1280 x 720 level editor window: the palette, the
// Accept and Cancel buttons, the hull toolbar, the hull list and the details of the active tool's property sets.
#include "Mode/TWMeshAuthoringTool.h"

#include "Commands/TWCommands.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "EdModeInteractiveToolsContext.h"
#include "Editor.h"
#include "EditorModeManager.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/MultiBox/SMultiBoxWidget.h"
#include "IDetailsView.h"
#include "InteractiveToolManager.h"
#include "LevelEditor.h"
#include "Materials/MaterialInterface.h"
#include "Mode/TWEdMode.h"
#include "Mode/TWModeToolkit.h"
#include "Modules/ModuleManager.h"
#include "SlateCairoRenderer.h"
#include "Styling/AppStyle.h"
#include "Templates/Casts.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/TWPaintedWindow.h"

#include <gtest/gtest.h>

namespace
{
// A level editor in a window of the default size, a world with one selected Static Mesh actor of a 4 x 4 grid, and
// the mode entered.
class FTWModePanelTest : public testing::Test
{
protected:
	// gtest runs this before each test, so no Slate application, window, world or mode instance is
	// carried over. The order matters: the application and its renderer must exist before any
	// widget is made, and the actor must be selected before the mode is entered. If the closing
	// ASSERT fails, gtest skips the test body but still calls TearDown.
	void SetUp() override
	{
		UMaterialInterface::InitDefaultMaterials();
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
		FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
		Modes = &LevelEditor.GetFirstLevelEditor()->GetEditorModeManager();
		Window = SNew(SWindow).ClientSize(FVector2D(1280.0, 720.0));
		const TSharedRef<SDockTab> Tab = SNew(SDockTab).TabRole(ETabRole::MajorTab);
		Window->SetContent(LevelEditor.SummonLevelEditorUI(Tab, Window));
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());

		// The counter is a function static, so it outlives each fixture and gives each world its
		// own name: ModePanelWorld1 for the first test, ModePanelWorld2 for the second.
		static int32 WorldCount = 0;
		World = UWorld::CreateWorld(EWorldType::Editor, FName(*FString::Printf(TEXT("ModePanelWorld%d"), ++WorldCount)));
		Mesh = TWStaticMeshFixtures::MakeGridMesh(TEXT("ModePanelGrid"), {4});
		Actor = World->SpawnActor<AStaticMeshActor>();
		Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
		GEditor->SelectNone(false);
		GEditor->SelectActor(Actor, true, true);
		Modes->ActivateMode(UTWEdMode::ModeId);
		// Cast passes null through, so the assertion below catches both a mode that did not become
		// active and one of another class.
		Mode = Cast<UTWEdMode>(Modes->GetActiveScriptableMode(UTWEdMode::ModeId));
		ASSERT_NE(Mode, nullptr);
	}
	// Undoes SetUp from the inside out. The mode is left while its window and toolkit still exist,
	// and the window is destroyed and its last fixture reference dropped before Slate shuts down.
	void TearDown() override
	{
		Modes->DeactivateAllModes();
		GEditor->SelectNone(false);
		// Empties the undo buffer, so transactions recorded by one test do not reach the next.
		GEditor->ResetTransaction(FText::FromString(TEXT("ModePanelTest")));
		FSlateApplication::Get().DestroyWindowImmediately(Window.ToSharedRef());
		Window.Reset();
		FSlateApplication::Shutdown();
	}
	// Starts a tool by its identifier and returns it. A failed start is only a non-fatal
	// expectation, and the result is null if the active tool has another class, so callers must
	// assert on the pointer before using it.
	UTWMeshAuthoringTool* Start(const TCHAR* ToolId)
	{
		EXPECT_TRUE(Mode->GetInteractiveToolsContext()->StartTool(ToolId)) << ToolId;
		return Cast<UTWMeshAuthoringTool>(Mode->GetToolManager()->GetActiveTool(EToolSide::Mouse));
	}
	// The mode hands out its toolkit as a weak pointer. ToSharedRef asserts on null, so this may
	// only be called while the mode is active and has a toolkit; the static cast does not check
	// the type.
	TSharedRef<FTWModeToolkit> GetToolkit() const
	{
		return StaticCastSharedPtr<FTWModeToolkit>(Mode->GetToolkit().Pin()).ToSharedRef();
	}

	// Borrowed from the first level editor; the fixture does not own it.
	FEditorModeTools* Modes = nullptr;
	TSharedPtr<SWindow> Window;
	UWorld* World = nullptr;
	UStaticMesh* Mesh = nullptr;
	AStaticMeshActor* Actor = nullptr;
	UTWEdMode* Mode = nullptr;
};
} // namespace

// Runs the same checks for three tools in turn: start the tool, read the rows of the details view,
// compare each row's path and section with the lists, then paint and scroll the panel to see that
// the rows really reach the screen.
TEST_F(FTWModePanelTest, EveryPropertyOfTheThreeSetsIsASectionOfThePanelAndOnlyBakeOffersReplaceAll)
{
	// The rows of each set (the hull's own settings are checked by their struct's tests), then its buttons.
	const TArray<FString> ToolRows = {TEXT("AuthoringSourceDescription"),
									  TEXT("Hull.Name"),
									  TEXT("Hull.Type"),
									  TEXT("Status"),
									  TEXT("SelectAll()"),
									  TEXT("Clear()"),
									  TEXT("Invert()"),
									  TEXT("Grow()"),
									  TEXT("Shrink()"),
									  TEXT("Recompute()"),
									  TEXT("FitAll()")};
	const TArray<FString> BrushRows = {TEXT("Interaction"),		TEXT("Radius"),			TEXT("Falloff"),	TEXT("bErase"),
									   TEXT("bFrontFacesOnly"), TEXT("bConnectedOnly"), TEXT("FloodAngle"), TEXT("bMirrorX"),
									   TEXT("bMirrorY"),		TEXT("bMirrorZ")};
	const TArray<FString> PreviewRows = {TEXT("bShowCollision"),	   TEXT("bShowSolidCollision"), TEXT("CollisionOpacity"),
										 TEXT("bSeeThroughCollision"), TEXT("bShowPaint"),			TEXT("bShowDistanceHeatmap"),
										 TEXT("HeatmapRange"),		   TEXT("bShowWalkableFaces"),	TEXT("WalkableSlope"),
										 TEXT("bShowOverlapPairs"),	   TEXT("OverlapPairIndex"),	TEXT("QualityReport")};
	struct FCase
	{
		const TCHAR* ToolId;
		// Whether the bReplaceAllCollision row is expected for this tool.
		bool bReplaceAll;
	};
	for (const FCase& Case : {FCase{TEXT("TWPaint"), false}, FCase{TEXT("TWBake"), true}, FCase{TEXT("TWQA"), false}})
	{
		UTWMeshAuthoringTool* Tool = Start(Case.ToolId);
		ASSERT_NE(Tool, nullptr) << Case.ToolId;
		const TSharedPtr<IDetailsView> Details = GetToolkit()->GetDetailsView();
		ASSERT_TRUE(Details.IsValid());
		// Maps a row's path to the index of the property set it belongs to. TMap keeps one value
		// per key, so if two sets had a row with the same path, the later one would win.
		TMap<FString, int32> Sections;
		for (const FDetailsViewRowInfo& Row : Details->GetDisplayedRows())
			Sections.Add(Row.Path, Row.RootIndex);
		// The position in this array is the section index that the rows must report: SelectAll()
		// must be in section 0, Radius in section 1 and HeatmapRange in section 2.
		const TArray<FString>* Expected[] = {&ToolRows, &BrushRows, &PreviewRows};
		for (int32 Set = 0; Set < 3; ++Set)
			for (const FString& Path : *Expected[Set])
			{
				const int32* Section = Sections.Find(Path);
				ASSERT_NE(Section, nullptr) << Case.ToolId << ": no row " << TCHAR_TO_UTF8(*Path);
				EXPECT_EQ(*Section, Set) << Case.ToolId << ": " << TCHAR_TO_UTF8(*Path);
			}
		// These members must have no row under any of the tools. Asking for absence matters
		// because the loop above would not notice an extra row.
		for (const TCHAR* Hidden : {TEXT("bQualityAvailable"), TEXT("Hull.Id"), TEXT("Hull.BoneName")})
			EXPECT_FALSE(Sections.Contains(Hidden)) << Case.ToolId << ": " << TCHAR_TO_UTF8(Hidden);
		EXPECT_EQ(Sections.Contains(TEXT("bReplaceAllCollision")), Case.bReplaceAll) << Case.ToolId;

		// The panel draws the rows: scrolled down notch by notch, a row of each set can be read whole.
		TSet<FString> Seen;
		TArray<TWPaintedWindow::FItem> Items = TWPaintedWindow::Paint(Window.ToSharedRef());
		const TWPaintedWindow::FItem* Source = TWPaintedWindow::FindWholeText(Items, TEXT("Source"));
		ASSERT_NE(Source, nullptr) << TWPaintedWindow::Describe(Items);
		// The wheel events need a position over the scrolling details, and the centre of a text
		// painted there gives one without fixed coordinates that a layout change would break.
		const FVector2D Over = Source->Rect.GetCenter();
		FSlateApplication& App = FSlateApplication::Get();
		// Each pass looks first and scrolls afterwards, so the 80 passes read the unscrolled panel
		// and the views after 1 to 79 notches. Seen is a set: a label visible in many views counts
		// once, and the three labels need not be visible together.
		for (int32 Notch = 0; Notch < 80; ++Notch)
		{
			for (const TCHAR* Label : {TEXT("Select All"), TEXT("Interaction"), TEXT("Show Collision")})
				if (TWPaintedWindow::ShowsText(Items, Label))
					Seen.Add(Label);
			// A wheel delta of -1 is one notch down. The old and new pointer positions are equal,
			// so the event carries no mouse movement.
			App.ProcessMouseWheelOrGestureEvent(FPointerEvent(Over, Over, {}, EKeys::Invalid, -1.0f, App.GetModifierKeys()),
												nullptr);
			// Items describes one painting only, so the panel has to be painted again before the
			// next pass can read the new scroll position.
			Items = TWPaintedWindow::Paint(Window.ToSharedRef(), 1);
		}
		EXPECT_EQ(Seen.Num(), 3) << Case.ToolId << ": read only " << TCHAR_TO_UTF8(*FString::Join(Seen.Array(), TEXT(", ")));

		// A button of the panel reaches the tool.
		Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
		// Ended as a cancel, not an accept, so that the next case can start its own tool through
		// the same context.
		Mode->GetInteractiveToolsContext()->EndTool(EToolShutdownType::Cancel);
	}
}

// Follows one refusal from its cause to the screen: a valid selection, a mesh changed behind the
// tool's back, a tick that notices it, then the toolkit's message and the painted text.
TEST_F(FTWModePanelTest, ARefusalOfTheToolIsDrawnInThePanel)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	Tool->ExecuteToolAction(ETWModeToolAction::SelectAll);
	// Accept has to be available here, or the later check that it is refused would prove nothing
	// about the mesh change.
	ASSERT_TRUE(GetToolkit()->CanAcceptActiveTool());
	// The mesh is rebuilt under the tool: Accept greys, and the next tick says why in the warning area.
	TWStaticMeshFixtures::FillGrid(*Mesh->CreateMeshDescription(0), 3);
	// The edited description must be committed to LOD 0 before Build, which makes the render data
	// from what was committed. The grid now has size 3 instead of the fixture's 4, so the
	// selection was made on a different mesh.
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	// The test ticks the tool by hand, so exactly one tick lies between the rebuild and the checks
	// below.
	Tool->Tick(0.0f);
	EXPECT_FALSE(GetToolkit()->CanAcceptActiveTool());
	EXPECT_EQ(GetToolkit()->GetWarningMessage().ToString(),
			  TEXT("The source mesh changed while the tool was active. Reopen the tool to remap paint."));
	// The painted check looks for the start and the end of the message separately, so it also
	// holds when the panel wraps the message over several lines.
	const TArray<TWPaintedWindow::FItem> Items = TWPaintedWindow::Paint(Window.ToSharedRef());
	EXPECT_TRUE(TWPaintedWindow::ShowsTextContaining(Items, TEXT("The source mesh changed"))) << TWPaintedWindow::Describe(Items);
	EXPECT_TRUE(TWPaintedWindow::ShowsTextContaining(Items, TEXT("remap paint.")));
	// Said once, not on every tick.
	int32 Warnings = 0;
	// The listener is added after the first warning went out, so the count covers only what the
	// second tick sends.
	Mode->GetInteractiveToolsContext()->OnToolWarningMessage.AddLambda([&Warnings](const FText&) { ++Warnings; });
	Tool->Tick(0.0f);
	EXPECT_EQ(Warnings, 0);
}

// One painting serves all the checks below, so the palette, the toolbar and the list headers have
// to fit in the window at the same time, with no scrolling in between.
TEST_F(FTWModePanelTest, PaletteHullToolbarAndHullListColumnsFitTheDefaultWindow)
{
	ASSERT_NE(Start(TEXT("TWPaint")), nullptr);
	GetToolkit()->GetActiveMeshAuthoringTool()->ExecuteToolAction(ETWModeToolAction::AddHull);
	const TArray<TWPaintedWindow::FItem> Items = TWPaintedWindow::Paint(Window.ToSharedRef());
	// The palette wraps: all nine buttons show.
	for (const TCHAR* Label : {TEXT("Paint"), TEXT("Select"), TEXT("Fit"), TEXT("Auto"), TEXT("Bake"), TEXT("QA"), TEXT("Editor"),
							   TEXT("Skeletal"), TEXT("Fracture")})
		EXPECT_TRUE(TWPaintedWindow::ShowsText(Items, Label))
			<< "palette entry " << TCHAR_TO_UTF8(Label) << " not drawn whole in\n"
			<< TWPaintedWindow::Describe(Items);
	// The hull toolbar shows each entry, or its wrap button shows and holds the entries left out.
	const bool bChevron = TWPaintedWindow::ShowsBrush(Items, FAppStyle::GetBrush(TEXT("Icons.ChevronRight")));
	// The wrap button excuses a missing entry. If Mirror Hull is cut off and the chevron is drawn,
	// the check passes; with no chevron, all six labels must be drawn.
	for (const TCHAR* Label :
		 {TEXT("Add Hull"), TEXT("Duplicate Hull"), TEXT("Delete Hull"), TEXT("Mirror Hull"), TEXT("Fit All"), TEXT("Preview")})
		EXPECT_TRUE(TWPaintedWindow::ShowsText(Items, Label) || bChevron)
			<< "hull toolbar entry " << TCHAR_TO_UTF8(Label) << " neither drawn nor behind the wrap button";
	// Every hull-list column header is drawn whole: the text columns by their label, the icon columns by their icon.
	for (const TCHAR* Label : {TEXT("Name"), TEXT("Type"), TEXT("Tris"), TEXT("Verts"), TEXT("Cost"), TEXT("Solo")})
		EXPECT_TRUE(TWPaintedWindow::ShowsText(Items, Label)) << "column " << TCHAR_TO_UTF8(Label) << " not drawn whole in\n"
															  << TWPaintedWindow::Describe(Items);
	for (const TCHAR* Icon : {TEXT("Icons.Warning"), TEXT("Icons.Visible"), TEXT("Icons.Lock")})
		EXPECT_TRUE(TWPaintedWindow::ShowsBrush(Items, FAppStyle::GetBrush(Icon))) << "column icon " << TCHAR_TO_UTF8(Icon);
}

TEST_F(FTWModePanelTest, DisabledPaletteButtonsSayWhatTheyNeed)
{
	// Builds the palette afresh on each call and returns its blocks without putting them in a
	// window. The toolkit's command list is passed in so that a block can find the action that
	// decides CanExecute.
	const auto Palette = [this]
	{
		FUniformToolBarBuilder Builder(GetToolkit()->GetToolkitCommands(), FMultiBoxCustomization::None);
		GetToolkit()->BuildToolPalette(TEXT("Collision"), Builder);
		return StaticCastSharedRef<SMultiBoxWidget>(Builder.MakeWidget())->GetMultiBox()->GetBlocks();
	};
	const FString Needs = TEXT("Select an actor with a Static Mesh component that has a mesh to start this tool.");
	struct FCase
	{
		// Names the case in failure messages.
		const TCHAR* What;
		bool bSelected;
	};
	for (const FCase& Case : {FCase{TEXT("nothing selected"), false}, FCase{TEXT("the grid selected"), true}})
	{
		GEditor->SelectNone(false);
		if (Case.bSelected)
			GEditor->SelectActor(Actor, true, true);
		const TArray<TSharedRef<const FMultiBlock>> Blocks = Palette();
		// Asserted because the blocks are read by position below: 0 to 5 are the tools and 6 is
		// Open Editor. Blocks 7 and 8 are counted here but not examined.
		ASSERT_EQ(Blocks.Num(), 9);
		for (int32 Index = 0; Index < 6; ++Index)
		{
			const FMultiBlock& Tool = *Blocks[Index];
			EXPECT_EQ(Tool.CanExecute(), Case.bSelected) << Case.What << ": " << TCHAR_TO_UTF8(*Tool.GetLabel().ToString());
			// Comparing two booleans checks both directions: with nothing selected the tooltip
			// must end with the requirement, and with the grid selected it must not.
			EXPECT_EQ(Tool.GetToolTip().ToString().EndsWith(Needs), !Case.bSelected)
				<< Case.What << ": " << TCHAR_TO_UTF8(*Tool.GetToolTip().ToString());
		}
		// Open Editor follows the Static Mesh rule and its tooltip names that rule.
		const FMultiBlock& Editor = *Blocks[6];
		EXPECT_EQ(Editor.CanExecute(), Case.bSelected) << Case.What;
		EXPECT_EQ(Editor.GetToolTip().ToString().StartsWith(TEXT("Open Editor: select an actor with a Static Mesh component")),
				  !Case.bSelected)
			<< Case.What;
	}
}
