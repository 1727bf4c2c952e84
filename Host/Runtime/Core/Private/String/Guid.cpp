/*
 * Creates random 128-bit identifiers and converts them to and from text. One layout string per
 * hexadecimal format drives both writing and exact parsing, while the Short and Base36 forms each
 * have their own encoder and decoder. Parse tries the formats in turn through ParseExact. A
 * decoder stores its result only after the whole text has been accepted, so a failed attempt
 * leaves the output alone.
 */
#include "Misc/Guid.h"

#include "Hash/CityHash.h"
#include "Misc/Char.h"

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

namespace
{
// Layouts of the hexadecimal forms: '#' stands for one hex digit, everything else must match literally. In each
// of them the 32 digits appear in the order A, B, C, D, most significant first.
const TCHAR* GetHexLayout(EGuidFormats Format)
{
	// Short and Base36Encoded have no layout and end in the null default, so ToString and
	// ParseExact must branch off to them before asking for one.
	switch (Format)
	{
		case EGuidFormats::Digits:
		case EGuidFormats::DigitsLower:
			return "################################";
		case EGuidFormats::DigitsWithHyphens:
		case EGuidFormats::DigitsWithHyphensLower:
			return "########-####-####-####-############";
		case EGuidFormats::DigitsWithHyphensInBraces:
			return "{########-####-####-####-############}";
		case EGuidFormats::DigitsWithHyphensInParentheses:
			return "(########-####-####-####-############)";
		case EGuidFormats::HexValuesInBraces:
			return "{0x########,0x####,0x####,{0x##,0x##,0x##,0x##,0x##,0x##,0x##,0x##}}";
		case EGuidFormats::UniqueObjectGuid:
			return "########-########-########-########";
		default:
			return nullptr;
	}
}

bool IsLowerFormat(EGuidFormats Format)
{
	return Format == EGuidFormats::DigitsLower || Format == EGuidFormats::DigitsWithHyphensLower;
}

// Accepts both cases, giving 15 for 'f' and 'F', and -1 for anything that is not a hex digit.
int32 HexValue(TCHAR Char)
{
	if (FChar::IsDigit(Char))
	{
		return Char - '0';
	}
	const TCHAR Lower = FChar::ToLower(Char);
	return (Lower >= 'a' && Lower <= 'f') ? Lower - 'a' + 10 : -1;
}

// A character's position is its 6-bit value in both directions, so reordering the alphabet would
// change the meaning of stored text.
const TCHAR Base64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
const TCHAR Base36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// 128 bits at 6 per character make 21 full characters and 2 bits over, hence 22.
constexpr int32 ShortLength = 22;
// 36^24 is below 2^128 and 36^25 above it, so 25 digits always suffice, but some 25-digit texts
// are too large.
constexpr int32 Base36Length = 25;

// Encodes the bytes as they lie in memory, so unlike the hexadecimal forms the text depends on the
// platform's byte order.
FString ToShort(const FGuid& Guid)
{
	uint8 Bytes[16];
	std::memcpy(Bytes, &Guid, 16);
	FString Result;
	uint32 Bits = 0;
	int32 BitCount = 0;
	for (const uint8 Byte : Bytes)
	{
		// Only the lowest BitCount bits are still pending; older ones drift upwards and are masked
		// off by the 63 below.
		Bits = (Bits << 8) | Byte;
		BitCount += 8;
		while (BitCount >= 6)
		{
			BitCount -= 6;
			Result += Base64Url[(Bits >> BitCount) & 63];
		}
	}
	// Two bits remain after 16 bytes; shifting them left by 4 fills the last group with the zero
	// padding FromShort insists on.
	Result += Base64Url[(Bits << (6 - BitCount)) & 63];
	return Result;
}

bool FromShort(const FString& Text, FGuid& OutGuid)
{
	if (Text.Len() != ShortLength)
	{
		return false;
	}
	uint8 Bytes[16];
	int32 ByteCount = 0;
	uint32 Bits = 0;
	int32 BitCount = 0;
	for (const TCHAR Char : Text)
	{
		// strchr would find the terminator for a zero character, so that case is excluded first.
		const TCHAR* Found = Char ? std::strchr(Base64Url, Char) : nullptr;
		if (!Found)
		{
			return false;
		}
		Bits = (Bits << 6) | uint32(Found - Base64Url);
		BitCount += 6;
		if (BitCount >= 8)
		{
			BitCount -= 8;
			if (ByteCount < 16)
			{
				Bytes[ByteCount++] = uint8(Bits >> BitCount);
			}
		}
	}
	// The last character carries 2 bits of data; the 4 padding bits must be zero.
	if (ByteCount != 16 || (Bits & ((1u << BitCount) - 1)) != 0)
	{
		return false;
	}
	std::memcpy(&OutGuid, Bytes, 16);
	return true;
}

FString ToBase36(const FGuid& Guid)
{
	uint32 Words[4] = {Guid.A, Guid.B, Guid.C, Guid.D};
	TCHAR Digits[Base36Length + 1] = {};
	// Each pass divides the whole number by 36 and the remainder is the next digit from the right.
	// The value 37 gives '1', then '1', then zeros up to the fixed width.
	for (int32 Position = Base36Length - 1; Position >= 0; --Position)
	{
		// Long division of the 128-bit number, most significant word first.
		uint64 Remainder = 0;
		for (uint32& Word : Words)
		{
			// Remainder is below 36, so the quotient always fits in 32 bits.
			const uint64 Current = (Remainder << 32) | Word;
			Word = uint32(Current / 36);
			Remainder = Current % 36;
		}
		Digits[Position] = Base36[Remainder];
	}
	return FString(Digits);
}

bool FromBase36(const FString& Text, FGuid& OutGuid)
{
	if (Text.Len() != Base36Length)
	{
		return false;
	}
	uint32 Words[4] = {0, 0, 0, 0};
	for (const TCHAR Char : Text)
	{
		const TCHAR* Found = Char ? std::strchr(Base36, FChar::ToUpper(Char)) : nullptr;
		if (!Found)
		{
			return false;
		}
		// Multiplies the number so far by 36 and adds the digit, carrying from the least
		// significant word upwards.
		uint64 Carry = uint64(Found - Base36);
		for (int32 Index = 3; Index >= 0; --Index)
		{
			const uint64 Current = uint64(Words[Index]) * 36 + Carry;
			Words[Index] = uint32(Current);
			Carry = Current >> 32;
		}
		// A carry out of the top word means the value needs more than 128 bits, as 25 times 'Z'
		// does.
		if (Carry != 0)
		{
			return false;
		}
	}
	OutGuid = FGuid(Words[0], Words[1], Words[2], Words[3]);
	return true;
}
} // namespace

FGuid::FGuid(const FString& InGuidString)
{
	Parse(InGuidString, *this);
}

FGuid FGuid::NewGuid()
{
	// One generator per thread, seeded on that thread's first call, makes a lock unnecessary.
	thread_local std::mt19937_64 Generator = []
	{
		std::random_device Device;
		const uint64 Time = uint64(std::chrono::high_resolution_clock::now().time_since_epoch().count());
		const uint64 Thread = std::hash<std::thread::id>()(std::this_thread::get_id());
		std::seed_seq Seed{Device(),	 Device(),			 Device(),		 Device(),
						   uint32(Time), uint32(Time >> 32), uint32(Thread), uint32(Thread >> 32)};
		return std::mt19937_64(Seed);
	}();
	FGuid Result;
	while (!Result.IsValid())
	{
		const uint64 High = Generator();
		const uint64 Low = Generator();
		Result = FGuid(uint32(High >> 32), uint32(High), uint32(Low >> 32), uint32(Low));
	}
	return Result;
}

FString FGuid::ToString(EGuidFormats Format) const
{
	if (Format == EGuidFormats::Short)
	{
		return ToShort(*this);
	}
	if (Format == EGuidFormats::Base36Encoded)
	{
		return ToBase36(*this);
	}
	const TCHAR* const HexDigits = IsLowerFormat(Format) ? "0123456789abcdef" : "0123456789ABCDEF";
	const uint32 Words[4] = {A, B, C, D};
	FString Result;
	int32 Digit = 0;
	for (const TCHAR* Layout = GetHexLayout(Format); *Layout; ++Layout)
	{
		if (*Layout == '#')
		{
			// Digit 0 is the top nibble of A (shift 28); digit 9 is the second nibble of B (shift
			// 24).
			Result += HexDigits[(Words[Digit / 8] >> (28 - 4 * (Digit % 8))) & 0xF];
			++Digit;
		}
		else
		{
			Result += *Layout;
		}
	}
	return Result;
}

bool FGuid::ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid)
{
	if (Format == EGuidFormats::Short)
	{
		return FromShort(GuidString, OutGuid);
	}
	if (Format == EGuidFormats::Base36Encoded)
	{
		return FromBase36(GuidString, OutGuid);
	}
	const TCHAR* Layout = GetHexLayout(Format);
	// Equal lengths let the loop below walk layout and text in step without running off either.
	if (GuidString.Len() != FCString::Strlen(Layout))
	{
		return false;
	}
	uint32 Words[4] = {0, 0, 0, 0};
	int32 Digit = 0;
	for (const TCHAR* Char = *GuidString; *Layout; ++Layout, ++Char)
	{
		if (*Layout == '#')
		{
			const int32 Value = HexValue(*Char);
			if (Value < 0)
			{
				return false;
			}
			Words[Digit / 8] = (Words[Digit / 8] << 4) | uint32(Value);
			++Digit;
		}
		else if (*Char != *Layout)
		{
			return false;
		}
	}
	OutGuid = FGuid(Words[0], Words[1], Words[2], Words[3]);
	return true;
}

bool FGuid::Parse(const FString& GuidString, FGuid& OutGuid)
{
	// The lower-case formats need no entry because HexValue takes both cases. No text fits two of
	// these: the lengths differ except for braces and parentheses, which differ in their first
	// character.
	for (const EGuidFormats Format :
		 {EGuidFormats::Digits, EGuidFormats::DigitsWithHyphens, EGuidFormats::DigitsWithHyphensInBraces,
		  EGuidFormats::DigitsWithHyphensInParentheses, EGuidFormats::HexValuesInBraces, EGuidFormats::UniqueObjectGuid,
		  EGuidFormats::Short, EGuidFormats::Base36Encoded})
	{
		if (ParseExact(GuidString, Format, OutGuid))
		{
			return true;
		}
	}
	return false;
}

uint32 GetTypeHash(const FGuid& Guid)
{
	return CityHash32(reinterpret_cast<const char*>(&Guid), sizeof(FGuid));
}
