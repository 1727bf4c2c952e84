#include "Core/Decomposition/TWWindingCache.h"

#include "Misc/ScopeRWLock.h"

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

bool FTWWindingCache::Find(const FVector3d& Point, double& OutWinding) const
{
	const FKey Key = MakeKey(Point);
	const size_t Hash = FKeyHash()(Key);
	const FShard& Shard = Shards[(Hash >> 40) % NumShards];
	FReadScopeLock ReadLock(Shard.Lock);
	const auto Found = Shard.Values.find(Key);
	if (Found == Shard.Values.end())
	{
		return false;
	}
	OutWinding = Found->second;
	return true;
}

void FTWWindingCache::Add(const FVector3d& Point, double Winding)
{
	const FKey Key = MakeKey(Point);
	const size_t Hash = FKeyHash()(Key);
	FShard& Shard = Shards[(Hash >> 40) % NumShards];
	FWriteScopeLock WriteLock(Shard.Lock);
	Shard.Values.emplace(Key, Winding);
}

void FTWWindingCache::Reset()
{
	for (FShard& Shard : Shards)
	{
		FWriteScopeLock WriteLock(Shard.Lock);
		std::unordered_map<FKey, double, FKeyHash>().swap(Shard.Values);
	}
}

int32 FTWWindingCache::Num() const
{
	size_t Count = 0;
	for (const FShard& Shard : Shards)
	{
		FReadScopeLock ReadLock(Shard.Lock);
		Count += Shard.Values.size();
	}
	return int32(Count);
}
