// The switches of a commandlet's command line that nobody reads, so that a misspelt switch ("-DryRn") is named before
// any work instead of being ignored. The host's and the engine's common switches (-run=, -unattended, -nullrhi, -log,
// -stdout, -ini:..., the task thread counts...) always count as known.
#pragma once

#include "CoreMinimal.h"

namespace TW
{
// Known: the commandlet's own switch names without '-' or '=' ("Assets", "DryRun"), compared ignoring case. Returns
// every other token that starts with '-', as written, in command-line order.
TArray<FString> FindUnknownSwitches(const FString& Params, TArrayView<const TCHAR* const> Known);
} // namespace TW
