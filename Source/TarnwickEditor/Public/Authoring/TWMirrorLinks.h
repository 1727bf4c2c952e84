// Mirror links between hulls of one mesh: a mirror hull keeps its source hull's Id in MirrorOf and the reflection axis in
// MirrorAxis, so the link survives reordering and deletion. These helpers find partners, clear links that point nowhere
// and work out a link's axis (stored, from the "_MirrorX/Y/Z" name suffix, or estimated from the paint samples).
// Axis index: 0 X, 1 Y, 2 Z, -1 none. Reflection is across the plane through the mesh origin (the coordinate negated).
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullTypes.h"
#include "Containers/ArrayView.h"

struct FTWHullDef;

namespace TW
{
// Index of Hull's mirror source in Hulls; -1 when MirrorOf is zero, is Hull's own Id, or names no hull.
TARNWICKEDITOR_API int32 FindMirrorPartnerIndex(TArrayView<const FTWHullDef> Hulls, const FTWHullDef& Hull);
// Resets link, axis and unmatched count of every hull whose link is not sound; returns how many non-zero links it cleared
// (an axis without a link is reset but not counted).
TARNWICKEDITOR_API int32 ClearBrokenMirrorLinks(TArray<FTWHullDef>& Hulls);
// The stored axis, else the name suffix (ignoring case), else the estimate reflecting Partner onto Hull.
TARNWICKEDITOR_API int32 ResolveMirrorAxisIndex(const FTWHullDef& Hull, const FTWHullDef& Partner);
// The axis across which ToReflect's sample centroids best match Compare's (box corners and mean); ties go to the lower
// axis; -1 when either hull has no samples or no cost is finite.
TARNWICKEDITOR_API int32 EstimateMirrorAxisIndex(const FTWHullDef& ToReflect, const FTWHullDef& Compare);
TARNWICKEDITOR_API ETWMirrorAxis MirrorAxisFromIndex(int32 AxisIndex);
TARNWICKEDITOR_API int32 MirrorAxisToIndex(ETWMirrorAxis Axis);
} // namespace TW
