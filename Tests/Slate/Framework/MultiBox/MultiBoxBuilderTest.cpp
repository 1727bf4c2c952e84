/*
 * Builds menus, toolbars and a menu bar with the multibox builders, compares some of the resulting
 * block lists as text, and drives the shown widgets with simulated pointer and key input. The
 * fixture registers the generic commands before a test body runs and unregisters them afterwards,
 * so a body can call FGenericCommands::Get() directly. A popup test fills its builder first and
 * hands it to OpenMenu, which makes the widget and pushes it; Entry then finds rows in that widget
 * by label. The action delegates capture test locals by reference, so a flag changed in the body
 * is seen by the widget, and a click is seen by the body.
 */
#include "Framework/Commands/GenericCommands.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/MultiBox/SMenuEntryBlock.h"
#include "Framework/MultiBox/SMultiBoxWidget.h"
#include "Framework/MultiBox/SToolBarButtonBlock.h"
#include "SlateTestFixture.h"
#include "WidgetTreeSearch.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"

namespace
{
FText Text(const TCHAR* String)
{
	return FText::FromString(String);
}

// The labels of the blocks of a built box, with "|" for separators and "#" before headings.
FString DescribeBlocks(const FMultiBox& Box)
{
	FString Result;
	for (const TSharedRef<const FMultiBlock>& Block : Box.GetBlocks())
	{
		// The space goes in front of a block, so the text has no trailing blank. Result decides
		// it, not the index: a first block with an empty label would leave Result empty, and the
		// second would get no space either.
		Result += Result.IsEmpty() ? TEXT("") : TEXT(" ");
		Result += Block->Type == EMultiBlockType::Separator ? FString(TEXT("|"))
				  : Block->Type == EMultiBlockType::Heading ? TEXT("#") + Block->GetLabel().ToString()
															: Block->GetLabel().ToString();
	}
	return Result;
}

class FMultiBoxBuilderTest : public FSlateTestFixture
{
protected:
	virtual void SetUp() override
	{
		// The base fixture goes up first and comes down last, so the commands are registered only
		// inside its lifetime.
		FSlateTestFixture::SetUp();
		FGenericCommands::Register();
	}
	virtual void TearDown() override
	{
		FGenericCommands::Unregister();
		FSlateTestFixture::TearDown();
	}

	// Opens the menu from a button in a window, as a context menu would be; returns the menu's widget.
	TSharedRef<SWidget> OpenMenu(FMenuBuilder& Builder)
	{
		Anchor = SNew(SButton).Text(Text(TEXT("Anchor")));
		// Left and top alignment lets the button keep its own size; with the box's default fill it
		// would cover the whole 400 by 300 window.
		Window = OpenWindow(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Anchor.ToSharedRef()], FVector2D(400.0, 300.0));
		const TSharedRef<SWidget> Menu = Builder.MakeWidget();
		FWidgetPath Path;
		// The path from the window down to the anchor tells PushMenu where in the widget tree the
		// menu belongs, so it has to be found after the window is open.
		App().FindPathToWidget(Anchor.ToSharedRef(), Path);
		App().PushMenu(Anchor.ToSharedRef(), Path, Menu, FVector2D(20.0, 40.0), FPopupTransitionEffect(FPopupTransitionEffect::ContextMenu));
		// A tick of zero length gives the application a pass over the new menu without moving time
		// on, before callers ask for the positions of its entries.
		App().Tick(0.0f);
		return Menu;
	}

	TSharedRef<SMenuEntryBlock> Entry(const TSharedRef<SWidget>& Menu, const TCHAR* Label)
	{
		const TSharedPtr<SMenuEntryBlock> Found = FindWidgetByLabel<SMenuEntryBlock>(Menu, Label);
		// A gtest ASSERT needs a function that returns void, so this is an EXPECT. It names the
		// missing label before ToSharedRef, which requires a valid pointer, is reached.
		EXPECT_TRUE(Found.IsValid()) << "no entry " << Label;
		return Found.ToSharedRef();
	}

	// Members rather than locals, so that both outlive OpenMenu; the submenu test destroys Window
	// itself after each case.
	TSharedPtr<SButton> Anchor;
	TSharedPtr<SWindow> Window;
};
} // namespace

TEST_F(FMultiBoxBuilderTest, MenuEntriesShowCheckedAndDisabledStatesAndAClickRunsTheActionAndClosesTheMenu)
{
	// Grid starts checked and Mode 1 selects Wireframe, so the first look at the menu covers a
	// checked toggle, a checked radio entry and an unchecked one.
	bool bGrid = true;
	int32 Mode = 1;
	int32 DisabledRuns = 0;
	// The true asks for the menu to close after a selection, which the last check relies on. There
	// is no command list, because the entries bring their own actions.
	FMenuBuilder Builder(true, nullptr);
	Builder.BeginSection(TEXT("View"), Text(TEXT("View")));
	// The can-execute delegate is left unbound, which counts as allowed: Grid is expected to be
	// enabled further down.
	Builder.AddMenuEntry(Text(TEXT("Grid")), FText(), FSlateIcon(),
						 FUIAction(FExecuteAction::CreateLambda([&bGrid]() { bGrid = !bGrid; }), FCanExecuteAction(),
								   FIsActionChecked::CreateLambda([&bGrid]() { return bGrid; })),
						 NAME_None, EUserInterfaceActionType::ToggleButton);
	// Index is captured by value and Mode by reference. Lit keeps 0 and Wireframe keeps 1 after
	// the loop variable has gone, while both read and write the same Mode.
	for (int32 Index = 0; Index < 2; ++Index)
	{
		Builder.AddMenuEntry(Text(Index == 0 ? TEXT("Lit") : TEXT("Wireframe")), FText(), FSlateIcon(),
							 FUIAction(FExecuteAction::CreateLambda([&Mode, Index]() { Mode = Index; }), FCanExecuteAction(),
									   FIsActionChecked::CreateLambda([&Mode, Index]() { return Mode == Index; })),
							 NAME_None, EUserInterfaceActionType::RadioButton);
	}
	Builder.EndSection();
	// Without a heading text the section adds a separator but no heading block, hence "| Locked"
	// in the expected text. The first section shows the reverse: a heading, and no separator, as
	// nothing stands before it.
	Builder.BeginSection(TEXT("Edit"));
	Builder.AddMenuEntry(Text(TEXT("Locked")), FText(), FSlateIcon(),
						 FUIAction(FExecuteAction::CreateLambda([&DisabledRuns]() { ++DisabledRuns; }),
								   FCanExecuteAction::CreateLambda([]() { return false; })));
	Builder.EndSection();
	EXPECT_EQ(DescribeBlocks(Builder.GetMultiBox().Get()), TEXT("#View Grid Lit Wireframe | Locked"));

	const TSharedRef<SWidget> Menu = OpenMenu(Builder);
	EXPECT_EQ(Entry(Menu, TEXT("Grid"))->GetCheckState(), ECheckBoxState::Checked);
	EXPECT_EQ(Entry(Menu, TEXT("Lit"))->GetCheckState(), ECheckBoxState::Unchecked);
	EXPECT_EQ(Entry(Menu, TEXT("Wireframe"))->GetCheckState(), ECheckBoxState::Checked);
	EXPECT_FALSE(Entry(Menu, TEXT("Locked"))->IsEnabled());
	EXPECT_TRUE(Entry(Menu, TEXT("Grid"))->IsEnabled());

	// A disabled entry takes no click and leaves the menu open.
	Click(CenterOf(Entry(Menu, TEXT("Locked"))));
	EXPECT_EQ(DisabledRuns, 0);
	EXPECT_TRUE(App().AnyMenusVisible());

	// Lit's action stores its index, so Mode goes from 1 to 0, and this time the menu closes.
	Click(CenterOf(Entry(Menu, TEXT("Lit"))));
	EXPECT_EQ(Mode, 0);
	EXPECT_FALSE(App().AnyMenusVisible());
}

TEST_F(FMultiBoxBuilderTest, CommandEntriesTakeTheirTextAndActionFromTheCommandList)
{
	int32 Renames = 0;
	bool bCanDelete = false;
	TSharedRef<FUICommandList> Commands = MakeShared<FUICommandList>();
	Commands->MapAction(FGenericCommands::Get().Rename, FExecuteAction::CreateLambda([&Renames]() { ++Renames; }));
	// Delete's action does nothing, since the test looks only at whether the command may run.
	// Rename is mapped without such a condition.
	Commands->MapAction(FGenericCommands::Get().Delete, FExecuteAction::CreateLambda([]() {}),
						FCanExecuteAction::CreateLambda([&bCanDelete]() { return bCanDelete; }));
	// The builder gets the command list here, so the entries below need to name just a command.
	FMenuBuilder Builder(true, Commands);
	Builder.AddMenuEntry(FGenericCommands::Get().Rename);
	Builder.AddMenuEntry(FGenericCommands::Get().Delete);
	// Unmapped in the list: shown, but disabled.
	Builder.AddMenuEntry(FGenericCommands::Get().Copy);
	const TSharedRef<SWidget> Menu = OpenMenu(Builder);

	// The label is read from the command rather than spelled out, so the lookup follows whatever
	// text was registered. The temporary FString lives until the end of the full expression, which
	// keeps the pointer made by * good during the call.
	const TSharedRef<SMenuEntryBlock> Rename = Entry(Menu, *FGenericCommands::Get().Rename->GetLabel().ToString());
	EXPECT_EQ(Rename->GetBlock().GetInputText().ToString(), FGenericCommands::Get().Rename->GetInputText().ToString());
	const TSharedRef<SMenuEntryBlock> Delete = Entry(Menu, *FGenericCommands::Get().Delete->GetLabel().ToString());
	EXPECT_FALSE(Delete->IsEnabled());
	// No tick comes between the change and the next check, so the entry has to ask the can-execute
	// delegate afresh instead of keeping an old answer.
	bCanDelete = true;
	EXPECT_TRUE(Delete->IsEnabled());
	EXPECT_FALSE(Entry(Menu, *FGenericCommands::Get().Copy->GetLabel().ToString())->IsEnabled());

	Click(CenterOf(Rename));
	EXPECT_EQ(Renames, 1);
}

TEST_F(FMultiBoxBuilderTest, SubMenusOpenBesideTheirEntryAndKeepOrCloseTheMenusAfterASelection)
{
	// The fields stand in the opposite order to the arguments of AddSubMenu, which takes the
	// open-on-click flag before the close-after-selection flag.
	struct FCase
	{
		bool bCloseAfterSelection;
		bool bOpenOnClick;
	};
	const FCase Cases[] = {{true, false}, {false, false}, {true, true}};
	for (const FCase& Case : Cases)
	{
		int32 Runs = 0;
		FMenuBuilder Builder(true, nullptr);
		Builder.AddMenuEntry(Text(TEXT("Plain")), FText(), FSlateIcon(), FUIAction(FExecuteAction::CreateLambda([]() {})));
		// The outer delegate fills the submenu later, when it is opened. Both lambdas capture Runs
		// by reference, and the inner one refers to the loop body's variable itself, so it stays
		// good after the outer call has returned.
		Builder.AddSubMenu(Text(TEXT("More")), FText(),
						   FNewMenuDelegate::CreateLambda(
							   [&Runs](FMenuBuilder& Sub)
							   { Sub.AddMenuEntry(Text(TEXT("Inner")), FText(), FSlateIcon(), FUIAction(FExecuteAction::CreateLambda([&Runs]() { ++Runs; }))); }),
						   Case.bOpenOnClick, FSlateIcon(), Case.bCloseAfterSelection);
		const TSharedRef<SWidget> Menu = OpenMenu(Builder);
		const TSharedRef<SMenuEntryBlock> More = Entry(Menu, TEXT("More"));
		MoveTo(CenterOf(More));
		// The count includes the root menu. Hovering alone gives 2 windows when the submenu opens
		// on hover, and leaves 1 when it waits for a click.
		EXPECT_EQ(App().GetMenuWindows().Num(), Case.bOpenOnClick ? 1 : 2);
		// In the hover case the submenu is already open, and the click must not close it; in the
		// click case this is what opens it. Both end with 2 windows.
		Click(CenterOf(More));
		ASSERT_EQ(App().GetMenuWindows().Num(), 2);
		const TSharedRef<SWindow> SubWindow = App().GetMenuWindows()[1];
		// One unit of slack lets the submenu overlap the entry's right edge slightly.
		EXPECT_GE(RectOf(SubWindow).Left, RectOf(More).Right - 1.0f);

		// Hovering another entry closes the submenu again; a click inside the submenu runs its entry.
		MoveTo(CenterOf(Entry(Menu, TEXT("Plain"))));
		EXPECT_EQ(App().GetMenuWindows().Num(), 1);
		Click(CenterOf(More));
		ASSERT_EQ(App().GetMenuWindows().Num(), 2);
		// The submenu's window is fetched from the list again, because the one found earlier was
		// closed by the hover over Plain.
		Click(CenterOf(Entry(App().GetMenuWindows()[1], TEXT("Inner"))));
		EXPECT_EQ(Runs, 1);
		EXPECT_EQ(App().AnyMenusVisible(), !Case.bCloseAfterSelection);
		// When the menus are kept open they would still be there for the next case. The window
		// goes too, since the next OpenMenu overwrites the member that refers to it.
		App().DismissAllMenus();
		App().DestroyWindowImmediately(Window.ToSharedRef());
	}
}

TEST_F(FMultiBoxBuilderTest, EscapeClosesEveryMenu)
{
	FMenuBuilder Builder(true, nullptr);
	Builder.AddMenuEntry(Text(TEXT("One")), FText(), FSlateIcon(), FUIAction(FExecuteAction::CreateLambda([]() {})));
	const TSharedRef<SWidget> Menu = OpenMenu(Builder);
	// The pushed menu takes the keyboard focus, which is how the Escape below reaches it. The cast
	// gives both sides of the comparison the same pointer type.
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), TSharedPtr<SWidget>(Menu));
	PressKey(EKeys::Escape);
	EXPECT_FALSE(App().AnyMenusVisible());
}

TEST_F(FMultiBoxBuilderTest, ExtendersAddTheirEntriesAtTheHooksOfSectionsAndEntries)
{
	TSharedRef<FExtender> Extender = MakeShared<FExtender>();
	// The delegate stores the pointer, not a copy of the text. That is enough here because the
	// labels are string literals, which live as long as the program.
	auto Add = [](const TCHAR* Label)
	{ return FMenuExtensionDelegate::CreateLambda([Label](FMenuBuilder& Builder) { Builder.AddMenuEntry(Text(Label), FText(), FSlateIcon(), FUIAction()); }); };
	// The extensions are added in a different order from the one expected in the menu, so the hook
	// and not the order of these calls must decide the place.
	Extender->AddMenuExtension(TEXT("Asset"), EExtensionHook::After, nullptr, Add(TEXT("AfterAsset")));
	Extender->AddMenuExtension(TEXT("Asset"), EExtensionHook::Before, nullptr, Add(TEXT("BeforeAsset")));
	Extender->AddMenuExtension(TEXT("Asset"), EExtensionHook::First, nullptr, Add(TEXT("FirstInAsset")));
	Extender->AddMenuExtension(TEXT("Save"), EExtensionHook::After, nullptr, Add(TEXT("AfterSave")));
	// No section or entry below has this name, so the expected text has no trace of its label.
	Extender->AddMenuExtension(TEXT("Missing"), EExtensionHook::After, nullptr, Add(TEXT("Never")));

	FMenuBuilder Builder(true, nullptr, Extender);
	Builder.BeginSection(TEXT("Asset"), Text(TEXT("Asset")));
	// The last argument is the name that the "Save" extension is matched against; the label merely
	// happens to read the same.
	Builder.AddMenuEntry(Text(TEXT("Save")), FText(), FSlateIcon(), FUIAction(), TEXT("Save"));
	Builder.EndSection();
	// The text is read without making a widget, so the extensions must already have been applied
	// by the building calls. Before lands ahead of the section's separator, First right behind the
	// heading, and After at the section's end without a separator of its own.
	EXPECT_EQ(DescribeBlocks(Builder.GetMultiBox().Get()), TEXT("BeforeAsset | #Asset FirstInAsset Save AfterSave AfterAsset"));
}

TEST_F(FMultiBoxBuilderTest, ToolBarButtonsArePaddedByTheStyleAndFollowTheirActions)
{
	bool bSnap = false;
	bool bCanBuild = false;
	int32 Builds = 0;
	FToolBarBuilder Builder(nullptr, FMultiBoxCustomization::None);
	// This name is the prefix of the style keys, so the block's padding is looked up as
	// "Menu.SToolBarButtonBlock.Padding", the key read again below.
	Builder.SetStyle(&FAppStyle::Get(), TEXT("Menu"));
	Builder.BeginSection(TEXT("Tools"));
	Builder.AddToolBarButton(FUIAction(FExecuteAction::CreateLambda([&Builds]() { ++Builds; }),
									   FCanExecuteAction::CreateLambda([&bCanBuild]() { return bCanBuild; })),
							 NAME_None, Text(TEXT("Build")));
	Builder.AddToolBarButton(FUIAction(FExecuteAction::CreateLambda([&bSnap]() { bSnap = !bSnap; }), FCanExecuteAction(),
									   FIsActionChecked::CreateLambda([&bSnap]() { return bSnap; })),
							 NAME_None, Text(TEXT("Snap")), FText(), FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("Icons.Lock")),
							 EUserInterfaceActionType::ToggleButton);
	Builder.EndSection();
	const TSharedRef<SWidget> ToolBar = Builder.MakeWidget();
	OpenWindow(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[ToolBar], FVector2D(400.0, 100.0));

	const TSharedRef<SToolBarButtonBlock> Build = FindWidgetByLabel<SToolBarButtonBlock>(ToolBar, TEXT("Build")).ToSharedRef();
	const TSharedRef<SToolBarButtonBlock> Snap = FindWidgetByLabel<SToolBarButtonBlock>(ToolBar, TEXT("Snap")).ToSharedRef();
	EXPECT_EQ(Build->GetBlockPadding(), FAppStyle::Get().GetMargin("Menu.SToolBarButtonBlock.Padding"));
	const TArray<TSharedRef<SButton>> Buttons = FindWidgetsOfType<SButton>(Build);
	// Stops the test here if the count is wrong, as Buttons[0] is read next.
	ASSERT_EQ(Buttons.Num(), 1);
	// The button sits inside the block by exactly the padding.
	EXPECT_FLOAT_EQ(RectOf(Buttons[0]).Left - RectOf(Build).Left, Build->GetBlockPadding().Left);

	EXPECT_FALSE(Build->IsEnabled());
	Click(CenterOf(Build));
	EXPECT_EQ(Builds, 0);
	// The same click now counts, with no tick in between: the button asks its delegate when it is
	// used.
	bCanBuild = true;
	Click(CenterOf(Build));
	EXPECT_EQ(Builds, 1);

	EXPECT_EQ(Snap->GetCheckState(), ECheckBoxState::Unchecked);
	Click(CenterOf(Snap));
	EXPECT_TRUE(bSnap);
	EXPECT_EQ(Snap->GetCheckState(), ECheckBoxState::Checked);
}

// A menu bar shows its titles in one row; a click on a title opens its pull-down below it, built when it opens, and
// a click on an entry runs the bar's command and closes the menu.
TEST_F(FMultiBoxBuilderTest, MenuBarTitlesOpenTheirPullDownMenusBelowThemAndTheEntriesRunTheBarsCommands)
{
	int32 Renames = 0;
	int32 Builds = 0;
	TSharedRef<FUICommandList> Commands = MakeShared<FUICommandList>();
	Commands->MapAction(FGenericCommands::Get().Rename, FExecuteAction::CreateLambda([&Renames]() { ++Renames; }));
	// The list goes to the bar alone. The pull-down's delegate names just a command, so the menu
	// builder it receives has to carry the bar's list for Rename to run.
	FMenuBarBuilder Bar(Commands);
	Bar.AddPullDownMenu(Text(TEXT("File")), Text(TEXT("Open the file menu")),
						FNewMenuDelegate::CreateLambda(
							[&Builds](FMenuBuilder& Menu)
							{
								++Builds;
								Menu.AddMenuEntry(FGenericCommands::Get().Rename);
							}));
	// Edit stays empty; it is there as the neighbour that File's position and its menu's position
	// are compared with.
	Bar.AddPullDownMenu(Text(TEXT("Edit")), FText(), FNewMenuDelegate::CreateLambda([](FMenuBuilder&) {}));
	const TSharedRef<SWidget> BarWidget = Bar.MakeWidget();
	Window = OpenWindow(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[BarWidget], FVector2D(400.0, 300.0));
	// The cast is unchecked and relies on the bar's widget being an SMultiBoxWidget.
	EXPECT_EQ(DescribeBlocks(*StaticCastSharedRef<SMultiBoxWidget>(BarWidget)->GetMultiBox()), TEXT("File Edit"));
	const TSharedPtr<SToolBarButtonBlock> File = FindWidgetByLabel<SToolBarButtonBlock>(BarWidget, TEXT("File"));
	const TSharedPtr<SToolBarButtonBlock> Edit = FindWidgetByLabel<SToolBarButtonBlock>(BarWidget, TEXT("Edit"));
	ASSERT_TRUE(File.IsValid() && Edit.IsValid());
	EXPECT_NEAR(RectOf(File.ToSharedRef()).Top, RectOf(Edit.ToSharedRef()).Top, 0.5) << "the titles share one row";
	EXPECT_LT(RectOf(File.ToSharedRef()).Right, RectOf(Edit.ToSharedRef()).Left + 0.5);
	EXPECT_EQ(Builds, 0) << "a pull-down is built when it opens";

	Click(CenterOf(File.ToSharedRef()));
	ASSERT_EQ(App().GetMenuWindows().Num(), 1);
	EXPECT_EQ(Builds, 1);
	const TSharedRef<SWindow> Menu = App().GetMenuWindows()[0];
	// Below its title's button, which the block pads by a few units.
	EXPECT_GT(RectOf(Menu).Top, CenterOf(File.ToSharedRef()).Y) << "the menu opens below its title";
	// With the check above, the menu's top has to lie between the middle of File and its bottom
	// edge, give or take half a unit.
	EXPECT_LE(RectOf(Menu).Top, RectOf(File.ToSharedRef()).Bottom + 0.5) << "the menu opens below its title";
	EXPECT_LT(RectOf(Menu).Left, RectOf(Edit.ToSharedRef()).Left) << "the menu opens under File, not under Edit";
	// The search starts at the popup's window, because the bar made the pull-down's widget and the
	// test holds no other reference to it.
	const TSharedRef<SMenuEntryBlock> Rename = Entry(Menu, *FGenericCommands::Get().Rename->GetLabel().ToString());
	Click(CenterOf(Rename));
	EXPECT_EQ(Renames, 1);
	EXPECT_FALSE(App().AnyMenusVisible());
}
