// Sorted lists of triangle ids (a hull's painted triangles) in the context editor: whether a list is sorted, and keeping
// one in step with a set that changed by a few flips, without listing the set again, as the dabs write their working
// selection into the hull.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

namespace TW
{
// Whether Ids ascend strictly (sorted and unique), the order hulls keep their triangles in.
bool AreIdsStrictlyAscending(TConstArrayView<int32> Ids);
// Sorts FlippedIds and drops its repeats, then makes SortedIds (ascending, unique) hold each flipped id exactly when
// IsSelected says so; the other ids stay. Cost: the flips and the ids between the first and the last flip, plus one
// move of the ids after them when the count changes.
void ApplySortedIdFlips(TArray<int32>& SortedIds, TArray<int32>& FlippedIds, TFunctionRef<bool(int32)> IsSelected);
} // namespace TW
