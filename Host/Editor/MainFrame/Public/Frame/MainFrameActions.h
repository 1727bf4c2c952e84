// The main window's commands (context "MainFrame"): Save All (Ctrl+Shift+S) saves every dirty package of the project
// without asking.
#pragma once

#include "Framework/Commands/Commands.h"

class FMainFrameCommands : public TCommands<FMainFrameCommands>
{
public:
	FMainFrameCommands();

	TSharedPtr<FUICommandInfo> SaveAll;

	virtual void RegisterCommands() override;
	// Save All: FEditorFileUtils::SaveDirtyPackages without prompts.
	static void SaveAll_Execute();
};
