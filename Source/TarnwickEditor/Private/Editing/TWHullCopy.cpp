/*
 * Duplicates a hull by copying it whole and then overwriting only what must differ.
 */
#include "Editing/TWHullCopy.h"

namespace TW
{
FTWHullDef MakeHullCopy(const FTWHullDef& Source, FName Name, const FLinearColor& Color, ETWHullCopyMirror Mirror,
						bool bRenameShapes)
{
	FTWHullDef Copy = Source;
	Copy.Id = FGuid::NewGuid();
	Copy.Name = Name;
	Copy.Color = Color;
	Copy.bLocked = false;
	Copy.MirrorOf.Invalidate();
	if (Mirror == ETWHullCopyMirror::ClearAxis)
	{
		Copy.MirrorAxis = ETWMirrorAxis::None;
		Copy.MirrorUnmatchedCount = 0;
	}
	for (FTWShape& Shape : Copy.ImportedShapes)
	{
		// The copied shapes still carry the source hull's id and would otherwise keep pointing at
		// the source.
		Shape.HullId = Copy.Id;
		if (bRenameShapes)
		{
			Shape.Name = Copy.Name;
		}
	}
	return Copy;
}
} // namespace TW
