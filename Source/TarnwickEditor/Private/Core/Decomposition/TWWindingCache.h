// Winding numbers already evaluated, by the exact bits of the point: the surface closing marches the same grid twice
// per cell size (once on the capped surface's field alone, once thickened under uncovered paint), and the second march
// reads the first one's values instead of evaluating the same field at the same points again. Safe to use from many
// threads at once; a point's value, once stored, never changes.
#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "Templates/Function.h"

#include <array>
#include <memory>

class FTWWindingCache
{
public:
	// True with the stored value of exactly this point in OutWinding; false when it holds none.
	bool Find(const FVector3d& Point, double& OutWinding) const;
	// Stores the value of this point; a point stored already keeps its first value.
	void Add(const FVector3d& Point, double Winding);
	// Whether Predicate holds for some stored point and its value. The shards are searched side by side, so Predicate
	// must be safe to call from several threads; the search ends early once it holds or once ShouldStop, asked before
	// each shard, says so (false is then no answer).
	bool AnyOf(TFunctionRef<bool(const FVector3d& Point, double Winding)> Predicate, TFunctionRef<bool()> ShouldStop) const;
	// Forgets every value.
	void Reset();
	int32 Num() const;

private:
	using FKey = std::array<uint64, 3>;
	struct FKeyHash
	{
		size_t operator()(const FKey& Key) const;
	};
	// Written only when taken: a table's slots are left uninitialized, so growing one clears a byte per slot.
	struct FSlot
	{
		FKey Key;
		double Value;
	};
	// An open-addressing table (linear probing, a power of two of slots, at most half full): the marches store
	// millions of points, and a slot array spares them a node allocation each. Each shard has its own cache line, so
	// that workers locking neighbouring shards do not take the line from each other.
	struct alignas(64) FShard
	{
		mutable FRWLock Lock;
		std::unique_ptr<FSlot[]> Slots;
		std::unique_ptr<bool[]> Used; // one flag per slot, whether it holds a point
		size_t Capacity = 0;
		size_t Count = 0;

		const FSlot* FindSlot(const FKey& Key, size_t Hash) const;
		void Insert(const FKey& Key, size_t Hash, double Value);
	};
	static constexpr int32 NumShards = 64;

	static FKey MakeKey(const FVector3d& Point);
	static bool IsSameKey(const FKey& A, const FKey& B) { return A[0] == B[0] && A[1] == B[1] && A[2] == B[2]; }
	std::array<FShard, NumShards> Shards;
};
