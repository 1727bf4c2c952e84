#pragma once

#include "CoreMinimal.h"

namespace HostAutomation
{
// Runs every automation test whose name starts with Prefix and logs one result line each; 0 when all pass.
int32 RunTests(const FString& Prefix);
} // namespace HostAutomation
