// FTWContextStrokeSession: the context editor's open paint stroke: its transaction, the record of what it changed in
// the selected region's paint, and its working paint. Game thread.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullPaintChange.h"
#include "Editing/TWBrushStamp.h"
#include "ScopedTransaction.h"

class FTWContextStrokeSession
{
public:
	bool IsStrokeOpen() const { return PaintTransaction.IsValid(); }

protected:
	TUniquePtr<FScopedTransaction> PaintTransaction;
	// What the open stroke changed in the selected region's paint; null when the draft is not transactional.
	TUniquePtr<FTWHullPaintChange> StrokeChange;
	// The working paint of the open stroke: the selected region's painted ids, each at full weight.
	FTWPaintStrokeState PaintStroke;
};
