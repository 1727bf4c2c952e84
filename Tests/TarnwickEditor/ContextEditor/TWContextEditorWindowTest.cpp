// The context editor's window: opening, focusing and closing through the editor UI library, its four tabs in both
// flavours, and the tree tab's Physics Asset picker; then the console's parsing and lookup of targets.
#include "ContextEditor/TWContextEditorTestUtils.h"
#include "Editor/TWContextSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/OutputDeviceCapture.h"
#include "Scripting/TWEditorUILibrary.h"
#include "Scripting/TWScripting.h"
#include "Skeletal/TWCharacterTestAssets.h"
#include "SlateCairoRenderer.h"
#include "Styling/AppStyle.h"
#include "Widgets/TWPaintedWindow.h"
#include "Widgets/Docking/SDockTab.h"

using namespace TWContextEditorTest;

namespace
{
// Checks the context editor against a live Slate application, so its windows, docked tabs and
// painted text can be inspected directly. The fixture creates the application before each window
// test and afterwards closes the open editors before shutting it down. Tests open an editor
// through the UI library or the toolkit's static openers, find it again by its asset among the
// open editors, and then look at its window, tab manager or painted items. The list of open
// editors is static, so an editor left open would show up in the next test. The scripting test at
// the end runs without the fixture.
class FTWContextEditorWindowTest : public testing::Test
{
protected:
	void SetUp() override
	{
		FSlateApplication::Create();
		RegisterContextCommands();
	}
	void TearDown() override
	{
		// Editors close while the application that hosts their windows still exists. This also
		// covers a test that a failed ASSERT ended before its own close.
		for (const TSharedRef<FTWContextEditorToolkit>& Editor : FTWContextEditorToolkit::GetOpenEditors())
			Editor->CloseWindow();
		// Slate carries out requested window destruction in its tick, so one has to run between
		// closing the editors and Shutdown.
		FSlateApplication::Get().Tick(0.0f);
		FSlateApplication::Shutdown();
	}

	// Null means either that the editor has no tab manager or that no live tab carries this id.
	static TSharedPtr<SDockTab> FindTab(const FTWContextEditorToolkit& Editor, FName Id)
	{
		return Editor.GetTabManager() ? Editor.GetTabManager()->FindExistingLiveTab(FTabId(Id)) : nullptr;
	}
};
} // namespace

TEST_F(FTWContextEditorWindowTest, OpeningTwiceFocusesTheEditorAndClosingRemovesIt)
{
	FUndoScope Undo;
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	// The mesh is used again after its editor has closed, so it is rooted to keep garbage
	// collection from taking it in between.
	Mesh->AddToRoot();
	ASSERT_TRUE(UTWEditorUILibrary::OpenTarnwickEditor(Mesh));
	const TSharedPtr<FTWContextEditorToolkit> Editor = FTWContextEditorToolkit::FindOpenEditor(Mesh);
	ASSERT_TRUE(Editor.IsValid());
	ASSERT_TRUE(Editor->GetWindow().IsValid());
	EXPECT_EQ(Editor->GetToolkitName().ToString(), Mesh->GetName() + TEXT(" (Tarnwick)"));
	// Read after the first open, so the second open has to account for exactly one more focus.
	const int32 Focus = Editor->GetFocusCount();
	ASSERT_TRUE(UTWEditorUILibrary::OpenTarnwickEditor(Mesh));
	EXPECT_EQ(Editor->GetFocusCount(), Focus + 1);
	int32 Entries = 0;
	// Each comparison adds 0 or 1, so Entries counts the editors of this mesh; 1 shows that the
	// second open reused the first editor.
	for (const TSharedRef<FTWContextEditorToolkit>& Open : FTWContextEditorToolkit::GetOpenEditors())
		Entries += Open->GetEditedAsset() == Mesh;
	EXPECT_EQ(Entries, 1);
	EXPECT_EQ(TW::Scripting::GetMostRecentEditorAsset(), Mesh);

	EXPECT_TRUE(UTWEditorUILibrary::CloseTarnwickEditor(Mesh));
	EXPECT_EQ(FTWContextEditorToolkit::FindOpenEditor(Mesh), nullptr);
	EXPECT_TRUE(UTWEditorUILibrary::CloseTarnwickEditor(Mesh)) << "nothing left to close";
	Mesh->RemoveFromRoot();
}

TEST_F(FTWContextEditorWindowTest, EachFlavourShowsItsFourTabsAndItsOwnTreeControls)
{
	FUndoScope Undo;
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	FTWContextEditorToolkit::OpenForSkeletalMesh(Mesh);
	FTWContextEditorToolkit::OpenForGeometryCollection(Wall);
	FSlateApplication::Get().Tick(0.0f);
	struct FCase
	{
		UObject* Asset;
		const TCHAR* TreeName;
	};
	for (const FCase& Case : {FCase{Mesh, TEXT("Skeleton Tree")}, FCase{Wall, TEXT("Piece Tree")}})
	{
		const TSharedPtr<FTWContextEditorToolkit> Editor = FTWContextEditorToolkit::FindOpenEditor(Case.Asset);
		ASSERT_TRUE(Editor.IsValid()) << Case.TreeName;
		for (const FName Id :
			 {TW::ContextTabs::Viewport, TW::ContextTabs::Tree, TW::ContextTabs::Details, TW::ContextTabs::Generation})
			EXPECT_TRUE(FindTab(*Editor, Id).IsValid()) << *Id.ToString();
		// A live tab need not be in front: Generation passes the loop above, yet a newly opened
		// editor must show Details and leave Generation behind it.
		EXPECT_TRUE(FindTab(*Editor, TW::ContextTabs::Details)->IsForeground());
		EXPECT_FALSE(FindTab(*Editor, TW::ContextTabs::Generation)->IsForeground());
		// The flavour's title is read from the tab's registered spawner, not from the live tab.
		EXPECT_EQ(Editor->GetTabManager()->FindTabSpawnerFor(TW::ContextTabs::Tree)->GetDisplayName().ToString(), Case.TreeName);
	}
	EXPECT_EQ(TW::Scripting::GetMostRecentEditorAsset(), Wall) << "the wall opened last";
}

// In its default 1280 x 720 window each flavour shows every toolbar entry whole, or the toolbar's wrap button that
// holds the entries left out, and every column of its tree: the visibility and lock icons, the names and, for a
// skeleton, the joint type of each bone.
TEST_F(FTWContextEditorWindowTest, ToolbarAndEveryTreeColumnFitTheDefaultWindow)
{
	// This test reads what a window paints, so a renderer is installed before the editors open.
	FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
	FUndoScope Undo;
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	UGeometryCollection* Wall = TWCharacterTestAssets::MakeWall();
	FTWContextEditorToolkit::OpenForSkeletalMesh(Mesh);
	FTWContextEditorToolkit::OpenForGeometryCollection(Wall);
	struct FCase
	{
		UObject* Asset;
		const TCHAR* Generate;
		TArray<const TCHAR*> Rows;
	};
	// For the skeleton, Rows alternates a bone with the joint type shown for it, such as
	// upperarm_l and Shoulder; pieces have no joint type, so the wall lists names only.
	const FCase Cases[] = {
		{Mesh, TEXT("Generate Character"), {TEXT("pelvis"), TEXT("Pelvis"), TEXT("upperarm_l"), TEXT("Shoulder"), TEXT("calf_r"), TEXT("Knee")}},
		{Wall, TEXT("Generate All Pieces"), {TEXT("Piece 0"), TEXT("Piece 1")}},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedPtr<FTWContextEditorToolkit> Editor = FTWContextEditorToolkit::FindOpenEditor(Case.Asset);
		ASSERT_TRUE(Editor.IsValid() && Editor->GetWindow().IsValid()) << Case.Generate;
		const TSharedRef<SWindow> Window = Editor->GetWindow().ToSharedRef();
		// The checks below only speak for the default size if the window really has it.
		EXPECT_EQ(Window->GetClientSizeInScreen(), FVector2D(1280.0, 720.0));
		const TArray<TWPaintedWindow::FItem> Items = TWPaintedWindow::Paint(Window);
		// The wrap button is recognised by its chevron. When that is drawn, a label missing from
		// the paint counts as held in the button's menu; tree cells get no such allowance.
		const bool bChevron = TWPaintedWindow::ShowsBrush(Items, FAppStyle::GetBrush(TEXT("Icons.ChevronRight")));
		for (const TCHAR* Label : {TEXT("Save"), TEXT("Browse to Asset"), TEXT("Paint"), TEXT("Fit"), TEXT("Bake"), Case.Generate,
								   TEXT("Cancel"), TEXT("Select All"), TEXT("Clear Paint"), TEXT("Invert"), TEXT("Grow"),
								   TEXT("Shrink"), TEXT("Show")})
			EXPECT_TRUE(TWPaintedWindow::ShowsText(Items, Label) || bChevron)
				<< "toolbar entry " << TCHAR_TO_UTF8(Label) << " neither drawn whole nor behind the wrap button in\n"
				<< TWPaintedWindow::Describe(Items);
		for (const TCHAR* Row : Case.Rows)
			EXPECT_TRUE(TWPaintedWindow::ShowsText(Items, Row)) << "tree cell " << TCHAR_TO_UTF8(Row) << " not drawn whole in\n"
																<< TWPaintedWindow::Describe(Items);
		// These are the icons of a region that is neither hidden nor locked, the state both assets
		// open in.
		for (const TCHAR* Icon : {TEXT("Icons.Visible"), TEXT("Icons.Unlock")})
			EXPECT_TRUE(TWPaintedWindow::ShowsBrush(Items, FAppStyle::GetBrush(Icon))) << "tree column icon " << TCHAR_TO_UTF8(Icon);
	}
}

TEST(TWScripting, ObjectPathsAndIntegersReadAsTheConsoleTypesThem)
{
	// The package and the object share a name, so the path without ".Crate" can still mean
	// Crate.Crate. The settings class only serves as an object to find.
	UPackage* Package = CreatePackage(TEXT("/Game/TWScriptingTest/Crate"));
	UObject* Crate = NewObject<UTWCharacterGenerationSettings>(Package, TEXT("Crate"));
	for (const TCHAR* Path : {TEXT("/Game/TWScriptingTest/Crate"), TEXT("  \"/Game/TWScriptingTest/Crate\" "),
							  TEXT("/Game/TWScriptingTest/Crate.Crate")})
		EXPECT_EQ(TW::Scripting::LoadObjectFromPath(Path), Crate) << Path;
	EXPECT_EQ(TW::Scripting::LoadObjectFromPath(TEXT("/Game/TWScriptingTest/Missing")), nullptr);
	EXPECT_EQ(TW::Scripting::LoadObjectFromPath(TEXT("  ")), nullptr);

	struct FCase
	{
		const TCHAR* Text;
		bool bAccepted;
		int32 Value;
	};
	// Parsing takes the leading number and ignores what follows, so "12abc" gives 12 while "x1" is
	// refused. 99999999999 is above the int32 maximum of 2147483647 and is refused too, neither
	// wrapped nor clamped.
	const FCase Cases[] = {{TEXT("0"), true, 0},	{TEXT("-0"), true, 0},
						   {TEXT("007"), true, 7},	{TEXT("12abc"), true, 12},
						   {TEXT(" -3"), true, -3}, {TEXT("abc"), false, 0},
						   {TEXT("-"), false, 0},	{TEXT("x1"), false, 0},
						   {TEXT(""), false, 0},	{TEXT("99999999999"), false, 0}};
	for (const FCase& Case : Cases)
	{
		// No case expects 5, so a refused text passes only if ParseInt writes 0 itself.
		int32 Value = 5;
		EXPECT_EQ(TW::Scripting::ParseInt(Case.Text, Value), Case.bAccepted) << Case.Text;
		EXPECT_EQ(Value, Case.Value) << Case.Text;
	}
}
