// The undo record of an open stroke's end on a hull in the stroke form (FTWHullPaintChange::IsInStrokeForm): the
// triangles the stroke changed, with their paint read from the stamps' arrays by id while they are current, or from
// the stroke's selection and weights. The Static Mesh editor and the mode's tool end their strokes with it.
#pragma once

#include "CoreMinimal.h"

class FTWHullPaintChange;
class FTWTriangleSampleTable;
struct FTWHullDef;
struct FTWMesh;
struct FTWPaintStrokeState;

namespace TW
{
// The record of Stroke's end on Hull (not changed); takes the stroke's changed ids out of it. Cost: the changed ids,
// without hashing while the stamps keep the stroke's paint by id.
TUniquePtr<FTWHullPaintChange> MakeStrokeEndChange(const FTWHullDef& Hull, const TSharedRef<const FTWTriangleSampleTable>& Table,
												   FTWPaintStrokeState& Stroke);
// The record of Stroke's end on Hull (not changed) when a pick of Triangles (authoring triangles of Mesh) ends it, as
// TW::ApplyPickedTrianglesToStroke would edit the stroke before it; takes the stroke's changed ids out of it. A
// stroke that changed nothing before the pick has the hull's paint, so its record is made from Hull and the pick
// alone, and the stroke's selection and weights are not read (they may be left empty). Otherwise, when every id of
// the stroke and the pick is below IdCount, the pick is written into the stroke's arrays by id alone, without
// hashing, and the stroke's selection and weights stay as they were before the pick; else the pick edits them.
// Either way the arrays by id are no longer current after it.
TUniquePtr<FTWHullPaintChange> MakePickStrokeEndChange(const FTWHullDef& Hull,
													   const TSharedRef<const FTWTriangleSampleTable>& Table, const FTWMesh& Mesh,
													   TConstArrayView<int32> Triangles, bool bErase, int32 IdCount,
													   FTWPaintStrokeState& Stroke);
} // namespace TW
