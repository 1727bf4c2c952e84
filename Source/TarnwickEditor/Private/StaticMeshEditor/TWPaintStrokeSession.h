// FTWPaintStrokeSession: the open paint stroke of a Static Mesh editor and what it leaves behind: the stroke's
// transaction (non-null exactly while a stroke is open) and working sets, its serial number and notice, the brush
// hit under the cursor, and the profiling of the stroke (viewport frame samples and the last profile). Game thread.
#pragma once

#include "CoreMinimal.h"
#include "Editing/TWBrushStamp.h"
#include "ScopedTransaction.h"
#include "StaticMeshEditor/TWStrokeProfile.h"

class FTWPaintStrokeSession
{
public:
	// Records the time since the previous viewport tick while a profiled stroke is open.
	void RecordStrokeFrameSample();

	bool IsStrokeOpen() const { return StrokeTransaction.IsValid(); }
	const FTWStrokeProfile& GetLastStrokeProfile() const { return LastStrokeProfile; }
	const FTWPaintStrokeState& GetStroke() const { return Stroke; }
	const FText& GetStrokeNotice() const { return StrokeNotice; }
	int32 GetStrokeSerial() const { return StrokeSerial; }
	bool IsProfilingStroke() const { return bProfilingStroke; }
	const TArray<double>& GetFrameSampleMs() const { return FrameSampleMs; }
	bool HasBrushHit() const { return bBrushHit; }
	const FVector3d& GetBrushHitPoint() const { return BrushHitPoint; }
	const FVector3d& GetBrushHitNormal() const { return BrushHitNormal; }

protected:
	TUniquePtr<FScopedTransaction> StrokeTransaction;
	FTWPaintStrokeState Stroke;
	FText StrokeNotice;
	int32 StrokeSerial = 0;
	FVector3d BrushHitPoint = FVector3d::ZeroVector;
	FVector3d BrushHitNormal = FVector3d(0.0, 0.0, 1.0);
	bool bBrushHit = false;

	bool bProfilingStroke = false;
	// The open stroke snapshots the whole authoring data (linked mirrors follow it, or nothing records changes).
	bool bStrokeRecordsWholeData = false;
	// The hull at the stroke's start was in the form the end of a stroke writes (ordered; every painted triangle
	// weighted; one sample per weight, at that weight, as the sample map gives it; no unmapped paint), so the end
	// writes and records only the triangles the stroke changed.
	bool bStrokeWritesChangesOnly = false;
	TArray<double> FrameSampleMs;
	double LastFrameSampleTime = 0.0;
	bool bFrameSamplesTruncated = false;
	FTWStrokeProfile LastStrokeProfile;
};
