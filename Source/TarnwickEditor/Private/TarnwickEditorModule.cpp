/*
 * Connects the plug-in to the editor at load, disconnects it at unload, and closes its asset
 * editors before the process exits. Start-up registers the style before the commands and menus
 * that follow it; shutdown first removes the two engine callbacks, and cancels running work before
 * it removes menus, commands and style. The exit handler is reached from the pre-exit event or
 * from a world cleanup during exit, and bInPreExit keeps such calls from nesting.
 */
#include "TarnwickEditorModule.h"

#include "Batch/TWRecipeBatch.h"
#include "Commands/TWCommands.h"
#include "ContextEditor/TWContextCommands.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "Jobs/TWContextGeneration.h"
#include "Core/Decomposition/TWCoACDBinding.h"
#include "CoreGlobals.h"
#include "Customizations/TWDetailCustomizations.h"
#include "Editor.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "LevelEditor/TWEditorSelectionActions.h"
#include "Menus/TWMenus.h"
#include "Modules/ModuleManager.h"
#include "Scripting/TWConsoleHandlers.h"
#include "Scripting/TWEditorUILibrary.h"
#include "Settings/TWSettings.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "TWStyle.h"
#include "UObject/UObjectGlobals.h"

IMPLEMENT_MODULE(FTarnwickEditorModule, TarnwickEditor)

FDelegateHandle FTarnwickEditorModule::PreExitHandle;
FDelegateHandle FTarnwickEditorModule::WorldCleanupHandle;
bool FTarnwickEditorModule::bInPreExit = false;

namespace
{
// Toolkits still alive after the exit handler asked them to close. Closing an editor window can leave engine code
// holding raw pointers into its toolkit until the process ends, so these are never released.
TArray<TSharedRef<FAssetEditorToolkit>>& GetKeptAliveEditors()
{
	// Allocated and never deleted: a plain static array would release its references when static
	// destructors run at process exit.
	static TArray<TSharedRef<FAssetEditorToolkit>>* KeptAlive = new TArray<TSharedRef<FAssetEditorToolkit>>();
	return *KeptAlive;
}

// Lets both kinds of toolkit go into one list. The entries are weak, so the list itself does not
// keep a closed toolkit alive.
template <typename ToolkitType>
void AppendOpenEditors(const TArray<TSharedRef<ToolkitType>>& Open, TArray<TWeakPtr<FAssetEditorToolkit>>& OutEditors)
{
	for (const TSharedRef<ToolkitType>& Toolkit : Open)
	{
		OutEditors.Add(StaticCastSharedRef<FAssetEditorToolkit>(Toolkit));
	}
}
} // namespace

void FTarnwickEditorModule::StartupModule()
{
	FTWStyle::Initialize();
	TCommands<FTWCommands>::Register();
	TCommands<FTWContextCommands>::Register();
	FTWMenus::Register();
	GetDefault<UTWSettings>()->ApplyHullCountWarningThreshold();
	TW::LoadCoACDModule();
	TW::RegisterDetailCustomizations();
	PreExitHandle = FEditorDelegates::OnEditorPreExit.AddStatic(&FTarnwickEditorModule::HandleEditorPreExit);
	WorldCleanupHandle = FWorldDelegates::OnWorldCleanup.AddStatic(&FTarnwickEditorModule::HandleWorldCleanup);
}

void FTarnwickEditorModule::ShutdownModule()
{
	// The handle is valid only after StartupModule has bound it. A callback left bound would still
	// be called after shutdown.
	if (PreExitHandle.IsValid())
	{
		FEditorDelegates::OnEditorPreExit.Remove(PreExitHandle);
		PreExitHandle.Reset();
	}
	if (WorldCleanupHandle.IsValid())
	{
		FWorldDelegates::OnWorldCleanup.Remove(WorldCleanupHandle);
		WorldCleanupHandle.Reset();
	}
	TW::UnregisterDetailCustomizations();
	TW::Console::RemoveScreenshotCountdowns();
	FTWEditorSelectionActions::CancelAllOnShutdown();
	TW::ShutdownContextGeneration();
	FTWMenus::CancelRecipeRunsOnShutdown();
	FTWRecipeBatch::CancelAllOnShutdown();
	FTWMenus::Unregister();
	if (TCommands<FTWContextCommands>::IsRegistered())
	{
		TCommands<FTWContextCommands>::Unregister();
	}
	if (TCommands<FTWCommands>::IsRegistered())
	{
		TCommands<FTWCommands>::Unregister();
	}
	FTWStyle::Shutdown();
}

void FTarnwickEditorModule::HandleEditorPreExit()
{
	if (bInPreExit)
	{
		return;
	}
	// If closing an editor cleans up a world, HandleWorldCleanup leads back here. The guard resets
	// the flag on every return.
	TGuardValue<bool> ReentryGuard(bInPreExit, true);

	TArray<TWeakPtr<FAssetEditorToolkit>> Editors;
	AppendOpenEditors(FTWStaticMeshEditorToolkit::GetOpenEditors(), Editors);
	AppendOpenEditors(FTWContextEditorToolkit::GetOpenEditors(), Editors);
	if (Editors.IsEmpty())
	{
		return;
	}

	if (UTWEditorUILibrary::CanCloseEditorWindows())
	{
		for (const TWeakPtr<FAssetEditorToolkit>& Editor : Editors)
		{
			// Pinned one at a time, because a toolkit may be gone by the time its turn comes.
			if (const TSharedPtr<FAssetEditorToolkit> Toolkit = Editor.Pin())
			{
				Toolkit->CloseWindow(EAssetEditorCloseReason::AssetUnloadingOrInvalid);
			}
		}
		if (FSlateApplication::IsInitialized())
		{
			// Windows asked to close are queued for destruction; this empties the queue now,
			// before the surviving toolkits are collected below.
			FSlateApplication::Get().DestroyWindowsImmediately();
		}
	}

	// Runs even where windows cannot be closed; the toolkits are then kept without having been
	// asked to close.
	for (const TWeakPtr<FAssetEditorToolkit>& Editor : Editors)
	{
		if (const TSharedPtr<FAssetEditorToolkit> Toolkit = Editor.Pin())
		{
			GetKeptAliveEditors().Add(Toolkit.ToSharedRef());
		}
	}
}

void FTarnwickEditorModule::HandleWorldCleanup(UWorld*, bool, bool)
{
	// Worlds are cleaned up in normal work too, for instance on a map change, and the editors must
	// stay open then.
	if (GIsEditor && GIsRequestingExit)
	{
		HandleEditorPreExit();
	}
}
