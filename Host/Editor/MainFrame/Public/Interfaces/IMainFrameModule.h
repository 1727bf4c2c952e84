// IMainFrameModule: the "MainFrame" module, which opens the editor's main window: the level editor with its
// viewport, Content Browser and details tabs. The window is off screen in this host; input scripts and screenshots
// reach it like any other window. It closes when the module shuts down.
#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

class SWindow;

class IMainFrameModule : public IModuleInterface
{
public:
	// Opens the main window once (later calls do nothing). Needs a running Slate application; without one it logs
	// why and opens nothing. The host has no immersive mode and no play-in-editor: both flags are ignored.
	virtual void CreateDefaultMainFrame(const bool bStartImmersive, const bool bStartPIE) = 0;
	virtual bool IsWindowInitialized() const = 0;
	// The main window; null before CreateDefaultMainFrame and after the module shut down.
	virtual TSharedPtr<SWindow> GetParentWindow() const = 0;

	static IMainFrameModule& Get() { return FModuleManager::LoadModuleChecked<IMainFrameModule>(TEXT("MainFrame")); }
};
