/*
 * Tests the life of an asset editor from opening to closing: its window, tabs, saved layout,
 * toolbar and commands. FThreeTabToolkit is a small editor that records which tabs it spawns and
 * unregisters. The fixture starts Slate, points the global layout ini at a scratch file and
 * creates an asset; a test then opens the toolkit, acts on its tab manager or commands, and closes
 * it before TearDown shuts Slate down. An arrangement passes from one opening to the next through
 * the ini file, stored under the name of the layout.
 */
#include "ContentBrowserModule.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Docking/LayoutService.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "Framework/MultiBox/SToolBarButtonBlock.h"
#include "HAL/FileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/Paths.h"
#include "IContentBrowserSingleton.h"
#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "Toolkits/AssetEditorCommonCommands.h"
#include "Toolkits/AssetEditorToolkit.h"
#include "Toolkits/GlobalEditorCommonCommands.h"
#include "Tools/AssetEditorTestTypes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Text/STextBlock.h"
#include "WidgetTreeSearch.h"

#include <gtest/gtest.h>

namespace
{
// These names end up in the saved layout text, where a test looks for "TestEditor.Hulls"
// literally.
const FName ViewportTabId(TEXT("TestEditor.Viewport"));
const FName HullsTabId(TEXT("TestEditor.Hulls"));
const FName DetailsTabId(TEXT("TestEditor.Details"));

// An editor with three tabs in the arrangement of a collision editor: the viewport left, the hull list above the
// details on the right.
class FThreeTabToolkit : public FAssetEditorToolkit
{
public:
	// The name given to the layout is the key under which it is saved, and the tests repeat it.
	// Sizes are shares among siblings: the right column takes 0.3 of the row, and within it the
	// hull list takes 0.35 of the height. The order of the splits is also the order in which the
	// tests expect the tabs to spawn.
	FThreeTabToolkit()
	{
		// clang-format off
		StandaloneDefaultLayout = FTabManager::NewLayout(TEXT("Test_ThreeTabs_v1"))
			->AddArea(FTabManager::NewPrimaryArea()->SetOrientation(Orient_Vertical)
				->Split(FTabManager::NewSplitter()->SetOrientation(Orient_Horizontal)->SetSizeCoefficient(0.9f)
					->Split(FTabManager::NewStack()->SetSizeCoefficient(0.7f)->SetHideTabWell(true)->AddTab(ViewportTabId, ETabState::OpenedTab))
					->Split(FTabManager::NewSplitter()->SetOrientation(Orient_Vertical)->SetSizeCoefficient(0.3f)
						->Split(FTabManager::NewStack()->SetSizeCoefficient(0.35f)->AddTab(HullsTabId, ETabState::OpenedTab))
						->Split(FTabManager::NewStack()->SetSizeCoefficient(0.65f)->AddTab(DetailsTabId, ETabState::OpenedTab)))));
		// clang-format on
	}

	virtual FName GetToolkitFName() const override { return TEXT("ThreeTabs"); }
	virtual FText GetBaseToolkitName() const override { return INVTEXT("Three Tabs"); }

	// The category has to be set before the loop, because ToSharedRef needs a valid pointer.
	// CreateSP needs an object that a shared pointer already owns, so this cannot run from the
	// constructor.
	virtual void RegisterTabSpawners(const TSharedRef<FTabManager>& InTabManager) override
	{
		FAssetEditorToolkit::RegisterTabSpawners(InTabManager);
		WorkspaceMenuCategory = InTabManager->AddLocalWorkspaceMenuCategory(GetBaseToolkitName());
		for (const FName Id : {ViewportTabId, HullsTabId, DetailsTabId})
		{
			InTabManager->RegisterTabSpawner(Id, FOnSpawnTab::CreateSP(this, &FThreeTabToolkit::SpawnTab))
				.SetDisplayName(FText::FromName(Id))
				.SetGroup(WorkspaceMenuCategory.ToSharedRef());
		}
	}
	virtual void UnregisterTabSpawners(const TSharedRef<FTabManager>& InTabManager) override
	{
		// The editor's own spawners go before those of the base class, the reverse of
		// registration. The IDs are recorded so that a test can see that closing the editor got
		// here.
		for (const FName Id : {ViewportTabId, HullsTabId, DetailsTabId})
		{
			Unregistered.Add(Id);
			InTabManager->UnregisterTabSpawner(Id);
		}
		FAssetEditorToolkit::UnregisterTabSpawners(InTabManager);
	}

	TSharedRef<SDockTab> SpawnTab(const FSpawnTabArgs& Args)
	{
		// One function serves the three tabs and tells them apart by the ID in Args. The IDs are
		// kept in the order of the calls.
		Spawned.Add(Args.GetTabId().TabType);
		return SNew(SDockTab).Label(FText::FromName(Args.GetTabId().TabType))[SNew(STextBlock).Text(INVTEXT("content"))];
	}

	// Lets a test choose when the mode manager is made, as opening the editor does not make one.
	void CreateModeManager() { CreateEditorModeManager(); }

	TArray<FName> Spawned;
	TArray<FName> Unregistered;
};

class FAssetEditorToolkitTest : public ::testing::Test
{
protected:
	virtual void SetUp() override
	{
		FSlateApplication::Create();
		SavedLayoutIni = GEditorLayoutIni;
		// The file is named after the running test, so a layout saved by another test is not
		// picked up.
		GEditorLayoutIni = FPaths::ProjectIntermediateDir() + TEXT("Tests/Toolkits/") +
						   ::testing::UnitTest::GetInstance()->current_test_info()->name() + TEXT(".ini");
		IFileManager::Get().Delete(*GEditorLayoutIni);
		// Flushing with true also drops the cached copy, so a later read goes to the disk, where
		// the file is now gone.
		GConfig->Flush(true, GEditorLayoutIni);
		// The test's name is part of the object's name, so that two tests do not ask for the same
		// object in the transient package.
		Asset = NewObject<UTestEditedAsset>(
			GetTransientPackage(),
			FName(FString(TEXT("SM_Crate_")) + ::testing::UnitTest::GetInstance()->current_test_info()->name()));
		// Asset is a raw pointer that the garbage collector does not see; the root set keeps the
		// object alive until TearDown.
		Asset->AddToRoot();
	}
	virtual void TearDown() override
	{
		Asset->RemoveFromRoot();
		// The flush comes before the delete, because it may write pending changes and would bring
		// the file back. The global path must still be the scratch one here, so it is restored
		// afterwards.
		GConfig->Flush(true, GEditorLayoutIni);
		IFileManager::Get().Delete(*GEditorLayoutIni);
		GEditorLayoutIni = SavedLayoutIni;
		FSlateApplication::Shutdown();
	}

	// A shared reference owns the toolkit before InitAssetEditor runs, which the CreateSP bindings
	// need. The tick then lets Slate lay out the new window before a test looks at it.
	TSharedRef<FThreeTabToolkit> OpenEditor()
	{
		TSharedRef<FThreeTabToolkit> Toolkit = MakeShared<FThreeTabToolkit>();
		Toolkit->InitAssetEditor(EToolkitMode::Standalone, nullptr, TEXT("ThreeTabs"), {Asset});
		FSlateApplication::Get().Tick(0.0f);
		return Toolkit;
	}

	// Returns the ID of the tab in front in the stack that holds TabId. Without such a stack the
	// result is a default ID, which fails the comparison with a real one instead of following a
	// null pointer.
	static FTabId StackFrontOf(const FThreeTabToolkit& Toolkit, FName TabId)
	{
		const TSharedPtr<FTabManager::FStack> Stack = Toolkit.GetTabManager()->FindStackOf(FTabId(TabId));
		return Stack.IsValid() ? Toolkit.GetTabManager()->GetForegroundTab(*Stack)->GetLayoutIdentifier() : FTabId();
	}

	FString SavedLayoutIni;
	UTestEditedAsset* Asset = nullptr;
};
} // namespace

TEST_F(FAssetEditorToolkitTest, TheEditorOpensItsWindowWithTheThreeTabsOfItsDefaultLayout)
{
	const TSharedRef<FThreeTabToolkit> Toolkit = OpenEditor();
	ASSERT_TRUE(Toolkit->GetWindow().IsValid());
	EXPECT_EQ(Toolkit->GetWindow()->GetTitle().ToString(), FString(TEXT("Three Tabs - ")) + Asset->GetName());
	EXPECT_EQ(Toolkit->Spawned, (TArray<FName>{ViewportTabId, HullsTabId, DetailsTabId}));
	for (const FName Id : {ViewportTabId, HullsTabId, DetailsTabId})
	{
		const TSharedPtr<SDockTab> Tab = Toolkit->GetTabManager()->FindExistingLiveTab(FTabId(Id));
		ASSERT_TRUE(Tab.IsValid()) << *Id.ToString();
		EXPECT_EQ(Tab->GetParentWindow(), Toolkit->GetWindow());
		// The default layout gives each of the three tabs a stack of its own, so they can be in
		// front at the same time.
		EXPECT_TRUE(Tab->IsForeground());
	}
	const TArray<TSharedRef<FWorkspaceItem>> Groups = Toolkit->GetTabManager()->GetLocalWorkspaceMenuRoot()->GetChildItems();
	// The spawners share one category, so the root has a single group with three entries under it.
	ASSERT_EQ(Groups.Num(), 1);
	EXPECT_EQ(Groups[0]->GetDisplayName().ToString(), FString(TEXT("Three Tabs")));
	EXPECT_EQ(Groups[0]->GetChildItems().Num(), 3);

	// The test holds its own reference, because closing releases the toolkit's while the spawners
	// are still to be checked.
	const TSharedPtr<FTabManager> Manager = Toolkit->GetTabManager();
	ASSERT_TRUE(Manager.IsValid());
	ASSERT_TRUE(Toolkit->CloseWindow());
	EXPECT_EQ(Toolkit->Unregistered, (TArray<FName>{ViewportTabId, HullsTabId, DetailsTabId}));
	EXPECT_FALSE(Manager->HasTabSpawner(HullsTabId));
	EXPECT_FALSE(Toolkit->GetTabManager().IsValid());
}

TEST_F(FAssetEditorToolkitTest, AMovedTabIsWhereTheUserLeftItWhenTheEditorOpensAgain)
{
	{
		const TSharedRef<FThreeTabToolkit> Toolkit = OpenEditor();
		ASSERT_TRUE(Toolkit->GetTabManager()->MoveTabToStackOf(FTabId(HullsTabId), FTabId(DetailsTabId)));
		// The moved tab comes to the front of the stack it joins, so asking for the stack of the
		// details yields the hull list.
		EXPECT_EQ(StackFrontOf(*Toolkit, DetailsTabId), FTabId(HullsTabId));
		ASSERT_TRUE(Toolkit->CloseWindow());
	}
	FSlateApplication::Get().Tick(0.0f);
	// The arrangement is in the file, not only in memory.
	GConfig->Flush(true, GEditorLayoutIni);
	FString Saved;
	// The flush dropped the cached copy, so this read has to load the file again.
	ASSERT_TRUE(
		GConfig->GetString(FLayoutSaveRestore::GetLayoutSectionName(), TEXT("Test_ThreeTabs_v1"), Saved, GEditorLayoutIni));

	const TSharedRef<FThreeTabToolkit> Reopened = OpenEditor();
	EXPECT_EQ(Reopened->Spawned.Num(), 3);
	const TSharedPtr<FTabManager::FStack> Stack = Reopened->GetTabManager()->FindStackOf(FTabId(HullsTabId));
	ASSERT_TRUE(Stack.IsValid());
	EXPECT_EQ(Stack, Reopened->GetTabManager()->FindStackOf(FTabId(DetailsTabId))) << "the hull list shares the details' stack";
	ASSERT_EQ(Stack->GetTabs().Num(), 2);
	// The moved tab was added behind the details, so these have index 0 and the hull list index 1.
	// That it is also in front is a separate part of the saved state, checked next.
	EXPECT_EQ(Stack->GetTabs()[1].TabId, FTabId(HullsTabId));
	EXPECT_EQ(StackFrontOf(*Reopened, DetailsTabId), FTabId(HullsTabId));
	EXPECT_TRUE(Reopened->GetTabManager()->FindExistingLiveTab(FTabId(ViewportTabId))->IsForeground());
	Reopened->CloseWindow();
}

TEST_F(FAssetEditorToolkitTest, ADamagedSavedLayoutOpensTheDefaultLayoutWithAWarning)
{
	// This text is well-formed JSON with the expected name and version, but its area holds nothing
	// besides its type, so what gets refused is the content of the layout.
	GConfig->SetString(FLayoutSaveRestore::GetLayoutSectionName(), TEXT("Test_ThreeTabs_v1"),
					   TEXT("{\"Type\":\"Layout\",\"Version\":1,\"Name\":\"Test_ThreeTabs_v1\",\"Areas\":[{\"Type\":\"Area\"}]}"),
					   GEditorLayoutIni);
	GConfig->Flush(true, GEditorLayoutIni);
	// The capture has to exist before the editor opens, since the warning is logged while opening.
	FOutputDeviceCapture Log;
	const TSharedRef<FThreeTabToolkit> Toolkit = OpenEditor();
	EXPECT_TRUE(Log.Contains(TEXT("The saved layout Test_ThreeTabs_v1")));
	EXPECT_EQ(Toolkit->Spawned, (TArray<FName>{ViewportTabId, HullsTabId, DetailsTabId}));
	// Two different stacks are the mark of the default layout; the test before this one ends with
	// both tabs in one.
	EXPECT_NE(Toolkit->GetTabManager()->FindStackOf(FTabId(HullsTabId)),
			  Toolkit->GetTabManager()->FindStackOf(FTabId(DetailsTabId)));
	Toolkit->CloseWindow();
}

TEST_F(FAssetEditorToolkitTest, DestroyingTheWindowClosesTheEditorAndSavesItsLayout)
{
	const TSharedRef<FThreeTabToolkit> Toolkit = OpenEditor();
	// Closing a tab first makes the arrangement differ from the default, so the ClosedTab state
	// found below must come from this session.
	Toolkit->GetTabManager()->FindExistingLiveTab(FTabId(HullsTabId))->RequestCloseTab();
	Toolkit->GetWindow()->RequestDestroyWindow();
	// Slate carries out a requested destroy during its tick and not within the call.
	FSlateApplication::Get().Tick(0.0f);
	EXPECT_TRUE(Toolkit->IsClosed());
	EXPECT_FALSE(Toolkit->GetWindow().IsValid());
	FString Saved;
	ASSERT_TRUE(
		GConfig->GetString(FLayoutSaveRestore::GetLayoutSectionName(), TEXT("Test_ThreeTabs_v1"), Saved, GEditorLayoutIni));
	// The match is on the exact text, so it depends on the order of the fields and on the absence
	// of spaces.
	EXPECT_TRUE(Saved.Contains(TEXT("{\"TabId\":\"TestEditor.Hulls\",\"TabState\":\"ClosedTab\"}"))) << *Saved;
}

TEST_F(FAssetEditorToolkitTest, TheWindowToolbarIsBuiltFromTheExtendersAtTheAssetHookAndRebuiltOnRequest)
{
	const TSharedRef<FThreeTabToolkit> Toolkit = MakeShared<FThreeTabToolkit>();
	int32 Builds = 0;
	const TSharedRef<FExtender> Extender = MakeShared<FExtender>();
	Extender->AddToolBarExtension(TEXT("Asset"), EExtensionHook::After, Toolkit->GetToolkitCommands(),
								  FToolBarExtensionDelegate::CreateLambda(
									  [&Builds](FToolBarBuilder& Builder)
									  {
										  ++Builds;
										  Builder.AddToolBarButton(FUIAction(), NAME_None, INVTEXT("Probe"));
									  }));
	const TSharedRef<FExtender> Elsewhere = MakeShared<FExtender>();
	// The toolbar is expected to have no hook of this name, so a call would mean that extenders
	// run without their hook being matched.
	Elsewhere->AddToolBarExtension(TEXT("Other"), EExtensionHook::After, nullptr,
								   FToolBarExtensionDelegate::CreateLambda([](FToolBarBuilder&) { ADD_FAILURE(); }));
	// The extenders go in before InitAssetEditor, which builds the first toolbar and would
	// otherwise miss them.
	Toolkit->AddToolbarExtender(Extender);
	Toolkit->AddToolbarExtender(Elsewhere);
	// Nothing is built before the window exists.
	Toolkit->RegenerateMenusAndToolbars();
	EXPECT_EQ(Builds, 0);

	Toolkit->InitAssetEditor(EToolkitMode::Standalone, nullptr, TEXT("ThreeTabs"), {Asset});
	EXPECT_EQ(Builds, 1);
	// First keeps the old widget alive, so the new one cannot receive the same address and the
	// comparison below is meaningful.
	const TSharedPtr<SWidget> First = Toolkit->GetToolbarWidget();
	ASSERT_TRUE(First.IsValid());
	Toolkit->RegenerateMenusAndToolbars();
	EXPECT_EQ(Builds, 2);
	EXPECT_NE(Toolkit->GetToolbarWidget(), First);

	Toolkit->RemoveToolbarExtender(Extender);
	Toolkit->RegenerateMenusAndToolbars();
	// Without its extender the delegate no longer takes part in a rebuild, so the count stays at
	// 2.
	EXPECT_EQ(Builds, 2);
	Toolkit->CloseWindow();
	EXPECT_FALSE(Toolkit->GetToolbarWidget().IsValid());
}

TEST_F(FAssetEditorToolkitTest, SetEditingObjectReplacesTheEditedObjectAndTheModeManagerIsTheEditorsOwn)
{
	const TSharedRef<FThreeTabToolkit> Toolkit = OpenEditor();
	EXPECT_FALSE(Toolkit->GetEditorModeManagerPtr().IsValid());
	Toolkit->CreateModeManager();
	EXPECT_TRUE(Toolkit->GetEditorModeManagerPtr().IsValid());
	UTestEditedAsset* Replacement = NewObject<UTestEditedAsset>(GetTransientPackage());
	Toolkit->SetEditingObject(Replacement);
	// The array holds the replacement alone, which shows that the old asset was taken out and not
	// just joined by the new one.
	EXPECT_EQ(Toolkit->GetEditingObjects(), TArray<UObject*>({Replacement}));
	Toolkit->CloseWindow();
}

namespace
{
// A content root in a scratch folder of this test, so that saves never touch the project's Content.
struct FScratchContentRoot
{
	FScratchContentRoot()
	{
		// The trailing slash matters, as file paths are made by appending the file name directly.
		// Leftovers of an aborted run are deleted before the folder is mounted.
		Folder = FPaths::ConvertRelativePathToFull(FPaths::ProjectIntermediateDir() + TEXT("Tests/ToolkitSave/"));
		IFileManager::Get().DeleteDirectory(*Folder, false, true);
		IFileManager::Get().MakeDirectory(*Folder, true);
		FPackageName::RegisterMountPoint(TEXT("/ToolkitSave/"), Folder);
	}
	~FScratchContentRoot()
	{
		// The mount point goes first, so that no package path leads to a folder that has been
		// deleted.
		FPackageName::UnRegisterMountPoint(TEXT("/ToolkitSave/"), Folder);
		IFileManager::Get().DeleteDirectory(*Folder, false, true);
	}
	FString Folder;
};

// The first press of the toolkit's commands bound to Key with Control held.
bool PressControl(FAssetEditorToolkit& Toolkit, const FKey& Key)
{
	// The third flag is the left Control key. The result is false when no bound command handles
	// the key, so a test can assert on it.
	return Toolkit.GetToolkitCommands()->ProcessCommandBindings(
		FKeyEvent(Key, FModifierKeysState(false, false, true, false, false, false, false, false, false)));
}
} // namespace

// Every asset editor saves its asset without asking (Ctrl+S or its Save button), browses to it (Ctrl+B), shows "*"
// on its tab while the package has unsaved changes, and closes from its tab's close button.
TEST_F(FAssetEditorToolkitTest, TheEditorSavesItsAssetBrowsesToItAndMarksItsTabWhileDirty)
{
	// Declared first and therefore destroyed last, which keeps the scratch root mounted for the
	// rest of the test.
	FScratchContentRoot Root;
	UPackage* Package = CreatePackage(TEXT("/ToolkitSave/SM_Saved"));
	// The fixture's Asset lives in the transient package, which is not meant for saving, so this
	// test makes an asset in a package of its own under the scratch root.
	UTestEditedAsset* Saved = NewObject<UTestEditedAsset>(Package, TEXT("SM_Saved"), RF_Public | RF_Standalone);
	Saved->AddToRoot();
	// The package is dirty before the editor opens, so the tab has to show the star from the
	// start.
	Package->SetDirtyFlag(true);
	const TSharedRef<FThreeTabToolkit> Toolkit = MakeShared<FThreeTabToolkit>();
	Toolkit->InitAssetEditor(EToolkitMode::Standalone, nullptr, TEXT("ThreeTabs"), {Saved});
	FSlateApplication::Get().Tick(0.0f);
	const TSharedPtr<SDockTab> Tab = Toolkit->GetTabManager()->GetOwnerTab();
	ASSERT_TRUE(Tab.IsValid());
	EXPECT_EQ(Tab->GetTabLabel().ToString(), TEXT("SM_Saved*"));
	ASSERT_TRUE(FSlateApplication::Get().FindWidgetWindow(Tab.ToSharedRef()).IsValid()) << "the tab's handle is in the window";
	EXPECT_EQ(FSlateApplication::Get().FindWidgetWindow(Tab.ToSharedRef()), Toolkit->GetWindow());

	const FString File = Root.Folder + TEXT("SM_Saved.uasset");
	ASSERT_TRUE(PressControl(*Toolkit, EKeys::S));
	EXPECT_TRUE(IFileManager::Get().FileExists(*File)) << "Ctrl+S saved the package without a prompt";
	EXPECT_FALSE(Package->IsDirty());
	EXPECT_EQ(Tab->GetTabLabel().ToString(), TEXT("SM_Saved"));
	// The toolbar's Save button runs the same command.
	Package->SetDirtyFlag(true);
	// The package was marked dirty again just before; otherwise IsDirty would already be false and
	// say nothing about this save.
	ASSERT_TRUE(Toolkit->GetToolkitCommands()->TryExecuteAction(FAssetEditorCommonCommands::Get().SaveAsset.ToSharedRef()));
	EXPECT_FALSE(Package->IsDirty());

	IContentBrowserSingleton& Browser = FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser")).Get();
	// The content browser singleton outlives a test, so old entries are cleared to make the single
	// entry below belong to this key press.
	Browser.ClearSyncHistory();
	ASSERT_TRUE(PressControl(*Toolkit, EKeys::B));
	ASSERT_EQ(Browser.GetSyncHistory().Num(), 1);
	ASSERT_EQ(Browser.GetLastSyncedAssets().Num(), 1);
	// An object path is the package path, a dot and the object's name, which here equals the last
	// part of the package path.
	EXPECT_EQ(Browser.GetLastSyncedAssets()[0].GetObjectPathString(), TEXT("/ToolkitSave/SM_Saved.SM_Saved"));

	EXPECT_TRUE(Tab->RequestCloseTab());
	EXPECT_TRUE(Toolkit->IsClosed()) << "the tab's close button closes the editor";
	Saved->RemoveFromRoot();
}

// The tab's content is the toolbar and the editor's tabs without the tab's handle; the window holds both.
TEST_F(FAssetEditorToolkitTest, TheTabContentIsTheWindowWithoutTheTabHandle)
{
	const TSharedRef<FThreeTabToolkit> Toolkit = OpenEditor();
	const TSharedPtr<SDockTab> Tab = Toolkit->GetTabManager()->GetOwnerTab();
	ASSERT_TRUE(Tab.IsValid());
	// A widget path is the chain from the window down to a widget, so ContainsWidget asks below
	// whether the tab's content is an ancestor. The path to the handle must not pass through the
	// content, while the path to the toolbar must.
	FWidgetPath ToHandle;
	FWidgetPath ToToolbar;
	ASSERT_TRUE(FSlateApplication::Get().FindPathToWidget(Tab.ToSharedRef(), ToHandle));
	ASSERT_TRUE(FSlateApplication::Get().FindPathToWidget(Toolkit->GetToolbarWidget().ToSharedRef(), ToToolbar));
	EXPECT_FALSE(ToHandle.ContainsWidget(&Tab->GetContent().Get())) << "the handle is not inside the content";
	EXPECT_EQ(&ToToolbar.GetWindow().Get(), Toolkit->GetWindow().Get());
	EXPECT_TRUE(ToToolbar.ContainsWidget(&Tab->GetContent().Get())) << "the toolbar is in the tab's content";
	Toolkit->CloseWindow();
}

// As in the engine, Save and Browse to Asset lead the toolbar row at its left end, before the editor's own buttons.
TEST_F(FAssetEditorToolkitTest, SaveAndBrowseToAssetLeadTheToolbarRowBeforeTheEditorsButtons)
{
	const TSharedRef<FThreeTabToolkit> Toolkit = MakeShared<FThreeTabToolkit>();
	const TSharedRef<FExtender> Extender = MakeShared<FExtender>();
	Extender->AddToolBarExtension(TEXT("Asset"), EExtensionHook::After, Toolkit->GetToolkitCommands(),
								  FToolBarExtensionDelegate::CreateLambda(
									  [](FToolBarBuilder& Builder) { Builder.AddToolBarButton(FUIAction(), NAME_None, INVTEXT("Probe")); }));
	Toolkit->AddToolbarExtender(Extender);
	Toolkit->InitAssetEditor(EToolkitMode::Standalone, nullptr, TEXT("ThreeTabs"), {Asset});
	// The sort below reads cached geometry, which Slate fills while it lays out the window in a
	// tick.
	FSlateApplication::Get().Tick(0.0f);
	const TSharedRef<SWidget> Content = Toolkit->GetWindow()->GetContent();
	TArray<TSharedRef<SToolBarButtonBlock>> Buttons = FindWidgetsOfType<SToolBarButtonBlock>(Content);
	// Sorting by position on the screen makes the test judge what the user sees, not the order in
	// which the widget tree is searched.
	Buttons.Sort([](const TSharedRef<SToolBarButtonBlock>& A, const TSharedRef<SToolBarButtonBlock>& B)
				 { return A->GetCachedGeometry().GetAbsolutePosition().X < B->GetCachedGeometry().GetAbsolutePosition().X; });
	TArray<FString> Labels;
	for (const TSharedRef<SToolBarButtonBlock>& Button : Buttons)
		Labels.Add(Button->GetLabel().ToString());
	// The first two labels are read from the commands themselves, so a reworded label does not
	// fail the test, but a different order or an extra button does.
	EXPECT_EQ(Labels, (TArray<FString>{FAssetEditorCommonCommands::Get().SaveAsset->GetLabel().ToString(),
									   FGlobalEditorCommonCommands::Get().FindInContentBrowser->GetLabel().ToString(),
									   TEXT("Probe")}));
	Toolkit->CloseWindow();
}
