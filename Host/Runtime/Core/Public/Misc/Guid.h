// FGuid: a 128-bit globally unique identifier stored as four 32-bit words. The all-zero value is the invalid GUID.
#pragma once

#include "HAL/Platform.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"

// Text forms of a GUID, shown for A=0x01234567 B=0x89ABCDEF C=0x01234567 D=0x89ABCDEF.
enum class EGuidFormats
{
	// "0123456789ABCDEF0123456789ABCDEF"
	Digits,
	// "0123456789abcdef0123456789abcdef"
	DigitsLower,
	// "01234567-89AB-CDEF-0123-456789ABCDEF"
	DigitsWithHyphens,
	// "01234567-89ab-cdef-0123-456789abcdef"
	DigitsWithHyphensLower,
	// "{01234567-89AB-CDEF-0123-456789ABCDEF}"
	DigitsWithHyphensInBraces,
	// "(01234567-89AB-CDEF-0123-456789ABCDEF)"
	DigitsWithHyphensInParentheses,
	// "{0x01234567,0x89AB,0xCDEF,{0x01,0x23,0x45,0x67,0x89,0xAB,0xCD,0xEF}}"
	HexValuesInBraces,
	// "01234567-89ABCDEF-01234567-89ABCDEF"
	UniqueObjectGuid,
	// The 16 bytes of A, B, C, D (each little-endian) in URL-safe base64 without padding: 22 characters.
	Short,
	// The 128-bit number A:B:C:D in base 36 with digits 0-9A-Z, zero-padded to 25 characters.
	Base36Encoded,
};

struct CORE_API FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	constexpr FGuid() = default;
	constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}
	// Parses any format (see Parse); an unparsable string gives the invalid GUID.
	explicit FGuid(const FString& InGuidString);

	// A new random GUID, never the invalid one. Safe to call from any thread.
	static FGuid NewGuid();

	bool IsValid() const { return (A | B | C | D) != 0; }
	void Invalidate() { A = B = C = D = 0; }

	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	// Recognizes the format from the text (upper- or lower-case hex digits). On failure OutGuid is unchanged.
	static bool Parse(const FString& GuidString, FGuid& OutGuid);
	static bool ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid);

	// Component 0..3 (A..D).
	uint32& operator[](int32 Index)
	{
		checkf(Index >= 0 && Index < 4, "FGuid component %d out of range", Index);
		return Index == 0 ? A : (Index == 1 ? B : (Index == 2 ? C : D));
	}
	const uint32& operator[](int32 Index) const { return const_cast<FGuid&>(*this)[Index]; }

	friend constexpr bool operator==(const FGuid& X, const FGuid& Y)
	{
		return ((X.A ^ Y.A) | (X.B ^ Y.B) | (X.C ^ Y.C) | (X.D ^ Y.D)) == 0;
	}
	friend constexpr bool operator!=(const FGuid& X, const FGuid& Y) { return !(X == Y); }
	// Orders by A, then B, C, D.
	friend constexpr bool operator<(const FGuid& X, const FGuid& Y)
	{
		return X.A != Y.A ? X.A < Y.A : (X.B != Y.B ? X.B < Y.B : (X.C != Y.C ? X.C < Y.C : X.D < Y.D));
	}

	friend CORE_API uint32 GetTypeHash(const FGuid& Guid);
};

static_assert(sizeof(FGuid) == 16, "FGuid is four packed 32-bit words");

inline FString LexToString(const FGuid& Value)
{
	return Value.ToString();
}

inline void LexFromString(FGuid& OutValue, const TCHAR* Buffer)
{
	if (!FGuid::Parse(FString(Buffer), OutValue))
	{
		OutValue.Invalidate();
	}
}
