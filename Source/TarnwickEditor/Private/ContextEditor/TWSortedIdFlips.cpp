/*
 * Tests whether triangle ids ascend strictly, and patches such a list after some flips by
 * rebuilding only the span they cover.
 */
#include "ContextEditor/TWSortedIdFlips.h"

#include "Authoring/TWHullDef.h"

#include <algorithm>

namespace TW
{
bool AreIdsStrictlyAscending(TConstArrayView<int32> Ids)
{
	const int32* const End = Ids.GetData() + Ids.Num();
	// Using >= makes a repeated id fail as well; an empty list passes.
	return std::adjacent_find(Ids.GetData(), End, [](int32 A, int32 B) { return A >= B; }) == End;
}

void ApplySortedIdFlips(TArray<int32>& SortedIds, TArray<int32>& FlippedIds, TFunctionRef<bool(int32)> IsSelected)
{
	if (FlippedIds.IsEmpty())
	{
		return;
	}
	SortUniqueTriangleIds(FlippedIds);
	int32* const Ids = SortedIds.GetData();
	const int32 Start = int32(std::lower_bound(Ids, Ids + SortedIds.Num(), FlippedIds[0]) - Ids);
	const int32 End = int32(std::upper_bound(Ids + Start, Ids + SortedIds.Num(), FlippedIds.Last()) - Ids);
	// The ids from the first flip to the last, merged with the flips.
	TArray<int32> Middle;
	// For {1, 4, 7, 9} with 4 now off and 5 now on, the span is {4}, Middle becomes {5} and the
	// list ends as {1, 5, 7, 9}.
	Middle.Reserve(End - Start + FlippedIds.Num());
	int32 Kept = Start;
	for (const int32 Flipped : FlippedIds)
	{
		while (Kept < End && SortedIds[Kept] < Flipped)
		{
			Middle.Add(SortedIds[Kept++]);
		}
		if (Kept < End && SortedIds[Kept] == Flipped)
		{
			++Kept;
		}
		if (IsSelected(Flipped))
		{
			Middle.Add(Flipped);
		}
	}
	const int32 Grown = Middle.Num() - (End - Start);
	if (Grown > 0)
	{
		SortedIds.InsertUninitialized(End, Grown);
	}
	else if (Grown < 0)
	{
		// Which ids of the span go is irrelevant, as the copy below overwrites the rest.
		SortedIds.RemoveAt(Start, -Grown, EAllowShrinking::No);
	}
	FMemory::Memcpy(SortedIds.GetData() + Start, Middle.GetData(), Middle.Num() * sizeof(int32));
}
} // namespace TW
