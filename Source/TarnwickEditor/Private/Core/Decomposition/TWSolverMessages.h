// How the solver's messages reach a generation result: the two informational texts become notes, everything else a
// warning the user may need to act on.
#pragma once

#include "CoreMinimal.h"
#include "Core/Generation/TWCollisionResult.h"

namespace TW
{
// True when the text starts, ignoring case, with "Disconnected closed components are decomposed independently" or
// "The hull count limit required exceeding the requested concavity threshold".
bool IsInformationalSolverMessage(const FString& Text);

// Appends one UTF-8 solver message (null: the empty text) to Notes or Warnings as IsInformationalSolverMessage decides.
void AddSolverNote(FTWCollisionResult& Result, const char* Utf8Message);
} // namespace TW
