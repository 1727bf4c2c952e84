// The six tools of the level-editor mode, in palette order.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "TWModeOperation.generated.h"

UENUM()
enum class ETWModeOperation : uint8
{
	Paint = 0,
	Select = 1,
	Fit = 2,
	Auto = 3,
	Bake = 4,
	QA = 5,
};
