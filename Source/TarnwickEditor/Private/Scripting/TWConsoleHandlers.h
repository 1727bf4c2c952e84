// Handlers of the tw.* console commands. Until the editors exist no Tarnwick editor can be open, so every handler
// answers as it does with none open.
#pragma once

#include "CoreMinimal.h"

namespace TWConsole
{
void HandlePaintReplayCommand(const TArray<FString>& Args);
void HandleOpenEditorCommand(const TArray<FString>& Args);
void HandleCloseEditorCommand(const TArray<FString>& Args);
void HandleEditorCommand(const TArray<FString>& Args);
void HandleModeCommand(const TArray<FString>& Args);
void HandleToolCommand(const TArray<FString>& Args);
void HandleScreenshotCommand(const TArray<FString>& Args);
} // namespace TWConsole
