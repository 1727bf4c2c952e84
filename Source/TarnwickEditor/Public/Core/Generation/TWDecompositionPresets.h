// The backend catalogue as the settings' backend picker reads it: which decomposition backends can run now.
#pragma once

#include "CoreMinimal.h"
#include "Core/Generation/TWQualityPresets.h"

namespace TWDecompositionPresets
{
// Names of the registered backends that can run now, in catalogue order (CoACD, Native, Primitives, PrimitiveFirst,
// then any other registered name in the registry's order). The GPU backend Vantor is offered by name elsewhere but
// never listed here: no delivered module registers it. Game thread.
TARNWICKEDITOR_API TArray<FName> GetAvailableBackendNames();
} // namespace TWDecompositionPresets
