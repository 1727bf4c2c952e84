// FTWMenus: the plug-in's menu extensions, added from a tool-menus start-up callback under the menu owner "Tarnwick":
// the Content Browser's Static Mesh, Skeletal Mesh and Geometry Collection asset menus and the Static Mesh editor's
// toolbar, with the recipe submenu and its non-blocking menu runs and the FBX export and import submenus. Every
// action works on a copy of the Content Browser selection taken when its menu was built. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "AssetRegistry/AssetData.h"
#include "Containers/Ticker.h"
#include "UObject/WeakObjectPtrTemplates.h"

class FTWRecipeBatch;
class SNotificationItem;
class SWindow;
class UAssetEditorToolkitMenuContext;
class UStaticMesh;
class UToolMenu;
class UTWCollisionRecipe;
struct FToolMenuSection;

// The two options of a menu recipe run.
struct FTWRecipeRunOptions
{
	// Bake with Replace All Collision: simple shapes the recipe did not make are removed.
	bool bReplaceAll = false;
	// Generate and report without changing any asset.
	bool bDryRun = false;
};

// The shared state of one menu recipe run. Its ticker delegate holds the only strong reference; the Cancel button
// and the registry of runs hold weak ones.
struct FTWMenuRecipeRun
{
	TUniquePtr<FTWRecipeBatch> Batch;
	TWeakPtr<SNotificationItem> Notification;
	FTWRecipeRunOptions Options;
	FText RecipeName;
	FTSTicker::FDelegateHandle TickerHandle;

	FTWMenuRecipeRun();
	~FTWMenuRecipeRun();
};

class FTWMenus
{
public:
	// Registers the start-up callback and keeps its handle.
	static void Register();
	// Removes the start-up callback and clears the handle; then, only while the "ToolMenus" module is loaded and
	// its object exists, removes every menu entry of the owner "Tarnwick".
	static void Unregister();

	// The tool-menus start-up callback: extends the four menus.
	static void RegisterMenus();
	static void BuildContextAssetEntry(FToolMenuSection& Section);
	static void BuildStaticMeshEntries(FToolMenuSection& Section);
	static void ExtendStaticMeshEditorToolbar(FToolMenuSection& Section);

	static void OpenEditorsForSelectedStaticMeshes(TArray<FAssetData> Selection);
	static void OpenContextEditorsForAssets(TArray<FAssetData> Selection);
	static void OpenEditorFromStaticMeshEditor(TWeakObjectPtr<UAssetEditorToolkitMenuContext> Context);

	// The Static Meshes of the selection, loaded, in selection order; other assets are skipped.
	static TArray<UStaticMesh*> GetSelectedStaticMeshes(const TArray<FAssetData>& Selection);
	// A toast that fades out after 7 s, in the success or the fail state.
	static void ShowNotification(const FText& Text, bool bSuccess);

	// ---- Recipe submenu and menu runs ----
	static void BuildRecipeSubmenu(UToolMenu* Menu, TArray<FAssetData> Selection);
	static void ApplyPresetRecipe(TArray<FAssetData> Selection, FName Preset);
	static void OpenRecipePicker(TArray<FAssetData> Selection);
	// Starts a run (nothing without a mesh or a recipe): a batch, a progress toast with a Cancel button and a
	// core-ticker callback that ticks the batch every frame.
	static void RunRecipeOnSelection(const TArray<FAssetData>& Selection, const UTWCollisionRecipe* Recipe,
									 const FText& RecipeName, const FTWRecipeRunOptions& Options);
	// True while the run goes on; at its end the toast shows the summary and the results window opens.
	static bool TickRecipeRun(TSharedRef<FTWMenuRecipeRun> Run, float DeltaTime);
	static void CancelRunningRecipe(TWeakPtr<FTWMenuRecipeRun> Run);
	static FText FormatRecipeProgress(const FTWMenuRecipeRun& Run);
	// For the module's shut-down: cancels every menu run, removes its ticker and waits for its tasks. No toast is
	// shown and no results window opens.
	static void CancelRecipeRunsOnShutdown();
	// The runs still going on.
	static int32 GetRunningRecipeCount();

	// ---- FBX export and import submenus ----
	static void BuildExportOptionsSubmenu(UToolMenu* Menu, TArray<FAssetData> Selection);
	static void BuildImportModesSubmenu(UToolMenu* Menu, TArray<FAssetData> Selection);
	static void ExportSelectedCollision(const TArray<FAssetData>& Selection);
	static void ImportCollisionForMesh(const TArray<FAssetData>& Selection, bool bReplaceHulls);
	static bool PickCollisionFile(bool bSave, FString& OutFileName, const FString& DefaultFileName);
	static bool PickExportFolder(FString& OutFolder);
	static bool ExportFileExists(const FString& Folder, const FString& FileName);

	// Empty before Register and after Unregister.
	static FDelegateHandle StartupCallbackHandle;
	// The options the next run takes; a run's start clears bReplaceAll.
	static FTWRecipeRunOptions RecipeRunOptions;
	// The next several-mesh export replaces existing files; that export clears it.
	static bool bOverwriteExports;

private:
	// What a picker window's double-click runs with.
	struct FRecipePickerCapture
	{
		TArray<FAssetData> Selection;
		FTWRecipeRunOptions Options;
		TWeakPtr<SWindow> Window;
	};
	static void OnRecipeAssetChosen(TSharedRef<FRecipePickerCapture> Capture, const FAssetData& Asset);
	// The runs started and not yet ended.
	static TArray<TWeakPtr<FTWMenuRecipeRun>> RecipeRuns;
	static bool bShuttingDown;
};
