// Reading values and switches out of command-line style text such as "-run=TWApplyRecipe Count=3 -nullrhi".
// Matches ignore case, must start a token (follow the start or whitespace; a Match without its own '-' or '/' may
// also follow a switch character that does, so "Dest=" finds "-Dest=") and are not looked for inside double quotes,
// except that a token quoted as a whole ("-Source=/my meshes/a.obj" with its quotes) is matched.
#pragma once

#include "HAL/Platform.h"
#include "Containers/UnrealString.h"
#include "Misc/Guid.h"
#include "UObject/NameTypes.h"

struct CORE_API FParse
{
	// Finds Match (normally ending in '=') and reads the value after it: a double-quoted value up to the closing
	// quote (quotes removed; \" and \\ inside stand for " and \), otherwise up to whitespace and, with bShouldStopOnSeparator, up to ',' or ')'.
	// False when Match does not occur; the output is then unchanged.
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);
	// Numbers are read atoi/atof-style from the text after Match (unparsable text gives 0).
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int64& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FName& Name);
	// False also when the value is not a GUID.
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FGuid& Guid);
	// Reads the value of Match as a bool (FCString::ToBool: "True", "Yes", "On" or a non-zero number).
	static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);
	// True when Stream holds the switch "-Param" (or "/Param") as a whole word: at the start or after whitespace,
	// and followed by whitespace or the end ("-nullrhi" matches Param "NullRHI", "-nullrhiX" does not).
	static bool Param(const TCHAR* Stream, const TCHAR* Param);
	// Reads the next whitespace-separated token, or a double-quoted one without its quotes (with UseEscape, \" and
	// \\ inside quotes stand for " and \), and moves Str past it. False when only whitespace remains.
	static bool Token(const TCHAR*& Str, FString& Arg, bool UseEscape);
	static FString Token(const TCHAR*& Str, bool UseEscape);
	// True when the text at Stream (after blanks) is the word Match, ignoring case, followed by a blank or the end;
	// Stream then moves past the word and the blanks after it.
	static bool Command(const TCHAR** Stream, const TCHAR* Match, bool bParseMightTriggerExecution = true);
};
