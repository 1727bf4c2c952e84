/*
 * Keeps one colour edit at a time: beginning another replaces it and raises the serial, so
 * callbacks holding the older serial are refused.
 */
#include "StaticMeshEditor/TWHullColorEdit.h"

#include "Authoring/TWHullDef.h"

int32 FTWHullColorEdit::Begin(const FTWHullDef& Hull)
{
	HullId = Hull.Id;
	InitialColor = Hull.Color;
	PendingColor = Hull.Color;
	bActive = true;
	return ++Serial;
}

bool FTWHullColorEdit::SetPending(int32 InSerial, const FLinearColor& Color)
{
	if (!bActive || InSerial != Serial)
	{
		return false;
	}
	PendingColor = Color;
	return true;
}

void FTWHullColorEdit::Cancel()
{
	bActive = false;
	PendingColor = InitialColor;
}

bool FTWHullColorEdit::TakeChange()
{
	// Must be evaluated before bActive is cleared. PendingColor is left as it was, so the caller
	// can still read the picked colour after a true result.
	const bool bChanged =
		bActive &&
		(FMath::Abs(PendingColor.R - InitialColor.R) >= 1e-4f || FMath::Abs(PendingColor.G - InitialColor.G) >= 1e-4f ||
		 FMath::Abs(PendingColor.B - InitialColor.B) >= 1e-4f || FMath::Abs(PendingColor.A - InitialColor.A) >= 1e-4f);
	bActive = false;
	return bChanged;
}

FLinearColor FTWHullColorEdit::GetDisplayColor(const FTWHullDef& Hull) const
{
	return bActive && HullId == Hull.Id ? PendingColor : Hull.Color;
}
