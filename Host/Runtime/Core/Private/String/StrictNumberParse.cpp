/*
 * Turns a complete text into a number or fails, storing a result only on success. Each parser
 * trims whitespace first. The integer parsers then rely on from_chars and require it to stop
 * exactly at the end, while the floating-point parser checks the grammar by hand before
 * converting.
 */
#include "String/StrictNumberParse.h"

#include "Misc/CString.h"
#include "Misc/Char.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

namespace UE::String::Private
{
namespace
{
// Strips surrounding whitespace; false when nothing remains.
bool Trimmed(const TCHAR* Text, const TCHAR*& OutBegin, const TCHAR*& OutEnd)
{
	if (!Text)
	{
		return false;
	}
	OutBegin = Text;
	OutEnd = Text + std::strlen(Text);
	while (OutBegin < OutEnd && FChar::IsWhitespace(*OutBegin))
	{
		++OutBegin;
	}
	while (OutEnd > OutBegin && FChar::IsWhitespace(OutEnd[-1]))
	{
		--OutEnd;
	}
	return OutBegin < OutEnd;
}
} // namespace

bool ParseStrictInt64(const TCHAR* Text, int64& OutValue)
{
	const TCHAR* Begin;
	const TCHAR* End;
	if (!Trimmed(Text, Begin, End))
	{
		return false;
	}
	// The sign is taken off so that the digits can be read as unsigned; the magnitude of INT64_MIN
	// does not fit in an int64.
	const bool bNegative = *Begin == '-';
	if (*Begin == '-' || *Begin == '+')
	{
		++Begin;
	}
	int Base = 10;
	// A digit must follow the prefix. A bare "0x" stays decimal, reads as 0 and then fails on the
	// leftover 'x'.
	if (End - Begin > 2 && Begin[0] == '0' && (Begin[1] == 'x' || Begin[1] == 'X'))
	{
		Base = 16;
		Begin += 2;
	}
	// Refuses a lone sign and a doubled one such as "+-5".
	if (Begin == End || *Begin == '+' || *Begin == '-')
	{
		return false;
	}
	uint64 Magnitude = 0;
	const std::from_chars_result Result = std::from_chars(Begin, End, Magnitude, Base);
	if (Result.ec != std::errc() || Result.ptr != End)
	{
		return false;
	}
	// The negative side reaches one further: 9223372036854775808 is accepted only after a minus.
	const uint64 Limit = bNegative ? uint64(INT64_MAX) + 1 : uint64(INT64_MAX);
	if (Magnitude > Limit)
	{
		return false;
	}
	// Negating as unsigned wraps harmlessly, even for 2^63, where negating an int64 would
	// overflow.
	OutValue = bNegative ? int64(0 - Magnitude) : int64(Magnitude);
	return true;
}

bool ParseStrictUInt64(const TCHAR* Text, uint64& OutValue)
{
	const TCHAR* Begin;
	const TCHAR* End;
	if (!Trimmed(Text, Begin, End))
	{
		return false;
	}
	// A minus is left in place and from_chars refuses it for unsigned types, so "-1" fails instead
	// of wrapping.
	if (*Begin == '+')
	{
		++Begin;
	}
	uint64 Value = 0;
	const std::from_chars_result Result = std::from_chars(Begin, End, Value, 10);
	if (Begin == End || Result.ec != std::errc() || Result.ptr != End)
	{
		return false;
	}
	OutValue = Value;
	return true;
}

bool ParseStrictDouble(const TCHAR* Text, double& OutValue)
{
	const TCHAR* Begin;
	const TCHAR* End;
	if (!Trimmed(Text, Begin, End))
	{
		return false;
	}
	const TCHAR* Cursor = Begin;
	if (*Cursor == '-' || *Cursor == '+')
	{
		++Cursor;
	}
	// Counts digits on both sides of the point together, so "5." and ".5" pass while "." does not.
	int32 Digits = 0;
	while (Cursor < End && FChar::IsDigit(*Cursor))
	{
		++Cursor;
		++Digits;
	}
	if (Cursor < End && *Cursor == '.')
	{
		++Cursor;
		while (Cursor < End && FChar::IsDigit(*Cursor))
		{
			++Cursor;
			++Digits;
		}
	}
	if (Digits == 0)
	{
		return false;
	}
	if (Cursor < End && (*Cursor == 'e' || *Cursor == 'E'))
	{
		++Cursor;
		if (Cursor < End && (*Cursor == '-' || *Cursor == '+'))
		{
			++Cursor;
		}
		// An exponent needs a digit, so "1e" and "1e+" fail.
		if (Cursor == End || !FChar::IsDigit(*Cursor))
		{
			return false;
		}
		while (Cursor < End && FChar::IsDigit(*Cursor))
		{
			++Cursor;
		}
	}
	// Marks the end before the suffix, so "1.5f" is converted as "1.5".
	const TCHAR* NumberEnd = Cursor;
	if (Cursor < End && (*Cursor == 'f' || *Cursor == 'F'))
	{
		++Cursor;
	}
	if (Cursor != End)
	{
		return false;
	}
	// The validated text goes through the locale-free strtod; a copy ends it where the number ends.
	const std::string Number(Begin, NumberEnd);
	OutValue = FCString::Strtod(Number.c_str(), nullptr);
	return true;
}
} // namespace UE::String::Private
