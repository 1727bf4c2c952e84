// The main window's commands (context "MainFrame"), reached from its File menu: Save All (Ctrl+Shift+S) saves every
// dirty package of the project without asking; Exit closes the editor.
#pragma once

#include "Framework/Commands/Commands.h"

class FMainFrameCommands : public TCommands<FMainFrameCommands>
{
public:
	FMainFrameCommands();

	TSharedPtr<FUICommandInfo> SaveAll;
	TSharedPtr<FUICommandInfo> Exit;

	virtual void RegisterCommands() override;
	// Save All: FEditorFileUtils::SaveDirtyPackages without prompts.
	static void SaveAll_Execute();
	// Exit: asks the engine loop to end, as closing the main window does.
	static void Exit_Execute();
};
