// TMeshIdLists: one short list of element ids per element slot (a vertex's instances, an edge's triangles, ...),
// all held in one flat pool of ids.
//
// Each list is a block of the pool: where it starts, how many ids it holds and how many fit. A list that outgrows
// its block moves to one twice the size (or grows in place when its block ends the pool); the block it leaves is
// chained to the free blocks of its capacity and handed to the next list that needs that capacity. Capacities below
// 64 are exact, larger ones powers of two, so every freed block can be used again. A mesh of a million elements so
// keeps its links in a few large arrays instead of millions of small ones, in the order the ids were added.
//
// A view returned by Get holds until the store next changes.
#pragma once

#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "CoreMinimal.h"

#include <bit>
#include <cstring>
#include <functional>
#include <type_traits>

template <typename IdType> class TMeshIdLists
{
	static_assert(sizeof(IdType) == sizeof(int32) && std::is_trivially_copyable_v<IdType>, "ids are one int32 each");

public:
	int32 NumLists() const { return Lists.Num(); }
	// Lists at Num and beyond are emptied and dropped; new lists are empty.
	void SetNumLists(int32 Num)
	{
		for (int32 List = Num; List < Lists.Num(); ++List)
			Release(Lists[List]);
		Lists.SetNum(Num);
	}
	// Room for this many more lists and ids without growing the arrays.
	void Reserve(int32 MoreLists, int32 MoreIds)
	{
		Lists.Reserve(Lists.Num() + MoreLists);
		Pool.Reserve(Pool.Num() + MoreIds);
	}
	// No lists, no ids; the allocations stay.
	void Reset()
	{
		Lists.Reset();
		Pool.Reset();
		FreeHeads.Reset();
	}

	int32 Num(int32 List) const { return Lists[List].Num; }
	TArrayView<const IdType> Get(int32 List) const
	{
		const FBlock& Block = Lists[List];
		return TArrayView<const IdType>(Pool.GetData() + Block.Start, Block.Num);
	}

	void Add(int32 List, IdType Id)
	{
		FBlock& Block = Lists[List];
		if (Block.Num == Block.Capacity)
			Grow(Block, Block.Capacity * 2);
		Pool.GetData()[Block.Start + Block.Num++] = Id;
	}
	// Removes every occurrence of Id; the other ids keep their order.
	void Remove(int32 List, IdType Id)
	{
		FBlock& Block = Lists[List];
		IdType* Ids = Pool.GetData() + Block.Start;
		int32 Kept = 0;
		for (int32 Index = 0; Index < Block.Num; ++Index)
			if (!(Ids[Index] == Id))
				Ids[Kept++] = Ids[Index];
		Block.Num = Kept;
	}
	// Empties the list and gives its block back.
	void Empty(int32 List) { Release(Lists[List]); }
	// Makes the list exactly Ids (which may be a view of this store).
	void Assign(int32 List, TArrayView<const IdType> Ids)
	{
		const IdType* Begin = Pool.GetData();
		const std::less<const IdType*> Before;
		if (Ids.Num() > 0 && !Before(Ids.GetData(), Begin) && Before(Ids.GetData(), Begin + Pool.Max()))
		{
			const TArray<IdType> Copy(Ids);
			Assign(List, Copy);
			return;
		}
		IdType* Target = SetNumUninitialized(List, Ids.Num());
		if (Ids.Num() > 0)
			std::memcpy(static_cast<void*>(Target), Ids.GetData(), sizeof(IdType) * size_t(Ids.Num()));
	}
	// Makes the list Count ids long, their values left for the caller to write through the pointer returned (valid
	// until the store next changes).
	IdType* SetNumUninitialized(int32 List, int32 Count)
	{
		check(Count >= 0);
		FBlock& Block = Lists[List];
		if (Count > Block.Capacity)
		{
			Release(Block);
			const int32 Capacity = CapacityFor(Count);
			Block.Start = Take(Capacity);
			Block.Capacity = Capacity;
		}
		Block.Num = Count;
		return Pool.GetData() + Block.Start;
	}
	// Room in the list for Count ids in all, so that adding them moves nothing.
	void ReserveList(int32 List, int32 Count)
	{
		FBlock& Block = Lists[List];
		if (Count > Block.Capacity)
			Grow(Block, Count);
	}

private:
	struct FBlock
	{
		int32 Start = 0;
		int32 Num = 0;
		int32 Capacity = 0;
	};

	static constexpr int32 ExactCapacities = 64;

	static int32 CapacityFor(int32 Count)
	{
		const int32 AtLeastOne = Count < 1 ? 1 : Count;
		return AtLeastOne < ExactCapacities ? AtLeastOne : int32(std::bit_ceil(uint32(AtLeastOne)));
	}
	static int32 ClassOf(int32 Capacity)
	{
		return Capacity < ExactCapacities ? Capacity : ExactCapacities + std::countr_zero(uint32(Capacity));
	}

	// The start of a free block of exactly Capacity ids: a freed one when there is one, else new ids at the end.
	int32 Take(int32 Capacity)
	{
		const int32 Class = ClassOf(Capacity);
		if (Class < FreeHeads.Num() && FreeHeads[Class] != INDEX_NONE)
		{
			const int32 Start = FreeHeads[Class];
			std::memcpy(&FreeHeads[Class], Pool.GetData() + Start, sizeof(int32));
			return Start;
		}
		return Pool.AddUninitialized(Capacity);
	}
	void Release(FBlock& Block)
	{
		if (Block.Capacity > 0)
		{
			const int32 Class = ClassOf(Block.Capacity);
			while (FreeHeads.Num() <= Class)
				FreeHeads.Add(INDEX_NONE);
			std::memcpy(static_cast<void*>(Pool.GetData() + Block.Start), &FreeHeads[Class], sizeof(int32));
			FreeHeads[Class] = Block.Start;
		}
		Block = FBlock();
	}
	void Grow(FBlock& Block, int32 AtLeast)
	{
		const int32 Capacity = CapacityFor(AtLeast);
		if (Block.Capacity > 0 && Block.Start + Block.Capacity == Pool.Num())
		{
			Pool.AddUninitialized(Capacity - Block.Capacity);
			Block.Capacity = Capacity;
			return;
		}
		const int32 Start = Take(Capacity);
		if (Block.Num > 0)
			std::memcpy(static_cast<void*>(Pool.GetData() + Start), Pool.GetData() + Block.Start,
						sizeof(IdType) * size_t(Block.Num));
		const int32 Num = Block.Num;
		Release(Block);
		Block = FBlock{Start, Num, Capacity};
	}

	TArray<FBlock> Lists;
	TArray<IdType> Pool;
	// The first free block of each capacity class, INDEX_NONE for none; each free block holds the next one's start.
	TArray<int32> FreeHeads;
};
