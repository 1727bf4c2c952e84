/*
 * Brings samples into ascending id order with one sample per id, then notes whether the ids have
 * no gaps, which decides between direct indexing and binary search.
 */
#include "Authoring/TWTriangleSampleTable.h"

#include <algorithm>

FTWTriangleSampleTable::FTWTriangleSampleTable(const FTWMesh& Mesh) : FTWTriangleSampleTable(TW::BuildTriangleSamples(Mesh)) {}

FTWTriangleSampleTable::FTWTriangleSampleTable(TArray<FTWTriangleSample> InSamples) : Samples(MoveTemp(InSamples))
{
	const auto ById = [](const FTWTriangleSample& A, const FTWTriangleSample& B)
	{ return A.SourceTriangleId < B.SourceTriangleId; };
	if (!std::is_sorted(Samples.GetData(), Samples.GetData() + Samples.Num(), ById))
	{
		// The sort must be stable: samples of one id keep their input order, so the last of a run
		// is the later triangle.
		Samples.StableSort(ById);
	}
	// Of a run of one id the last sample stays, as the later triangle wins in the sample map.
	int32 Kept = 0;
	for (int32 Index = 0; Index < Samples.Num(); ++Index)
	{
		if (Index + 1 < Samples.Num() && Samples[Index + 1].SourceTriangleId == Samples[Index].SourceTriangleId)
		{
			continue;
		}
		// Kept never passes Index, so no unread sample is overwritten.
		Samples[Kept++] = Samples[Index];
	}
	Samples.SetNum(Kept);
	// With distinct ascending ids the two ends prove there is no gap: 0, 1, 2 is dense, while 0, 2
	// ends at 2 instead of 1.
	bDense = Samples.IsEmpty() || (Samples[0].SourceTriangleId == 0 && Samples.Last().SourceTriangleId == Samples.Num() - 1);
}

const FTWTriangleSample* FTWTriangleSampleTable::FindSparse(int32 Id) const
{
	const FTWTriangleSample* First = Samples.GetData();
	const FTWTriangleSample* Last = First + Samples.Num();
	const FTWTriangleSample* Found = std::lower_bound(
		First, Last, Id, [](const FTWTriangleSample& Sample, int32 Value) { return Sample.SourceTriangleId < Value; });
	return Found != Last && Found->SourceTriangleId == Id ? Found : nullptr;
}
