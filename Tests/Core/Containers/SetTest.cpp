/*
 * Tests the hashed set and map through their public calls, with iteration order treated as part of
 * the contract. Most tests edit a container, flatten its iteration into a std::vector and compare
 * that with a literal list, so a change in how holes are reused or closed shows up as a wrong
 * order. The random test compares with std::set instead, and the key types at the top supply their
 * own hashes to steer lookups.
 */
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/ExpectCheck.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
template <typename SetType> std::vector<int32> Order(const SetType& Set)
{
	std::vector<int32> Result;
	for (const int32 Value : Set)
	{
		Result.push_back(Value);
	}
	return Result;
}

std::vector<int32> KeyOrder(const TMap<int32, std::string>& Map)
{
	std::vector<int32> Result;
	for (const auto& [Key, Value] : Map)
	{
		Result.push_back(Key);
	}
	return Result;
}

// A key whose hash collides for every value, so lookups must fall back to equality.
struct FCollidingKey
{
	int32 Value;
	bool operator==(const FCollidingKey& Other) const { return Value == Other.Value; }
};
uint32 GetTypeHash(const FCollidingKey&)
{
	return 7;
}

// A string key with its own hash, found by argument-dependent lookup.
struct FTextKey
{
	std::string Text;
	// Both constructors are implicit on purpose of use: the map tests pass "7" and the result of
	// std::to_string straight to calls that take a key.
	FTextKey(const char* InText) : Text(InText) {}
	FTextKey(std::string InText) : Text(MoveTemp(InText)) {}
	bool operator==(const FTextKey& Other) const { return Text == Other.Text; }
};
uint32 GetTypeHash(const FTextKey& Key)
{
	uint32 Hash = 0;
	for (char Char : Key.Text)
	{
		// Going through uint8 keeps the hash the same whether char is signed or not; a negative
		// char would otherwise widen to a huge uint32.
		Hash = HashCombineFast(Hash, uint32(uint8(Char)));
	}
	return Hash;
}
} // namespace

TEST(TSet, IteratesInInsertionOrderAndRefillsHolesMostRecentFirst)
{
	struct FCase
	{
		const char* Name;
		std::vector<int32> Adds;
		std::vector<int32> Removes;
		std::vector<int32> AddsAfter;
		std::vector<int32> Expected;
	};
	// In "latest hole first", removing 2 and then 4 frees the second and fourth places. 7 takes
	// the fourth, 8 the second, and 9 finds no hole and is appended, which gives 1, 8, 3, 7, 9.
	const FCase Cases[] = {
		{"no removal", {5, 3, 9, 1}, {}, {}, {5, 3, 9, 1}},
		{"duplicate add keeps the first place", {5, 3, 5}, {}, {}, {5, 3}},
		{"removal leaves a hole", {1, 2, 3, 4}, {2}, {}, {1, 3, 4}},
		{"next add fills the hole", {1, 2, 3, 4}, {2}, {7}, {1, 7, 3, 4}},
		{"latest hole first", {1, 2, 3, 4}, {2, 4}, {7, 8, 9}, {1, 8, 3, 7, 9}},
		{"no holes left means append", {1, 2}, {1}, {5, 6}, {5, 2, 6}},
	};
	for (const FCase& Case : Cases)
	{
		TSet<int32> Set;
		for (int32 Value : Case.Adds)
		{
			Set.Add(Value);
		}
		for (int32 Value : Case.Removes)
		{
			EXPECT_EQ(Set.Remove(Value), 1) << Case.Name;
		}
		for (int32 Value : Case.AddsAfter)
		{
			Set.Add(Value);
		}
		EXPECT_EQ(Order(Set), Case.Expected) << Case.Name;
		EXPECT_EQ(Set.Num(), int32(Case.Expected.size())) << Case.Name;
	}
}

TEST(TSet, CompactStableClosesHolesKeepingOrder)
{
	TSet<int32> Set{1, 2, 3, 4, 5};
	Set.Remove(2);
	Set.Remove(4);
	// Without this step 6 would take the place 4 left and come before 5. Compaction leaves three
	// packed elements, so 6 goes to index 3 and the maximum index becomes 4.
	Set.CompactStable();
	Set.Add(6);
	EXPECT_EQ(Order(Set), (std::vector<int32>{1, 3, 5, 6}));
	EXPECT_EQ(Set.GetMaxIndex(), 4);
}

TEST(TSet, MatchesAReferenceSetUnderRandomEdits)
{
	std::mt19937 Random(1234);
	TSet<int32> Set;
	std::set<int32> Reference;
	for (int32 Step = 0; Step < 20000; ++Step)
	{
		const int32 Value = int32(Random() % 500);
		if (Random() % 3 == 0)
		{
			// Both calls return the number removed, 0 or 1, so removing an absent value is
			// compared too.
			EXPECT_EQ(Set.Remove(Value), int32(Reference.erase(Value)));
		}
		else
		{
			bool bAlreadyIn = false;
			Set.Add(Value, &bAlreadyIn);
			// The second member of insert's result is true for a new value, the opposite of
			// bAlreadyIn, hence the negation.
			EXPECT_EQ(bAlreadyIn, !Reference.insert(Value).second);
		}
	}
	ASSERT_EQ(Set.Num(), int32(Reference.size()));
	for (int32 Value = 0; Value < 500; ++Value)
	{
		ASSERT_EQ(Set.Contains(Value), Reference.count(Value) == 1) << Value;
	}
	const std::vector<int32> Visited = Order(Set);
	// Only membership is compared here: std::set sorts its values, while the tested set puts new
	// ones into holes.
	EXPECT_EQ(std::set<int32>(Visited.begin(), Visited.end()), Reference);
}

// Adds grow the set through every bucket count from one to thousands, with and without room reserved, and after a
// Reset that keeps the storage: each element stays findable and iteration keeps the order of addition.
TEST(TSet, GrowingThroughEveryBucketCountKeepsElementsFindableInOrder)
{
	constexpr int32 Count = 5000;
	for (const bool bReserved : {false, true})
	{
		TMap<int32, std::string> Map;
		// The second fill runs on a map that has already held Count pairs, so it tests the storage
		// left by Reset.
		for (int32 Fill = 0; Fill < 2; ++Fill)
		{
			SCOPED_TRACE(testing::Message() << (bReserved ? "reserved" : "growing") << ", fill " << Fill);
			Map.Reset();
			if (bReserved)
			{
				Map.Reserve(Count);
			}
			std::vector<int32> Added;
			for (int32 Index = 0; Index < Count; ++Index)
			{
				// Descending on the second fill, so keys land in buckets other than the first fill's order.
				const int32 Key = Fill == 0 ? Index : 3 * (Count - Index);
				Map.Add(Key, std::to_string(Key));
				Added.push_back(Key);
				// Every power of two crosses a bucket count's threshold on the way.
				if ((Map.Num() & (Map.Num() - 1)) == 0)
				{
					// Rechecking the earlier keys only at sizes 1, 2, 4 up to 4096 costs 8191
					// lookups a fill; doing so after each add would take millions.
					for (const int32 Earlier : Added)
					{
						const std::string* Value = Map.Find(Earlier);
						ASSERT_TRUE(Value != nullptr) << Earlier << " of " << Map.Num();
						ASSERT_EQ(*Value, std::to_string(Earlier));
					}
				}
			}
			EXPECT_EQ(Map.Num(), Count);
			EXPECT_EQ(KeyOrder(Map), Added);
			EXPECT_FALSE(Map.Contains(-1));
		}
	}
}

TEST(TSet, CollidingHashesStillFindByEquality)
{
	TSet<FCollidingKey> Set;
	for (int32 Value = 0; Value < 40; ++Value)
	{
		Set.Add({Value});
	}
	// The removed key sits among others with the same hash, so keys added before it (3) and after
	// it (39) must both stay reachable.
	Set.Remove(FCollidingKey{17});
	EXPECT_EQ(Set.Num(), 39);
	EXPECT_FALSE(Set.Contains({17}));
	EXPECT_TRUE(Set.Contains({39}));
	EXPECT_EQ(Set.Find({3})->Value, 3);
}

TEST(TSet, SetAlgebraKeepsThisSetsOrder)
{
	const TSet<int32> A{4, 1, 3, 2};
	const TSet<int32> B{3, 5, 4};
	// Union lists A first and then what only B has, here 5. The intersection comes out as 4, 3 as
	// in A, not 3, 4 as in B.
	EXPECT_EQ(Order(A.Union(B)), (std::vector<int32>{4, 1, 3, 2, 5}));
	EXPECT_EQ(Order(A.Intersect(B)), (std::vector<int32>{4, 3}));
	EXPECT_EQ(Order(A.Difference(B)), (std::vector<int32>{1, 2}));
	EXPECT_TRUE(A.Includes(TSet<int32>{1, 2}));
	EXPECT_FALSE(A.Includes(B));
	EXPECT_EQ(A.Array(), TArray<int32>({4, 1, 3, 2}));
}

TEST(TSet, IteratorRemoveCurrentVisitsEveryElementOnce)
{
	TSet<int32> Set{1, 2, 3, 4, 5, 6};
	std::vector<int32> Seen;
	for (auto It = Set.CreateIterator(); It; ++It)
	{
		Seen.push_back(*It);
		if (*It % 2 == 0)
		{
			// Removing the current element must not make the following increment skip one: Seen
			// still gets all six values, though 2, 4 and 6 are gone afterwards.
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Seen, (std::vector<int32>{1, 2, 3, 4, 5, 6}));
	EXPECT_EQ(Order(Set), (std::vector<int32>{1, 3, 5}));
}

TEST(TSet, SortOrdersIteration)
{
	TSet<int32> Set{5, 1, 4};
	// Leaves a hole between 5 and 4, so the sort has to cope with a set that is not packed.
	Set.Remove(1);
	Set.Sort(TLess<>());
	EXPECT_EQ(Order(Set), (std::vector<int32>{4, 5}));
	// Sorting moves elements, so a lookup by hash must still lead to the new place.
	EXPECT_TRUE(Set.Contains(5));
}

TEST(TMap, AddReplacesInPlaceAndReturnsTheValue)
{
	TMap<int32, std::string> Map;
	Map.Add(1, "one");
	Map.Add(2, "two");
	std::string& Replaced = Map.Add(1, "uno");
	EXPECT_EQ(Replaced, "uno");
	EXPECT_EQ(KeyOrder(Map), (std::vector<int32>{1, 2}));
	EXPECT_EQ(Map.Num(), 2);
	// The arguments after the key construct the value: std::string(2, 'x') is "xx".
	Map.Emplace(3, 2, 'x');
	EXPECT_EQ(Map[3], "xx");
	EXPECT_EQ(Map.FindOrAdd(2), "two");
	// A missing key is added with a default value, or with the one given; for a key already
	// present the given value is ignored, so 5 keeps "five".
	EXPECT_EQ(Map.FindOrAdd(4), "");
	EXPECT_EQ(Map.FindOrAdd(5, "five"), "five");
	EXPECT_EQ(Map.FindOrAdd(5, "other"), "five");
}

TEST(TMap, LookupsReportMissingKeys)
{
	TMap<int32, std::string> Map = {{1, "a"}, {2, "b"}};
	EXPECT_EQ(*Map.Find(1), "a");
	EXPECT_EQ(Map.Find(3), nullptr);
	// FindRef answers a missing key with a default or the given fallback, whereas FindChecked and
	// operator[] below fail a check.
	EXPECT_EQ(Map.FindRef(3), "");
	EXPECT_EQ(Map.FindRef(3, "none"), "none");
	EXPECT_EQ(*Map.FindKey("b"), 2);
	EXPECT_EQ(Map.FindKey("z"), nullptr);
	EXPECT_TRUE(Map.Contains(2));
	EXPECT_CHECK(Map.FindChecked(3));
	EXPECT_CHECK(Map[3]);
	std::string Removed;
	EXPECT_TRUE(Map.RemoveAndCopyValue(1, Removed));
	EXPECT_EQ(Removed, "a");
	EXPECT_FALSE(Map.RemoveAndCopyValue(1, Removed));
	EXPECT_EQ(Map.Remove(2), 1);
	EXPECT_EQ(Map.Remove(2), 0);
	EXPECT_TRUE(Map.IsEmpty());
}

TEST(TMap, OrderAfterRemovalsFollowsTheSet)
{
	TMap<int32, std::string> Map;
	for (int32 Key : {10, 20, 30, 40})
	{
		Map.Add(Key, std::to_string(Key));
	}
	Map.Remove(20);
	Map.Add(50, "50");
	EXPECT_EQ(KeyOrder(Map), (std::vector<int32>{10, 50, 30, 40}));
	// Edits values and removes a pair in one pass; 50, which took the place of 20, is visited
	// second.
	for (auto It = Map.CreateIterator(); It; ++It)
	{
		if (It.Key() == 30)
		{
			It.RemoveCurrent();
		}
		else
		{
			It.Value() += "!";
		}
	}
	EXPECT_EQ(KeyOrder(Map), (std::vector<int32>{10, 50, 40}));
	EXPECT_EQ(Map[40], "40!");
	Map.KeySort(TLess<>());
	EXPECT_EQ(KeyOrder(Map), (std::vector<int32>{10, 40, 50}));
	Map.ValueSort([](const std::string& A, const std::string& B) { return A > B; });
	EXPECT_EQ(KeyOrder(Map), (std::vector<int32>{50, 40, 10}));
	TArray<int32> Keys;
	TArray<std::string> Values;
	Map.GenerateKeyArray(Keys);
	Map.GenerateValueArray(Values);
	EXPECT_EQ(Keys, TArray<int32>({50, 40, 10}));
	EXPECT_EQ(Values[0], "50!");
	EXPECT_EQ(Map.GetKeys(Keys), 3);
}

TEST(TMap, ValuesSurviveGrowthAndCopiesAreIndependent)
{
	TMap<FTextKey, TArray<int32>> Map;
	for (int32 Index = 0; Index < 300; ++Index)
	{
		// Each of the 50 keys collects six numbers; "7" gets 7, 57, 107, 157, 207 and 257. The
		// returned reference is used at once, before another add can move the values.
		Map.FindOrAdd(std::to_string(Index % 50)).Add(Index);
	}
	EXPECT_EQ(Map.Num(), 50);
	EXPECT_EQ(Map["7"].Num(), 6);
	EXPECT_EQ(Map["7"][5], 257);
	TMap<FTextKey, TArray<int32>> Copy = Map;
	Copy["7"].Reset();
	EXPECT_EQ(Map["7"].Num(), 6);
	EXPECT_TRUE(Copy.OrderIndependentCompareEqual(Copy));
	// Only the array under "7" differs, emptied in Copy but still six long in Map, so the
	// comparison must look at values and not just keys.
	EXPECT_FALSE(Copy.OrderIndependentCompareEqual(Map));
}

TEST(TMap, KeysAreListedOnceEachAlsoWhereTheKeyFuncsAllowDuplicates)
{
	TMap<int32, int32> Unique;
	for (int32 Key : {5, 3, 5, 9})
		Unique.Add(Key, Key * 10);
	TArray<int32> Keys;
	EXPECT_EQ(Unique.GetKeys(Keys), 3);
	EXPECT_EQ(Keys, TArray<int32>({5, 3, 9}));

	// The last argument of the key functions lets equal keys coexist, so five adds give five
	// pairs, while GetKeys still reports 5, 3 and 9 once each.
	TMap<int32, int32, FDefaultSetAllocator, TDefaultMapKeyFuncs<int32, int32, true>> Repeated;
	for (int32 Key : {5, 3, 5, 9, 3})
		Repeated.Add(Key, Key * 10);
	EXPECT_EQ(Repeated.Num(), 5);
	// Keys still holds three entries from the earlier call, so the next comparison also shows that
	// GetKeys replaces the old contents.
	EXPECT_EQ(Repeated.GetKeys(Keys), 3);
	EXPECT_EQ(Keys, TArray<int32>({5, 3, 9}));
}

TEST(TMap, ElementIdsReachTheirPairUntilItIsRemovedOrTheMapCompacted)
{
	TMap<int32, std::string> Map;
	for (int32 Key = 0; Key < 40; ++Key)
	{
		Map.Add(Key, std::to_string(Key));
	}
	const FSetElementId Kept = Map.FindId(7);
	const FSetElementId Gone = Map.FindId(20);
	ASSERT_TRUE(Map.IsValidId(Kept));
	EXPECT_FALSE(Map.FindId(99).IsValidId());
	EXPECT_FALSE(Map.IsValidId(Map.FindId(99)));
	EXPECT_EQ(Map.Get(Kept).Key, 7);
	Map.Get(Kept).Value = "seven";
	EXPECT_EQ(Map[7], "seven");

	// Removal by id leaves a hole the next pair fills, as removal by key does; growth and replacing keep the ids.
	Map.Remove(Gone);
	EXPECT_FALSE(Map.IsValidId(Gone));
	EXPECT_FALSE(Map.Contains(20));
	EXPECT_EQ(Map.Num(), 39);
	Map.Add(100, "hundred");
	// An id kept past its pair's removal can become valid again and name another pair: Gone now
	// leads to key 100.
	EXPECT_EQ(Map.FindId(100), Gone);
	for (int32 Key = 200; Key < 400; ++Key)
	{
		Map.Add(Key, std::to_string(Key));
	}
	Map.Add(7, "siete");
	EXPECT_EQ(Map.FindId(7), Kept);
	const TMap<int32, std::string>& Const = Map;
	EXPECT_EQ(Const.Get(Kept).Value, "siete");
	EXPECT_CHECK(Map.Get(Map.FindId(99)));
	EXPECT_CHECK(Map.Remove(Map.FindId(99)));

	// Compaction closes the holes: ids are found again, each naming its own pair.
	Map.Remove(3);
	Map.Remove(5);
	Map.Compact();
	// 40 pairs, less 20, plus 100, plus the 200 keys from 200 to 399, less 3 and 5, make 238.
	EXPECT_EQ(Map.Num(), 238);
	for (const int32 Key : {0, 7, 39, 100, 399})
	{
		const FSetElementId Id = Map.FindId(Key);
		ASSERT_TRUE(Map.IsValidId(Id)) << Key;
		EXPECT_EQ(Map.Get(Id).Key, Key);
	}
	EXPECT_EQ(Map.FindId(0).AsInteger(), 0);
	// Keys 3 and 5 lay before it, so key 7 moves from index 7 to 5. Kept was taken before
	// compaction and must not be used after it.
	EXPECT_EQ(Map.FindId(7).AsInteger(), 5) << "two holes before it closed";
}
