// Character classification and case mapping for TCHAR. TCHAR holds UTF-8 code units; only ASCII is classified or
// case-mapped, every byte of a multi-byte sequence is left as it is, and nothing depends on the C locale.
#pragma once

#include "HAL/Platform.h"

template <typename CharType> struct TChar
{
	static constexpr CharType ToUpper(CharType Char)
	{
		return (Char >= 'a' && Char <= 'z') ? CharType(Char - ('a' - 'A')) : Char;
	}
	static constexpr CharType ToLower(CharType Char)
	{
		return (Char >= 'A' && Char <= 'Z') ? CharType(Char + ('a' - 'A')) : Char;
	}
	static constexpr bool IsUpper(CharType Char) { return Char >= 'A' && Char <= 'Z'; }
	static constexpr bool IsLower(CharType Char) { return Char >= 'a' && Char <= 'z'; }
	static constexpr bool IsAlpha(CharType Char) { return IsUpper(Char) || IsLower(Char); }
	static constexpr bool IsDigit(CharType Char) { return Char >= '0' && Char <= '9'; }
	static constexpr bool IsAlnum(CharType Char) { return IsAlpha(Char) || IsDigit(Char); }
	static constexpr bool IsHexDigit(CharType Char)
	{
		return IsDigit(Char) || (Char >= 'a' && Char <= 'f') || (Char >= 'A' && Char <= 'F');
	}
	static constexpr bool IsOctDigit(CharType Char) { return Char >= '0' && Char <= '7'; }
	static constexpr bool IsWhitespace(CharType Char)
	{
		return Char == ' ' || Char == '\t' || Char == '\n' || Char == '\r' || Char == '\v' || Char == '\f';
	}
	static constexpr bool IsLinebreak(CharType Char) { return Char == '\n' || Char == '\r' || Char == '\v' || Char == '\f'; }
	static constexpr bool IsPrint(CharType Char) { return Char >= 0x20 && Char < 0x7f; }
	static constexpr bool IsGraph(CharType Char) { return Char > 0x20 && Char < 0x7f; }
	static constexpr bool IsPunct(CharType Char) { return IsGraph(Char) && !IsAlnum(Char); }
	static constexpr bool IsUnderscore(CharType Char) { return Char == '_'; }
	// Value of a decimal digit character; meaningless for other characters.
	static constexpr int32 ConvertCharDigitToInt(CharType Char) { return int32(Char) - int32('0'); }
};

typedef TChar<TCHAR> FChar;
typedef TChar<ANSICHAR> FCharAnsi;
