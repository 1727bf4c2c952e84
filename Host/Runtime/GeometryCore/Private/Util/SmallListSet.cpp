/*
 * Keeps many short integer lists in one shared array, each in a block of power-of-two slots
 * located by its head. A list gets a block only when it first grows. A full list moves to a block
 * twice as large, and its old block joins the free list of its size, which is tried before the
 * store is extended.
 */
#include "Util/SmallListSet.h"

#include "Misc/AssertionMacros.h"
#include "Util/ArrayGrowth.h"

#include <algorithm>

namespace UE::Geometry
{

void FSmallListSet::AllocateAt(int32 ListIndex)
{
	check(ListIndex >= 0);
	if (ListIndex < Heads.Num())
	{
		// A list made below a later one, or made before and never given a value, may be made again.
		checkf(!Heads[ListIndex].bHasBlock, "List %d holds values already", ListIndex);
		return;
	}
	// Lists are made one at a time as a mesh grows.
	ReserveDoubling(Heads, ListIndex + 1);
	Heads.SetNum(ListIndex + 1);
}

int32 FSmallListSet::TakeBlock(int32 SizeClass)
{
	TArray<int32>& Free = FreeBlocks[SizeClass];
	if (Free.Num() > 0)
	{
		return Free.Pop(EAllowShrinking::No);
	}
	const int32 Slots = 1 << SizeClass;
	ReserveDoubling(Store, Store.Num() + Slots);
	return Store.AddUninitialized(Slots);
}

void FSmallListSet::GrowBlock(int32 ListIndex)
{
	FListHead& Head = Heads[ListIndex];
	if (!Head.bHasBlock)
	{
		Head.Offset = TakeBlock(1);
		Head.SizeClass = 1;
		Head.bHasBlock = 1;
		return;
	}
	checkf(Head.SizeClass < MaxSizeClass, "List %d would hold more than %d values", ListIndex, 1 << MaxSizeClass);
	const int32 Grown = TakeBlock(Head.SizeClass + 1);
	// Store addresses are read only after TakeBlock, which may reallocate the store. A list in 4
	// slots (class 2) moves to 8 (class 3).
	std::copy(Store.GetData() + Head.Offset, Store.GetData() + Head.Offset + Head.Num, Store.GetData() + Grown);
	FreeBlocks[Head.SizeClass].Add(Head.Offset);
	Head.Offset = Grown;
	++Head.SizeClass;
}

bool FSmallListSet::Remove(int32 ListIndex, int32 Value)
{
	FListHead& Head = Heads[ListIndex];
	int32* const Begin = Store.GetData() + Head.Offset;
	int32* const End = Begin + Head.Num;
	int32* const At = std::find(Begin, End, Value);
	if (At == End)
	{
		return false;
	}
	// Shifting the tail down keeps the order of the remaining values; the block stays with the
	// list even at zero values.
	std::copy(At + 1, End, At);
	--Head.Num;
	return true;
}

void FSmallListSet::Reset()
{
	Heads.Empty();
	Store.Empty();
	for (TArray<int32>& Free : FreeBlocks)
	{
		Free.Empty();
	}
}

} // namespace UE::Geometry
