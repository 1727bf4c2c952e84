// TDynamicVector: a growable array in blocks, so that growing it never moves what it holds.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/AssertionMacros.h"

namespace UE::Geometry
{

// Elements live in blocks of BlockSize; a full block stays where it is and the next element starts a new one, so an
// append copies nothing that was there and touches only the memory it fills. The first block grows as an array does
// up to BlockSize, so that a small vector stays small; elements past it never move. Indices run from 0 to Num() - 1.
template <typename Type> class TDynamicVector
{
public:
	static constexpr int32 BlockShift = 12;
	static constexpr int32 BlockSize = 1 << BlockShift; // [elements]

	int32 Num() const { return NumElements; }

	FORCEINLINE Type& operator[](int32 Index)
	{
		check(uint32(Index) < uint32(NumElements));
		return Blocks.GetData()[Index >> BlockShift].GetData()[Index & (BlockSize - 1)];
	}
	FORCEINLINE const Type& operator[](int32 Index) const
	{
		check(uint32(Index) < uint32(NumElements));
		return Blocks.GetData()[Index >> BlockShift].GetData()[Index & (BlockSize - 1)];
	}

	// Appends Value and returns its index.
	FORCEINLINE int32 Add(const Type& Value)
	{
		if ((NumElements & (BlockSize - 1)) == 0)
		{
			AddBlock();
		}
		Blocks.Last().Add(Value);
		return NumElements++;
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
	int32 NumElements = 0;
};

} // namespace UE::Geometry
