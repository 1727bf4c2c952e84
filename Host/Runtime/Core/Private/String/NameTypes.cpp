#include "UObject/NameTypes.h"

#include "Misc/Char.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace
{
// The name table. Entries sit in fixed-size blocks that are never moved or freed, so readers index them without
// a lock; only adding takes the mutex. The lookup map is keyed by the lower-cased base, which makes equal names
// share one index whatever their case, and the entry keeps the first spelling.
class FNameTable
{
public:
	static constexpr uint32 BlockSize = 1u << 14;
	static constexpr uint32 MaxBlocks = 1u << 12;

	// Never destroyed: names stay usable during static destruction, and the blocks stay reachable for leak checkers.
	static FNameTable& Get()
	{
		static FNameTable* const Table = new FNameTable;
		return *Table;
	}

	// Index of Base, adding it when bAdd; UINT32_MAX when absent and not added.
	uint32 FindOrAdd(const TCHAR* Base, int32 Length, bool bAdd)
	{
		std::string Key(Base, Length);
		for (TCHAR& Char : Key)
		{
			Char = FChar::ToLower(Char);
		}
		const std::lock_guard<std::mutex> Lock(Mutex);
		const auto Found = Lookup.find(Key);
		if (Found != Lookup.end())
		{
			return Found->second;
		}
		if (!bAdd)
		{
			return UINT32_MAX;
		}
		const uint32 Index = Count.load(std::memory_order_relaxed);
		checkf(Index < BlockSize * MaxBlocks, "The name table is full");
		std::atomic<std::string*>& Block = Blocks[Index / BlockSize];
		if (!Block.load(std::memory_order_relaxed))
		{
			Block.store(new std::string[BlockSize], std::memory_order_release);
		}
		Block.load(std::memory_order_relaxed)[Index % BlockSize].assign(Base, Length);
		Lookup.emplace(std::move(Key), Index);
		Count.store(Index + 1, std::memory_order_release);
		return Index;
	}

	const std::string& GetEntry(uint32 Index) const
	{
		check(Index < Count.load(std::memory_order_acquire));
		return Blocks[Index / BlockSize].load(std::memory_order_acquire)[Index % BlockSize];
	}

	bool IsValidIndex(uint32 Index) const { return Index < Count.load(std::memory_order_acquire); }

private:
	FNameTable() { FindOrAdd("None", 4, true); }

	std::mutex Mutex;
	std::unordered_map<std::string, uint32> Lookup;
	std::atomic<uint32> Count{0};
	std::unique_ptr<std::atomic<std::string*>[]> Blocks { new std::atomic<std::string*>[ MaxBlocks ]() };
};

// Splits a trailing "_<digits>" off Name: the digits must not start with '0' unless they are just "0", and the
// value must stay below INT32_MAX so that the internal number (value + 1) fits.
bool SplitNumber(const TCHAR* Name, int32 Length, int32& OutBaseLength, uint32& OutInternalNumber)
{
	int32 Digits = 0;
	while (Digits < Length && FChar::IsDigit(Name[Length - 1 - Digits]))
	{
		++Digits;
	}
	const int32 Underscore = Length - 1 - Digits;
	if (Digits == 0 || Digits > 10 || Underscore <= 0 || Name[Underscore] != '_')
	{
		return false;
	}
	const TCHAR* FirstDigit = Name + Underscore + 1;
	if (Digits > 1 && *FirstDigit == '0')
	{
		return false;
	}
	int64 Value = 0;
	for (int32 Index = 0; Index < Digits; ++Index)
	{
		Value = Value * 10 + FChar::ConvertCharDigitToInt(FirstDigit[Index]);
	}
	if (Value >= INT_MAX)
	{
		return false;
	}
	OutBaseLength = Underscore;
	OutInternalNumber = uint32(NAME_EXTERNAL_TO_INTERNAL(Value));
	return true;
}
} // namespace

FName::FName(const TCHAR* Name, EFindName FindType)
{
	const int32 Length = Name ? static_cast<int32>(std::strlen(Name)) : 0;
	int32 BaseLength = Length;
	uint32 InternalNumber = NAME_NO_NUMBER_INTERNAL;
	SplitNumber(Name, Length, BaseLength, InternalNumber);
	Init(Name, BaseLength, InternalNumber, FindType);
}

FName::FName(const TCHAR* Name, int32 InNumber)
{
	Init(Name, Name ? static_cast<int32>(std::strlen(Name)) : 0, uint32(InNumber), FNAME_Add);
}

void FName::Init(const TCHAR* Base, int32 BaseLength, uint32 InNumber, EFindName FindType)
{
	if (BaseLength == 0)
	{
		return;
	}
	const uint32 Index = FNameTable::Get().FindOrAdd(Base, BaseLength, FindType == FNAME_Add);
	if (Index != UINT32_MAX)
	{
		ComparisonIndex = Index;
		Number = InNumber;
	}
}

FString FName::GetPlainNameString() const
{
	const std::string& Entry = FNameTable::Get().GetEntry(ComparisonIndex);
	return FString(static_cast<int32>(Entry.size()), Entry.data());
}

FString FName::ToString() const
{
	FString Result = GetPlainNameString();
	if (Number != NAME_NO_NUMBER_INTERNAL)
	{
		Result.Appendf("_%d", NAME_INTERNAL_TO_EXTERNAL(int32(Number)));
	}
	return Result;
}

bool FName::IsValid() const
{
	return FNameTable::Get().IsValidIndex(ComparisonIndex);
}

int32 FName::Compare(const FName& Other) const
{
	if (ComparisonIndex != Other.ComparisonIndex)
	{
		const FNameTable& Table = FNameTable::Get();
		return FCString::Stricmp(Table.GetEntry(ComparisonIndex).c_str(), Table.GetEntry(Other.ComparisonIndex).c_str());
	}
	return Number < Other.Number ? -1 : (Number > Other.Number ? 1 : 0);
}

bool FName::operator==(const TCHAR* Other) const
{
	const FName Found(Other, FNAME_Find);
	// A base missing from the table can only mean a different name, but Find gives None for it.
	if (Found.IsNone() && !(Other == nullptr || *Other == 0 || FCString::Stricmp(Other, "None") == 0))
	{
		return false;
	}
	return Found == *this;
}
