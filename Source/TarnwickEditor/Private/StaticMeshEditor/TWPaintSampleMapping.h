// Carrying the paint of a stale hull over to the current authoring mesh: its stored samples are matched by position
// and normal to the mesh's triangle samples.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Authoring/TWTriangleSample.h"

struct FTWPaintSampleMapping
{
	// At most one sample per target triangle, carrying the largest weight of the samples matched to it.
	TArray<FTWTriangleSample> Mapped;
	// The input samples that found no target, unchanged.
	TArray<FTWTriangleSample> Unmapped;
};

namespace TW
{
// The hull's paint samples, then its unmapped ones, matched within Tolerance [cm] (TW::FallbackMatchTolerance when not
// positive and finite) and MaxNormalAngleDegrees; a hull without samples maps its triangle ids through the sample map.
FTWPaintSampleMapping MapPaintSamples(const FTWHullDef& Hull, const TMap<int32, FTWTriangleSample>& SampleMap, double Tolerance,
									  double MaxNormalAngleDegrees);
// Rewrites a stale hull's paint to what maps and clears its stale state; returns the number of discarded samples, or
// -1 (hull untouched) when the hull is not stale.
int32 KeepMappedPaint(FTWHullDef& Hull, const TMap<int32, FTWTriangleSample>& SampleMap, double Tolerance,
					  double MaxNormalAngleDegrees);
// The hull after the stale one with CurrentId, wrapping around so the current hull comes last; zero when none is stale.
FGuid FindNextStaleHullId(TConstArrayView<FTWHullDef> Hulls, const FGuid& CurrentId);
} // namespace TW
