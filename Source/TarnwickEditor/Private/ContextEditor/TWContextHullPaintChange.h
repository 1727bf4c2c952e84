// FTWContextHullPaintChange: the undo record of a paint or selection edit of one region's working hull in the context
// editor. It is stored for the editor's UTWContextDraftData and holds an FTWHullPaintChange (what the edit changed in
// that hull's paint) with the region's id, so painting a region of a million triangles records the stroke, not the
// draft, and a weak pointer to the editor that made it, whose collision details' copy of the hull follows each replay.
// Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullPaintChange.h"
#include "Misc/Change.h"
#include "Templates/SharedPointer.h"

class FTWContextEditorToolkit;

class FTWContextHullPaintChange : public FCommandChange
{
public:
	FTWContextHullPaintChange(int32 InRegionId, TUniquePtr<FTWHullPaintChange> InPaint,
							  const TWeakPtr<FTWContextEditorToolkit>& InEditor)
		: RegionId(InRegionId), Paint(MoveTemp(InPaint)), Editor(InEditor)
	{
		check(Paint.IsValid());
	}

	// Writes the after side (Apply) or the before side (Revert) into the draft's hull of the region, through the editor
	// while it is open on that draft (FTWContextEditorToolkit::ReplayHullPaint); a draft without that region is left as
	// it is.
	void Apply(UObject* Object) override;
	void Revert(UObject* Object) override;
	FString ToString() const override { return TEXT("FTWContextHullPaintChange"); }
	// Not marked override: the engine's FChange declares GetSize from 5.7 on, and the class builds on 5.6 too.
	virtual SIZE_T GetSize() const { return sizeof(*this) + Paint->GetSize(); }

private:
	void Replay(UObject* Object, bool bAfter) const;

	int32 RegionId;
	TUniquePtr<FTWHullPaintChange> Paint;
	TWeakPtr<FTWContextEditorToolkit> Editor;
};
