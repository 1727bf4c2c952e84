// TDynamicVector: a growable array in blocks of BlockSize elements, so that an append copies nothing already held.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/AssertionMacros.h"

#include <cstddef>

namespace UE::Geometry
{

// A full block stays where it is and the next element starts a new one, so an append touches only the memory it fills
// and elements of full blocks never move. The first block grows as an array does up to BlockSize, so that a small
// vector stays small; a copy's last block holds no spare room, so its next append moves that block's elements once.
// Indices run from 0 to Num() - 1.
template <typename Type, int32 BlockSize = 512> class TDynamicVector
{
	static_assert(BlockSize > 0 && (BlockSize & (BlockSize - 1)) == 0, "BlockSize is a power of two");

public:
	TDynamicVector() = default;
	TDynamicVector(const TDynamicVector&) = default;
	TDynamicVector& operator=(const TDynamicVector&) = default;
	// A moved-from vector is empty.
	TDynamicVector(TDynamicVector&& Moved) : Blocks(MoveTemp(Moved.Blocks)), NumElements(Moved.NumElements)
	{
		Moved.NumElements = 0;
	}
	TDynamicVector& operator=(TDynamicVector&& Moved)
	{
		if (this != &Moved)
		{
			Blocks = MoveTemp(Moved.Blocks);
			NumElements = Moved.NumElements;
			Moved.NumElements = 0;
		}
		return *this;
	}

	size_t Num() const { return NumElements; }

	FORCEINLINE Type& operator[](unsigned int Index)
	{
		check(Index < NumElements);
		return Blocks.GetData()[Index / BlockSize].GetData()[Index % BlockSize];
	}
	FORCEINLINE const Type& operator[](unsigned int Index) const
	{
		check(Index < NumElements);
		return Blocks.GetData()[Index / BlockSize].GetData()[Index % BlockSize];
	}

	FORCEINLINE void Add(const Type& Value)
	{
		if (NumElements % BlockSize == 0)
		{
			AddBlock();
		}
		Blocks.Last().Add(Value);
		++NumElements;
	}

private:
	void AddBlock()
	{
		TArray<Type>& Block = Blocks.AddDefaulted_GetRef();
		if (Blocks.Num() > 1)
		{
			Block.Reserve(BlockSize);
		}
	}

	TArray<TArray<Type>> Blocks;
	unsigned int NumElements = 0;
};

} // namespace UE::Geometry
