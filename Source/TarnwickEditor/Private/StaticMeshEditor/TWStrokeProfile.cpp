/*
 * Condenses the frame samples of a paint stroke into summary figures and normalizes ray
 * directions. MakeStrokeProfile sorts the caller's samples before it reads any percentile.
 * GetSortedPercentile relies on that order.
 */
#include "StaticMeshEditor/TWStrokeProfile.h"

#include "Editing/TWBrushStamp.h"

namespace TW
{
double GetSortedPercentile(TConstArrayView<double> Sorted, int32 Count, double P)
{
	if (Count < 1)
	{
		return 0.0;
	}
	// For 10 samples, P = 0.5 gives index 4 and P = 0.95 gives ceil(9.5) - 1 = 9; the clamp turns
	// P = 0 into the first sample.
	const int32 Rank = FMath::Clamp(int32(FMath::CeilToDouble(double(Count) * P)) - 1, 0, Count - 1);
	return Sorted[Rank];
}

FVector3d GetStrokeRayDirection(TConstArrayView<FVector3d> Directions, int32 Index)
{
	return MakeUnitOrZero(Directions.Num() == 1 ? Directions[0] : Directions[Index]);
}

FTWStrokeProfile MakeStrokeProfile(TArray<double>& FrameSampleMs)
{
	double Sum = 0.0;
	for (const double Sample : FrameSampleMs)
	{
		Sum += Sample;
	}
	const int32 Count = FrameSampleMs.Num();
	FrameSampleMs.Sort();
	FTWStrokeProfile Profile;
	Profile.bValid = true;
	Profile.FrameSamples = Count;
	Profile.MinMs = Count > 0 ? FrameSampleMs[0] : 0.0;
	Profile.MeanMs = Count > 0 ? Sum / Count : 0.0;
	Profile.P50Ms = GetSortedPercentile(FrameSampleMs, Count, 0.5);
	Profile.P95Ms = GetSortedPercentile(FrameSampleMs, Count, 0.95);
	Profile.MaxMs = GetSortedPercentile(FrameSampleMs, Count, 1.0);
	Profile.SampleSeconds = Sum * 0.001;
	return Profile;
}
} // namespace TW
