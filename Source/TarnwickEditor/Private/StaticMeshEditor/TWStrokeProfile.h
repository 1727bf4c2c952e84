// FTWStrokeProfile: the figures of the last profiled paint stroke of a Static Mesh editor (viewport tick cadence while
// it was open, and the time its stamps took), with the statistics helpers that fill it.
#pragma once

#include "CoreMinimal.h"

struct FTWStrokeProfile
{
	bool bValid = false; // a profiled stroke ended normally
	int32 FrameSamples = 0;
	double MinMs = 0.0; // [ms] smallest, mean, 50th and 95th percentile and largest frame sample
	double MeanMs = 0.0;
	double P50Ms = 0.0;
	double P95Ms = 0.0;
	double MaxMs = 0.0;
	double SampleSeconds = 0.0; // [s] sum of the samples
	int32 SourceTriangles = 0;	// triangles of the authoring mesh
	int32 SelectedBefore = 0;	// of the active hull before the stroke
	int32 SelectedAfter = 0;	// of the working selection at its end
	bool bTruncated = false;	// samples were dropped at the cap
	int32 Stamps = 0;
	double BrushQueryMs = 0.0;		// [ms] in stamp queries
	double SelectionUpdateMs = 0.0; // [ms] in the selection update
};

namespace TW
{
// Nearest-rank percentile P (0..1) of the first Count entries of ascending Sorted; 0 for no samples.
double GetSortedPercentile(TConstArrayView<double> Sorted, int32 Count, double P);
// Direction Index of a scripted stroke (the only one when there is one) made unit length; zero when it has none.
FVector3d GetStrokeRayDirection(TConstArrayView<FVector3d> Directions, int32 Index);
// The profile of FrameSampleMs (sorted in place) with the stroke's other figures left at zero.
FTWStrokeProfile MakeStrokeProfile(TArray<double>& FrameSampleMs);
} // namespace TW
