#include "ContextEditor/TWContextHullPaintChange.h"

#include "Editor/TWContextAssetEditor.h"
#include "Templates/Casts.h"

void FTWContextHullPaintChange::Apply(UObject* Object)
{
	if (UTWContextDraftData* Draft = Cast<UTWContextDraftData>(Object))
	{
		if (FTWHullDef* Hull = Draft->Hulls.Find(RegionId))
		{
			Paint->ApplyTo(*Hull, true);
		}
	}
}

void FTWContextHullPaintChange::Revert(UObject* Object)
{
	if (UTWContextDraftData* Draft = Cast<UTWContextDraftData>(Object))
	{
		if (FTWHullDef* Hull = Draft->Hulls.Find(RegionId))
		{
			Paint->ApplyTo(*Hull, false);
		}
	}
}
