#include "HAL/UnrealMemory.h"

#include "Misc/AssertionMacros.h"

#include <cstdlib>
#include <malloc.h>

namespace
{
uint32 EffectiveAlignment(uint32 Alignment)
{
	return Alignment < MIN_ALIGNMENT ? uint32(MIN_ALIGNMENT) : Alignment;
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
