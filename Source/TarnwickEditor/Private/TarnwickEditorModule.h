// The module object of TarnwickEditor; the engine creates it when the plug-in loads. It wires the plug-in's
// long-lived registrations at start-up, removes them at shut-down, and closes the plug-in's open editors when the
// editor is about to exit. All of it runs on the game thread.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Modules/ModuleInterface.h"

class UWorld;

class FTarnwickEditorModule final : public IModuleInterface
{
public:
	// Style set, command sets, menus, settings, solver binding, details customizations, exit hooks, in that order.
	// A solver that fails to bind is logged by the binding and start-up goes on.
	void StartupModule() override;
	// Undoes start-up in reverse; selection and context generation jobs are cancelled on the way (the latter waited
	// for), and so are the tasks of recipe batches. The solver module stays loaded until the process ends.
	void ShutdownModule() override;
	bool SupportsDynamicReloading() override { return false; }

	// Closes every open Static Mesh editor, then every open context editor (when windows can close at all), and keeps
	// each toolkit still alive afterwards referenced until the process ends. A call while one runs returns at once.
	static void HandleEditorPreExit();
	// Runs HandleEditorPreExit when a world is cleaned up while the editor is exiting; ignores its arguments.
	static void HandleWorldCleanup(UWorld* World, bool bSessionEnded, bool bCleanupResources);

private:
	static FDelegateHandle PreExitHandle;
	static FDelegateHandle WorldCleanupHandle;
	static bool bInPreExit;
};
