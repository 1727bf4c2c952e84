#include "HAL/LargeBlockCache.h"
#include "HAL/UnrealMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace
{
constexpr SIZE_T MiB = SIZE_T(1) << 20;
constexpr SIZE_T Min = FLargeBlockCache::MinBlockBytes;

// A block of the C library, as FMemory allocates the blocks it caches. The cache itself never reads a block's size, so
// its tests keep theirs small and give any class.
void* AllocateBlock(SIZE_T Bytes = 4096, uint32 Alignment = 16)
{
	void* Block = nullptr;
	EXPECT_EQ(posix_memalign(&Block, Alignment, Bytes), 0);
	return Block;
}
} // namespace

TEST(FLargeBlockCache, SizeClassesRoundUpToAnEighthOfTheHighestPowerOfTwo)
{
	struct FCase
	{
		SIZE_T Count;
		SIZE_T Class;
	};
	const FCase Cases[] = {
		{Min, Min},
		{Min + 1, Min + Min / 8},
		{Min + Min / 8, Min + Min / 8},
		{2 * Min - 1, 2 * Min},
		{2 * Min, 2 * Min},
		{3 * Min + 1, 3 * Min + Min / 4},
		// The samples of a million triangles.
		{SIZE_T(1002528) * 64, 64 * MiB},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FLargeBlockCache::RoundUpToClass(Case.Count), Case.Class) << Case.Count;
	}
}

// A freed block is filed under the class of its usable size, which the C library may round up past the class it was
// allocated for: it must come back under that class, never a larger one it cannot hold.
TEST(FLargeBlockCache, ABlockOfAClassWithSlackStaysInItsClass)
{
	for (SIZE_T Count = Min; Count < 20 * Min; Count += 37 * 4096 * 31 + 123)
	{
		const SIZE_T Class = FLargeBlockCache::RoundUpToClass(Count);
		ASSERT_GE(Class, Count);
		EXPECT_EQ(FLargeBlockCache::RoundDownToClass(Class), Class) << Count;
		EXPECT_EQ(FLargeBlockCache::RoundDownToClass(Class + 2 * 4096), Class) << Count;
		if (Class > Min)
		{
			EXPECT_EQ(FLargeBlockCache::RoundUpToClass(Class - 1), Class) << Count;
		}
	}
	const SIZE_T Class = FLargeBlockCache::RoundUpToClass(5 * Min + 1);
	void* Block = AllocateBlock(Class);
	EXPECT_EQ(FLargeBlockCache::RoundDownToClass(malloc_usable_size(Block)), Class);
	std::free(Block);
}

// A request takes the smallest kept class that holds it, newest block first, but none of more than twice its size.
TEST(FLargeBlockCache, TakeReturnsTheSmallestKeptBlockThatHoldsTheRequestNewestFirst)
{
	FLargeBlockCache Cache(64 * MiB);
	EXPECT_EQ(Cache.Take(2 * MiB, 16), nullptr);
	void* OlderTwo = AllocateBlock();
	void* Three = AllocateBlock();
	void* NewerTwo = AllocateBlock();
	ASSERT_TRUE(Cache.Keep(OlderTwo, 2 * MiB));
	ASSERT_TRUE(Cache.Keep(Three, 3 * MiB));
	ASSERT_TRUE(Cache.Keep(NewerTwo, 2 * MiB));
	EXPECT_EQ(Cache.GetCachedBytes(), 7 * MiB);
	EXPECT_EQ(Cache.Take(MiB - MiB / 4, 16), nullptr);
	EXPECT_EQ(Cache.Take(4 * MiB, 16), nullptr);
	EXPECT_EQ(Cache.Take(2 * MiB + MiB / 2, 16), Three);
	EXPECT_EQ(Cache.Take(MiB + MiB / 2, 16), NewerTwo);
	EXPECT_EQ(Cache.Take(2 * MiB, 16), OlderTwo);
	EXPECT_EQ(Cache.Take(2 * MiB, 16), nullptr);
	EXPECT_EQ(Cache.GetCachedBlockCount(), 0);
	EXPECT_EQ(Cache.GetCachedBytes(), 0u);
	std::free(OlderTwo);
	std::free(Three);
	std::free(NewerTwo);

	// A block whose address is not a multiple of the requested alignment stays for another request.
	void* Aligned = AllocateBlock(8192, 4096);
	uint8* OffsetBase = static_cast<uint8*>(AllocateBlock(8192, 4096));
	ASSERT_TRUE(Cache.Keep(Aligned, 4 * MiB));
	ASSERT_TRUE(Cache.Keep(OffsetBase + 64, 4 * MiB));
	EXPECT_EQ(Cache.Take(4 * MiB, 4096), Aligned);
	EXPECT_EQ(Cache.Take(4 * MiB, 4096), nullptr);
	EXPECT_EQ(Cache.Take(4 * MiB, 16), OffsetBase + 64);
	EXPECT_EQ(Cache.GetCachedBytes(), 0u);
	std::free(Aligned);
	std::free(OffsetBase);
}

TEST(FLargeBlockCache, KeepsWithinItsBudgetAndBlockCountDroppingTheOldest)
{
	FLargeBlockCache Cache(10 * MiB);
	void* Over = AllocateBlock();
	EXPECT_FALSE(Cache.Keep(Over, 12 * MiB));
	EXPECT_EQ(Cache.GetCachedBlockCount(), 0);
	std::free(Over);

	void* First = AllocateBlock();
	void* Second = AllocateBlock();
	void* Third = AllocateBlock();
	ASSERT_TRUE(Cache.Keep(First, 4 * MiB));
	ASSERT_TRUE(Cache.Keep(Second, 4 * MiB));
	ASSERT_TRUE(Cache.Keep(Third, 4 * MiB));
	EXPECT_EQ(Cache.GetCachedBytes(), 8 * MiB);
	EXPECT_EQ(Cache.Take(4 * MiB, 16), Third);
	EXPECT_EQ(Cache.Take(4 * MiB, 16), Second);
	EXPECT_EQ(Cache.Take(4 * MiB, 16), nullptr);
	std::free(Second);
	std::free(Third);

	FLargeBlockCache Wide(SIZE_T(1) << 40);
	void* Blocks[FLargeBlockCache::MaxBlocks + 1];
	for (void*& Block : Blocks)
	{
		Block = AllocateBlock();
		ASSERT_TRUE(Wide.Keep(Block, MiB));
	}
	EXPECT_EQ(Wide.GetCachedBlockCount(), FLargeBlockCache::MaxBlocks);
	EXPECT_EQ(Wide.GetCachedBytes(), FLargeBlockCache::MaxBlocks * MiB);
	EXPECT_EQ(Wide.Take(MiB, 16), Blocks[FLargeBlockCache::MaxBlocks]);
	std::free(Blocks[FLargeBlockCache::MaxBlocks]);
	Wide.Trim();
	EXPECT_EQ(Wide.GetCachedBlockCount(), 0);
	EXPECT_EQ(Wide.GetCachedBytes(), 0u);
	EXPECT_EQ(Wide.Take(MiB, 16), nullptr);
}

// Large blocks of FMemory hold what was asked for, whichever freed block of their class serves them, and a freed
// block serves the next request of its class (except under the sanitizers, which keep their own check of every block).
TEST(FMemory, LargeBlocksHoldTheirSizeAndAreReusedInTheirClass)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
	constexpr bool bReuses = false;
#else
	constexpr bool bReuses = true;
#endif
	const SIZE_T Sizes[] = {Min, Min + 1, 3 * Min - 7, 3 * Min};
	for (const SIZE_T Size : Sizes)
	{
		uint8* Block = static_cast<uint8*>(FMemory::Malloc(Size));
		ASSERT_GE(FMemory::GetAllocSize(Block), Size);
		std::memset(Block, 0xab, Size);
		FMemory::Free(Block);
		const SIZE_T Class = FLargeBlockCache::RoundUpToClass(Size);
		uint8* Again = static_cast<uint8*>(FMemory::Malloc(Class));
		EXPECT_EQ(Again == Block, bReuses) << Size;
		ASSERT_GE(FMemory::GetAllocSize(Again), Class);
		std::memset(Again, 0xcd, Class);
		uint8* Grown = static_cast<uint8*>(FMemory::Realloc(Again, Size + Min));
		ASSERT_GE(FMemory::GetAllocSize(Grown), Size + Min);
		EXPECT_EQ(Grown[Size - 1], 0xcd);
		FMemory::Free(Grown);
	}
	uint8* Aligned = static_cast<uint8*>(FMemory::Malloc(Min, 4096));
	EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Aligned) % 4096, 0u);
	FMemory::Free(Aligned);
	uint8* AlignedAgain = static_cast<uint8*>(FMemory::Malloc(Min, 65536));
	EXPECT_EQ(reinterpret_cast<std::uintptr_t>(AlignedAgain) % 65536, 0u);
	FMemory::Free(AlignedAgain);
}
