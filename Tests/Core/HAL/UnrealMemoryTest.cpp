#include "HAL/UnrealMemory.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(FMemory, BlocksAreAlignedToAtLeastSixteenBytes)
{
	struct FCase
	{
		SIZE_T Size;
		uint32 Alignment;
		uint32 Expected;
	};
	const FCase Cases[] = {{1, 0, 16}, {0, 0, 16}, {100, 8, 16}, {100, 64, 64}, {4096, 4096, 4096}};
	for (const FCase& Case : Cases)
	{
		void* Block = FMemory::Malloc(Case.Size, Case.Alignment);
		ASSERT_NE(Block, nullptr);
		EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Block) % Case.Expected, 0u) << Case.Size << " " << Case.Alignment;
		FMemory::Free(Block);
	}
	FMemory::Free(nullptr);
}

TEST(FMemory, ReallocKeepsContents)
{
	uint8* Block = static_cast<uint8*>(FMemory::Malloc(8));
	for (uint8 Index = 0; Index < 8; ++Index)
	{
		Block[Index] = Index;
	}
	Block = static_cast<uint8*>(FMemory::Realloc(Block, 1024));
	for (uint8 Index = 0; Index < 8; ++Index)
	{
		EXPECT_EQ(Block[Index], Index);
	}
	EXPECT_EQ(FMemory::Realloc(Block, 0), nullptr);
}
