// The engine's common editing commands (context "GenericCommands"), with their usual shortcuts.
#pragma once

#include "Framework/Commands/Commands.h"

class SLATE_API FGenericCommands : public TCommands<FGenericCommands>
{
public:
	FGenericCommands();

	TSharedPtr<FUICommandInfo> Cut;
	TSharedPtr<FUICommandInfo> Copy;
	TSharedPtr<FUICommandInfo> Paste;
	TSharedPtr<FUICommandInfo> Duplicate;
	TSharedPtr<FUICommandInfo> Undo;
	TSharedPtr<FUICommandInfo> Redo;
	TSharedPtr<FUICommandInfo> Delete;
	TSharedPtr<FUICommandInfo> Rename;
	TSharedPtr<FUICommandInfo> SelectAll;

	virtual void RegisterCommands() override;
};
