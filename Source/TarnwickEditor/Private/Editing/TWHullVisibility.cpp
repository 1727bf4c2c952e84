/*
 * Decides hull visibility from the hidden flag first, then from the soloed ids once one of them
 * names a listed hull.
 */
#include "Editing/TWHullVisibility.h"

namespace TW
{
bool IsHullVisible(const FTWHullDef& Hull, TConstArrayView<FTWHullDef> Hulls, const TSet<FGuid>& SoloedIds)
{
	if (Hull.bHidden)
	{
		return false;
	}
	if (SoloedIds.IsEmpty())
	{
		return true;
	}
	for (const FTWHullDef& Each : Hulls)
	{
		if (SoloedIds.Contains(Each.Id))
		{
			return SoloedIds.Contains(Hull.Id);
		}
	}
	return true;
}
} // namespace TW
