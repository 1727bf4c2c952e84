// The commands every asset editor has (context "AssetEditor"): Save (Ctrl+S) saves the edited assets' packages.
#pragma once

#include "Framework/Commands/Commands.h"

class EDITORFRAMEWORK_API FAssetEditorCommonCommands : public TCommands<FAssetEditorCommonCommands>
{
public:
	FAssetEditorCommonCommands();

	TSharedPtr<FUICommandInfo> SaveAsset;

	virtual void RegisterCommands() override;
};
