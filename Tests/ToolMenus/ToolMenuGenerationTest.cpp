/*
 * Registers menus and tool bars with ToolMenus, generates their widgets and checks the blocks that
 * come out. DescribeBlocks turns a generated widget into one line of text, which makes order,
 * headings and separators easy to compare. One test also opens the menu in a real window and
 * clicks through it, to see that actions, disabled entries and submenus behave. The others cover
 * inheritance from a parent menu, unknown names and the placing of sections.
 */
#include "Framework/MultiBox/SMenuEntryBlock.h"
#include "Framework/MultiBox/SMultiBoxWidget.h"
#include "Framework/MultiBox/SToolBarButtonBlock.h"
#include "Modules/ModuleManager.h"
#include "SlateTestFixture.h"
#include "ToolMenus.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "WidgetTreeSearch.h"
#include "Widgets/Layout/SBox.h"

namespace
{
FText Text(const TCHAR* String)
{
	return FText::FromString(String);
}

// Walks the blocks in order and joins them with spaces: a separator becomes "|", a heading gets a
// leading "#", and anything else gives its label. A heading "Asset Actions" followed by the entry
// "Always" reads "#Asset Actions Always". The cast is unchecked, so the widget must be a multi
// box, as GenerateWidget returns in these tests.
FString DescribeBlocks(const TSharedRef<SWidget>& Widget)
{
	const TSharedRef<SMultiBoxWidget> Box = StaticCastSharedRef<SMultiBoxWidget>(Widget);
	FString Result;
	for (const TSharedRef<const FMultiBlock>& Block : Box->GetMultiBox()->GetBlocks())
	{
		Result += Result.IsEmpty() ? TEXT("") : TEXT(" ");
		Result += Block->Type == EMultiBlockType::Separator ? FString(TEXT("|"))
				  : Block->Type == EMultiBlockType::Heading ? TEXT("#") + Block->GetLabel().ToString()
															: Block->GetLabel().ToString();
	}
	return Result;
}

class FToolMenuGenerationTest : public FSlateTestFixture
{
protected:
	virtual void SetUp() override
	{
		// Slate is set up before the module loads, and TearDown goes the other way round, so the
		// module never outlives the application it works with.
		FSlateTestFixture::SetUp();
		FModuleManager::Get().LoadModuleChecked(TEXT("ToolMenus"));
	}
	virtual void TearDown() override
	{
		FModuleManager::Get().UnloadModule(TEXT("ToolMenus"));
		FSlateTestFixture::TearDown();
	}

	TSharedRef<SWidget> Open(const TSharedRef<SWidget>& Menu)
	{
		// A menu is pushed from a widget that is already in a window, because the path to that
		// widget tells Slate which window owns the popup. This small box serves as that widget.
		const TSharedRef<SWidget> Anchor = SNew(SBox).WidthOverride(50.0f).HeightOverride(20.0f);
		OpenWindow(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Anchor], FVector2D(300.0, 200.0));
		FWidgetPath Path;
		App().FindPathToWidget(Anchor, Path);
		App().PushMenu(Anchor, Path, Menu, FVector2D(10.0, 30.0), FPopupTransitionEffect(FPopupTransitionEffect::ContextMenu));
		// Lays the menu out, so that callers can find the centres of its entries and click them.
		App().Tick(0.0f);
		return Menu;
	}
};

// Registers a context menu whose dynamic entry adds its entries only for a context that holds a UToolMenu object
// (any object class serves as a context; this one is at hand in the module).
void RegisterAssetMenu(bool& bChecked, int32& Runs, FString& SubMenuContextName)
{
	// The lambdas below keep references to the three arguments, so the caller's variables must
	// live for as long as the menu can be generated or clicked.
	UToolMenu* Menu = UToolMenus::Get()->RegisterMenu(TEXT("Test.AssetContextMenu"));
	FToolMenuSection& Section = Menu->FindOrAddSection(TEXT("GetAssetActions"), Text(TEXT("Asset Actions")));
	// Adds 1 where the disabled entry would add 100, so the value of Runs shows which action ran.
	Section.AddMenuEntry(TEXT("Always"), Text(TEXT("Always")), FText(), FSlateIcon(), FUIAction(FExecuteAction::CreateLambda([&Runs]() { ++Runs; })));
	Section.AddDynamicEntry(
		TEXT("Dynamic"),
		FNewToolMenuSectionDelegate::CreateLambda(
			[&bChecked, &Runs, &SubMenuContextName](FToolMenuSection& InSection)
			{
				// This runs each time the menu is generated, not when it is registered, so the
				// same registration can give different entries for different contexts.
				UToolMenu* Context = InSection.FindContext<UToolMenu>();
				if (!Context)
				{
					return;
				}
				// The action and the check state use the same variable, so a click shows up both
				// in the mark and in the caller's flag. The empty can-execute delegate leaves the
				// entry enabled.
				InSection.AddMenuEntry(TEXT("Toggle"), Text(TEXT("Toggle")), FText(), FSlateIcon(),
									   FUIAction(FExecuteAction::CreateLambda([&bChecked]() { bChecked = !bChecked; }), FCanExecuteAction(),
												 FIsActionChecked::CreateLambda([&bChecked]() { return bChecked; })),
									   EUserInterfaceActionType::ToggleButton);
				InSection.AddMenuEntry(TEXT("Disabled"), Text(TEXT("Disabled")), FText(), FSlateIcon(),
									   FUIAction(FExecuteAction::CreateLambda([&Runs]() { Runs += 100; }),
												 FCanExecuteAction::CreateLambda([]() { return false; })));
				InSection.AddSubMenu(TEXT("Sub"), Text(TEXT("Sub")), FText(),
									 FNewToolMenuDelegate::CreateLambda(
										 [&SubMenuContextName](UToolMenu* SubMenu)
										 {
											 // Looks the context up from the submenu itself, which
											 // succeeds only if the context was handed on from the
											 // parent menu. "none" is recorded otherwise.
											 const UToolMenu* SubContext = SubMenu->FindContext<UToolMenu>();
											 SubMenuContextName = SubContext ? SubContext->GetName() : FString(TEXT("none"));
											 SubMenu->AddSection(TEXT("Inner")).AddMenuEntry(TEXT("Inner"), Text(TEXT("Inner")), FText(), FSlateIcon(), FUIAction());
										 }));
			}));
}
} // namespace

TEST_F(FToolMenuGenerationTest, GeneratedMenusExpandDynamicEntriesForTheirContextAndRunTheirActions)
{
	// Starts true so that one click on the toggle must turn it false.
	bool bChecked = true;
	int32 Runs = 0;
	FString SubMenuContextName;
	RegisterAssetMenu(bChecked, Runs, SubMenuContextName);

	// Without a context object the dynamic entry adds nothing.
	EXPECT_EQ(DescribeBlocks(UToolMenus::Get()->GenerateWidget(TEXT("Test.AssetContextMenu"), FToolMenuContext())), TEXT("#Asset Actions Always"));

	// The name matters: the submenu reports it back, which proves that it received this very
	// object. It is used purely as a context and is not registered as a menu.
	UToolMenu* ContextObject = NewObject<UToolMenu>(GetTransientPackage(), TEXT("SelectionContext"));
	const TSharedRef<SWidget> Menu = Open(UToolMenus::Get()->GenerateWidget(TEXT("Test.AssetContextMenu"), FToolMenuContext(ContextObject)));
	EXPECT_EQ(DescribeBlocks(Menu), TEXT("#Asset Actions Always Toggle Disabled Sub"));

	const TSharedRef<SMenuEntryBlock> Toggle = FindWidgetByLabel<SMenuEntryBlock>(Menu, TEXT("Toggle")).ToSharedRef();
	const TSharedRef<SMenuEntryBlock> Disabled = FindWidgetByLabel<SMenuEntryBlock>(Menu, TEXT("Disabled")).ToSharedRef();
	EXPECT_EQ(Toggle->GetCheckState(), ECheckBoxState::Checked);
	EXPECT_FALSE(Disabled->IsEnabled());
	// The click must neither run the action nor close the menu, since the next step still uses the
	// open menu.
	Click(CenterOf(Disabled));
	EXPECT_EQ(Runs, 0);

	// The submenu is generated when it opens, with the same context.
	Click(CenterOf(FindWidgetByLabel<SMenuEntryBlock>(Menu, TEXT("Sub")).ToSharedRef()));
	// The context menu and its submenu each have a window, the submenu's being the second. The
	// assertion stops the test before index 1 is read if it did not open.
	ASSERT_EQ(App().GetMenuWindows().Num(), 2);
	EXPECT_EQ(SubMenuContextName, TEXT("SelectionContext"));
	EXPECT_TRUE(FindWidgetByLabel<SMenuEntryBlock>(App().GetMenuWindows()[1], TEXT("Inner")).IsValid());

	// Clicks an entry of the parent menu while the submenu is open. Running it flips the flag and
	// dismisses both levels.
	Click(CenterOf(Toggle));
	EXPECT_FALSE(bChecked);
	EXPECT_FALSE(App().AnyMenusVisible());
}

TEST_F(FToolMenuGenerationTest, ToolBarMenusBecomeToolBarsWithTheirParentsSectionsFirst)
{
	UToolMenus* ToolMenus = UToolMenus::Get();
	// Name and label are the same text, so the description below shows the names used here.
	auto Button = [](const TCHAR* Name) { return FToolMenuEntry::InitToolBarButton(Name, FUIAction(), Text(Name), FText(), FSlateIcon()); };
	ToolMenus->RegisterMenu(TEXT("Test.BaseToolBar"), NAME_None, EMultiBoxType::ToolBar)->AddSection(TEXT("Asset")).AddEntry(Button(TEXT("Save")));
	UToolMenu* Child = ToolMenus->RegisterMenu(TEXT("Test.MeshToolBar"), TEXT("Test.BaseToolBar"), EMultiBoxType::ToolBar);
	Child->AddSection(TEXT("Mesh")).AddEntry(Button(TEXT("Collision")));
	// Asset also exists in the parent, so Browse joins Save there instead of starting a section of
	// its own.
	Child->AddSection(TEXT("Asset")).AddEntry(Button(TEXT("Browse")));
	// A parent chain that loops back ends where it repeats.
	ToolMenus->FindMenu(TEXT("Test.BaseToolBar"))->MenuParent = TEXT("Test.MeshToolBar");

	const TSharedRef<SWidget> ToolBar = ToolMenus->GenerateWidget(TEXT("Test.MeshToolBar"), FToolMenuContext());
	// The parent's Asset section leads although the child added Mesh first, and the parent's entry
	// comes before the child's within it. Each button appears once, so the looped parent chain
	// adds nothing twice.
	EXPECT_EQ(DescribeBlocks(ToolBar), TEXT("Save Browse | Collision"));
	EXPECT_EQ(FindWidgetsOfType<SToolBarButtonBlock>(ToolBar).Num(), 3);
	EXPECT_EQ(FindWidgetsOfType<SMenuEntryBlock>(ToolBar).Num(), 0);
}

TEST_F(FToolMenuGenerationTest, AnUnknownMenuGeneratesAnEmptyMenu)
{
	// An unregistered name still yields a valid widget, just one without blocks.
	const TSharedRef<SWidget> Menu = UToolMenus::Get()->GenerateWidget(TEXT("Test.Nobody"), FToolMenuContext());
	EXPECT_EQ(DescribeBlocks(Menu), TEXT(""));
}

// First sections lead the generated menu and Last sections close it, wherever they were added (also from a parent
// menu, or by a later FindOrAddSection that names the position); the rest keep the order they were added in.
TEST_F(FToolMenuGenerationTest, SectionsPlacedFirstOrLastLeadOrCloseTheGeneratedMenu)
{
	UToolMenus* ToolMenus = UToolMenus::Get();
	const auto AddNamed = [](UToolMenu* Menu, const TCHAR* Section, EToolMenuInsertType Position)
	{
		// The section and its single entry share a name, so each label in the description shows
		// where its section ended up.
		Menu->FindOrAddSection(Section, FText(), FToolMenuInsert(NAME_None, Position))
			.AddMenuEntry(Section, Text(Section), FText(), FSlateIcon(), FUIAction());
	};
	UToolMenu* Base = ToolMenus->RegisterMenu(TEXT("Test.PlacedBase"));
	// Added first but marked Last, so it has to come after sections added later, including those
	// of the child menu.
	AddNamed(Base, TEXT("BaseCommon"), EToolMenuInsertType::Last);
	AddNamed(Base, TEXT("BaseDefault"), EToolMenuInsertType::Default);
	UToolMenu* Menu = ToolMenus->RegisterMenu(TEXT("Test.Placed"), TEXT("Test.PlacedBase"));
	AddNamed(Menu, TEXT("Closing"), EToolMenuInsertType::Last);
	AddNamed(Menu, TEXT("Plain"), EToolMenuInsertType::Default);
	AddNamed(Menu, TEXT("Leading"), EToolMenuInsertType::First);
	AddNamed(Menu, TEXT("Later"), EToolMenuInsertType::Default);
	// Naming a position again moves the section; naming none keeps the one it has.
	Menu->FindOrAddSection(TEXT("Plain"), FText(), FToolMenuInsert(NAME_None, EToolMenuInsertType::First));
	// Gives no position, so Closing must remain Last.
	Menu->FindOrAddSection(TEXT("Closing"));

	// With the parent's sections first, the order of adding is BaseCommon, BaseDefault, Closing,
	// Plain, Leading, Later. First takes Plain and Leading, Last takes BaseCommon and Closing, and
	// BaseDefault and Later stay between. Plain precedes Leading although it was moved to First
	// afterwards, because order within a group follows when the section was added.
	EXPECT_EQ(DescribeBlocks(ToolMenus->GenerateWidget(TEXT("Test.Placed"), FToolMenuContext())),
			  TEXT("Plain | Leading | BaseDefault | Later | BaseCommon | Closing"));
}
