// Which hulls the editors' previews show under the hull list's eye and solo buttons.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"

namespace TW
{
// Hidden hulls never; while any soloed id names a listed hull, only the soloed hulls (ids of no listed hull are
// ignored).
bool IsHullVisible(const FTWHullDef& Hull, TConstArrayView<FTWHullDef> Hulls, const TSet<FGuid>& SoloedIds);
} // namespace TW
