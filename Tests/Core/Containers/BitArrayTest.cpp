/*
 * Checks TBitArray by giving it and a std::vector<bool> the same seeded random edits and comparing
 * them at the end, then probes searching and counting just after the length changes.
 */
#include "Containers/BitArray.h"
#include "Containers/ExpectCheck.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(TBitArray, MatchesABoolVectorUnderRandomEdits)
{
	std::mt19937 Random(99);
	TBitArray<> Bits;
	std::vector<bool> Reference;
	for (int32 Step = 0; Step < 3000; ++Step)
	{
		const bool bValue = Random() % 2 == 0;
		switch (Random() % 4)
		{
			case 0:
			case 1:
				Bits.Add(bValue);
				Reference.push_back(bValue);
				break;
			case 2:
				if (!Reference.empty())
				{
					const int32 Index = int32(Random() % Reference.size());
					Bits[Index] = bValue;
					Reference[Index] = bValue;
				}
				break;
			default:
				if (!Reference.empty())
				{
					const int32 Index = int32(Random() % Reference.size());
					Bits.RemoveAt(Index);
					Reference.erase(Reference.begin() + Index);
				}
				break;
		}
	}
	// The lengths must agree before the loop, which reads Reference at indices bounded by Bits.
	ASSERT_EQ(Bits.Num(), int32(Reference.size()));
	int32 SetBits = 0;
	for (int32 Index = 0; Index < Bits.Num(); ++Index)
	{
		ASSERT_EQ(bool(Bits[Index]), bool(Reference[Index])) << Index;
		SetBits += Reference[Index] ? 1 : 0;
	}
	EXPECT_EQ(Bits.CountSetBits(), SetBits);
}

TEST(TBitArray, FindSeesOnlyRealBits)
{
	TBitArray<> Bits(true, 33);
	EXPECT_EQ(Bits.Find(false), INDEX_NONE);
	Bits.SetNum(40, false);
	EXPECT_EQ(Bits.Find(false), 33);
	EXPECT_EQ(Bits.FindLast(true), 32);
	Bits.SetNum(20, false);
	// Shrinking to 20 and growing again must not bring back the ones once held at 20 to 32, so the
	// last true bit is 19.
	Bits.SetNum(64, false);
	EXPECT_EQ(Bits.FindLast(true), 19);
	EXPECT_EQ(Bits.CountSetBits(10, 20), 10);
	EXPECT_CHECK(Bits[64]);
}
