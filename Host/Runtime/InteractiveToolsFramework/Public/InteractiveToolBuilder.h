// UInteractiveToolBuilder: creates a tool for the tool manager. Subclasses decide whether they can build their tool
// for the current selection and build it; the tool's outer is the scene state's tool manager.
#pragma once

#include "CoreMinimal.h"
#include "ToolContextInterfaces.h"
#include "UObject/Object.h"
#include "InteractiveToolBuilder.generated.h"

class UInteractiveTool;

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UInteractiveToolBuilder : public UObject
{
	GENERATED_BODY()

public:
	// Whether BuildTool would make a tool for SceneState.
	virtual bool CanBuildTool(const FToolBuilderState& SceneState) const
	{
		(void)SceneState;
		return false;
	}
	// A new tool, or null when none can be built.
	virtual UInteractiveTool* BuildTool(const FToolBuilderState& SceneState) const
	{
		(void)SceneState;
		return nullptr;
	}
};
