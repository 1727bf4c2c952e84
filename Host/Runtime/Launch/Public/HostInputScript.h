// Plays a script of user input into a window of the running host and writes the window's picture, for
// "tarnwick -InputScript=<file> [-Screenshot=<png>]". The script's form is FSlateInputScript's.
#pragma once

#include "CoreMinimal.h"

namespace HostInputScript
{
// Scripts larger than this are refused [bytes].
constexpr int64 MaxScriptBytes = 1 << 20;

// Plays the script file into the active top-level window (else the first open one), then, when ScreenshotPath is not
// empty, saves that window's picture there as a PNG (through a temporary file, so a failure keeps an older picture).
// Both paths are used as given. 0 on success; 1 with an "Error:" line logged when the file cannot be read, a line of
// it is bad (nothing is played then), no window is open or the picture cannot be made or saved.
int32 Run(const FString& ScriptPath, const FString& ScreenshotPath);
} // namespace HostInputScript
