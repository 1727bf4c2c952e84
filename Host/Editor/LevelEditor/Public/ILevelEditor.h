// ILevelEditor: the level editor as other modules see it: the mode manager of its viewports.
#pragma once

#include "CoreMinimal.h"

class FEditorModeTools;

class ILevelEditor
{
public:
	virtual ~ILevelEditor() = default;
	// The level editor's mode manager (GLevelEditorModeTools).
	virtual FEditorModeTools& GetEditorModeManager() = 0;
	virtual const FEditorModeTools& GetEditorModeManager() const = 0;
};
