// C-string helpers for TCHAR (UTF-8). Case-insensitive operations fold ASCII letters only. Number parsing always
// reads '.' as the decimal point, whatever the process locale.
#pragma once

#include "HAL/Platform.h"

// Case sensitivity of string comparisons and searches.
namespace ESearchCase
{
enum Type
{
	CaseSensitive,
	IgnoreCase,
};
}

// Direction of a string search.
namespace ESearchDir
{
enum Type
{
	FromStart,
	FromEnd,
};
}

struct CORE_API FCString
{
	static int32 Strlen(const TCHAR* String);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	// Compares as if both strings were lower case.
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);

	// First occurrence of Find in String, or null. An empty Find matches at the start.
	static const TCHAR* Strstr(const TCHAR* String, const TCHAR* Find);
	static TCHAR* Strstr(TCHAR* String, const TCHAR* Find);
	static const TCHAR* Stristr(const TCHAR* String, const TCHAR* Find);
	static TCHAR* Stristr(TCHAR* String, const TCHAR* Find);
	static const TCHAR* Strchr(const TCHAR* String, TCHAR Char);
	static const TCHAR* Strrchr(const TCHAR* String, TCHAR Char);
	// Case-insensitive search for Find where it starts a word (the previous character is not alphanumeric); with
	// bSkipQuotedChars, text between double quotes is not searched.
	static const TCHAR* Strifind(const TCHAR* String, const TCHAR* Find, bool bSkipQuotedChars = false);

	// atoi-style conversions: leading whitespace and a sign are accepted, parsing stops at the first character that
	// does not fit, and no digits give 0.
	static int32 Atoi(const TCHAR* String);
	static int64 Atoi64(const TCHAR* String);
	static float Atof(const TCHAR* String);
	static double Atod(const TCHAR* String);
	// strtol/strtod-style conversions; End (may be null) receives the first character not consumed.
	static int32 Strtoi(const TCHAR* Start, TCHAR** End, int32 Base);
	static int64 Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base);
	static uint64 Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base);
	static double Strtod(const TCHAR* Start, TCHAR** End);

	// True for "True", "Yes", "On" (any case) and for numbers other than 0.
	static bool ToBool(const TCHAR* String);
	// An optional sign, digits and at most one '.'; no exponent. The empty string counts as numeric here.
	static bool IsNumeric(const TCHAR* String);
};

typedef FCString FCStringAnsi;
