// Copying a hull without its paint: the details panels show a hull's settings, not its painted triangles, so the
// proxy they edit holds the settings alone and an edit copied back leaves the hull's paint where it is. On a hull of a
// million painted triangles this keeps each refresh of the panel a copy of a few hundred bytes.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"

namespace TW
{
// Whether the reflected property Name of FTWHullDef is one of the paint fields: Triangles, PaintWeights, PaintSamples
// and UnmappedPaintSamples.
bool IsHullPaintProperty(FName Name);
// Copies every reflected field of From into To except the paint fields, which To keeps as they are.
void CopyHullSettings(const FTWHullDef& From, FTWHullDef& To);
// Whether A and B are equal in every reflected field other than the paint fields and the ones Ignored names.
bool HaveSameHullSettings(const FTWHullDef& A, const FTWHullDef& B, TConstArrayView<FName> Ignored = {});
} // namespace TW
