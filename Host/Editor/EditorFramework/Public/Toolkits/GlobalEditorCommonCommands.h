// The editor's system-wide commands (context "SystemWideCommands"): Browse to Asset (Ctrl+B) selects the edited
// assets in the Content Browser.
#pragma once

#include "Framework/Commands/Commands.h"

class EDITORFRAMEWORK_API FGlobalEditorCommonCommands : public TCommands<FGlobalEditorCommonCommands>
{
public:
	FGlobalEditorCommonCommands();

	TSharedPtr<FUICommandInfo> FindInContentBrowser;

	virtual void RegisterCommands() override;
};
