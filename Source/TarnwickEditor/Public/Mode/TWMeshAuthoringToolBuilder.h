// UTWMeshAuthoringToolBuilder: builds the mode's authoring tool for one of its six operations. The mode registers one
// builder per tool and sets Operation before registering it.
#pragma once

#include "CoreMinimal.h"
#include "InteractiveToolBuilder.h"
#include "Mode/TWModeOperation.h"
#include "TWMeshAuthoringToolBuilder.generated.h"

class UStaticMeshComponent;

UCLASS(Transient)
class TARNWICKEDITOR_API UTWMeshAuthoringToolBuilder : public UInteractiveToolBuilder
{
	GENERATED_BODY()

public:
	// True when FindTargetComponent finds a component; the operation plays no part.
	bool CanBuildTool(const FToolBuilderState& SceneState) const override;
	// A new UTWMeshAuthoringTool (outer: the tool manager) for the target component and Operation.
	UInteractiveTool* BuildTool(const FToolBuilderState& SceneState) const override;

	// The first selected Static Mesh component that is not garbage and has a mesh; else the first Static Mesh
	// component with a mesh of the selected actors, in selection order; else null.
	static UStaticMeshComponent* FindTargetComponent(const FToolBuilderState& SceneState);

	// Which tool this builder makes. Not reflected: the mode sets it in code.
	ETWModeOperation Operation = ETWModeOperation::Paint;
};
