// UInteractiveToolBuilder: creates a tool for the tool manager. Subclasses decide whether they can build their tool
// for the current selection and build it.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "InteractiveToolBuilder.generated.h"

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UInteractiveToolBuilder : public UObject
{
	GENERATED_BODY()
};
