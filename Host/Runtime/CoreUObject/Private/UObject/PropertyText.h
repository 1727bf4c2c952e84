// Helpers for the engine's text form of property values.
#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"

class FOutputDevice;

namespace UE::PropertyText
{
const TCHAR* SkipWhitespace(const TCHAR* Buffer);
// "text" with \" \\ \n \t escapes.
FString Quote(const FString& Value);
// Reads a double-quoted string at Buffer; null when Buffer does not start one or it is unterminated.
const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out);
// Reads up to the next top-level ',' or ')' (or the end), keeping nested parentheses and quoted strings whole;
// trailing whitespace is dropped.
const TCHAR* ReadValueText(const TCHAR* Buffer, FString& Out);
// Shortest text that reads back as exactly Value, always with a fractional part or exponent ("0.1", "64.0").
FString FormatFloat(double Value, bool bSinglePrecision);
void ReportError(FOutputDevice* ErrorText, const FString& Message);
} // namespace UE::PropertyText
