// UAssetEditorToolkitMenuContext: the context object of an asset editor's menus and toolbar
// ("AssetEditor.<Editor>.ToolBar"): the toolkit whose menus they are, held weakly.
#pragma once

#include "UObject/Object.h"
#include "AssetEditorToolkitMenuContext.generated.h"

class FAssetEditorToolkit;

UCLASS()
class EDITORFRAMEWORK_API UAssetEditorToolkitMenuContext : public UObject
{
	GENERATED_BODY()

public:
	TWeakPtr<FAssetEditorToolkit> Toolkit;

	// The objects the toolkit edits; empty once the toolkit is gone.
	TArray<UObject*> GetEditingObjects() const;
};
