// FLevelEditorModule: the LevelEditor module. The module makes its one level editor when it starts and closes it when
// it shuts down; closing the level editor deactivates its modes. The main frame asks it for the level editor's user
// interface (viewport, Content Browser and details tabs) in the main window.
#pragma once

#include "CoreMinimal.h"
#include "ILevelEditor.h"
#include "Modules/ModuleInterface.h"

class SDockTab;
class SWidget;
class SWindow;

class LEVELEDITOR_API FLevelEditorModule : public IModuleInterface
{
public:
	void StartupModule() override;
	void ShutdownModule() override;

	// Puts the level editor's tabs into ParentTab (the main window's major tab) and returns the widget that shows
	// them; the widget owns the scene of the level viewport. Game thread, with Slate running.
	TSharedRef<SWidget> SummonLevelEditorUI(const TSharedRef<SDockTab>& ParentTab, const TSharedPtr<SWindow>& OwnerWindow);

	// The level editor; null after ShutdownModule.
	TSharedPtr<ILevelEditor> GetFirstLevelEditor() const { return LevelEditorInstance; }
	TWeakPtr<ILevelEditor> GetLevelEditorInstance() const { return LevelEditorInstance; }

private:
	TSharedPtr<ILevelEditor> LevelEditorInstance;
};
