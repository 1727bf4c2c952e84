// UTWMeshAuthoringToolBuilder: builds the mode's authoring tool for one of its six operations. The mode registers one
// builder per tool and sets Operation before registering it.
#pragma once

#include "CoreMinimal.h"
#include "InteractiveToolBuilder.h"
#include "Mode/TWModeOperation.h"
#include "TWMeshAuthoringToolBuilder.generated.h"

UCLASS(Transient)
class TARNWICKEDITOR_API UTWMeshAuthoringToolBuilder : public UInteractiveToolBuilder
{
	GENERATED_BODY()

public:
	// Which tool this builder makes. Not reflected: the mode sets it in code.
	ETWModeOperation Operation = ETWModeOperation::Paint;
};
