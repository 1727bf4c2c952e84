/*
 * Matches a hull's stored paint samples to the current mesh's triangles, rewrites the hull from
 * the matches, and finds the next stale hull to deal with. KeepMappedPaint relies on
 * MapPaintSamples for the matching and then rebuilds ids, weights and samples together, so the
 * three describe the same paint.
 */
#include "StaticMeshEditor/TWPaintSampleMapping.h"

#include "Authoring/TWSampleMatcher.h"
#include "Editing/TWMatchTolerance.h"


namespace TW
{
FTWPaintSampleMapping MapPaintSamples(const FTWHullDef& Hull, const TMap<int32, FTWTriangleSample>& SampleMap, double Tolerance,
									  double MaxNormalAngleDegrees)
{
	FTWPaintSampleMapping Mapping;
	TArray<FTWTriangleSample> Stored = Hull.PaintSamples;
	Stored.Append(Hull.UnmappedPaintSamples);
	if (Stored.IsEmpty())
	{
		// Without stored samples there is no position to match, so ids are looked up directly; an
		// id absent from the map is not listed as unmapped.
		for (const int32 Id : Hull.Triangles)
		{
			if (const FTWTriangleSample* Sample = SampleMap.Find(Id))
			{
				Mapping.Mapped.Add(*Sample);
			}
		}
		return Mapping;
	}
	Tolerance = TW::GetUsableMatchTolerance(Tolerance);
	TArray<FTWTriangleSample> Candidates;
	Candidates.Reserve(SampleMap.Num());
	for (const TPair<int32, FTWTriangleSample>& Entry : SampleMap)
	{
		Candidates.Add(Entry.Value);
	}
	const FTWSampleMatcher Matcher(Candidates, Tolerance, MaxNormalAngleDegrees);
	TMap<int32, int32> MappedIndexById;
	for (const FTWTriangleSample& Sample : Stored)
	{
		const FTWTriangleSample* Best = Matcher.FindBest(Sample);
		if (!Best)
		{
			Mapping.Unmapped.Add(Sample);
			continue;
		}
		// When two samples land on one triangle the larger weight wins: 0.3 then 0.7 leaves one
		// entry at 0.7.
		if (const int32* Existing = MappedIndexById.Find(Best->SourceTriangleId))
		{
			float& Weight = Mapping.Mapped[*Existing].PaintWeight;
			Weight = FMath::Max(Weight, Sample.PaintWeight);
			continue;
		}
		MappedIndexById.Add(Best->SourceTriangleId, Mapping.Mapped.Num());
		// Identity and geometry come from the current mesh's sample; only the weight is carried
		// over from the stored one.
		FTWTriangleSample& Added = Mapping.Mapped.Add_GetRef(*Best);
		Added.PaintWeight = Sample.PaintWeight;
	}
	return Mapping;
}

int32 KeepMappedPaint(FTWHullDef& Hull, const TMap<int32, FTWTriangleSample>& SampleMap, double Tolerance,
					  double MaxNormalAngleDegrees)
{
	if (!Hull.bStale)
	{
		return -1;
	}
	// The mapping has to be taken before the hull's arrays are emptied, because it reads them.
	FTWPaintSampleMapping Mapping = MapPaintSamples(Hull, SampleMap, Tolerance, MaxNormalAngleDegrees);
	Hull.Triangles.Empty();
	Hull.PaintWeights.Empty();
	for (const FTWTriangleSample& Sample : Mapping.Mapped)
	{
		Hull.PaintWeights.Add(Sample.SourceTriangleId, Sample.PaintWeight);
		// A weight of 0.4 stays in PaintWeights and PaintSamples, but its triangle does not count
		// as painted.
		if (Sample.PaintWeight >= 0.5f)
		{
			Hull.Triangles.Add(Sample.SourceTriangleId);
		}
	}
	Hull.Triangles.Sort();
	Mapping.Mapped.Sort([](const FTWTriangleSample& A, const FTWTriangleSample& B)
						{ return A.SourceTriangleId < B.SourceTriangleId; });
	Hull.PaintSamples = MoveTemp(Mapping.Mapped);
	Hull.UnmappedPaintSamples.Empty();
	Hull.UnmappedTriangleCount = 0;
	Hull.bStale = false;
	return Mapping.Unmapped.Num();
}

FGuid FindNextStaleHullId(TConstArrayView<FTWHullDef> Hulls, const FGuid& CurrentId)
{
	int32 Start = 0;
	for (int32 Index = 0; Index < Hulls.Num(); ++Index)
	{
		if (Hulls[Index].Id == CurrentId)
		{
			Start = Index + 1;
			break;
		}
	}
	for (int32 Step = 0; Step < Hulls.Num(); ++Step)
	{
		// With 3 hulls and the current one at index 1, Start is 2 and the visits go 2, 0, 1. An
		// unknown id starts at 0.
		const FTWHullDef& Hull = Hulls[(Start + Step) % Hulls.Num()];
		if (Hull.bStale)
		{
			return Hull.Id;
		}
	}
	return FGuid();
}
} // namespace TW
