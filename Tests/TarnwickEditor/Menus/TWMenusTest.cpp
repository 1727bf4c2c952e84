// The Content Browser menus and the menu recipe runs, with the core ticker stepped by hand and recipe tasks that run
// where they are launched (the task pool is not started), so each tick decides exactly what a run does.
#include "Menus/TWMenus.h"
#include "Recipes/TWCollisionRecipe.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "Subsystems/AssetEditorSubsystem.h"

#include "Batch/TWRecipeBatch.h"
#include "Batch/TWRecipeReport.h"
#include "Async/TaskGraphInterfaces.h"
#include "Batch/TWRecipeReportWindow.h"
#include "Batch/TWRecipeRunner.h"
#include "ContentBrowserMenuContexts.h"
#include "Core/Decomposition/TWCoACDBinding.h"
#include "Editor.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Notifications/NotificationManager.h"
#include "ToolMenus.h"
#include "Toolkits/AssetEditorToolkitMenuContext.h"
#include "Containers/Ticker.h"
#include "Modules/ModuleManager.h"
#include "SlateCairoRenderer.h"
#include "StaticMeshEditorModule.h"
#include "Widgets/TWPaintedWindow.h"
#include "Widgets/SWindow.h"

#include "../Batch/TWRecipeTestMeshes.h"

#include <gtest/gtest.h>

namespace
{
// Takes the class from the object itself, so an object that is no Static Mesh is described
// truthfully too; the case about refused selections depends on that.
FAssetData MakeMenuTestAssetData(const UObject* Object)
{
	FAssetData Asset;
	Asset.PackageName = Object->GetOutermost()->GetFName();
	Asset.AssetName = Object->GetFName();
	Asset.AssetClassPath = FTopLevelAssetPath(Object->GetClass());
	return Asset;
}

// Box meshes, each in a package of its own under /Game/MenuTest, as the Content Browser would list them.
TArray<FAssetData> MakeMenuTestSelection(int32 Count)
{
	// The counter runs on over all cases of the process, because the asset name is the same each
	// time and rooted meshes stay in their packages. A first call for 3 meshes uses SM_MenuBox0 to
	// SM_MenuBox2, and the next call starts at SM_MenuBox3.
	static int32 Serial = 0;
	TArray<FAssetData> Selection;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Game/MenuTest/SM_MenuBox%d"), Serial++));
		// The first size grows with the index, 10, 11, 12 and so on, so no two meshes of a
		// selection have the same geometry.
		UStaticMesh* Mesh = TWRecipeTestMeshes::MakeBoxMesh(TEXT("SM_MenuBox"), FVector3f(10.0f + Index, 8.0f, 6.0f), Package);
		// Asset data refers to the mesh by name only; the root set keeps it from being collected
		// before a run resolves it.
		Mesh->AddToRoot();
		Selection.Add(MakeMenuTestAssetData(Mesh));
	}
	return Selection;
}

TArray<TSharedRef<SNotificationItem>> GetMenuTestNotifications()
{
	TArray<TSharedRef<SNotificationItem>> Items;
	FSlateNotificationManager::Get().GetActiveNotifications(Items);
	return Items;
}

class FTWMenusTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The binding's function table is global and stays filled once the module is loaded, so
		// only the first case that finds it empty loads it.
		if (!TW::GCoACDApi.Decompose)
		{
			ASSERT_TRUE(TW::LoadCoACDModule());
		}
		FSlateApplication::Create();
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
		// The run options are static and Dry Run stays set after a run, so each case starts from
		// the defaults.
		FTWMenus::RecipeRunOptions = FTWRecipeRunOptions();
		// Toasts of earlier cases can still be active, so the cases count from this number and not
		// from zero.
		NotificationsBefore = GetMenuTestNotifications().Num();
	}
	void TearDown() override
	{
		FTaskGraphInterface::SetRunInlineForTesting(false);
		// Runs have to end while Slate still exists, because their tickers update toasts and open
		// windows.
		FTWMenus::CancelRecipeRunsOnShutdown();
		// The loop walks over a copy, since destroying a window can change the application's own
		// list.
		for (const TSharedRef<SWindow>& Window : TArray<TSharedRef<SWindow>>(FSlateApplication::Get().GetTopLevelWindows()))
			Window->RequestDestroyWindow();
		FSlateApplication::Get().Tick(0.0f);
		FSlateApplication::Shutdown();
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
	}

	// Ticks the core ticker until no menu run is left; how many ticks it took.
	static int32 TickRunsToEnd()
	{
		// The limit of 1000 ticks turns a run that never ends into a failed check instead of a
		// hang. The result is 0 when nothing is running at the call.
		int32 Ticks = 0;
		while (FTWMenus::GetRunningRecipeCount() > 0 && Ticks < 1000)
		{
			FTSTicker::GetCoreTicker().Tick(0.01f);
			++Ticks;
		}
		return Ticks;
	}

	// The report widget of the only results window.
	static TSharedPtr<STWRecipeReport> FindReport(const FString& Title)
	{
		// Searches the top-level windows by exact title and returns null when none matches, so
		// callers assert the result before using it.
		TSharedPtr<STWRecipeReport> Found;
		for (const TSharedRef<SWindow>& Window : FSlateApplication::Get().GetTopLevelWindows())
			if (Window->GetTitle().ToString() == Title)
			{
				EXPECT_FALSE(Found.IsValid()) << "one results window per run";
				// The cast is unchecked and relies on the title alone, so no other kind of window
				// may carry a results title.
				Found = StaticCastSharedRef<STWRecipeReport>(Window->GetContent());
			}
		return Found;
	}

	// Builds the menu as a right click would and returns the names of the plug-in section's
	// entries in menu order. The menus are registered and unregistered within the call, so it can
	// be repeated for each selection.
	static TArray<FName> StaticMeshMenuEntries(const TArray<FAssetData>& Selection, bool bCanBeModified)
	{
		FTWMenus::RegisterMenus();
		UContentBrowserAssetContextMenuContext* Context = NewObject<UContentBrowserAssetContextMenuContext>();
		Context->SelectedAssets = Selection;
		Context->bCanBeModified = bCanBeModified;
		UToolMenu* Menu =
			UToolMenus::Get()->GenerateMenu(TEXT("ContentBrowser.AssetContextMenu.StaticMesh"), FToolMenuContext(Context));
		TArray<FName> Names;
		// A missing menu or section gives an empty list, which is just what the case with
		// unmodifiable assets expects.
		if (FToolMenuSection* Section = Menu ? Menu->FindSection(TEXT("GetAssetActions")) : nullptr)
			for (const FToolMenuEntry& Entry : Section->Blocks)
				Names.Add(Entry.Name);
		UToolMenus::Get()->UnregisterOwnerByName(TEXT("Tarnwick"));
		return Names;
	}

	int32 NotificationsBefore = 0;
};
} // namespace

TEST_F(FTWMenusTest, TheStaticMeshMenuOffersImportForOneModifiableAssetOnly)
{
	const TArray<FAssetData> Two = MakeMenuTestSelection(2);
	// The arrays are compared in order, so the table fixes the position of the entries as well:
	// import comes last and only for the single asset.
	const struct
	{
		TArray<FAssetData> Selection;
		bool bCanBeModified;
		TArray<FName> Expected;
	} Cases[] = {
		{Two, true, {TEXT("TWOpen"), TEXT("TWRecipes"), TEXT("TWExport")}},
		{{Two[0]}, true, {TEXT("TWOpen"), TEXT("TWRecipes"), TEXT("TWExport"), TEXT("TWImport")}},
		{Two, false, {}},
	};
	for (const auto& Case : Cases)
		EXPECT_EQ(StaticMeshMenuEntries(Case.Selection, Case.bCanBeModified), Case.Expected)
			<< Case.Selection.Num() << " assets, modifiable " << Case.bCanBeModified;
}

TEST_F(FTWMenusTest, ARecipeSubmenuRunReportsProgressEndsWithTheSummaryAndOpensTheResultsWindow)
{
	// The recipe's tasks run where they are launched, so the ticks a run takes do not depend on the machine's load.
	FTaskGraphInterface::SetRunInlineForTesting(true);
	const TArray<FAssetData> Selection = MakeMenuTestSelection(3);
	// Set before the start, because the run takes the options when it is applied and clears this
	// one at once, as the next check shows.
	FTWMenus::RecipeRunOptions.bReplaceAll = true;
	FTWMenus::ApplyPresetRecipe(Selection, TEXT("Prop"));
	EXPECT_FALSE(FTWMenus::RecipeRunOptions.bReplaceAll) << "Replace All Collision applies to one run";
	// The run is counted and its toast is shown before any tick; the ticks only move the work
	// forward.
	ASSERT_EQ(FTWMenus::GetRunningRecipeCount(), 1);
	TArray<TSharedRef<SNotificationItem>> Items = GetMenuTestNotifications();
	ASSERT_EQ(Items.Num(), NotificationsBefore + 1);
	// The shared reference keeps this item readable to the end of the case, even if the manager
	// drops it from the active list.
	const TSharedRef<SNotificationItem> Toast = Items.Last();
	EXPECT_STREQ(*Toast->GetText().ToString(), TEXT("Applying Prop: 0 of 3 meshes done"));
	EXPECT_EQ(Toast->GetCompletionState(), SNotificationItem::CS_Pending);
	ASSERT_EQ(Toast->GetButtons().Num(), 1);
	EXPECT_EQ(Toast->GetButtonVisibility(0), EVisibility::Visible);

	// The first tick launches as many tasks as the run has workers, which finish where they run; each later tick
	// collects them and launches the next.
	FTSTicker::GetCoreTicker().Tick(0.01f);
	// Even with a worker for each mesh the run is still going here, because finished tasks are
	// collected on the following tick at the earliest.
	EXPECT_EQ(FTWMenus::GetRunningRecipeCount(), 1);
	EXPECT_TRUE(Toast->GetText().ToString().StartsWith(TEXT("Applying Prop: "))) << *Toast->GetText().ToString();
	const int32 Workers = FTWRecipeRunner::GetDefaultWorkerCount();
	// This is 3 divided by the workers, rounded up. With 2 workers the tick above launches two
	// tasks, the first counted tick collects them and launches the third, and the second collects
	// that one: (3 + 1) / 2 = 2. With 4 workers one tick is enough: (3 + 3) / 4 = 1.
	EXPECT_EQ(TickRunsToEnd(), (3 + Workers - 1) / Workers);
	EXPECT_EQ(FTWMenus::GetRunningRecipeCount(), 0);
	EXPECT_EQ(Toast->GetCompletionState(), SNotificationItem::CS_Success);
	EXPECT_TRUE(Toast->GetText().ToString().StartsWith(TEXT("Collision recipe: 3 of 3 meshes succeeded")))
		<< *Toast->GetText().ToString();
	EXPECT_EQ(Toast->GetButtonVisibility(0), EVisibility::Collapsed) << "Cancel shows only while the run is pending";

	const TSharedPtr<STWRecipeReport> Report = FindReport(TEXT("Collision Recipe Results"));
	ASSERT_TRUE(Report.IsValid());
	ASSERT_EQ(Report->GetRowPtrs().Num(), 3);
	// Rows follow the order of the selection, not the order in which tasks finish.
	EXPECT_EQ(Report->GetRowPtrs()[0]->AssetPath, Selection[0].GetObjectPathString());
	for (const FTWRecipeReportRowPtr& Row : Report->GetRowPtrs())
		EXPECT_EQ(Row->Status, ETWReportStatus::Succeeded) << *Row->Details;

	// A cancelled dry run: meshes not started are not run, the toast ends failed, and the window still opens.
	FTWMenus::RecipeRunOptions.bDryRun = true;
	FTWMenus::ApplyPresetRecipe(Selection, TEXT("Prop"));
	EXPECT_TRUE(FTWMenus::RecipeRunOptions.bDryRun) << "Dry Run stays set";
	const TSharedRef<SNotificationItem> Cancelled = GetMenuTestNotifications().Last();
	// Cancel is clicked before the first tick, so no task has been launched yet and the last mesh
	// has to be reported as skipped.
	EXPECT_TRUE(Cancelled->ClickButton(0));
	TickRunsToEnd();
	EXPECT_EQ(Cancelled->GetCompletionState(), SNotificationItem::CS_Fail);
	// The window of the first run is still open; the different title of a dry run keeps FindReport
	// from seeing two windows for one run.
	const TSharedPtr<STWRecipeReport> DryReport = FindReport(TEXT("Collision Recipe Results (Dry Run)"));
	ASSERT_TRUE(DryReport.IsValid());
	ASSERT_EQ(DryReport->GetRowPtrs().Num(), 3);
	EXPECT_EQ(DryReport->GetRowPtrs()[2]->Status, ETWReportStatus::Skipped);
	EXPECT_FALSE(Cancelled->ClickButton(0)) << "Cancel after the end does nothing";
}

TEST_F(FTWMenusTest, ShutDownCancelsRunsRemovesTheirTickersAndShowsNothing)
{
	const TArray<FAssetData> Selection = MakeMenuTestSelection(4);
	FTWMenus::ApplyPresetRecipe(Selection, TEXT("Prop"));
	// A second run beside the first, with a mesh that both share, makes the shut-down deal with
	// more than one run and ticker.
	FTWMenus::ApplyPresetRecipe({Selection[0]}, TEXT("Walkable"));
	ASSERT_EQ(FTWMenus::GetRunningRecipeCount(), 2);
	TArray<TSharedRef<SNotificationItem>> RunToasts = GetMenuTestNotifications();
	ASSERT_EQ(RunToasts.Num(), NotificationsBefore + 2);
	// New toasts stand at the end of the list, so removing the first NotificationsBefore items
	// leaves just the two that belong to these runs.
	RunToasts.RemoveAt(0, NotificationsBefore);
	// One tick gets the runs under way, so the shut-down has started work to cancel and not only
	// runs that are waiting. The window and toast counts are taken after it, to leave out what the
	// tick itself may change.
	FTSTicker::GetCoreTicker().Tick(0.01f);
	const int32 Windows = FSlateApplication::Get().GetTopLevelWindows().Num();
	const int32 Toasts = GetMenuTestNotifications().Num();

	FTWMenus::CancelRecipeRunsOnShutdown();
	EXPECT_EQ(FTWMenus::GetRunningRecipeCount(), 0);
	// A ticker left behind would fire during these ticks and show itself by a new window, a new
	// toast or an end state on a run's toast.
	for (int32 Tick = 0; Tick < 20; ++Tick)
		FTSTicker::GetCoreTicker().Tick(0.01f);
	EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), Windows) << "no results window after shut-down";
	// The count may fall, because toasts can fade out and leave the list during the ticks; only a
	// rise would be wrong.
	EXPECT_LE(GetMenuTestNotifications().Num(), Toasts) << "no toast is added while shutting down";
	for (const TSharedRef<SNotificationItem>& Item : RunToasts)
	{
		EXPECT_EQ(Item->GetCompletionState(), SNotificationItem::CS_Pending) << "the run's toast shows no end state";
		// Both states are accepted, since how far the fade has come depends on the time that has
		// passed.
		EXPECT_TRUE(Item->GetFadeState() == SNotificationItem::EFadeState::FadingOut ||
					Item->GetFadeState() == SNotificationItem::EFadeState::Done);
	}
}

TEST_F(FTWMenusTest, NothingStartsWithoutAStaticMeshOrARecipe)
{
	UPackage* Package = CreatePackage(TEXT("/Game/MenuTest/NotAMesh"));
	// Any object that is not a Static Mesh will do here; the menu context class is simply at hand.
	UObject* Other = NewObject<UContentBrowserAssetContextMenuContext>(Package, TEXT("NotAMesh"));
	FTWMenus::ApplyPresetRecipe({MakeMenuTestAssetData(Other)}, TEXT("Prop"));
	// Here the mesh is valid and only the preset name is unknown, so each of the two calls fails
	// for one reason alone.
	FTWMenus::ApplyPresetRecipe(MakeMenuTestSelection(1), TEXT("NoSuchPreset"));
	// No tick is needed before this check, because a run that starts is counted within the call
	// itself.
	EXPECT_EQ(FTWMenus::GetRunningRecipeCount(), 0);
	EXPECT_EQ(GetMenuTestNotifications().Num(), NotificationsBefore);
}

TEST_F(FTWMenusTest, TheToolbarButtonNeedsAnAssetEditorContextAndDoesNothingOnceItsToolkitIsGone)
{
	FTWMenus::RegisterMenus();
	UToolMenu* Without = UToolMenus::Get()->GenerateMenu(TEXT("AssetEditor.StaticMeshEditor.ToolBar"), FToolMenuContext());
	FToolMenuSection* Section = Without->FindSection(TEXT("Mesh"));
	// Without a context the section may be absent or present but empty; either way the toolbar
	// shows no button.
	EXPECT_TRUE(!Section || Section->Blocks.IsEmpty());
	// The context is created without a toolkit, which is how it looks to the button once its
	// editor has been closed.
	UAssetEditorToolkitMenuContext* Context = NewObject<UAssetEditorToolkitMenuContext>();
	UToolMenu* With = UToolMenus::Get()->GenerateMenu(TEXT("AssetEditor.StaticMeshEditor.ToolBar"), FToolMenuContext(Context));
	Section = With->FindSection(TEXT("Mesh"));
	ASSERT_NE(Section, nullptr);
	FToolMenuEntry* Button = Section->FindEntry(TEXT("TWOpenEditor"));
	ASSERT_NE(Button, nullptr);
	EXPECT_EQ(Button->Label.ToString(), TEXT("Tarnwick"));
	EXPECT_TRUE(Context->GetEditingObjects().IsEmpty());
	// Nothing is checked after the click; the case passes if the action returns without reaching
	// for the absent toolkit.
	Button->Action.ExecuteAction.ExecuteIfBound();
	UToolMenus::Get()->UnregisterOwnerByName(TEXT("Tarnwick"));
}

// While the menus are registered, the asset editor subsystem opens the plug-in's editor of a Static Mesh (what a double
// click in the Content Browser asks for) and focuses it when it is open; other classes get none; after Unregister the
// subsystem opens nothing.
TEST_F(FTWMenusTest, ADoubleClickedStaticMeshOpensThePlugInEditorWhileTheMenusAreRegistered)
{
	const TArray<FAssetData> Selection = MakeMenuTestSelection(1);
	UStaticMesh* Mesh = Cast<UStaticMesh>(Selection[0].GetAsset());
	ASSERT_NE(Mesh, nullptr);
	UAssetEditorSubsystem* Subsystem = UAssetEditorSubsystem::Get();
	// Register is used here and not RegisterMenus, because the case also needs the asset actions
	// through which the subsystem finds the plug-in's editor.
	FTWMenus::Register();
	EXPECT_TRUE(Subsystem->OpenEditorForAsset(Mesh));
	ASSERT_EQ(FTWStaticMeshEditorToolkit::GetOpenEditors().Num(), 1);
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::GetOpenEditors()[0];
	EXPECT_EQ(Editor->GetMesh(), Mesh);
	// Opening may already have focused the editor, so the count is read now and only has to grow
	// with the second request.
	const int32 Focused = Editor->GetFocusCount();
	EXPECT_TRUE(Subsystem->OpenEditorForAsset(Mesh)) << "an open editor is focused, not opened again";
	EXPECT_EQ(FTWStaticMeshEditorToolkit::GetOpenEditors().Num(), 1);
	EXPECT_GT(Editor->GetFocusCount(), Focused);
	UTWCollisionRecipe* Recipe = NewObject<UTWCollisionRecipe>(GetTransientPackage());
	EXPECT_FALSE(Subsystem->OpenEditorForAsset(Recipe)) << "the plug-in has no editor of recipes";
	// The editor is closed before Unregister, so the last check would notice any editor that the
	// final request opened.
	Editor->CloseWindow();
	FTWMenus::Unregister();
	EXPECT_FALSE(Subsystem->OpenEditorForAsset(Mesh)) << "without the plug-in's actions no editor opens";
	EXPECT_TRUE(FTWStaticMeshEditorToolkit::GetOpenEditors().IsEmpty());
	Mesh->RemoveFromRoot();
}

// The engine's own Static Mesh editor, opened from "Edit..." (the last section of the Content Browser's Static Mesh
// menu, after the plug-in's entries), carries the Tarnwick button in its toolbar; a click on it opens the plug-in's
// editor on that editor's mesh, and a second click focuses it.
TEST_F(FTWMenusTest, TheTarnwickButtonOfTheEnginesStaticMeshEditorOpensThePlugInEditorOnItsMesh)
{
	// The button is found by painting the window and reading where its text lands, which needs a
	// renderer; it is set before any window of this case opens.
	FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
	// The engine's modules are loaded ahead of the plug-in's menus, so the later check on section
	// order also holds when the plug-in registers last. The tick of zero seconds runs work that is
	// already due on the core ticker without moving its time on.
	FModuleManager::Get().LoadModuleChecked(TEXT("ToolMenus"));
	FModuleManager::Get().LoadModuleChecked(TEXT("StaticMeshEditor"));
	FTSTicker::GetCoreTicker().Tick(0.0f);
	FTWMenus::RegisterMenus();
	const TArray<FAssetData> Selection = MakeMenuTestSelection(1);
	UStaticMesh* Mesh = Cast<UStaticMesh>(Selection[0].GetAsset());
	ASSERT_NE(Mesh, nullptr);
	UContentBrowserAssetContextMenuContext* BrowserContext = NewObject<UContentBrowserAssetContextMenuContext>();
	BrowserContext->SelectedAssets = Selection;
	UToolMenu* BrowserMenu =
		UToolMenus::Get()->GenerateMenu(TEXT("ContentBrowser.AssetContextMenu.StaticMesh"), FToolMenuContext(BrowserContext));
	// At least two sections are needed, or the first and the last looked at below would be the
	// same one.
	ASSERT_GE(BrowserMenu->GetSections().Num(), 2);
	EXPECT_EQ(BrowserMenu->GetSections()[0].Name, FName(TEXT("GetAssetActions"))) << "the plug-in's entries stay first";
	EXPECT_EQ(BrowserMenu->GetSections().Last().Name, FName(TEXT("CommonAssetActions")));
	FToolMenuEntry* Edit = BrowserMenu->FindSection(TEXT("CommonAssetActions"))->FindEntry(TEXT("EditAsset"));
	ASSERT_NE(Edit, nullptr);
	EXPECT_EQ(Edit->Label.ToString(), TEXT("Edit..."));
	Edit->Action.ExecuteAction.ExecuteIfBound();
	const TArray<IAssetEditorInstance*> Editors = UAssetEditorSubsystem::Get()->FindEditorsForAsset(Mesh);
	ASSERT_EQ(Editors.Num(), 1);
	EXPECT_EQ(Editors[0]->GetEditorName(), FName(TEXT("StaticMeshEditor")));
	EXPECT_TRUE(FTWStaticMeshEditorToolkit::GetOpenEditors().IsEmpty()) << "Edit... opens the engine's editor";
	// The cast is unchecked and gives access to the editor's window; the editor name compared
	// above is what supports it.
	FAssetEditorToolkit* EngineEditor = static_cast<FAssetEditorToolkit*>(Editors[0]);
	ASSERT_TRUE(EngineEditor->GetWindow().IsValid());
	const TArray<TWPaintedWindow::FItem> Items = TWPaintedWindow::Paint(EngineEditor->GetWindow().ToSharedRef());
	// The search returns a pointer into the painted items, so Items has to outlive Button.
	const TWPaintedWindow::FItem* Button = TWPaintedWindow::FindWholeText(Items, TEXT("Tarnwick"));
	ASSERT_NE(Button, nullptr) << "the toolbar of the engine's editor shows no Tarnwick button:\n"
							   << TWPaintedWindow::Describe(Items);
	// Both clicks use this one position from the first paint, so the engine's window must keep its
	// place and layout between them.
	const FVector2D Center = Button->Rect.GetCenter();
	// Sends a whole click through Slate's own input path. The move puts the pointer over the
	// button first, the press lists the left button as held, and the release lists none, because
	// by then the button is up.
	const auto ClickButton = [&Center]
	{
		FSlateApplication& App = FSlateApplication::Get();
		const FModifierKeysState NoKeys;
		App.ProcessMouseMoveEvent(FPointerEvent(Center, Center, TSet<FKey>(), EKeys::Invalid, 0.0f, NoKeys));
		App.ProcessMouseButtonDownEvent(
			nullptr, FPointerEvent(Center, Center, TSet<FKey>{EKeys::LeftMouseButton}, EKeys::LeftMouseButton, 0.0f, NoKeys));
		App.ProcessMouseButtonUpEvent(FPointerEvent(Center, Center, TSet<FKey>(), EKeys::LeftMouseButton, 0.0f, NoKeys));
	};
	ClickButton();
	ASSERT_EQ(FTWStaticMeshEditorToolkit::GetOpenEditors().Num(), 1);
	const TSharedRef<FTWStaticMeshEditorToolkit> Opened = FTWStaticMeshEditorToolkit::GetOpenEditors()[0];
	EXPECT_EQ(Opened->GetMesh(), Mesh);
	// Read between the two clicks, so a higher count afterwards can only come from the second one.
	const int32 Focused = Opened->GetFocusCount();
	// The plug-in's editor opened over the engine's; the user brings the engine's editor back to click again.
	EngineEditor->GetWindow()->BringToFront();
	ClickButton();
	EXPECT_EQ(FTWStaticMeshEditorToolkit::GetOpenEditors().Num(), 1) << "an open editor is focused, not opened again";
	EXPECT_GT(Opened->GetFocusCount(), Focused);

	Opened->CloseWindow();
	EngineEditor->CloseWindow();
	// Closing the window also has to remove the engine's editor from the subsystem, or a later
	// request for this mesh would find an editor that is gone.
	EXPECT_TRUE(UAssetEditorSubsystem::Get()->FindEditorsForAsset(Mesh).IsEmpty());
	// The tool menus outlive the case, so the plug-in's entries are taken out by owner name before
	// the next case registers them again.
	UToolMenus::Get()->UnregisterOwnerByName(TEXT("Tarnwick"));
	Mesh->RemoveFromRoot();
}
