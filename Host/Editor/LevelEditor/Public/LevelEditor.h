// FLevelEditorModule: the LevelEditor module. The host has no main frame, so the module makes its one level editor
// when it starts and closes it when it shuts down; closing the level editor deactivates its modes.
#pragma once

#include "CoreMinimal.h"
#include "ILevelEditor.h"
#include "Modules/ModuleInterface.h"

class LEVELEDITOR_API FLevelEditorModule : public IModuleInterface
{
public:
	void StartupModule() override;
	void ShutdownModule() override;

	// The level editor; null after ShutdownModule.
	TSharedPtr<ILevelEditor> GetFirstLevelEditor() const { return LevelEditorInstance; }
	TWeakPtr<ILevelEditor> GetLevelEditorInstance() const { return LevelEditorInstance; }

private:
	TSharedPtr<ILevelEditor> LevelEditorInstance;
};
