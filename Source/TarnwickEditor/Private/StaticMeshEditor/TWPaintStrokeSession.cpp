/*
 * Collects the intervals between viewport ticks in milliseconds during a profiled stroke, up to a
 * fixed number of samples.
 */
#include "StaticMeshEditor/TWPaintStrokeSession.h"

#include "HAL/PlatformTime.h"

namespace
{
constexpr int32 StrokeProfilingMaxSamples = 100000;
} // namespace

void FTWPaintStrokeSession::RecordStrokeFrameSample()
{
	if (!bProfilingStroke || !StrokeTransaction.IsValid())
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	const double Previous = LastFrameSampleTime;
	LastFrameSampleTime = Now;
	// A zero previous time means this tick only sets the starting point.
	if (Previous <= 0.0 || Now <= Previous)
	{
		return;
	}
	if (FrameSampleMs.Num() >= StrokeProfilingMaxSamples)
	{
		bFrameSamplesTruncated = true;
		return;
	}
	FrameSampleMs.Add((Now - Previous) * 1000.0);
}
