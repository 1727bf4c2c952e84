#include "Util/SmallListSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using UE::Geometry::FSmallListSet;

namespace
{
void ExpectListsEqual(const FSmallListSet& Set, const std::vector<std::vector<int32>>& Model)
{
	ASSERT_EQ(Set.Size(), int32(Model.size()));
	for (int32 List = 0; List < Set.Size(); ++List)
	{
		const TArrayView<const int32> Values = Set.Values(List);
		ASSERT_EQ(Set.GetCount(List), int32(Model[List].size())) << "list " << List;
		EXPECT_TRUE(std::equal(Values.begin(), Values.end(), Model[List].begin(), Model[List].end())) << "list " << List;
	}
}
} // namespace

// Random inserts and removes on lists that grow through several block sizes and give blocks back for others to reuse:
// every list keeps exactly its values in insertion order, whatever its neighbours do.
TEST(FSmallListSet, ListsKeepTheirValuesInOrderThroughGrowthAndReuse)
{
	std::mt19937 Rng(20261217);
	FSmallListSet Set;
	std::vector<std::vector<int32>> Model;
	for (int32 Step = 0; Step < 20000; ++Step)
	{
		const int32 Op = int32(Rng() % 10);
		if (Model.empty() || Op == 0)
		{
			Set.AllocateAt(int32(Model.size()));
			Model.emplace_back();
			continue;
		}
		const int32 List = int32(Rng() % Model.size());
		std::vector<int32>& Values = Model[List];
		if (Op < 7 || Values.empty())
		{
			const int32 Value = int32(Rng() % 50);
			Set.Insert(List, Value);
			Values.push_back(Value);
		}
		else
		{
			const int32 Value = Values[Rng() % Values.size()];
			EXPECT_TRUE(Set.Remove(List, Value));
			Values.erase(std::find(Values.begin(), Values.end(), Value));
		}
	}
	ExpectListsEqual(Set, Model);
	const FSmallListSet Copy = Set;
	ExpectListsEqual(Copy, Model);
}

TEST(FSmallListSet, RemoveTakesTheFirstOccurrenceAndRefusesMissingValuesAndEmptyListsAreMadeAgain)
{
	FSmallListSet Set;
	Set.AllocateAt(2);
	EXPECT_EQ(Set.Size(), 3);
	EXPECT_FALSE(Set.Remove(1, 7));
	for (const int32 Value : {7, 3, 7, 5})
	{
		Set.Insert(1, Value);
	}
	EXPECT_FALSE(Set.Remove(1, 4));
	EXPECT_TRUE(Set.Remove(1, 7));
	ExpectListsEqual(Set, {{}, {3, 7, 5}, {}});
	// A list made below a later one, never given a value, may be made again, as the engine's set allows.
	Set.AllocateAt(0);
	Set.Insert(0, 9);
	ExpectListsEqual(Set, {{9}, {3, 7, 5}, {}});
	Set.Reset();
	EXPECT_EQ(Set.Size(), 0);
}
