// TBitArray: a packed array of bits with int32 indices. operator[] returns a proxy (FBitReference) that reads and
// writes one bit; range-checked like TArray.
#pragma once

#include "Containers/Array.h"
#include "Containers/ContainersFwd.h"

#include <bit>

// Stores flags 32 to a word and keeps the count of bits apart from the count of words. Size
// changes other than emptying go through Init or SetNum, which resize the words, update the bit
// count and then clear the unused high bits of the last word. Equality and Find work on whole
// words and depend on that clearing. Single-bit writes go through the proxy returned by the
// mutable operator[], which the shifting and range-filling loops also use.
class FDefaultBitArrayAllocator
{
};

class FBitReference
{
public:
	// Holds a reference into the word storage, so a proxy must not be kept across a call that may
	// reallocate the array.
	FBitReference(uint32& InWord, uint32 InMask) : Word(InWord), Mask(InMask) {}
	operator bool() const { return (Word & Mask) != 0; }
	FBitReference& operator=(bool bValue)
	{
		Word = bValue ? (Word | Mask) : (Word & ~Mask);
		return *this;
	}
	// Copies the bit's value rather than rebinding the proxy, so A[0] = A[1] works. The reference
	// member would otherwise leave copy assignment deleted.
	FBitReference& operator=(const FBitReference& Other) { return *this = bool(Other); }
	FBitReference& operator|=(bool bValue) { return *this = (bool(*this) || bValue); }
	FBitReference& operator&=(bool bValue) { return *this = (bool(*this) && bValue); }

private:
	uint32& Word;
	uint32 Mask;
};

template <typename Allocator> class TBitArray
{
public:
	TBitArray() = default;
	TBitArray(bool bValue, int32 InNumBits) { Init(bValue, InNumBits); }

	int32 Num() const { return NumBits; }
	bool IsEmpty() const { return NumBits == 0; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < NumBits; }
	SIZE_T GetAllocatedSize() const { return Words.GetAllocatedSize(); }

	void Init(bool bValue, int32 InNumBits)
	{
		Words.Init(bValue ? ~0u : 0u, WordsFor(InNumBits));
		NumBits = InNumBits;
		// Filling with ~0u also sets bits beyond the count. NumBits has to be stored first because
		// ClearTail reads it.
		ClearTail();
	}
	// Grows with bValue bits or truncates.
	void SetNum(int32 InNumBits, bool bValue)
	{
		checkf(InNumBits >= 0, "Invalid bit count %d", InNumBits);
		const int32 OldNum = NumBits;
		Words.SetNumZeroed(WordsFor(InNumBits));
		// Must precede SetRange, which checks its range against NumBits.
		NumBits = InNumBits;
		if (InNumBits > OldNum)
		{
			SetRange(OldNum, InNumBits - OldNum, bValue);
		}
		ClearTail();
	}
	void Empty(int32 ExpectedNumBits = 0)
	{
		Words.Empty(WordsFor(ExpectedNumBits));
		NumBits = 0;
	}
	void Reset()
	{
		Words.Reset();
		NumBits = 0;
	}
	void Reserve(int32 Number) { Words.Reserve(WordsFor(Number)); }

	int32 Add(bool bValue)
	{
		const int32 Index = NumBits;
		SetNum(NumBits + 1, bValue);
		return Index;
	}
	int32 Add(bool bValue, int32 NumBitsToAdd)
	{
		// The old count is the index of the first added bit.
		const int32 Index = NumBits;
		SetNum(NumBits + NumBitsToAdd, bValue);
		return Index;
	}
	void Insert(bool bValue, int32 Index)
	{
		checkf(Index >= 0 && Index <= NumBits, "Invalid bit insert at %d into %d", Index, NumBits);
		// Grows by one to make room. The loop then runs from the top down so that each bit is read
		// before it is overwritten.
		Add(false);
		for (int32 Bit = NumBits - 1; Bit > Index; --Bit)
		{
			(*this)[Bit] = bool((*this)[Bit - 1]);
		}
		(*this)[Index] = bValue;
	}
	// Removes Count bits at Index; later bits move down.
	void RemoveAt(int32 Index, int32 Count = 1)
	{
		checkf(Index >= 0 && Count >= 0 && Index + Count <= NumBits, "Invalid bit removal of %d at %d from %d", Count, Index,
			   NumBits);
		// Runs upward for the same reason. Removing 3 bits at index 2 from 10 moves bits 5 to 9
		// into 2 to 6, and SetNum then cuts the count to 7.
		for (int32 Bit = Index; Bit + Count < NumBits; ++Bit)
		{
			(*this)[Bit] = bool((*this)[Bit + Count]);
		}
		SetNum(NumBits - Count, false);
	}

	FBitReference operator[](int32 Index)
	{
		RangeCheck(Index);
		// Index 37 selects word 1 (37 >> 5) and bit 5 (37 & 31).
		return FBitReference(Words[Index >> 5], 1u << (Index & 31));
	}
	bool operator[](int32 Index) const
	{
		RangeCheck(Index);
		return (Words[Index >> 5] >> (Index & 31)) & 1u;
	}
	void SetRange(int32 Index, int32 Count, bool bValue)
	{
		checkf(Index >= 0 && Count >= 0 && Index + Count <= NumBits, "Invalid bit range %d+%d of %d", Index, Count, NumBits);
		for (int32 Bit = Index; Bit < Index + Count; ++Bit)
		{
			(*this)[Bit] = bValue;
		}
	}

	// Index of the first (last) bit equal to bValue, or INDEX_NONE.
	int32 Find(bool bValue) const
	{
		// Flipping the words when looking for false turns both cases into a search for a set bit.
		const uint32 Flip = bValue ? 0u : ~0u;
		for (int32 WordIndex = 0; WordIndex < Words.Num(); ++WordIndex)
		{
			const uint32 Bits = Words[WordIndex] ^ Flip;
			if (Bits)
			{
				const int32 Index = WordIndex * 32 + std::countr_zero(Bits);
				// The zeroed tail reads as ones after a flip. With 5 bits all true, the flipped
				// word's lowest set bit is 5, which this test rejects.
				return Index < NumBits ? Index : INDEX_NONE;
			}
		}
		return INDEX_NONE;
	}
	int32 FindLast(bool bValue) const
	{
		for (int32 Index = NumBits - 1; Index >= 0; --Index)
		{
			if ((*this)[Index] == bValue)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	bool Contains(bool bValue) const { return Find(bValue) != INDEX_NONE; }
	// Set bits in [FromIndex, ToIndex); ToIndex INDEX_NONE means the end.
	int32 CountSetBits(int32 FromIndex = 0, int32 ToIndex = INDEX_NONE) const
	{
		if (ToIndex == INDEX_NONE)
		{
			ToIndex = NumBits;
		}
		int32 Count = 0;
		// An empty or reversed range counts 0, while an index outside the array reaches the range
		// check.
		for (int32 Index = FromIndex; Index < ToIndex; ++Index)
		{
			Count += (*this)[Index] ? 1 : 0;
		}
		return Count;
	}

	// The bit counts must be compared as well: 5 and 6 false bits have identical words.
	bool operator==(const TBitArray& Other) const { return NumBits == Other.NumBits && Words == Other.Words; }

private:
	// Rounds up: 32 bits need 1 word and 33 need 2.
	static int32 WordsFor(int32 InNumBits) { return (InNumBits + 31) / 32; }
	void RangeCheck(int32 Index) const
	{
		if (UNLIKELY(uint32(Index) >= uint32(NumBits)))
		{
			UE::Core::Private::OnInvalidArrayIndex(Index, NumBits);
		}
	}
	// Bits past NumBits stay zero so whole-word compares and searches see only real bits.
	void ClearTail()
	{
		// For 37 bits the mask is (1 << 5) - 1, or 0x1F. A multiple of 32 has to be skipped,
		// because its mask would be 0 and wipe a full word, and an empty array has no last word.
		if (NumBits & 31)
		{
			Words.Last() &= (1u << (NumBits & 31)) - 1;
		}
	}

	TArray<uint32> Words;
	int32 NumBits = 0;
};
