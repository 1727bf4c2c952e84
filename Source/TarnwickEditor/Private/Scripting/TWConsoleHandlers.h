// Handlers of the tw.* console commands: thin front ends over the editor UI library, which reports what each did
// in LogTarnwickScripting.
#pragma once

#include "CoreMinimal.h"

class UObject;

namespace TW::Console
{
void HandlePaintReplayCommand(const TArray<FString>& Args);
void HandleOpenEditorCommand(const TArray<FString>& Args);
void HandleCloseEditorCommand(const TArray<FString>& Args);
void HandleEditorCommand(const TArray<FString>& Args);
void HandleModeCommand(const TArray<FString>& Args);
void HandleToolCommand(const TArray<FString>& Args);
void HandleScreenshotCommand(const TArray<FString>& Args);
// Drops the screenshots still counting down; the module calls it at shut-down.
void RemoveScreenshotCountdowns();

// The verbs of tw.Editor on an asset whose editor is the Static Mesh collision editor, and on any other asset; true
// when the verb did its work.
bool RunStaticMeshEditorVerb(UObject* Mesh, const FString& Verb, const TArray<FString>& Args);
bool RunContextEditorVerb(UObject* Asset, const FString& Verb, const TArray<FString>& Args);
extern const TCHAR* const StaticMeshVerbHelp;
extern const TCHAR* const ContextVerbHelp;
} // namespace TW::Console
