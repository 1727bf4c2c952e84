// FString: the engine's dynamic string. Holds UTF-8 (TCHAR is char); lengths and indices count code units.
// Equality (operator==), ordering (operator<) and GetTypeHash ignore ASCII case, as in the engine; Equals and
// Compare are case-sensitive unless asked otherwise; searches and replacements ignore case by default.
#pragma once

#include "HAL/Platform.h"
#include "Containers/ContainersFwd.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CString.h"
#include "Misc/Char.h"
#include "Misc/CoreMiscDefines.h"

#include <climits>
#include <string>
#include <type_traits>

// Printf and Appendf accept only a literal format, as the engine's do: one held in a variable is an error.
#pragma GCC diagnostic error "-Wformat"
#pragma GCC diagnostic error "-Wformat-nonliteral"

class CORE_API FString
{
public:
	FString() = default;
	FString(const TCHAR* Str) : Data(Str ? Str : "") {}
	// The first Count characters of Str (Count >= 0; Str may be null only when Count is 0).
	FString(int32 Count, const TCHAR* Str);
	explicit FString(const TCHAR* Str, int32 ExtraSlack) : FString(Str) { Reserve(Len() + ExtraSlack); }

	FString& operator=(const TCHAR* Str)
	{
		Data.assign(Str ? Str : "");
		return *this;
	}

	// The characters, null-terminated; valid until the string changes. Never null.
	const TCHAR* operator*() const { return Data.c_str(); }

	int32 Len() const { return static_cast<int32>(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	TCHAR& operator[](int32 Index)
	{
		checkf(IsValidIndex(Index), "String index out of bounds: Index %d from a string with a length of %d", Index, Len());
		return Data[Index];
	}
	const TCHAR& operator[](int32 Index) const
	{
		checkf(IsValidIndex(Index), "String index out of bounds: Index %d from a string with a length of %d", Index, Len());
		return Data[Index];
	}

	TCHAR* begin() { return Data.data(); }
	TCHAR* end() { return Data.data() + Data.size(); }
	const TCHAR* begin() const { return Data.data(); }
	const TCHAR* end() const { return Data.data() + Data.size(); }

	// Empty keeps room for Slack characters; Reset keeps the current allocation (at least NewReservedSize).
	void Empty(int32 Slack = 0);
	void Reset(int32 NewReservedSize = 0);
	void Reserve(int32 CharacterCount);
	void Shrink() { Data.shrink_to_fit(); }

	FString& Append(const TCHAR* Str, int32 Count);
	FString& Append(const TCHAR* Str) { return *this += Str; }
	FString& Append(const FString& Str) { return *this += Str; }
	FString& AppendChar(TCHAR Char);
	FString& AppendChars(const TCHAR* Str, int32 Count) { return Append(Str, Count); }
	void AppendInt(int32 Number);
	// printf-style append (see Printf).
	FString& Appendf(const TCHAR* Fmt, ...) __attribute__((format(printf, 2, 3)));

	FString& operator+=(const FString& Str);
	FString& operator+=(const TCHAR* Str);
	FString& operator+=(TCHAR Char) { return AppendChar(Char); }
	// Appends Str as a path element: one '/' is put between them unless this string is empty, already ends in a
	// separator or Str starts with '/'. An empty Str only adds the trailing '/'.
	FString& operator/=(const TCHAR* Str);
	FString& operator/=(const FString& Str) { return *this /= *Str; }
	void PathAppend(const TCHAR* Str, int32 StrLength);

	void InsertAt(int32 Index, TCHAR Character);
	void InsertAt(int32 Index, const FString& Characters);
	// Removes Count characters at Index; the range must lie inside the string.
	void RemoveAt(int32 Index, int32 Count = 1);

	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	// Negative, zero or positive like strcmp; IgnoreCase compares as if both were lower case.
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;

	// Index of SubStr or INDEX_NONE (also for an empty SubStr). FromStart begins at StartPosition (clamped into the
	// string); FromEnd finds the last match that ends at or before StartPosition (INDEX_NONE = the whole string).
	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
			   ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
			   ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
				  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
				  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	// Case-sensitive search for one character; false when absent.
	bool FindChar(TCHAR Char, int32& OutIndex) const;
	bool FindLastChar(TCHAR Char, int32& OutIndex) const;

	// Splits around the first (FromStart) or last (FromEnd) occurrence of InS. Either output may be null; returns
	// false and leaves both untouched when InS does not occur.
	bool Split(const FString& InS, FString* OutLeft, FString* OutRight, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
			   ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

	// Replaces OutArray's contents with the pieces between occurrences of Delim (matched case-sensitively); with
	// bCullEmpty, empty pieces are left out (whitespace-only pieces are kept). Returns the number of pieces.
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty = true) const;
	// As above with several delimiters; where two match at one place the first listed wins.
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* DelimArray, int32 NumDelims,
						 bool bCullEmpty = true) const;
	// Splits at spaces, tabs and line breaks, and at the optional extra delimiters.
	int32 ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim = nullptr, bool bCullEmpty = true) const;
	// Splits at "\r\n", "\r" and "\n".
	int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;

	// Every non-overlapping occurrence of From, left to right. An empty From changes nothing.
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	// Returns the number of replacements.
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	void ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

	// Whitespace is space, tab, line breaks, vertical tab and form feed.
	FString TrimStartAndEnd() const;
	FString TrimStart() const;
	FString TrimEnd() const;
	void TrimStartAndEndInline();
	void TrimStartInline();
	void TrimEndInline();
	// Removes one double quote at the start and one at the end, where present; bQuotesRemoved (may be null) says
	// whether either was.
	FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
	void TrimQuotesInline(bool* bQuotesRemoved = nullptr);

	// Substrings; counts and positions are clamped into the string, a negative count gives an empty result.
	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = INT_MAX) const;
	void LeftInline(int32 Count) { *this = Left(Count); }
	void LeftChopInline(int32 Count) { *this = LeftChop(Count); }
	void RightInline(int32 Count) { *this = Right(Count); }
	void RightChopInline(int32 Count) { *this = RightChop(Count); }
	void MidInline(int32 Start, int32 Count = INT_MAX) { *this = Mid(Start, Count); }

	FString ToUpper() const;
	FString ToLower() const;
	void ToUpperInline();
	void ToLowerInline();

	// See FCString::IsNumeric; the empty string is not numeric.
	bool IsNumeric() const;
	bool ToBool() const { return FCString::ToBool(**this); }

	// printf formatting, always in the "C" locale: %s takes const TCHAR* (pass *Str for an FString), %d %i %u %lld
	// %llu %x %X %f %e %g %c %p %% with the usual flags, widths and precisions. The format is a string literal, as
	// the engine's is: the compiler checks it against the arguments, and a format held in a variable fails to
	// compile (see the diagnostic below).
	static FString Printf(const TCHAR* Fmt, ...) __attribute__((format(printf, 1, 2)));
	static FString FromInt(int32 Number);
	// The shortest "%f" text of InFloat that keeps at least InMinFractionalDigits fractional digits: trailing zeros
	// are dropped ("1.0", "0.25", "-3.5"), negative zero prints as zero; infinities and NaN stay as printf writes them.
	static FString SanitizeFloat(double InFloat, int32 InMinFractionalDigits = 1);
	static FString Chr(TCHAR Char);
	static FString ChrN(int32 NumCharacters, TCHAR Char);

	// Concatenates the elements of Range (anything a FString can be appended from) with Separator between them.
	template <typename RangeType> static FString Join(const RangeType& Range, const TCHAR* Separator)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			if (!bFirst)
			{
				Result += Separator;
			}
			Result += Element;
			bFirst = false;
		}
		return Result;
	}

private:
	std::string Data;
};

inline FString operator+(const FString& Lhs, const FString& Rhs)
{
	FString Result(Lhs);
	Result += Rhs;
	return Result;
}
inline FString operator+(FString&& Lhs, const FString& Rhs)
{
	Lhs += Rhs;
	return std::move(Lhs);
}
inline FString operator+(const FString& Lhs, const TCHAR* Rhs)
{
	FString Result(Lhs);
	Result += Rhs;
	return Result;
}
inline FString operator+(FString&& Lhs, const TCHAR* Rhs)
{
	Lhs += Rhs;
	return std::move(Lhs);
}
inline FString operator+(const TCHAR* Lhs, const FString& Rhs)
{
	FString Result(Lhs);
	Result += Rhs;
	return Result;
}
inline FString operator/(const FString& Lhs, const TCHAR* Rhs)
{
	FString Result(Lhs);
	Result /= Rhs;
	return Result;
}
inline FString operator/(const FString& Lhs, const FString& Rhs)
{
	return Lhs / *Rhs;
}

// Case-insensitive, as in the engine.
inline bool operator==(const FString& Lhs, const FString& Rhs)
{
	return Lhs.Len() == Rhs.Len() && FCString::Stricmp(*Lhs, *Rhs) == 0;
}
inline bool operator==(const FString& Lhs, const TCHAR* Rhs)
{
	return FCString::Stricmp(*Lhs, Rhs ? Rhs : "") == 0;
}
inline bool operator==(const TCHAR* Lhs, const FString& Rhs)
{
	return Rhs == Lhs;
}
inline bool operator!=(const FString& Lhs, const FString& Rhs)
{
	return !(Lhs == Rhs);
}
inline bool operator!=(const FString& Lhs, const TCHAR* Rhs)
{
	return !(Lhs == Rhs);
}
inline bool operator!=(const TCHAR* Lhs, const FString& Rhs)
{
	return !(Rhs == Lhs);
}
inline bool operator<(const FString& Lhs, const FString& Rhs)
{
	return FCString::Stricmp(*Lhs, *Rhs) < 0;
}
inline bool operator<(const FString& Lhs, const TCHAR* Rhs)
{
	return FCString::Stricmp(*Lhs, Rhs) < 0;
}
inline bool operator<(const TCHAR* Lhs, const FString& Rhs)
{
	return FCString::Stricmp(Lhs, *Rhs) < 0;
}
inline bool operator>(const FString& Lhs, const FString& Rhs)
{
	return Rhs < Lhs;
}
inline bool operator<=(const FString& Lhs, const FString& Rhs)
{
	return !(Rhs < Lhs);
}
inline bool operator>=(const FString& Lhs, const FString& Rhs)
{
	return !(Lhs < Rhs);
}

// Case-insensitive hash, consistent with operator==.
CORE_API uint32 GetTypeHash(const FString& String);

// Conversions to and from text used by templates and config code. Floats print with "%f"; bools as "true"/"false".
CORE_API FString LexToString(int32 Value);
CORE_API FString LexToString(uint32 Value);
CORE_API FString LexToString(int64 Value);
CORE_API FString LexToString(uint64 Value);
CORE_API FString LexToString(float Value);
CORE_API FString LexToString(double Value);
CORE_API FString LexToString(bool Value);
inline FString LexToString(const TCHAR* Value)
{
	return FString(Value);
}
inline const FString& LexToString(const FString& Value)
{
	return Value;
}
// SanitizeFloat for floating-point values, LexToString for everything else.
inline FString LexToSanitizedString(float Value)
{
	return FString::SanitizeFloat(Value);
}
inline FString LexToSanitizedString(double Value)
{
	return FString::SanitizeFloat(Value);
}
template <typename T> FString LexToSanitizedString(const T& Value)
{
	return LexToString(Value);
}

// atoi/atof-style: unparsable text gives 0; bool uses FCString::ToBool.
CORE_API void LexFromString(int8& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(int16& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(int32& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(int64& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint8& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint16& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint32& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint64& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(float& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(double& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(bool& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(FString& OutValue, const TCHAR* Buffer);

// Strict forms: true only when the whole buffer (surrounding whitespace allowed) is a number of the type's range.
// On false, OutValue is unchanged.
CORE_API bool LexTryParseString(int32& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(int64& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(uint32& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(uint64& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(float& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(double& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(bool& OutValue, const TCHAR* Buffer);
