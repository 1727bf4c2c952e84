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

// The known switch whose name is within two letters (inserted, removed or replaced, ignoring case) of Token's name
// ("-DryRn", "-Csvv=a.csv"), or null when none is. The closest one wins; the first listed on a tie.
const TCHAR* FindNearSwitch(const FString& Token, TArrayView<const TCHAR* const> Known);

// What a commandlet does with its command line's unknown switches before any work: a switch within two letters of
// one of Known is taken as a misspelling and refused, false with "Unknown switch '-DryRn': did you mean -DryRun?";
// every other unknown switch is logged as a warning and ignored.
bool CheckSwitches(const FString& Params, TArrayView<const TCHAR* const> Known, FString& OutError);
} // namespace TW
