// FTWContextStrokeSession: the context editor's open paint stroke: its transaction, its working paint and the selected
// region's painted triangles from before it. Game thread.
#pragma once

#include "CoreMinimal.h"
#include "Editing/TWBrushStamp.h"
#include "ScopedTransaction.h"

class FTWContextStrokeSession
{
public:
	bool IsStrokeOpen() const { return PaintTransaction.IsValid(); }

protected:
	TUniquePtr<FScopedTransaction> PaintTransaction;
	// The working paint of the open stroke: the selected region's painted ids, each at full weight. The last stroke's
	// stays after its end, unread, until the next stroke begins and resets it.
	FTWPaintStrokeState PaintStroke;
	// The region's triangles when the stroke began; the dabs write the working selection into the hull's triangles
	// so the viewport shows it, and the stroke's end records the change from these.
	TArray<int32> StrokeStartTriangles;
	// The region's paint was in the form the stroke's end writes (FTWHullPaintChange::IsInAssignmentForm), so the end
	// writes and records only the triangles the stroke changed.
	bool bStrokeWritesChangesOnly = false;
};
