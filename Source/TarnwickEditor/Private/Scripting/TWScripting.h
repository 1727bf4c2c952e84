// Parsing and lookups shared by the editor UI library and the tw.* console commands.
#pragma once

#include "CoreMinimal.h"

class IAssetEditorInstance;
class UObject;

namespace TWScripting
{
// The engine's wtoi reading; a zero is accepted only when the text starts (after blanks and signs) with the digit 0.
bool ParseInt(const FString& Text, int32& OutValue);
// on, off, true, false, 1 and 0, ignoring case; false (OutValue unchanged) for any other word.
bool ParseBool(const FString& Text, bool& OutValue);
// Blanks trimmed, then one double quote removed at each end where present.
FString TrimBlanksAndQuotes(const FString& Text);
// "/Game/Props/Crate" loads /Game/Props/Crate.Crate; null when nothing is found. Logs nothing.
UObject* LoadObjectFromPath(const FString& Text);
// A first word beginning with "/" is removed and loaded; otherwise the asset of the most recently opened editor.
// Null (with a warning) when nothing is found.
UObject* ResolveEditorTarget(TArray<FString>& InOutArgs);
// The asset of the plug-in editor opened last, or null.
UObject* GetMostRecentEditorAsset();
// The plug-in's open editor of the asset, or null.
TSharedPtr<IAssetEditorInstance> FindOpenEditor(UObject* Asset);
// False, with the message, off the game thread or without the editor UI.
bool PassesRefusalRule(const TCHAR* FunctionName);
} // namespace TWScripting
