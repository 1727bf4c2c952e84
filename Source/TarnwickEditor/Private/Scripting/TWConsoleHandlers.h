// Handlers of the tw.* console commands. tw.OpenEditor, tw.CloseEditor and tw.Screenshot drive the Static Mesh
// collision editor through the editor UI library; the others answer as they do with no Tarnwick editor open.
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
