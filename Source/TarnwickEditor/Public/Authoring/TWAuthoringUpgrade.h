// The schema upgrade steps of the hull array that UTWAuthoringData::PostLoad runs on data older than the current schema.
// They cannot fail: they repair what they meet.
#pragma once

#include "CoreMinimal.h"

struct FTWHullDef;

namespace TW
{
// Data saved before schema 3: fresh Ids for zero or repeated Ids (the first holder keeps its Id), Triangles sorted and
// unique, stale marks on hulls with triangles but no samples, and every painted triangle and sample at weight 1.0.
TARNWICKEDITOR_API void RepairLegacyHulls(TArray<FTWHullDef>& Hulls);
// Fills missing mirror axes of sound links, clears broken links and splits hulls that hold both paint and imported
// shapes; returns the number of hulls split.
TARNWICKEDITOR_API int32 UpgradeHullsToSchema3(TArray<FTWHullDef>& Hulls);
// Splits every hull with both painted triangles and imported shapes into a painted part (new Id, inserted first) and an
// imported part (the hull's own Id, named "<Name>_Imported"); mirrors of the old Id are relinked to the painted part.
// Returns the number of splits.
TARNWICKEDITOR_API int32 SplitPaintedAndImportedHulls(TArray<FTWHullDef>& Hulls);
} // namespace TW
