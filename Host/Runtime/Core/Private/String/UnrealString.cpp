/*
 * Implements the string class on top of a std::string, together with its hash and the conversions
 * between text and basic types. Most copying variants duplicate the string and run their Inline
 * counterpart on the copy. Counts given to the substring methods are clamped, whereas editing by
 * index is checked. LexFromString converts leniently and reports nothing, while LexTryParseString
 * uses the strict parsers and leaves its output alone on failure.
 */
#include "Containers/UnrealString.h"

#include "String/FormatVarArgs.h"
#include "String/StrictNumberParse.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
// Looks at no more than FindLength characters, so text may follow the match. Callers first make
// sure that many characters remain.
bool MatchesAt(const TCHAR* At, const TCHAR* Find, int32 FindLength, ESearchCase::Type SearchCase)
{
	return SearchCase == ESearchCase::CaseSensitive ? std::strncmp(At, Find, FindLength) == 0
													: FCString::Strnicmp(At, Find, FindLength) == 0;
}

// Takes an int64 so that callers can subtract or add int32 values without overflow. For length 5,
// -2 becomes 0 and 9 becomes 5.
int32 ClampCount(int64 Count, int32 Length)
{
	return static_cast<int32>(std::clamp<int64>(Count, 0, Length));
}
} // namespace

FString::FString(int32 Count, const TCHAR* Str)
{
	check(Count >= 0 && (Str || Count == 0));
	// With a zero count Str may be null, and null must not reach assign.
	if (Count > 0)
	{
		Data.assign(Str, Count);
	}
}

void FString::Empty(int32 Slack)
{
	// Swapping with a temporary gives the memory back before the new slack is reserved; Reset
	// keeps the buffer for reuse.
	std::string().swap(Data);
	Reserve(Slack);
}

void FString::Reset(int32 NewReservedSize)
{
	Data.clear();
	Reserve(NewReservedSize);
}

void FString::Reserve(int32 CharacterCount)
{
	// A negative count would turn into a huge unsigned size, so it is ignored like zero.
	if (CharacterCount > 0)
	{
		Data.reserve(CharacterCount);
	}
}

FString& FString::Append(const TCHAR* Str, int32 Count)
{
	check(Count >= 0 && (Str || Count == 0));
	Data.append(Str, Count);
	return *this;
}

FString& FString::AppendChar(TCHAR Char)
{
	// A zero character would make the text end early for everything that reads it as a C string.
	check(Char != 0);
	Data.push_back(Char);
	return *this;
}

void FString::AppendInt(int32 Number)
{
	Appendf("%d", Number);
}

FString& FString::Appendf(const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	// Arguments must not point into this string: a result of 512 characters or more is formatted a
	// second time after the buffer has grown and possibly moved. A format that cannot be rendered
	// appends nothing.
	UE::String::Private::AppendFormatted(Data, Fmt, Args);
	va_end(Args);
	return *this;
}

FString& FString::operator+=(const FString& Str)
{
	Data += Str.Data;
	return *this;
}

FString& FString::operator+=(const TCHAR* Str)
{
	// Null counts as empty text here.
	if (Str)
	{
		Data += Str;
	}
	return *this;
}

FString& FString::operator/=(const TCHAR* Str)
{
	PathAppend(Str, FCString::Strlen(Str));
	return *this;
}

void FString::PathAppend(const TCHAR* Str, int32 StrLength)
{
	// Adds a '/' only where neither side supplies one: "a" with "b" and "a" with "/b" both give
	// "a/b". An empty string gets no leading slash, and appending empty text to "a" gives "a/".
	const bool bEndsInSeparator = !Data.empty() && (Data.back() == '/' || Data.back() == '\\');
	if (!Data.empty() && !bEndsInSeparator && (StrLength == 0 || Str[0] != '/'))
	{
		Data.push_back('/');
	}
	Append(Str, StrLength);
}

void FString::InsertAt(int32 Index, TCHAR Character)
{
	// Index may equal the length, which inserts at the end.
	check(Index >= 0 && Index <= Len() && Character != 0);
	Data.insert(Data.begin() + Index, Character);
}

void FString::InsertAt(int32 Index, const FString& Characters)
{
	check(Index >= 0 && Index <= Len());
	Data.insert(Index, Characters.Data);
}

void FString::RemoveAt(int32 Index, int32 Count)
{
	// The int64 sum keeps a large Index plus Count from overflowing past the check.
	check(Index >= 0 && Count >= 0 && Index + int64(Count) <= Len());
	Data.erase(Index, Count);
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	// Different lengths settle the answer without reading the text.
	return Len() == Other.Len() && Compare(Other, SearchCase) == 0;
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLength = FCString::Strlen(Prefix);
	// An empty prefix never matches; EndsWith treats an empty suffix the same way.
	return PrefixLength > 0 && PrefixLength <= Len() && MatchesAt(Data.data(), Prefix, PrefixLength, SearchCase);
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type SearchCase) const
{
	return StartsWith(*Prefix, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLength = FCString::Strlen(Suffix);
	return SuffixLength > 0 && SuffixLength <= Len() &&
		   MatchesAt(Data.data() + Len() - SuffixLength, Suffix, SuffixLength, SearchCase);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type SearchCase) const
{
	return EndsWith(*Suffix, SearchCase);
}

int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	// Empty search text is never found, in either direction.
	const int32 SubLength = FCString::Strlen(SubStr);
	const int32 Length = Len();
	if (SubLength == 0 || SubLength > Length)
	{
		return INDEX_NONE;
	}
	if (SearchDir == ESearchDir::FromStart)
	{
		// A start outside the string is moved to the nearest character: for length 5, a start of 9
		// becomes 4.
		const int32 First = StartPosition == INDEX_NONE ? 0 : std::clamp(StartPosition, 0, Length - 1);
		for (int32 Index = First; Index + SubLength <= Length; ++Index)
		{
			if (MatchesAt(Data.data() + Index, SubStr, SubLength, SearchCase))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	// Searching backwards, StartPosition is the limit a match must end at, not where it begins.
	// Looking for "abc" in "abcabc" with 5 starts at index 2 and finds 0. A limit shorter than the
	// search text makes Index negative and the loop is skipped.
	const int32 EndLimit = (StartPosition == INDEX_NONE || StartPosition > Length) ? Length : StartPosition;
	for (int32 Index = EndLimit - SubLength; Index >= 0; --Index)
	{
		if (MatchesAt(Data.data() + Index, SubStr, SubLength, SearchCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int32 FString::Find(const FString& SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	return Find(*SubStr, SearchCase, SearchDir, StartPosition);
}

// OutIndex is written in both cases and becomes INDEX_NONE when the character is absent. The
// search is case-sensitive.
bool FString::FindChar(TCHAR Char, int32& OutIndex) const
{
	const SIZE_T Found = Data.find(Char);
	OutIndex = Found == std::string::npos ? INDEX_NONE : static_cast<int32>(Found);
	return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Char, int32& OutIndex) const
{
	const SIZE_T Found = Data.rfind(Char);
	OutIndex = Found == std::string::npos ? INDEX_NONE : static_cast<int32>(Found);
	return OutIndex != INDEX_NONE;
}

bool FString::Split(const FString& InS, FString* OutLeft, FString* OutRight, ESearchCase::Type SearchCase,
					ESearchDir::Type SearchDir) const
{
	// Without a match both outputs keep their contents.
	const int32 Index = Find(InS, SearchCase, SearchDir);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	// Copies first: this string may be one of the outputs.
	FString LeftPart = Left(Index);
	// Skips the separator itself: "key=value" split at "=" has Index 3, giving "key" and the text
	// from 4 on, "value".
	FString RightPart = Mid(Index + InS.Len());
	if (OutLeft)
	{
		*OutLeft = std::move(LeftPart);
	}
	if (OutRight)
	{
		*OutRight = std::move(RightPart);
	}
	return true;
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

// Scans left to right and returns the number of replacements. Matches do not overlap: replacing
// "aa" by "b" in "aaa" gives "ba" and 1.
int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLength = FCString::Strlen(From);
	if (FromLength == 0 || FromLength > Len())
	{
		return 0;
	}
	// A null To deletes the matches.
	const TCHAR* Replacement = To ? To : "";
	// Building a separate result means inserted text is not searched again, so "a" can be replaced
	// by "aa". It also lets From and To point into this string, which stays untouched until the
	// swap.
	std::string Result;
	Result.reserve(Data.size());
	int32 Replaced = 0;
	int32 Index = 0;
	while (Index < Len())
	{
		if (Index + FromLength <= Len() && MatchesAt(Data.data() + Index, From, FromLength, SearchCase))
		{
			Result += Replacement;
			Index += FromLength;
			++Replaced;
		}
		else
		{
			Result.push_back(Data[Index++]);
		}
	}
	Data.swap(Result);
	return Replaced;
}

void FString::ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase)
{
	// Case folding matters only when From is a letter; other characters are compared exactly.
	const bool bFold = SearchCase == ESearchCase::IgnoreCase && FChar::IsAlpha(From);
	for (TCHAR& Char : Data)
	{
		if (Char == From || (bFold && FChar::ToLower(Char) == FChar::ToLower(From)))
		{
			Char = To;
		}
	}
}

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	FString Result(*this);
	Result.TrimQuotesInline(bQuotesRemoved);
	return Result;
}

// Takes at most one quote from each end, and each end on its own, so a quote on one side only is
// removed as well.
void FString::TrimQuotesInline(bool* bQuotesRemoved)
{
	bool bRemoved = false;
	if (Len() > 0 && (*this)[0] == '"')
	{
		RightChopInline(1);
		bRemoved = true;
	}
	// The length is tested again because a string of a single quote is already empty by now.
	if (Len() > 0 && (*this)[Len() - 1] == '"')
	{
		LeftChopInline(1);
		bRemoved = true;
	}
	// Written even when nothing was removed, so the caller need not initialise it.
	if (bQuotesRemoved)
		*bQuotesRemoved = bRemoved;
}

FString FString::TrimStartAndEnd() const
{
	FString Result(*this);
	Result.TrimStartAndEndInline();
	return Result;
}

FString FString::TrimStart() const
{
	FString Result(*this);
	Result.TrimStartInline();
	return Result;
}

FString FString::TrimEnd() const
{
	FString Result(*this);
	Result.TrimEndInline();
	return Result;
}

void FString::TrimStartAndEndInline()
{
	// Trimming the end first leaves fewer characters to move when the front is erased.
	TrimEndInline();
	TrimStartInline();
}

void FString::TrimStartInline()
{
	SIZE_T First = 0;
	while (First < Data.size() && FChar::IsWhitespace(Data[First]))
	{
		++First;
	}
	// One erase for the whole run moves the remaining text just once.
	Data.erase(0, First);
}

void FString::TrimEndInline()
{
	SIZE_T End = Data.size();
	while (End > 0 && FChar::IsWhitespace(Data[End - 1]))
	{
		--End;
	}
	Data.resize(End);
}

FString FString::Left(int32 Count) const
{
	return FString(ClampCount(Count, Len()), Data.data());
}

FString FString::LeftChop(int32 Count) const
{
	// A negative Count keeps the whole string, and one beyond the length leaves nothing. "hello"
	// with 2 gives "hel".
	return FString(ClampCount(int64(Len()) - Count, Len()), Data.data());
}

FString FString::Right(int32 Count) const
{
	const int32 Kept = ClampCount(Count, Len());
	// Kept is already clamped, so the start stays inside the text: "hello" with 2 begins at 3 and
	// gives "lo".
	return FString(Kept, Data.data() + Len() - Kept);
}

FString FString::RightChop(int32 Count) const
{
	// Count says how much to drop from the front, so "hello" with 2 keeps the last 3 characters,
	// "llo".
	const int32 Kept = ClampCount(int64(Len()) - Count, Len());
	return FString(Kept, Data.data() + Len() - Kept);
}

FString FString::Mid(int32 Start, int32 Count) const
{
	if (Count < 0)
	{
		return FString();
	}
	// A negative start eats into the count, as if the string had been padded on the left.
	const int32 First = ClampCount(Start, Len());
	// Uses the unclamped Start, in int64 so that a very large Count cannot overflow. On "hello",
	// Start -2 with Count 5 ends at 3 and gives "hel".
	const int32 End = ClampCount(int64(Start) + Count, Len());
	return End > First ? FString(End - First, Data.data() + First) : FString();
}

FString FString::ToUpper() const
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	for (TCHAR& Char : Data)
	{
		Char = FChar::ToUpper(Char);
	}
}

void FString::ToLowerInline()
{
	for (TCHAR& Char : Data)
	{
		Char = FChar::ToLower(Char);
	}
}

bool FString::IsNumeric() const
{
	return !IsEmpty() && FCString::IsNumeric(**this);
}

FString FString::Printf(const TCHAR* Fmt, ...)
{
	FString Result;
	va_list Args;
	va_start(Args, Fmt);
	UE::String::Private::AppendFormatted(Result.Data, Fmt, Args);
	va_end(Args);
	return Result;
}

FString FString::FromInt(int32 Number)
{
	return Printf("%d", Number);
}

FString FString::SanitizeFloat(double InFloat, int32 InMinFractionalDigits)
{
	// Negative zero also compares equal to 0.0, so this assignment drops its sign and "-0" is
	// never printed.
	if (InFloat == 0.0)
	{
		InFloat = 0.0;
	}
	FString Result = Printf("%f", InFloat);
	// Infinity and NaN print as words, which have no zeros to trim.
	if (!Result.IsNumeric())
	{
		return Result;
	}
	int32 DotIndex = INDEX_NONE;
	Result.FindChar('.', DotIndex);
	if (DotIndex == INDEX_NONE)
	{
		if (InMinFractionalDigits > 0)
		{
			Result += '.';
			DotIndex = Result.Len() - 1;
		}
		else
		{
			return Result;
		}
	}
	// The length that must survive trimming. "2.000000" with one digit has its dot at 1, so 3
	// characters stay, "2.0"; with zero digits "2." stays and loses its dot at the end.
	const int32 MinLength = DotIndex + 1 + std::max(InMinFractionalDigits, 0);
	int32 Length = Result.Len();
	while (Length > MinLength && Result.Data[Length - 1] == '0')
	{
		--Length;
	}
	Result.Data.resize(Length);
	// Pads when more digits are asked for than the six that %f prints: 1.5 with 8 gives
	// "1.50000000".
	while (Result.Len() < MinLength)
	{
		Result += '0';
	}
	if (Result.Data.back() == '.')
	{
		Result.Data.pop_back();
	}
	return Result;
}

FString FString::Chr(TCHAR Char)
{
	return FString(1, &Char);
}

FString FString::ChrN(int32 NumCharacters, TCHAR Char)
{
	check(NumCharacters >= 0);
	FString Result;
	Result.Data.assign(NumCharacters, Char);
	return Result;
}

uint32 GetTypeHash(const FString& String)
{
	// FNV-1a over the lower-cased bytes, so strings equal under operator== hash alike.
	uint32 Hash = 2166136261u;
	for (const TCHAR Char : String)
	{
		// The cast to unsigned char keeps bytes above 127 from being sign-extended into the upper
		// bits of the hash.
		Hash ^= static_cast<unsigned char>(FChar::ToLower(Char));
		Hash *= 16777619u;
	}
	return Hash;
}

FString LexToString(int32 Value)
{
	return FString::Printf("%d", Value);
}

FString LexToString(uint32 Value)
{
	return FString::Printf("%u", Value);
}

FString LexToString(int64 Value)
{
	// int64 may be a plain long on some platforms, while %lld requires long long.
	return FString::Printf("%lld", static_cast<long long>(Value));
}

FString LexToString(uint64 Value)
{
	return FString::Printf("%llu", static_cast<unsigned long long>(Value));
}

FString LexToString(float Value)
{
	return FString::Printf("%f", Value);
}

FString LexToString(double Value)
{
	// %f keeps six decimals, so smaller fractions are lost and the text need not read back as the
	// same value.
	return FString::Printf("%f", Value);
}

FString LexToString(bool Value)
{
	return Value ? FString("true") : FString("false");
}

namespace
{
template <typename T> void LexFromInteger(T& OutValue, const TCHAR* Buffer)
{
	// The cast wraps values that do not fit: "300" read into a uint8 becomes 44, with no sign of
	// failure.
	OutValue = static_cast<T>(FCString::Atoi64(Buffer));
}
} // namespace

void LexFromString(int8& OutValue, const TCHAR* Buffer)
{
	LexFromInteger(OutValue, Buffer);
}
void LexFromString(int16& OutValue, const TCHAR* Buffer)
{
	LexFromInteger(OutValue, Buffer);
}
void LexFromString(int32& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::Atoi(Buffer);
}
void LexFromString(int64& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::Atoi64(Buffer);
}
void LexFromString(uint8& OutValue, const TCHAR* Buffer)
{
	LexFromInteger(OutValue, Buffer);
}
void LexFromString(uint16& OutValue, const TCHAR* Buffer)
{
	LexFromInteger(OutValue, Buffer);
}
void LexFromString(uint32& OutValue, const TCHAR* Buffer)
{
	// Reading as int64 covers the full uint32 range, so "4294967295" survives the cast.
	LexFromInteger(OutValue, Buffer);
}
void LexFromString(uint64& OutValue, const TCHAR* Buffer)
{
	// The upper half of the uint64 range does not fit in an int64, hence the unsigned conversion.
	OutValue = FCString::Strtoui64(Buffer, nullptr, 10);
}
void LexFromString(float& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::Atof(Buffer);
}
void LexFromString(double& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::Atod(Buffer);
}
void LexFromString(bool& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::ToBool(Buffer);
}
void LexFromString(FString& OutValue, const TCHAR* Buffer)
{
	OutValue = Buffer;
}

namespace
{
template <typename T> bool TryParseSigned(T& OutValue, const TCHAR* Buffer)
{
	int64 Value = 0;
	// Refuses what the cast would change, such as "2147483648" for an int32. For int64 itself the
	// two limits always hold.
	if (!UE::String::Private::ParseStrictInt64(Buffer, Value) || Value < std::numeric_limits<T>::min() ||
		Value > std::numeric_limits<T>::max())
	{
		return false;
	}
	OutValue = static_cast<T>(Value);
	return true;
}

// Only decimal text is accepted here, so "0x10" is 16 for the signed types but a failure for the
// unsigned ones.
template <typename T> bool TryParseUnsigned(T& OutValue, const TCHAR* Buffer)
{
	uint64 Value = 0;
	if (!UE::String::Private::ParseStrictUInt64(Buffer, Value) || Value > std::numeric_limits<T>::max())
	{
		return false;
	}
	OutValue = static_cast<T>(Value);
	return true;
}
} // namespace

bool LexTryParseString(int32& OutValue, const TCHAR* Buffer)
{
	return TryParseSigned(OutValue, Buffer);
}
bool LexTryParseString(int64& OutValue, const TCHAR* Buffer)
{
	return TryParseSigned(OutValue, Buffer);
}
bool LexTryParseString(uint32& OutValue, const TCHAR* Buffer)
{
	return TryParseUnsigned(OutValue, Buffer);
}
bool LexTryParseString(uint64& OutValue, const TCHAR* Buffer)
{
	return TryParseUnsigned(OutValue, Buffer);
}
bool LexTryParseString(float& OutValue, const TCHAR* Buffer)
{
	double Value = 0.0;
	if (!UE::String::Private::ParseStrictDouble(Buffer, Value))
	{
		return false;
	}
	OutValue = static_cast<float>(Value);
	return true;
}
bool LexTryParseString(double& OutValue, const TCHAR* Buffer)
{
	return UE::String::Private::ParseStrictDouble(Buffer, OutValue);
}
bool LexTryParseString(bool& OutValue, const TCHAR* Buffer)
{
	// The comparisons below use the string's operator==, which ignores case, so " TRUE " is
	// accepted.
	const FString Trimmed = FString(Buffer).TrimStartAndEnd();
	for (const TCHAR* Word : {"true", "yes", "on", "1"})
	{
		if (Trimmed == Word)
		{
			OutValue = true;
			return true;
		}
	}
	for (const TCHAR* Word : {"false", "no", "off", "0"})
	{
		if (Trimmed == Word)
		{
			OutValue = false;
			return true;
		}
	}
	// Any other text, "2" included, is refused and OutValue stays as it was.
	return false;
}
