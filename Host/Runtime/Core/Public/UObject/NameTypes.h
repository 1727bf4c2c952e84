// FName: an interned, case-insensitive name with an optional number suffix. Names live in one process-wide table
// that any thread may add to; entries are never removed, so an FName is a plain value (two 32-bit fields).
//
// "Wheel_3" is stored as the base "Wheel" with the number 3, kept internally as 4 (0 means "no number"): GetNumber
// returns the internal value, FName(Base, Number) takes it, ToString prints "Wheel_3". A suffix with a leading zero
// ("Hull_01") or one that does not fit int32 stays part of the base.
#pragma once

#include "HAL/Platform.h"
#include "Containers/UnrealString.h"

// Hard-coded names; only NAME_None is used.
enum EName : uint32
{
	NAME_None = 0,
};

// Whether constructing an FName from text may add it to the table.
enum EFindName
{
	// Gives NAME_None when the base is not in the table yet.
	FNAME_Find,
	FNAME_Add,
};

#define NAME_NO_NUMBER_INTERNAL 0
#define NAME_EXTERNAL_TO_INTERNAL(x) ((x) + 1)
#define NAME_INTERNAL_TO_EXTERNAL(x) ((x)-1)
// Longest name the engine accepts, terminator included.
#define NAME_SIZE 1024

class CORE_API FName
{
public:
	constexpr FName() = default;
	constexpr FName(EName) {}
	// Null or empty text gives NAME_None; "None" in any case does too.
	FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	FName(const FString& Name, EFindName FindType = FNAME_Add) : FName(*Name, FindType) {}
	// Name is taken whole as the base (no suffix is split off); InNumber is the internal number.
	FName(const TCHAR* Name, int32 InNumber);
	FName(const FString& Name, int32 InNumber) : FName(*Name, InNumber) {}
	// Other's base with a different internal number.
	constexpr FName(FName Other, int32 InNumber) : ComparisonIndex(Other.ComparisonIndex), Number(uint32(InNumber)) {}

	// Base and suffix, the base in the spelling first added to the table.
	FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	void AppendString(FString& Out) const { Out += ToString(); }
	FString GetPlainNameString() const;
	int32 GetNumber() const { return int32(Number); }
	void SetNumber(int32 InNumber) { Number = uint32(InNumber); }

	bool IsNone() const { return ComparisonIndex == 0 && Number == NAME_NO_NUMBER_INTERNAL; }
	bool IsValid() const;

	// Case-insensitive lexical order of the bases, then the numbers; negative, zero or positive.
	int32 Compare(const FName& Other) const;
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	// Order by table index: stable within one run only, but cheap.
	bool FastLess(const FName& Other) const
	{
		return ComparisonIndex != Other.ComparisonIndex ? ComparisonIndex < Other.ComparisonIndex : Number < Other.Number;
	}

	bool operator==(const FName& Other) const { return ComparisonIndex == Other.ComparisonIndex && Number == Other.Number; }
	bool operator!=(const FName& Other) const { return !(*this == Other); }
	bool operator==(EName Other) const { return *this == FName(Other); }
	bool operator!=(EName Other) const { return !(*this == Other); }
	// Case-insensitive comparison with the text the name would print as.
	bool operator==(const TCHAR* Other) const;
	bool operator!=(const TCHAR* Other) const { return !(*this == Other); }

	uint32 GetComparisonIndex() const { return ComparisonIndex; }

	friend uint32 GetTypeHash(FName Name) { return Name.ComparisonIndex * 0x9E3779B1u + Name.Number; }

private:
	void Init(const TCHAR* Base, int32 BaseLength, uint32 InNumber, EFindName FindType);

	uint32 ComparisonIndex = 0;
	uint32 Number = NAME_NO_NUMBER_INTERNAL;
};

struct FNameLexicalLess
{
	bool operator()(const FName& A, const FName& B) const { return A.LexicalLess(B); }
};

struct FNameFastLess
{
	bool operator()(const FName& A, const FName& B) const { return A.FastLess(B); }
};

inline FString LexToString(const FName& Name)
{
	return Name.ToString();
}

inline void LexFromString(FName& OutValue, const TCHAR* Buffer)
{
	OutValue = FName(Buffer);
}
