// FLargeBlockCache: freed large blocks of FMemory kept for the next allocations of about their size, as the engine's
// allocator keeps the OS pages of freed large allocations. The C library maps a block of many megabytes on its own and
// unmaps it the moment it is freed, and the kernel zeroes every page of the next one before its first write: on a
// dense mesh, whose edits rebuild arrays of tens of megabytes, that zeroing was a third of an edit's time. The cache
// holds at most its budget (oldest blocks go first) and a fixed number of blocks; Trim frees them all. Thread-safe.
#pragma once

#include "HAL/Platform.h"

#include <mutex>

class CORE_API FLargeBlockCache
{
public:
	// Blocks below this size are left to the C library, which keeps them in its heap (FMemory has it map only the
	// blocks from this size on, the largest threshold it takes).
	static constexpr SIZE_T MinBlockBytes = SIZE_T(32) << 20;
	// How many blocks the cache holds at most.
	static constexpr int32 MaxBlocks = 64;

	explicit FLargeBlockCache(SIZE_T InBudgetBytes) : BudgetBytes(InBudgetBytes) {}
	~FLargeBlockCache() { Trim(); }
	FLargeBlockCache(const FLargeBlockCache&) = delete;
	FLargeBlockCache& operator=(const FLargeBlockCache&) = delete;

	// The size class of a request of Count bytes (at least MinBlockBytes): Count rounded up to an eighth of its
	// highest power of two, so that requests a little apart share their blocks.
	static SIZE_T RoundUpToClass(SIZE_T Count);
	// The largest size class a block of Bytes usable bytes (at least MinBlockBytes) can serve.
	static SIZE_T RoundDownToClass(SIZE_T Bytes);

	// A cached block of the class ClassBytes or a larger one up to twice it, whose address is a multiple of Alignment,
	// taken out of the cache (of the smallest such class the newest block), or null.
	void* Take(SIZE_T ClassBytes, uint32 Alignment);
	// Keeps Block, a block of the C library with room for ClassBytes, for a later Take of that class, freeing the
	// oldest blocks as needed to stay within the budget and the block count. Returns false, keeping nothing, when the
	// block alone is over the budget: the caller frees it.
	bool Keep(void* Block, SIZE_T ClassBytes);
	// Frees every cached block.
	void Trim();

	SIZE_T GetBudgetBytes() const { return BudgetBytes; }
	SIZE_T GetCachedBytes() const;
	int32 GetCachedBlockCount() const;

private:
	struct FEntry
	{
		void* Block = nullptr;
		SIZE_T ClassBytes = 0;
	};

	const SIZE_T BudgetBytes;
	mutable std::mutex Mutex;
	// Oldest first.
	FEntry Entries[MaxBlocks];
	int32 Count = 0;
	SIZE_T CachedBytes = 0;
};
