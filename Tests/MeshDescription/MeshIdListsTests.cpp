#include "MeshIdLists.h"
#include "MeshTypes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
using FIdListsModel = std::vector<std::vector<int32>>;

void ExpectListsMatchModel(const TMeshIdLists<FTriangleID>& Lists, const FIdListsModel& Model, int32 Step)
{
	ASSERT_EQ(Lists.NumLists(), int32(Model.size())) << Step;
	for (int32 List = 0; List < Lists.NumLists(); ++List)
	{
		const TArrayView<const FTriangleID> Ids = Lists.Get(List);
		ASSERT_EQ(Ids.Num(), int32(Model[List].size())) << "step " << Step << ", list " << List;
		for (int32 Index = 0; Index < Ids.Num(); ++Index)
			ASSERT_EQ(Ids[Index].GetValue(), Model[List][Index]) << "step " << Step << ", list " << List << ", id " << Index;
	}
}
} // namespace

// Lists that grow, move, shrink and hand their blocks to others, checked after every step against plain vectors:
// a block given to two lists at once, a move that drops ids or a free chain that overwrites live ids shows here.
TEST(TMeshIdLists, RandomEditsKeepEveryListAsAPlainArrayWouldHoldIt)
{
	std::mt19937 Random(48);
	TMeshIdLists<FTriangleID> Lists;
	FIdListsModel Model;
	Lists.SetNumLists(40);
	Model.resize(40);
	for (int32 Step = 0; Step < 6000; ++Step)
	{
		const int32 List = int32(Random() % Model.size());
		const uint32 Action = Random() % 100;
		if (Action < 55)
		{
			// Mostly short lists, now and then one long enough for the power-of-two capacities.
			const int32 Count = Random() % 50 == 0 ? 70 + int32(Random() % 100) : 1;
			for (int32 Index = 0; Index < Count; ++Index)
			{
				const int32 Id = int32(Random() % 30);
				Lists.Add(List, FTriangleID(Id));
				Model[List].push_back(Id);
			}
		}
		else if (Action < 70)
		{
			const int32 Id = int32(Random() % 30);
			Lists.Remove(List, FTriangleID(Id));
			std::erase(Model[List], Id);
		}
		else if (Action < 78)
		{
			Lists.Empty(List);
			Model[List].clear();
		}
		else if (Action < 86)
		{
			// From another list of the store itself, whose block may move while the copy is made.
			const int32 From = int32(Random() % Model.size());
			Lists.Assign(List, Lists.Get(From));
			Model[List] = std::vector<int32>(Model[From]);
		}
		else if (Action < 92)
		{
			const int32 Count = int32(Random() % 9);
			FTriangleID* Ids = Lists.SetNumUninitialized(List, Count);
			Model[List].clear();
			for (int32 Index = 0; Index < Count; ++Index)
			{
				Ids[Index] = FTriangleID(100 + Index);
				Model[List].push_back(100 + Index);
			}
		}
		else if (Action < 96)
		{
			Lists.ReserveList(List, int32(Model[List].size()) + int32(Random() % 20));
		}
		else
		{
			const int32 Num = 20 + int32(Random() % 40);
			Lists.SetNumLists(Num);
			Model.resize(Num);
		}
		ExpectListsMatchModel(Lists, Model, Step);
		if (HasFatalFailure())
			return;
	}
	const TMeshIdLists<FTriangleID> Copy = Lists;
	ExpectListsMatchModel(Copy, Model, -1);
	Lists.Reset();
	EXPECT_EQ(Lists.NumLists(), 0);
}
