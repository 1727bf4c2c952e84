/*
 * Stores values by point so that writes stay cheap under many threads and reads do the sorting.
 * Add only appends a numbered entry to one of 64 logs; SortLogs moves all logged entries into 64
 * hash tables, which Find, AnyOf and Num read. NextStore numbers the stores and SortedStores tells
 * how many have reached the tables, so Find sorts only after a missed lookup and when the two
 * differ. Locks are taken in the order SortLock, logs, shards.
 */
#include "Core/Decomposition/TWWindingCache.h"

#include "Async/ParallelFor.h"
#include "HAL/PlatformTLS.h"
#include "Misc/ScopeLock.h"
#include "Misc/ScopeRWLock.h"

#include <algorithm>
#include <atomic>
#include <cstring>

size_t FTWWindingCache::FKeyHash::operator()(const FKey& Key) const
{
	uint64 Hash = 0xcbf29ce484222325ull;
	for (const uint64 Word : Key)
	{
		Hash = (Hash ^ Word) * 0x100000001b3ull;
		// A product carries only upwards, so this shift is what brings high bits down to the low
		// ones that pick the slot. Doubles such as 0.5 and 0.25 differ in their high bits alone
		// and would otherwise start at the same slot.
		Hash ^= Hash >> 29;
	}
	return size_t(Hash);
}

// Keys compare bits, not numbers: 0.0 and -0.0 are two different points here.
FTWWindingCache::FKey FTWWindingCache::MakeKey(const FVector3d& Point)
{
	const double Coordinates[3] = {Point.X, Point.Y, Point.Z};
	FKey Key;
	std::memcpy(Key.data(), Coordinates, sizeof(Coordinates));
	return Key;
}

const FTWWindingCache::FEntry* FTWWindingCache::FShard::FindSlot(const FKey& Key, size_t Hash) const
{
	if (Capacity == 0)
	{
		return nullptr;
	}
	const size_t Mask = Capacity - 1;
	// No end test is needed because Reserve leaves at least half the slots unused, so a probe for
	// an absent key meets a free one.
	for (size_t Index = Hash & Mask;; Index = (Index + 1) & Mask)
	{
		if (!Used[Index])
		{
			return nullptr;
		}
		if (IsSameKey(Slots[Index].Key, Key))
		{
			return &Slots[Index];
		}
	}
}

void FTWWindingCache::FShard::Reserve(size_t NumPoints)
{
	if (2 * NumPoints <= Capacity)
	{
		return;
	}
	const size_t OldCapacity = Capacity;
	std::unique_ptr<FEntry[]> OldSlots = std::move(Slots);
	std::unique_ptr<bool[]> OldUsed = std::move(Used);
	// 33 points need 66 slots, so a table of 64 doubles to 128. Count restarts at zero below
	// because each Insert counts its entry again.
	Capacity = std::max<size_t>(64, OldCapacity);
	while (2 * NumPoints > Capacity)
	{
		Capacity *= 2;
	}
	Slots.reset(new FEntry[Capacity]);
	Used.reset(new bool[Capacity]());
	Count = 0;
	for (size_t Index = 0; Index < OldCapacity; ++Index)
	{
		if (OldUsed[Index])
		{
			Insert(OldSlots[Index], FKeyHash()(OldSlots[Index].Key));
		}
	}
}

void FTWWindingCache::FShard::Insert(const FEntry& Entry, size_t Hash)
{
	Reserve(Count + 1);
	const size_t Mask = Capacity - 1;
	for (size_t Index = Hash & Mask;; Index = (Index + 1) & Mask)
	{
		if (!Used[Index])
		{
			Slots[Index] = Entry;
			Used[Index] = true;
			++Count;
			return;
		}
		if (IsSameKey(Slots[Index].Key, Entry.Key))
		{
			// SortLogs inserts log by log, not in store order: if store 7 of a point lies in an
			// earlier log than store 3, 7 goes in first and 3 replaces it.
			if (Entry.Sequence < Slots[Index].Sequence)
			{
				Slots[Index] = Entry;
			}
			return;
		}
	}
}

bool FTWWindingCache::LookUp(const FKey& Key, size_t Hash, double& OutWinding) const
{
	const FShard& Shard = Shards[ShardOf(Hash)];
	FReadScopeLock ReadLock(Shard.Lock);
	const FEntry* Found = Shard.FindSlot(Key, Hash);
	if (!Found)
	{
		return false;
	}
	OutWinding = Found->Value;
	return true;
}

void FTWWindingCache::SortLogs() const
{
	// Held to the end, since a second caller would otherwise find the logs empty and read tables
	// not yet filled.
	FScopeLock SortGuard(&SortLock);
	std::array<TArray<FEntry>, NumLogs> Taken;
	for (FLog& Log : Logs)
	{
		Log.Lock.Lock();
	}
	// Add takes its number under its log's lock, so with all logs locked no number below this one
	// is still waiting for its entry.
	const uint64 Numbered = NextStore.load(std::memory_order_relaxed);
	for (int32 Index = 0; Index < NumLogs; ++Index)
	{
		Taken[Index] = MoveTemp(Logs[Index].Entries);
		Logs[Index].Entries.Reset();
	}
	for (FLog& Log : Logs)
	{
		Log.Lock.Unlock();
	}
	// Grouped by shard, so that each table grows once and takes its points while they are near in memory.
	int32 NumTaken = 0;
	for (const TArray<FEntry>& Entries : Taken)
	{
		NumTaken += Entries.Num();
	}
	TArray<size_t> Hashes;
	Hashes.Reserve(NumTaken);
	TArray<int32> ShardStart;
	ShardStart.Init(0, NumShards + 1);
	for (const TArray<FEntry>& Entries : Taken)
	{
		for (const FEntry& Entry : Entries)
		{
			Hashes.Add(FKeyHash()(Entry.Key));
			++ShardStart[ShardOf(Hashes.Last()) + 1];
		}
	}
	// Turns counts into start offsets: 2, 0 and 3 entries in the first three shards give starts 0,
	// 2, 2 and an end of 5.
	for (int32 Shard = 0; Shard < NumShards; ++Shard)
	{
		ShardStart[Shard + 1] += ShardStart[Shard];
	}
	TArray<int32> Grouped;
	Grouped.SetNumUninitialized(NumTaken);
	TArray<const FEntry*> Entries;
	Entries.Reserve(NumTaken);
	TArray<int32> Next(ShardStart);
	for (const TArray<FEntry>& Log : Taken)
	{
		for (const FEntry& Entry : Log)
		{
			Grouped[Next[ShardOf(Hashes[Entries.Num()])]++] = Entries.Num();
			Entries.Add(&Entry);
		}
	}
	for (int32 ShardIndex = 0; NumTaken > 0 && ShardIndex < NumShards; ++ShardIndex)
	{
		FShard& Shard = Shards[ShardIndex];
		FWriteScopeLock WriteLock(Shard.Lock);
		Shard.Reserve(Shard.Count + size_t(ShardStart[ShardIndex + 1] - ShardStart[ShardIndex]));
		for (int32 K = ShardStart[ShardIndex]; K < ShardStart[ShardIndex + 1]; ++K)
		{
			Shard.Insert(*Entries[Grouped[K]], Hashes[Grouped[K]]);
		}
	}
	SortedStores.store(Numbered, std::memory_order_release);
}

bool FTWWindingCache::Find(const FVector3d& Point, double& OutWinding) const
{
	const FKey Key = MakeKey(Point);
	const size_t Hash = FKeyHash()(Key);
	// Every store numbered below Sorted is in the tables, so a point missing from them was not stored before this
	// read unless a store has been numbered since.
	const uint64 Sorted = SortedStores.load(std::memory_order_acquire);
	if (LookUp(Key, Hash, OutWinding))
	{
		return true;
	}
	// Sorted has to be the value read before LookUp: read here, it could match after a sort that
	// finished just behind the lookup, and a stored point would be reported missing.
	if (NextStore.load(std::memory_order_acquire) == Sorted)
	{
		return false;
	}
	SortLogs();
	return LookUp(Key, Hash, OutWinding);
}

void FTWWindingCache::Add(const FVector3d& Point, double Winding)
{
	FLog& Log = Logs[FPlatformTLS::GetCurrentThreadId() % NumLogs];
	FScopeLock LogGuard(&Log.Lock);
	Log.Entries.Add({MakeKey(Point), Winding, NextStore.fetch_add(1, std::memory_order_relaxed)});
}

bool FTWWindingCache::AnyOf(TFunctionRef<bool(const FVector3d& Point, double Winding)> Predicate,
							TFunctionRef<bool()> ShouldStop) const
{
	SortLogs();
	std::atomic<bool> bFound = false;
	ParallelFor(NumShards,
				[&](int32 ShardIndex)
				{
					const FShard& Shard = Shards[ShardIndex];
					if (bFound.load(std::memory_order_relaxed) || ShouldStop())
					{
						return;
					}
					// Predicate runs under this read lock, so it must not call Find, AnyOf or Num:
					// their SortLogs may want the write lock of the same shard.
					FReadScopeLock ReadLock(Shard.Lock);
					for (size_t Index = 0; Index < Shard.Capacity && !bFound.load(std::memory_order_relaxed); ++Index)
					{
						if (!Shard.Used[Index])
						{
							continue;
						}
						const FKey& Key = Shard.Slots[Index].Key;
						double Coordinates[3];
						std::memcpy(Coordinates, Key.data(), sizeof(Coordinates));
						if (Predicate(FVector3d(Coordinates[0], Coordinates[1], Coordinates[2]), Shard.Slots[Index].Value))
						{
							bFound = true;
						}
					}
				});
	return bFound;
}

void FTWWindingCache::Reset()
{
	FScopeLock SortGuard(&SortLock);
	for (FLog& Log : Logs)
	{
		FScopeLock LogGuard(&Log.Lock);
		Log.Entries.Empty();
	}
	for (FShard& Shard : Shards)
	{
		FWriteScopeLock WriteLock(Shard.Lock);
		Shard.Slots.reset();
		Shard.Used.reset();
		// FindSlot and Reserve take Capacity as the size of both arrays, so it has to drop to zero
		// together with them.
		Shard.Capacity = 0;
		Shard.Count = 0;
	}
	NextStore = 0;
	SortedStores = 0;
}

int32 FTWWindingCache::Num() const
{
	SortLogs();
	size_t Count = 0;
	for (const FShard& Shard : Shards)
	{
		FReadScopeLock ReadLock(Shard.Lock);
		Count += Shard.Count;
	}
	return int32(Count);
}
