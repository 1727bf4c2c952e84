#include "HAL/UnrealMemory.h"

#include "HAL/LargeBlockCache.h"
#include "Misc/AssertionMacros.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>

namespace
{
uint32 EffectiveAlignment(uint32 Alignment)
{
	return Alignment < MIN_ALIGNMENT ? uint32(MIN_ALIGNMENT) : Alignment;
}

constexpr uintptr_t HugePageBytes = uintptr_t(2) << 20;

// Blocks of several megabytes (the arrays of a dense mesh) are offered to the kernel for huge pages: filling one then
// takes a page fault per 2 MiB instead of one per 4 KiB, which on a virtual machine is most of the cost of first
// touching memory. Only the whole 2 MiB spans inside the block are offered.
void AdviseHugePages(void* Block, SIZE_T Count)
{
	if (Count < 2 * HugePageBytes)
		return;
	const uintptr_t Begin = (reinterpret_cast<uintptr_t>(Block) + HugePageBytes - 1) & ~(HugePageBytes - 1);
	const uintptr_t End = (reinterpret_cast<uintptr_t>(Block) + Count) & ~(HugePageBytes - 1);
	if (End > Begin)
		::madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_HUGEPAGE);
}

// Freed blocks of FLargeBlockCache::MinBlockBytes and more wait in a cache of this many bytes for the next allocations
// of their size class. Under the sanitizers every freed block goes back to their allocator at once, so that a use after
// free and a leak are still found in large blocks, and the C library's settings stay as they are.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr SIZE_T LargeBlockCacheBudget = 0;
#else
constexpr SIZE_T LargeBlockCacheBudget = SIZE_T(256) << 20;
#endif
// [bytes] Free memory at the top of the C library's heap that it keeps instead of handing it back to the kernel.
constexpr int HeapTrimThreshold = 256 << 20;

// The C library maps blocks from a threshold that grows with the blocks freed, up to FLargeBlockCache::MinBlockBytes,
// and hands the top of its heap back beyond twice that threshold: a dense mesh's edit, which frees and allocates
// arrays of several megabytes each, found most of them in fresh pages. It maps the cache's blocks alone, and keeps
// HeapTrimThreshold bytes of its heap.
bool ConfigureCLibraryHeap()
{
	if constexpr (LargeBlockCacheBudget > 0)
	{
		mallopt(M_MMAP_THRESHOLD, int(FLargeBlockCache::MinBlockBytes));
		mallopt(M_TRIM_THRESHOLD, HeapTrimThreshold);
	}
	return true;
}
const bool bCLibraryHeapConfigured = ConfigureCLibraryHeap();

// Never destroyed: static destructors free blocks up to the process's end.
FLargeBlockCache& GetLargeBlockCache()
{
	static FLargeBlockCache* const Cache = new FLargeBlockCache(LargeBlockCacheBudget);
	return *Cache;
}
} // namespace

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
	const uint32 Align = EffectiveAlignment(Alignment);
	checkf((Align & (Align - 1)) == 0, "Alignment %u is not a power of two", Align);
	if (LargeBlockCacheBudget > 0 && Count >= FLargeBlockCache::MinBlockBytes)
	{
		Count = FLargeBlockCache::RoundUpToClass(Count);
		if (void* Cached = GetLargeBlockCache().Take(Count, Align))
		{
			return Cached;
		}
	}
	void* Result = nullptr;
	if (posix_memalign(&Result, Align, Count ? Count : 1) != 0)
	{
		FDebug::AssertFailed("Result != nullptr", __FILE__, __LINE__, "Out of memory allocating %zu bytes", Count);
	}
	AdviseHugePages(Result, Count);
	return Result;
}

void* FMemory::Realloc(void* Original, SIZE_T Count, uint32 Alignment)
{
	if (!Original)
	{
		return Malloc(Count, Alignment);
	}
	if (Count == 0)
	{
		Free(Original);
		return nullptr;
	}
	const SIZE_T OldSize = malloc_usable_size(Original);
	void* Result = Malloc(Count, Alignment);
	Memcpy(Result, Original, OldSize < Count ? OldSize : Count);
	Free(Original);
	return Result;
}

void FMemory::Free(void* Original)
{
	if (LargeBlockCacheBudget > 0 && Original)
	{
		const SIZE_T Usable = malloc_usable_size(Original);
		if (Usable >= FLargeBlockCache::MinBlockBytes &&
			GetLargeBlockCache().Keep(Original, FLargeBlockCache::RoundDownToClass(Usable)))
		{
			return;
		}
	}
	std::free(Original);
}

SIZE_T FMemory::GetAllocSize(void* Original)
{
	return Original ? malloc_usable_size(Original) : 0;
}
