/*
 * Wraps the libc string functions and adds case-insensitive comparison, searching and number
 * parsing. The case-insensitive functions share CompareFolded, so they agree on what counts as
 * equal. The number parsers end in the strto calls that take a locale, which fixes the decimal
 * point whatever locale the process uses; the 32-bit ones narrow a 64-bit result.
 */
#include "Misc/CString.h"

#include "Misc/Char.h"
#include "String/CLocale.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
int32 CompareFolded(unsigned char A, unsigned char B)
{
	// Going through unsigned char orders bytes above 127 after ASCII, as strcmp does. 'a' against
	// 'B' gives 97 - 98 = -1.
	return int32(static_cast<unsigned char>(FChar::ToLower(TCHAR(A)))) -
		   int32(static_cast<unsigned char>(FChar::ToLower(TCHAR(B))));
}

// A template so that the const and non-const searches share one body and each returns its own
// pointer type.
template <typename CharPtr> CharPtr FindFolded(CharPtr String, const TCHAR* Find)
{
	if (!String || !Find)
	{
		return nullptr;
	}
	const SIZE_T FindLength = std::strlen(Find);
	for (CharPtr Cursor = String; *Cursor; ++Cursor)
	{
		if (FCString::Strnicmp(Cursor, Find, FindLength) == 0)
		{
			return Cursor;
		}
	}
	// An empty String never enters the loop, so an empty Find, which matches anywhere, is answered
	// here.
	return FindLength == 0 ? String : nullptr;
}
} // namespace

int32 FCString::Strlen(const TCHAR* String)
{
	return String ? static_cast<int32>(std::strlen(String)) : 0;
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	return std::strcmp(A, B);
}

int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	return std::strncmp(A, B, Count);
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		const int32 Difference = CompareFolded(*A, *B);
		// With no difference, a zero in A means B ended at the same place, so checking one string
		// is enough.
		if (Difference != 0 || *A == 0)
		{
			return Difference;
		}
	}
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	// The terminator stops the loop before Count does, so Count may exceed the length of either
	// string. A Count of zero compares equal.
	for (; Count > 0; ++A, ++B, --Count)
	{
		const int32 Difference = CompareFolded(*A, *B);
		if (Difference != 0 || *A == 0)
		{
			return Difference;
		}
	}
	return 0;
}

const TCHAR* FCString::Strstr(const TCHAR* String, const TCHAR* Find)
{
	return std::strstr(String, Find);
}

TCHAR* FCString::Strstr(TCHAR* String, const TCHAR* Find)
{
	return std::strstr(String, Find);
}

const TCHAR* FCString::Stristr(const TCHAR* String, const TCHAR* Find)
{
	return FindFolded(String, Find);
}

TCHAR* FCString::Stristr(TCHAR* String, const TCHAR* Find)
{
	return FindFolded(String, Find);
}

const TCHAR* FCString::Strchr(const TCHAR* String, TCHAR Char)
{
	return std::strchr(String, Char);
}

const TCHAR* FCString::Strrchr(const TCHAR* String, TCHAR Char)
{
	return std::strrchr(String, Char);
}

// Finds Find, ignoring case, only where the character before it is not a letter or digit: in
// "concat cat", "cat" is found at index 7, not 3. Nothing is required of the character after the
// match, so "cat" is also found at the start of "category".
const TCHAR* FCString::Strifind(const TCHAR* String, const TCHAR* Find, bool bSkipQuotedChars)
{
	if (!String || !Find)
	{
		return nullptr;
	}
	const SIZE_T FindLength = std::strlen(Find);
	bool bPreviousAlnum = false;
	bool bInQuotes = false;
	for (const TCHAR* Cursor = String; *Cursor; ++Cursor)
	{
		// Each quote flips the state and is itself never the start of a match; text between two
		// quotes is passed over.
		if (bSkipQuotedChars && *Cursor == '"')
		{
			bInQuotes = !bInQuotes;
		}
		else if (!bInQuotes && !bPreviousAlnum && Strnicmp(Cursor, Find, FindLength) == 0)
		{
			return Cursor;
		}
		// Updated inside quotes as well, so the check after a closing quote sees the quote as the
		// preceding character.
		bPreviousAlnum = FChar::IsAlnum(*Cursor);
	}
	return nullptr;
}

int32 FCString::Atoi(const TCHAR* String)
{
	const int64 Value = Atoi64(String);
	// Values outside the 32-bit range are clamped, not wrapped: "3000000000" gives 2147483647.
	return Value > INT_MAX ? INT_MAX : (Value < INT_MIN ? INT_MIN : static_cast<int32>(Value));
}

int64 FCString::Atoi64(const TCHAR* String)
{
	return Strtoi64(String, nullptr, 10);
}

float FCString::Atof(const TCHAR* String)
{
	return static_cast<float>(Atod(String));
}

double FCString::Atod(const TCHAR* String)
{
	return Strtod(String, nullptr);
}

int32 FCString::Strtoi(const TCHAR* Start, TCHAR** End, int32 Base)
{
	const int64 Value = Strtoi64(Start, End, Base);
	return Value > INT_MAX ? INT_MAX : (Value < INT_MIN ? INT_MIN : static_cast<int32>(Value));
}

int64 FCString::Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	// Values beyond 64 bits come back as the nearest limit. End, if given, receives the first
	// character that was not parsed.
	return strtoll_l(Start, End, Base, UE::String::Private::GetCLocale());
}

uint64 FCString::Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return strtoull_l(Start, End, Base, UE::String::Private::GetCLocale());
}

double FCString::Strtod(const TCHAR* Start, TCHAR** End)
{
	return strtod_l(Start, End, UE::String::Private::GetCLocale());
}

bool FCString::ToBool(const TCHAR* String)
{
	// The words are tried before the number, since Atoi turns any of them into 0. Text that is
	// neither counts as false, while "2" is true.
	if (Stricmp(String, "True") == 0 || Stricmp(String, "Yes") == 0 || Stricmp(String, "On") == 0)
	{
		return true;
	}
	if (Stricmp(String, "False") == 0 || Stricmp(String, "No") == 0 || Stricmp(String, "Off") == 0)
	{
		return false;
	}
	return Atoi(String) != 0;
}

// Accepts one leading sign, digits and at most one dot: "-3.5" passes, while "1e5" and "1.2.3" do
// not. Blanks are refused too, although the parsers above skip leading ones.
bool FCString::IsNumeric(const TCHAR* String)
{
	if (*String == '-' || *String == '+')
	{
		++String;
	}
	bool bHasDot = false;
	for (; *String; ++String)
	{
		if (*String == '.')
		{
			if (bHasDot)
			{
				return false;
			}
			bHasDot = true;
		}
		else if (!FChar::IsDigit(*String))
		{
			return false;
		}
	}
	return true;
}
