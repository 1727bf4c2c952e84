#include "HAL/UnrealMemory.h"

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
} // namespace

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
	const uint32 Align = EffectiveAlignment(Alignment);
	checkf((Align & (Align - 1)) == 0, "Alignment %u is not a power of two", Align);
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
	std::free(Original);
}

SIZE_T FMemory::GetAllocSize(void* Original)
{
	return Original ? malloc_usable_size(Original) : 0;
}
