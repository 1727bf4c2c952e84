// Plays a script of user input into a window of the running host and writes the window's picture, for
// "tarnwick -InputScript=<file> [-Screenshot=<png>]". The script's form is FSlateInputScript's.
#pragma once

#include "CoreMinimal.h"

namespace HostInputScript
{
// Scripts larger than this are refused [bytes].
constexpr int64 MaxScriptBytes = 1 << 20;

// Plays the script file into the active top-level window (else the first open one), then, when ScreenshotPath is not
// empty, saves the picture of the window that is active when the script ends (one the script opened, or the first)
// there as a PNG (through a temporary file, so a failure keeps an older picture).
// Both paths are used as given. 0 on success; 1 with an "Error:" line logged when the file cannot be read, a line of
// it is bad (nothing is played then), no window is open or the picture cannot be made or saved.
// TickTime, when given, runs the script's tick steps (see FSlateInputScript::Play) and, after the last step, one frame
// at a time while the core ticker holds work (at most 600 frames), so that what the script started still happens.
int32 Run(const FString& ScriptPath, const FString& ScreenshotPath, const TFunction<void(float)>& TickTime = nullptr);
} // namespace HostInputScript
