/*
 * Replays a recorded paint edit on a draft's working hull, with undo and redo sharing one path
 * that differs only in the side written.
 */
#include "ContextEditor/TWContextHullPaintChange.h"

#include "ContextEditor/TWContextEditorToolkit.h"
#include "Editor/TWContextAssetEditor.h"
#include "Templates/Casts.h"

void FTWContextHullPaintChange::Apply(UObject* Object)
{
	Replay(Object, true);
}

void FTWContextHullPaintChange::Revert(UObject* Object)
{
	Replay(Object, false);
}

void FTWContextHullPaintChange::Replay(UObject* Object, bool bAfter) const
{
	UTWContextDraftData* Draft = Cast<UTWContextDraftData>(Object);
	FTWHullDef* Hull = Draft ? Draft->Hulls.Find(RegionId) : nullptr;
	if (!Hull)
	{
		return;
	}
	const TSharedPtr<FTWContextEditorToolkit> Open = Editor.Pin();
	// An editor that is closed or now shows another draft is bypassed, and the hull is written
	// directly.
	if (Open && Open->GetDraftData() == Draft)
	{
		Open->ReplayHullPaint(RegionId, *Hull, *Paint, bAfter);
	}
	else
	{
		Paint->ApplyTo(*Hull, bAfter);
	}
}
