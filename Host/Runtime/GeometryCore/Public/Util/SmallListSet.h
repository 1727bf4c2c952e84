// FSmallListSet: many short lists of int32 values (a mesh's edges at each vertex) in one shared store.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ArrayView.h"

namespace UE::Geometry
{

// Each list keeps its values contiguous, in the order they were inserted; removing a value keeps the others' order.
// A list owns no storage until its first value: then it gets a block of two slots in the shared store, and a full block
// is exchanged for one twice its size. Freed blocks wait, by size, for the next list that needs one; blocks never
// shrink. A view of a list holds until the set next changes.
class FSmallListSet
{
public:
	// Number of lists; list indices run from 0 to Size() - 1.
	int32 Size() const { return Heads.Num(); }
	// Makes ListIndex a list, empty and without storage; lists below it that did not exist yet are made too. ListIndex
	// may already be a list that never held a value.
	void AllocateAt(int32 ListIndex);
	// Appends Value to the list.
	FORCEINLINE void Insert(int32 ListIndex, int32 Value)
	{
		FListHead& Head = Heads[ListIndex];
		if (!Head.bHasBlock || Head.Num == (1u << Head.SizeClass))
		{
			GrowBlock(ListIndex);
		}
		Store.GetData()[Head.Offset + int32(Head.Num)] = Value;
		++Head.Num;
	}
	// Removes the first occurrence of Value; false when the list does not hold it.
	bool Remove(int32 ListIndex, int32 Value);
	int32 GetCount(int32 ListIndex) const { return int32(Heads[ListIndex].Num); }
	TArrayView<const int32> Values(int32 ListIndex) const
	{
		const FListHead& Head = Heads[ListIndex];
		return TArrayView<const int32>(Store.GetData() + Head.Offset, int32(Head.Num));
	}
	// Drops every list and all storage.
	void Reset();

private:
	// Blocks hold 2^SizeClass values; a list without a block has Offset 0, Num 0 and SizeClass 0. [Limit: a list holds
	// at most 2^MaxSizeClass values]
	static constexpr int32 MaxSizeClass = 25;
	struct FListHead
	{
		int32 Offset = 0;
		uint32 Num : 26 = 0;
		uint32 SizeClass : 5 = 0;
		uint32 bHasBlock : 1 = 0;
	};

	// Start of a block of 2^SizeClass slots, reused when one is free.
	int32 TakeBlock(int32 SizeClass);
	// Gives a list without a block its first one, or moves a full list into a block twice its size.
	void GrowBlock(int32 ListIndex);

	TArray<FListHead> Heads;
	TArray<int32> Store;
	TArray<int32> FreeBlocks[MaxSizeClass + 1];
};

} // namespace UE::Geometry
