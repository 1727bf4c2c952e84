// The undo record of an open stroke's end on a hull in the stroke form (FTWHullPaintChange::IsInStrokeForm): the
// triangles the stroke changed, with their paint read from the stamps' arrays by id while they are current, or from
// the stroke's selection and weights. The Static Mesh editor and the mode's tool end their strokes with it.
#pragma once

#include "CoreMinimal.h"

class FTWHullPaintChange;
class FTWTriangleSampleTable;
struct FTWHullDef;
struct FTWPaintStrokeState;

namespace TW
{
// The record of Stroke's end on Hull (not changed); takes the stroke's changed ids out of it. Cost: the changed ids,
// without hashing while the stamps keep the stroke's paint by id.
TUniquePtr<FTWHullPaintChange> MakeStrokeEndChange(const FTWHullDef& Hull, const TSharedRef<const FTWTriangleSampleTable>& Table,
												   FTWPaintStrokeState& Stroke);
} // namespace TW
