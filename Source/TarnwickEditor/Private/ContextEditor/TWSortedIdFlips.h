// Keeping a sorted list of triangle ids (a hull's painted triangles) in step with a set that changed by a few flips,
// without listing the set again: the context editor's dabs write their working selection into the hull this way.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

namespace TW
{
// Sorts FlippedIds and drops its repeats, then makes SortedIds (ascending, unique) hold each flipped id exactly when
// IsSelected says so; the other ids stay. Cost: the flips and the ids between the first and the last flip, plus one
// move of the ids after them when the count changes.
void ApplySortedIdFlips(TArray<int32>& SortedIds, TArray<int32>& FlippedIds, TFunctionRef<bool(int32)> IsSelected);
} // namespace TW
