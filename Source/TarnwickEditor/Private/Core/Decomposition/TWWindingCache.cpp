#include "Core/Decomposition/TWWindingCache.h"

#include "Async/ParallelFor.h"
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
		Hash ^= Hash >> 29;
	}
	return size_t(Hash);
}

FTWWindingCache::FKey FTWWindingCache::MakeKey(const FVector3d& Point)
{
	const double Coordinates[3] = {Point.X, Point.Y, Point.Z};
	FKey Key;
	std::memcpy(Key.data(), Coordinates, sizeof(Coordinates));
	return Key;
}

const FTWWindingCache::FSlot* FTWWindingCache::FShard::FindSlot(const FKey& Key, size_t Hash) const
{
	if (Capacity == 0)
	{
		return nullptr;
	}
	const size_t Mask = Capacity - 1;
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

void FTWWindingCache::FShard::Insert(const FKey& Key, size_t Hash, double Value)
{
	if (2 * (Count + 1) > Capacity)
	{
		const size_t OldCapacity = Capacity;
		std::unique_ptr<FSlot[]> OldSlots = std::move(Slots);
		std::unique_ptr<bool[]> OldUsed = std::move(Used);
		Capacity = std::max<size_t>(64, 2 * OldCapacity);
		Slots.reset(new FSlot[Capacity]);
		Used.reset(new bool[Capacity]());
		Count = 0;
		for (size_t Index = 0; Index < OldCapacity; ++Index)
		{
			if (OldUsed[Index])
			{
				Insert(OldSlots[Index].Key, FKeyHash()(OldSlots[Index].Key), OldSlots[Index].Value);
			}
		}
	}
	const size_t Mask = Capacity - 1;
	for (size_t Index = Hash & Mask;; Index = (Index + 1) & Mask)
	{
		if (!Used[Index])
		{
			Slots[Index] = {Key, Value};
			Used[Index] = true;
			++Count;
			return;
		}
		if (IsSameKey(Slots[Index].Key, Key))
		{
			return;
		}
	}
}

bool FTWWindingCache::Find(const FVector3d& Point, double& OutWinding) const
{
	const FKey Key = MakeKey(Point);
	const size_t Hash = FKeyHash()(Key);
	const FShard& Shard = Shards[(Hash >> 40) % NumShards];
	FReadScopeLock ReadLock(Shard.Lock);
	const FSlot* Found = Shard.FindSlot(Key, Hash);
	if (!Found)
	{
		return false;
	}
	OutWinding = Found->Value;
	return true;
}

void FTWWindingCache::Add(const FVector3d& Point, double Winding)
{
	const FKey Key = MakeKey(Point);
	const size_t Hash = FKeyHash()(Key);
	FShard& Shard = Shards[(Hash >> 40) % NumShards];
	FWriteScopeLock WriteLock(Shard.Lock);
	Shard.Insert(Key, Hash, Winding);
}

bool FTWWindingCache::AnyOf(TFunctionRef<bool(const FVector3d& Point, double Winding)> Predicate,
							TFunctionRef<bool()> ShouldStop) const
{
	std::atomic<bool> bFound = false;
	ParallelFor(NumShards,
				[&](int32 ShardIndex)
				{
					const FShard& Shard = Shards[ShardIndex];
					if (bFound.load(std::memory_order_relaxed) || ShouldStop())
					{
						return;
					}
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
	for (FShard& Shard : Shards)
	{
		FWriteScopeLock WriteLock(Shard.Lock);
		Shard.Slots.reset();
		Shard.Used.reset();
		Shard.Capacity = 0;
		Shard.Count = 0;
	}
}

int32 FTWWindingCache::Num() const
{
	size_t Count = 0;
	for (const FShard& Shard : Shards)
	{
		FReadScopeLock ReadLock(Shard.Lock);
		Count += Shard.Count;
	}
	return int32(Count);
}
