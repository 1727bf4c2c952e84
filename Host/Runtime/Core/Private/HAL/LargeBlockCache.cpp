/*
 * Reuses large freed blocks by size class. Keep appends a block to an array ordered by age and
 * evicts from its front, while Take removes the best fit. Count, CachedBytes and the entries
 * change together under the mutex.
 */
#include "HAL/LargeBlockCache.h"

#include "Misc/AssertionMacros.h"
#include "Misc/CoreMiscDefines.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

namespace
{
SIZE_T ClassStep(SIZE_T Bytes)
{
	// An eighth of the highest power of two: 41 MiB gives 32 MiB / 8 = 4 MiB, so 41 MiB rounds up
	// to 44 and down to 40.
	return std::bit_floor(Bytes) / 8;
}
} // namespace

SIZE_T FLargeBlockCache::RoundUpToClass(SIZE_T Count)
{
	checkf(Count >= MinBlockBytes, "%zu bytes is below the cache's large blocks", Count);
	const SIZE_T Step = ClassStep(Count);
	return (Count + Step - 1) / Step * Step;
}

SIZE_T FLargeBlockCache::RoundDownToClass(SIZE_T Bytes)
{
	checkf(Bytes >= MinBlockBytes, "%zu bytes is below the cache's large blocks", Bytes);
	const SIZE_T Step = ClassStep(Bytes);
	return Bytes / Step * Step;
}

void* FLargeBlockCache::Take(SIZE_T ClassBytes, uint32 Alignment)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	int32 Best = INDEX_NONE;
	for (int32 Index = Count - 1; Index >= 0; --Index)
	{
		const FEntry& Entry = Entries[Index];
		// Scanning from the newest entry with a strict comparison leaves the newest block chosen
		// among equal classes.
		if (Entry.ClassBytes >= ClassBytes && Entry.ClassBytes <= 2 * ClassBytes &&
			reinterpret_cast<uintptr_t>(Entry.Block) % Alignment == 0 &&
			(Best == INDEX_NONE || Entry.ClassBytes < Entries[Best].ClassBytes))
		{
			Best = Index;
		}
	}
	if (Best == INDEX_NONE)
	{
		return nullptr;
	}
	void* const Block = Entries[Best].Block;
	CachedBytes -= Entries[Best].ClassBytes;
	// Closing the gap by shifting keeps the entries oldest first, which eviction in Keep relies
	// on.
	for (int32 Later = Best + 1; Later < Count; ++Later)
	{
		Entries[Later - 1] = Entries[Later];
	}
	--Count;
	return Block;
}

bool FLargeBlockCache::Keep(void* Block, SIZE_T ClassBytes)
{
	if (ClassBytes > BudgetBytes)
	{
		return false;
	}
	// The blocks that make room are freed after the lock: handing megabytes back to the kernel takes a while.
	void* Evicted[MaxBlocks];
	int32 EvictedCount = 0;
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		int32 Dropped = 0;
		// Ends with enough room at the latest when the cache is empty, since a block over the
		// budget was turned away above.
		while (Dropped < Count && (Count - Dropped >= MaxBlocks || CachedBytes + ClassBytes > BudgetBytes))
		{
			Evicted[EvictedCount++] = Entries[Dropped].Block;
			CachedBytes -= Entries[Dropped].ClassBytes;
			++Dropped;
		}
		for (int32 Index = Dropped; Index < Count; ++Index)
		{
			Entries[Index - Dropped] = Entries[Index];
		}
		Count -= Dropped;
		Entries[Count++] = FEntry{Block, ClassBytes};
		CachedBytes += ClassBytes;
	}
	for (int32 Index = 0; Index < EvictedCount; ++Index)
	{
		std::free(Evicted[Index]);
	}
	return true;
}

void FLargeBlockCache::Trim()
{
	void* Freed[MaxBlocks];
	int32 FreedCount = 0;
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Freed[FreedCount++] = Entries[Index].Block;
		}
		Count = 0;
		CachedBytes = 0;
	}
	// Freed outside the lock, as in Keep, so other threads don't wait on it.
	for (int32 Index = 0; Index < FreedCount; ++Index)
	{
		std::free(Freed[Index]);
	}
}

SIZE_T FLargeBlockCache::GetCachedBytes() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return CachedBytes;
}

int32 FLargeBlockCache::GetCachedBlockCount() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Count;
}
