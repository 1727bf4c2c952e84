/*
 * Runs a collision recipe over the selected meshes without blocking the editor. The submenu starts
 * either a preset or, through a picker window, a recipe asset, and both ways meet in
 * RunRecipeOnSelection. That call builds a batch, a progress toast and a ticker; TickRecipeRun
 * then advances the batch frame by frame until it is done and shows the results. RecipeRunOptions
 * carries the toggles from the menu to the next start, and RecipeRuns lets the shut-down find runs
 * still under way.
 */
#include "Batch/TWRecipeBatch.h"
#include "Batch/TWRecipeReport.h"
#include "Batch/TWRecipeReportWindow.h"
#include "Batch/TWRecipeRunner.h"
#include "ContentBrowserModule.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Notifications/NotificationManager.h"
#include "IContentBrowserSingleton.h"
#include "Menus/TWMenus.h"
#include "Modules/ModuleManager.h"
#include "Recipes/TWCollisionRecipe.h"
#include "ToolMenus.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Notifications/SNotificationList.h"
#include "Widgets/SWindow.h"

#define LOCTEXT_NAMESPACE "Tarnwick"

FTWRecipeRunOptions FTWMenus::RecipeRunOptions;
TArray<TWeakPtr<FTWMenuRecipeRun>> FTWMenus::RecipeRuns;
bool FTWMenus::bShuttingDown = false;

// Constructor and destructor are defined here because the header only forward declares
// FTWRecipeBatch, and TUniquePtr needs the complete type to delete it.
FTWMenuRecipeRun::FTWMenuRecipeRun() = default;
FTWMenuRecipeRun::~FTWMenuRecipeRun() = default;

namespace
{
// The options of a run about to start: a copy, after which Replace All Collision is cleared for the next run.
FTWRecipeRunOptions TakeTWRecipeRunOptions()
{
	const FTWRecipeRunOptions Options = FTWMenus::RecipeRunOptions;
	// The dry-run flag is left alone. With both toggles on, this run gets both and the next one
	// gets the dry run only.
	FTWMenus::RecipeRunOptions.bReplaceAll = false;
	return Options;
}

void DismissTWMenusBeforeRun()
{
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().DismissAllMenus();
	}
}
} // namespace

void FTWMenus::BuildRecipeSubmenu(UToolMenu* Menu, TArray<FAssetData> Selection)
{
	if (!Menu)
	{
		return;
	}
	FToolMenuSection& Options = Menu->AddSection(TEXT("RecipeOptions"), LOCTEXT("RecipeOptions", "Options"));
	Options.AddMenuEntry(
		TEXT("TWRecipeDryRun"), LOCTEXT("RecipeDryRun", "Dry Run"),
		LOCTEXT("RecipeDryRunTip", "Generate and report without changing any asset. Stays on until it is turned off."),
		FSlateIcon(),
		FUIAction(FExecuteAction::CreateLambda([] { RecipeRunOptions.bDryRun = !RecipeRunOptions.bDryRun; }), FCanExecuteAction(),
				  FIsActionChecked::CreateLambda([] { return RecipeRunOptions.bDryRun; })),
		EUserInterfaceActionType::ToggleButton);
	Options.AddMenuEntry(
		TEXT("TWRecipeReplaceAll"), LOCTEXT("RecipeReplaceAll", "Replace All Collision"),
		LOCTEXT("RecipeReplaceAllTip", "Remove every simple shape the recipe does not make. Applies to the next run only."),
		FSlateIcon(),
		FUIAction(FExecuteAction::CreateLambda([] { RecipeRunOptions.bReplaceAll = !RecipeRunOptions.bReplaceAll; }),
				  FCanExecuteAction(), FIsActionChecked::CreateLambda([] { return RecipeRunOptions.bReplaceAll; })),
		EUserInterfaceActionType::ToggleButton);

	FToolMenuSection& Recipes = Menu->AddSection(TEXT("Recipes"), LOCTEXT("Recipes", "Recipes"));
	Recipes.AddMenuEntry(TEXT("TWChooseRecipe"), LOCTEXT("ChooseCustomRecipe", "Choose Recipe Asset..."),
						 LOCTEXT("ChooseRecipeTip", "Double-click a collision recipe to apply it to the selected meshes."),
						 FSlateIcon(),
						 FUIAction(FExecuteAction::CreateLambda(
							 [Selection]
							 {
								 // The submenu stays open after a click so that the options can be
								 // set first; an entry that starts something has to close the
								 // menus itself.
								 DismissTWMenusBeforeRun();
								 OpenRecipePicker(Selection);
							 })));
	for (const FName Preset : UTWCollisionRecipe::GetPresetNames())
	{
		// Selection and Preset are captured by value, because the click comes after this builder
		// has returned.
		Recipes.AddMenuEntry(Preset, UTWCollisionRecipe::GetPresetDisplayName(Preset),
							 LOCTEXT("PresetTip", "Apply this preset recipe to the selected meshes."), FSlateIcon(),
							 FUIAction(FExecuteAction::CreateLambda(
								 [Selection, Preset]
								 {
									 DismissTWMenusBeforeRun();
									 ApplyPresetRecipe(Selection, Preset);
								 })));
	}
}

void FTWMenus::ApplyPresetRecipe(TArray<FAssetData> Selection, FName Preset)
{
	const FTWRecipeRunOptions Options = TakeTWRecipeRunOptions();
	const FText Name = UTWCollisionRecipe::GetPresetDisplayName(Preset);
	// The preset is created in the transient package, so it is a temporary object and not an asset
	// to be saved.
	const UTWCollisionRecipe* Recipe = UTWCollisionRecipe::CreatePresetRecipe(GetTransientPackage(), Preset);
	RunRecipeOnSelection(Selection, Recipe, Name, Options);
}

void FTWMenus::OpenRecipePicker(TArray<FAssetData> Selection)
{
	// The double-click delegate shares this capture. Its window pointer is weak because the window
	// owns the picker, the picker owns the delegate and the delegate owns the capture; a strong
	// pointer would close that circle and keep all of them alive.
	const TSharedRef<FRecipePickerCapture> Capture = MakeShared<FRecipePickerCapture>();
	Capture->Selection = MoveTemp(Selection);
	// The options are fixed when the picker opens. Toggles changed afterwards don't reach this
	// window, and closing it without a choice still uses up Replace All Collision.
	Capture->Options = TakeTWRecipeRunOptions();
	const TSharedRef<SWindow> Window =
		SNew(SWindow).Title(LOCTEXT("ChooseRecipe", "Apply Collision Recipe")).ClientSize(FVector2D(700.0, 500.0));
	Capture->Window = Window;
	FAssetPickerConfig Config;
	Config.Filter.ClassPaths.Add(FTopLevelAssetPath(UTWCollisionRecipe::StaticClass()));
	Config.Filter.bRecursiveClasses = true;
	Config.AssetShowWarningText =
		LOCTEXT("NoRecipeAssets", "There is no collision recipe yet. Create one in the Content Browser with Add > TW "
								  "Collision Recipe, or apply one of the preset recipes.");
	Config.OnAssetDoubleClicked =
		FOnAssetDoubleClicked::CreateLambda([Capture](const FAssetData& Asset) { OnRecipeAssetChosen(Capture, Asset); });
	FContentBrowserModule& ContentBrowser = FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser"));
	Window->SetContent(ContentBrowser.Get().CreateAssetPicker(Config));
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().AddWindow(Window);
	}
}

void FTWMenus::OnRecipeAssetChosen(TSharedRef<FRecipePickerCapture> Capture, const FAssetData& Asset)
{
	// Getting the asset may load it. If it is no recipe or fails to load, the picker stays open
	// for another choice.
	const UTWCollisionRecipe* Recipe = Cast<UTWCollisionRecipe>(Asset.GetAsset());
	if (!Recipe)
	{
		return;
	}
	// Capture came in by value, so the selection and options stay valid even once the window and
	// its delegate are gone.
	if (const TSharedPtr<SWindow> Window = Capture->Window.Pin())
	{
		Window->RequestDestroyWindow();
	}
	RunRecipeOnSelection(Capture->Selection, Recipe, FText::FromString(Recipe->GetName()), Capture->Options);
}

void FTWMenus::RunRecipeOnSelection(const TArray<FAssetData>& Selection, const UTWCollisionRecipe* Recipe,
									const FText& RecipeName, const FTWRecipeRunOptions& Options)
{
	const TArray<UStaticMesh*> Meshes = GetSelectedStaticMeshes(Selection);
	// Nothing has been created at this point, so a refused start leaves no toast or ticker behind.
	// The bShuttingDown test turns away runs started while CancelRecipeRunsOnShutdown is working.
	if (Meshes.IsEmpty() || !Recipe || bShuttingDown)
	{
		return;
	}
	const TSharedRef<FTWMenuRecipeRun> Run = MakeShared<FTWMenuRecipeRun>();
	// Batch and RecipeName have to be set before the toast is built, since FormatRecipeProgress
	// reads both for its first text.
	Run->Batch = MakeUnique<FTWRecipeBatch>(Meshes, Recipe, Options.bDryRun, Options.bReplaceAll,
											FTWRecipeRunner::GetDefaultWorkerCount(), FTWCancellationToken());
	Run->Options = Options;
	Run->RecipeName = RecipeName;

	FNotificationInfo Info(FormatRecipeProgress(*Run));
	Info.FadeOutDuration = 1.0f;
	Info.ExpireDuration = 7.0f;
	Info.bUseThrobber = true;
	// The toast stays up for as long as the run lasts. The 7 seconds begin to count when
	// TickRecipeRun calls ExpireAndFadeout.
	Info.bFireAndForget = false;
	// The button is tied to the pending state, so it disappears once the run is marked as success
	// or fail. Its weak pointer doesn't keep an ended run alive.
	Info.ButtonDetails.Add(FNotificationButtonInfo(
		NSLOCTEXT("TarnwickMenus", "CancelRecipe", "Cancel"),
		NSLOCTEXT("TarnwickMenus", "CancelRecipeTip",
				  "Stop the recipe. Meshes already baked keep their collision; the others are left unchanged."),
		FSimpleDelegate::CreateStatic(&FTWMenus::CancelRunningRecipe, TWeakPtr<FTWMenuRecipeRun>(Run)),
		SNotificationItem::CS_Pending));
	if (const TSharedPtr<SNotificationItem> Item = FSlateNotificationManager::Get().AddNotification(Info))
	{
		Item->SetCompletionState(SNotificationItem::CS_Pending);
		Run->Notification = Item;
	}
	// The lambda's copy of Run keeps the run alive after this function returns. When TickRecipeRun
	// returns false the ticker drops the delegate, and the run and its batch go with it. A delay
	// of 0 means a call per frame.
	Run->TickerHandle = FTSTicker::GetCoreTicker().AddTicker(
		FTickerDelegate::CreateLambda([Run](float DeltaTime) { return TickRecipeRun(Run, DeltaTime); }), 0.0f);
	RecipeRuns.Add(Run);
}

bool FTWMenus::TickRecipeRun(TSharedRef<FTWMenuRecipeRun> Run, float)
{
	// Shut-down resets the batch; a run without one has nothing left to tick or report.
	if (!Run->Batch)
	{
		return false;
	}
	if (Run->Batch->Tick())
	{
		if (const TSharedPtr<SNotificationItem> Item = Run->Notification.Pin())
		{
			Item->SetText(FormatRecipeProgress(*Run));
		}
		return true;
	}
	// The run leaves the registry before its results are shown, so GetRunningRecipeCount no longer
	// includes it. Entries whose run has already gone are swept out too.
	RecipeRuns.RemoveAll([&Run](const TWeakPtr<FTWMenuRecipeRun>& Entry)
						 { return !Entry.IsValid() || Entry.Pin().Get() == &Run.Get(); });
	const TArray<FTWBatchAssetResult> Results = Run->Batch->GetResults();
	int32 Succeeded = 0;
	for (const FTWBatchAssetResult& Result : Results)
	{
		Succeeded += Result.bSuccess ? 1 : 0;
	}
	const bool bAllSucceeded = Succeeded == Results.Num();
	const FText Summary = TW::RecipeReport::FormatRunSummary(Results, Run->Options.bDryRun, Run->Options.bReplaceAll);
	// The progress toast becomes the summary. If it no longer exists, a new toast carries the text
	// instead.
	if (const TSharedPtr<SNotificationItem> Item = Run->Notification.Pin())
	{
		Item->SetText(Summary);
		Item->SetCompletionState(bAllSucceeded ? SNotificationItem::CS_Success : SNotificationItem::CS_Fail);
		Item->ExpireAndFadeout();
	}
	else
	{
		ShowNotification(Summary, bAllSucceeded);
	}
	TW::OpenRecipeReportWindow(Results, Run->Options.bDryRun, Run->Options.bReplaceAll);
	return false;
}

// This asks the batch to stop and nothing more. The ticker goes on until the batch reports its
// end, so a cancelled run still gets its summary and results window.
void FTWMenus::CancelRunningRecipe(TWeakPtr<FTWMenuRecipeRun> Run)
{
	if (const TSharedPtr<FTWMenuRecipeRun> Pinned = Run.Pin())
	{
		if (Pinned->Batch)
		{
			Pinned->Batch->Cancel();
		}
	}
}

FText FTWMenus::FormatRecipeProgress(const FTWMenuRecipeRun& Run)
{
	const int32 Completed = Run.Batch ? Run.Batch->GetCompletedCount() : 0;
	const int32 Total = Run.Batch ? Run.Batch->GetTotalCount() : 0;
	// The plural form follows the total, not the completed count: 1 of 12 gives "1 of 12 meshes
	// done", while a single mesh gives "0 of 1 mesh done".
	return FText::Format(
		NSLOCTEXT("TarnwickMenus", "RecipeProgress", "Applying {0}: {1} of {2} {2}|plural(one=mesh,other=meshes) done"),
		Run.RecipeName, Completed, Total);
}

void FTWMenus::CancelRecipeRunsOnShutdown()
{
	bShuttingDown = true;
	// The registry is emptied into a local array first, so the loop doesn't walk a list that could
	// change under it.
	const TArray<TWeakPtr<FTWMenuRecipeRun>> Runs = MoveTemp(RecipeRuns);
	RecipeRuns.Reset();
	for (const TWeakPtr<FTWMenuRecipeRun>& Entry : Runs)
	{
		const TSharedPtr<FTWMenuRecipeRun> Run = Entry.Pin();
		if (!Run)
		{
			continue;
		}
		// The ticker goes first, so TickRecipeRun can't report this run as finished. That releases
		// the delegate's strong reference, and the pinned Run keeps the object alive for the steps
		// below.
		FTSTicker::RemoveTicker(Run->TickerHandle);
		if (Run->Batch)
		{
			Run->Batch->Cancel();
			// The batch waits for its running tasks as it goes.
			Run->Batch.Reset();
		}
		if (const TSharedPtr<SNotificationItem> Item = Run->Notification.Pin())
		{
			Item->Fadeout();
		}
	}
	// Cleared again so that runs can be started after this call.
	bShuttingDown = false;
}

int32 FTWMenus::GetRunningRecipeCount()
{
	int32 Count = 0;
	for (const TWeakPtr<FTWMenuRecipeRun>& Entry : RecipeRuns)
	{
		// Expired entries and runs whose batch was reset count as zero.
		if (const TSharedPtr<FTWMenuRecipeRun> Run = Entry.Pin())
		{
			Count += Run->Batch ? 1 : 0;
		}
	}
	return Count;
}

#undef LOCTEXT_NAMESPACE
