// Winding numbers already evaluated, by the exact bits of the point: the surface closing marches the same grid twice
// per cell size (once on the capped surface's field alone, once thickened under uncovered paint), and the second march
// reads the first one's values instead of evaluating the same field at the same points again. Safe to use from many
// threads at once; a point's value, once stored, never changes, and a read sees every store that happened before it.
#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "Templates/Function.h"

#include <array>
#include <atomic>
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
	// A stored value and its number in the order of all stores, so that of two stores of one point the first is kept.
	struct FEntry
	{
		FKey Key;
		double Value;
		uint64 Sequence;
	};
	// Stores are appended to the log of the storing thread (by thread id), so the task workers of a march each write
	// their own lock and memory one entry after another; they are sorted into the lookup tables, by key, only when
	// the record is next read.
	struct alignas(64) FLog
	{
		FCriticalSection Lock;
		TArray<FEntry> Entries;
	};
	// An open-addressing table (linear probing, a power of two of slots, at most half full): the marches store
	// millions of points, and a slot array spares them a node allocation each. Each shard has its own cache line, so
	// that workers locking neighbouring shards do not take the line from each other. Written only when taken: a
	// table's slots are left uninitialized, so growing one clears a byte per slot.
	struct alignas(64) FShard
	{
		mutable FRWLock Lock;
		std::unique_ptr<FEntry[]> Slots;
		std::unique_ptr<bool[]> Used; // one flag per slot, whether it holds a point
		size_t Capacity = 0;
		size_t Count = 0;

		const FEntry* FindSlot(const FKey& Key, size_t Hash) const;
		// Grows the table, when needed, to hold this many points.
		void Reserve(size_t NumPoints);
		// Of two entries of one point, the table keeps the one numbered first.
		void Insert(const FEntry& Entry, size_t Hash);
	};
	static constexpr int32 NumShards = 64;
	static constexpr int32 NumLogs = 64;

	static FKey MakeKey(const FVector3d& Point);
	static bool IsSameKey(const FKey& A, const FKey& B) { return A[0] == B[0] && A[1] == B[1] && A[2] == B[2]; }
	static int32 ShardOf(size_t Hash) { return int32((Hash >> 40) % NumShards); }
	bool LookUp(const FKey& Key, size_t Hash, double& OutWinding) const;
	// Moves every logged store into the tables. With all logs locked at once, a store that happened before another
	// one is taken no later than it; of the stores taken together, the one numbered first wins.
	void SortLogs() const;

	mutable std::array<FShard, NumShards> Shards;
	mutable std::array<FLog, NumLogs> Logs;
	// The number the next store takes (inside its log's lock), and the stores numbered below SortedStores, all in the
	// tables.
	std::atomic<uint64> NextStore = 0;
	mutable std::atomic<uint64> SortedStores = 0;
	mutable FCriticalSection SortLock;
};
