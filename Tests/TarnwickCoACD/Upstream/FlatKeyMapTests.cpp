#include "FlatKeyMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <utility>

// Edge keys as the plane split builds them, (first << 32) | second: keys that share a half, keys at both ends of the
// range and repeated keys, mixed with random ones, through several growths of the table. Every answer must match a
// node-based map's, before and after each insertion.
TEST(TWSolverFlatKeyMap, AnswersLikeANodeMapThroughGrowthAndOverwrites)
{
	std::mt19937_64 Random(20261216);
	std::vector<uint64_t> Keys = {0, 1, ~0ull, 1ull << 32, (1ull << 32) | 1, 0xFFFFFFFFull, 0xFFFFFFFF00000000ull};
	for (uint64_t First = 1; First <= 40; ++First)
	{
		for (uint64_t Second = 1; Second <= 40; ++Second)
		{
			Keys.push_back((First << 32) | Second);
		}
	}
	for (int32_t Index = 0; Index < 3000; ++Index)
	{
		Keys.push_back(Random());
	}
	std::shuffle(Keys.begin(), Keys.end(), Random);

	tw_coacd::FlatKeyMap<std::pair<int32_t, int32_t>> Map;
	std::unordered_map<uint64_t, std::pair<int32_t, int32_t>> Expected;
	EXPECT_EQ(Map.Find(42), nullptr) << "an empty table finds nothing";
	for (size_t Index = 0; Index < Keys.size(); ++Index)
	{
		const uint64_t Key = Keys[Index];
		ASSERT_EQ(Map.Contains(Key), Expected.contains(Key)) << "before inserting key " << Key;
		// Every third insertion writes a key again, as the adjacency does when it meets an edge's twin.
		const uint64_t Written = Index % 3 == 2 ? Keys[Index / 2] : Key;
		const std::pair<int32_t, int32_t> Value{int32_t(Index), -int32_t(Index)};
		Map.Set(Written, Value);
		Expected[Written] = Value;
		ASSERT_EQ(Map.Num(), Expected.size());
	}
	for (const uint64_t Key : Keys)
	{
		const std::pair<int32_t, int32_t>* Found = Map.Find(Key);
		const auto Wanted = Expected.find(Key);
		ASSERT_EQ(Found != nullptr, Wanted != Expected.end()) << Key;
		if (Found)
		{
			EXPECT_EQ(*Found, Wanted->second) << Key;
		}
	}
	// Writing through a found value changes the stored one.
	Map.Find(Keys[0])->second = 7;
	EXPECT_EQ(Map.Find(Keys[0])->second, 7);
}

// Reserving first gives the same answers, and reserving less than is held keeps every entry.
TEST(TWSolverFlatKeyMap, ReserveKeepsWhatIsStored)
{
	tw_coacd::FlatKeyMap<int32_t> Map;
	Map.Reserve(4);
	for (int32_t Index = 0; Index < 100; ++Index)
	{
		Map.Set(uint64_t(Index) * 0x100000001ull, Index);
	}
	Map.Reserve(10);
	Map.Reserve(1000);
	ASSERT_EQ(Map.Num(), 100u);
	for (int32_t Index = 0; Index < 100; ++Index)
	{
		const int32_t* Found = Map.Find(uint64_t(Index) * 0x100000001ull);
		ASSERT_NE(Found, nullptr) << Index;
		EXPECT_EQ(*Found, Index);
	}
	EXPECT_FALSE(Map.Contains(100ull * 0x100000001ull));
}

TEST(TWSolverFlatKeyMap, ClearForgetsEveryKeyAndTheTableStoresAnew)
{
	tw_coacd::FlatKeyMap<int32_t> Map;
	for (int32_t Index = 0; Index < 500; ++Index)
	{
		Map.Set(uint64_t(Index) * 0x100000001ull, Index);
	}
	Map.Clear();
	EXPECT_EQ(Map.Num(), 0u);
	for (int32_t Index = 0; Index < 500; ++Index)
	{
		ASSERT_FALSE(Map.Contains(uint64_t(Index) * 0x100000001ull)) << Index;
	}
	// Stored again with other values, and new keys beside them: only what was set since the clear is found.
	for (int32_t Index = 250; Index < 750; ++Index)
	{
		Map.Set(uint64_t(Index) * 0x100000001ull, -Index);
	}
	ASSERT_EQ(Map.Num(), 500u);
	for (int32_t Index = 0; Index < 750; ++Index)
	{
		const int32_t* Found = Map.Find(uint64_t(Index) * 0x100000001ull);
		ASSERT_EQ(Found != nullptr, Index >= 250) << Index;
		if (Found)
		{
			EXPECT_EQ(*Found, -Index);
		}
	}
}
