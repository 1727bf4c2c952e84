#include "Authoring/TWHullPaintChange.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWTriangleIdSet.h"
#include "Templates/Casts.h"

#include <algorithm>

namespace
{
bool IsSortedById(TConstArrayView<int32> Triangles)
{
	for (int32 Index = 1; Index < Triangles.Num(); ++Index)
	{
		if (Triangles[Index - 1] >= Triangles[Index])
		{
			return false;
		}
	}
	return true;
}

bool IsSortedById(TConstArrayView<FTWTriangleSample> Samples)
{
	for (int32 Index = 1; Index < Samples.Num(); ++Index)
	{
		if (Samples[Index - 1].SourceTriangleId >= Samples[Index].SourceTriangleId)
		{
			return false;
		}
	}
	return true;
}

bool IsOrdered(const FTWHullDef& Hull)
{
	return IsSortedById(Hull.Triangles) && IsSortedById(Hull.PaintSamples);
}

bool SameSample(const FTWTriangleSample& A, const FTWTriangleSample& B)
{
	return A.SourceTriangleId == B.SourceTriangleId && A.Centroid == B.Centroid && A.Normal == B.Normal &&
		   A.PaintWeight == B.PaintWeight;
}

bool ContainsSorted(TConstArrayView<int32> Sorted, int32 Id)
{
	return std::binary_search(Sorted.GetData(), Sorted.GetData() + Sorted.Num(), Id);
}

// The first index at or after From whose key is not below Id, in an array sorted by Key: an exponential search from
// From, so a run of ascending look-ups walks the array once instead of searching it whole each time.
template <typename ElementType, typename KeyFn>
int32 LowerBoundFrom(TConstArrayView<ElementType> Sorted, int32 From, int32 Id, KeyFn Key)
{
	int64 Lo = From, Hi = From, Step = 1;
	while (Hi < Sorted.Num() && Key(Sorted[int32(Hi)]) < Id)
	{
		Lo = Hi + 1;
		Hi = From + Step;
		Step *= 2;
	}
	Hi = FMath::Min<int64>(Hi, Sorted.Num());
	const ElementType* Data = Sorted.GetData();
	return int32(
		std::lower_bound(Data + Lo, Data + Hi, Id, [&Key](const ElementType& E, int32 Value) { return Key(E) < Value; }) - Data);
}

int32 TriangleKey(int32 Id)
{
	return Id;
}

int32 SampleKey(const FTWTriangleSample& Sample)
{
	return Sample.SourceTriangleId;
}

// The union of two ascending, unique id lists, ascending and unique.
TArray<int32> UnionSorted(TConstArrayView<int32> A, TConstArrayView<int32> B)
{
	TArray<int32> Out;
	Out.Reserve(A.Num() + B.Num());
	int32 IndexA = 0, IndexB = 0;
	while (IndexA < A.Num() || IndexB < B.Num())
	{
		if (IndexB == B.Num() || (IndexA < A.Num() && A[IndexA] < B[IndexB]))
		{
			Out.Add(A[IndexA++]);
		}
		else if (IndexA == A.Num() || B[IndexB] < A[IndexA])
		{
			Out.Add(B[IndexB++]);
		}
		else
		{
			Out.Add(A[IndexA++]);
			++IndexB;
		}
	}
	return Out;
}

void SortUnique(TArray<int32>& Ids)
{
	if (!std::is_sorted(Ids.GetData(), Ids.GetData() + Ids.Num()))
	{
		Ids.Sort();
	}
	Ids.SetNum(int32(std::unique(Ids.GetData(), Ids.GetData() + Ids.Num()) - Ids.GetData()));
}

// Rebuilds a sorted array: elements whose id is not in Ids are kept in place; for each id of Ids, Make adds the
// side's element when it has one. Only the span between the first and the last id of Ids is rebuilt; the elements
// after it move in place, so an edit of a few triangles of a big hull copies no more than that span.
template <typename ElementType, typename KeyFn, typename MakeFn>
void MergeSorted(TArray<ElementType>& Array, TConstArrayView<int32> Ids, KeyFn Key, MakeFn Make)
{
	if (Ids.IsEmpty())
	{
		return;
	}
	const ElementType* First = Array.GetData();
	const ElementType* Last = First + Array.Num();
	const int32 Lo =
		int32(std::lower_bound(First, Last, Ids[0], [&Key](const ElementType& E, int32 Id) { return Key(E) < Id; }) - First);
	const int32 Hi =
		int32(std::upper_bound(First, Last, Ids.Last(), [&Key](int32 Id, const ElementType& E) { return Id < Key(E); }) - First);
	TArray<ElementType> Span;
	Span.Reserve(Hi - Lo + Ids.Num());
	int32 Read = Lo;
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		const int32 Id = Ids[Index];
		const int32 RunStart = Read;
		while (Read < Hi && Key(Array[Read]) < Id)
		{
			++Read;
		}
		Span.Append(Array.GetData() + RunStart, Read - RunStart);
		if (Read < Hi && Key(Array[Read]) == Id)
		{
			++Read;
		}
		Make(Index, Span);
	}
	Span.Append(Array.GetData() + Read, Hi - Read);
	if (Lo == 0 && Hi == Array.Num())
	{
		// The span is the whole array.
		Array = MoveTemp(Span);
		return;
	}
	const int32 OldCount = Hi - Lo;
	if (Span.Num() > OldCount)
	{
		Array.InsertDefaulted(Hi, Span.Num() - OldCount);
	}
	else if (Span.Num() < OldCount)
	{
		Array.RemoveAt(Lo + Span.Num(), OldCount - Span.Num(), EAllowShrinking::No);
	}
	for (int32 Index = 0; Index < Span.Num(); ++Index)
	{
		Array[Lo + Index] = MoveTemp(Span[Index]);
	}
}
} // namespace

bool FTWHullPaintChange::FEntry::operator==(const FEntry& Other) const
{
	return bSelected == Other.bSelected && bSampled == Other.bSampled && bWeighted == Other.bWeighted &&
		   (!bWeighted || Weight == Other.Weight) && (!bSampled || SameSample(Sample, Other.Sample));
}

void FTWHullPaintChange::AddEntry(FSide& Side, const FEntry& Entry)
{
	Side.Flags.Add(uint8((Entry.bSelected ? FSide::SelectedFlag : 0) | (Entry.bSampled ? FSide::SampledFlag : 0) |
						 (Entry.bWeighted ? FSide::WeightedFlag : 0)));
	if (Entry.bWeighted)
	{
		Side.Weights.Add(Entry.Weight);
	}
	if (Entry.bSampled)
	{
		Side.Samples.Add(Entry.Sample);
	}
}

void FTWHullPaintChange::ResetEntries(FSide& Side, int32 Count)
{
	Side.Flags.Reset(Count);
	Side.Weights.Reset();
	Side.Samples.Reset();
}

FTWHullPaintChange::FEntry FTWHullPaintChange::ReadEntry(const FSide& Side, int32 Index, int32& WeightCursor, int32& SampleCursor)
{
	FEntry Entry;
	const uint8 Flags = Side.Flags[Index];
	Entry.bSelected = (Flags & FSide::SelectedFlag) != 0;
	if (Flags & FSide::WeightedFlag)
	{
		Entry.bWeighted = true;
		Entry.Weight = Side.Weights[WeightCursor++];
	}
	if (Flags & FSide::SampledFlag)
	{
		Entry.bSampled = true;
		Entry.Sample = Side.Samples[SampleCursor++];
	}
	return Entry;
}

FTWHullPaintChange::FTWHullPaintChange(const FTWHullDef& Hull) : HullId(Hull.Id)
{
	CaptureScalars(Hull, Before);
	if (!IsOrdered(Hull))
	{
		CaptureWholeArrays(Hull, Before);
	}
}

TUniquePtr<FTWHullPaintChange> FTWHullPaintChange::MakeAssignment(const FTWHullDef& Hull,
																  const TMap<int32, FTWTriangleSample>& SampleMap,
																  TConstArrayView<int32> Ids)
{
	TArray<int32> SortedIds(Ids.GetData(), Ids.Num());
	SortUnique(SortedIds);
	// The assigned ids with a sample, and their samples: one look-up per id.
	TArray<int32> NewIds;
	TArray<const FTWTriangleSample*> NewSamples;
	NewIds.Reserve(SortedIds.Num());
	NewSamples.Reserve(SortedIds.Num());
	for (const int32 Id : SortedIds)
	{
		if (const FTWTriangleSample* Sample = SampleMap.Find(Id))
		{
			NewIds.Add(Id);
			NewSamples.Add(Sample);
		}
	}
	SortedIds.Empty();
	const FTWTriangleIdSet NewSet(NewIds);

	TUniquePtr<FTWHullPaintChange> Change = MakeUnique<FTWHullPaintChange>(Hull);
	// The triangles whose paint differs from the assignment's: selected, sampled or weighted on one side only, or
	// kept with another sample or a weight other than 1. Ascending and unique.
	TArray<int32> Touched;
	// Called with ascending ids.
	int32 SampleCursor = 0;
	const auto Differs = [&](int32 Id, const FTWTriangleSample& Target)
	{
		SampleCursor = LowerBoundFrom(TConstArrayView<FTWTriangleSample>(Hull.PaintSamples), SampleCursor, Id, SampleKey);
		const FTWTriangleSample* Sample =
			SampleCursor < Hull.PaintSamples.Num() && Hull.PaintSamples[SampleCursor].SourceTriangleId == Id
				? &Hull.PaintSamples[SampleCursor]
				: nullptr;
		const float* Weight = Hull.PaintWeights.Find(Id);
		return !Sample || !SameSample(*Sample, Target) || !Weight || *Weight != 1.0f;
	};
	if (Change->Before.bWholeArrays)
	{
		Touched.Append(Hull.Triangles);
		for (const FTWTriangleSample& Sample : Hull.PaintSamples)
		{
			Touched.Add(Sample.SourceTriangleId);
		}
		Touched.Append(NewIds);
		SortUnique(Touched);
	}
	else
	{
		Touched.Reserve(FMath::Max(Hull.Triangles.Num(), NewIds.Num()));
		int32 Old = 0, New = 0;
		while (Old < Hull.Triangles.Num() || New < NewIds.Num())
		{
			if (New == NewIds.Num() || (Old < Hull.Triangles.Num() && Hull.Triangles[Old] < NewIds[New]))
			{
				Touched.Add(Hull.Triangles[Old++]);
			}
			else if (Old == Hull.Triangles.Num() || NewIds[New] < Hull.Triangles[Old])
			{
				Touched.Add(NewIds[New++]);
			}
			else
			{
				if (Differs(NewIds[New], *NewSamples[New]))
				{
					Touched.Add(NewIds[New]);
				}
				++Old;
				++New;
			}
		}
		// The samples are in id order, so the unassigned ones come ascending.
		TArray<int32> Unassigned;
		for (const FTWTriangleSample& Sample : Hull.PaintSamples)
		{
			if (!NewSet.Contains(Sample.SourceTriangleId))
			{
				Unassigned.Add(Sample.SourceTriangleId);
			}
		}
		if (!Unassigned.IsEmpty())
		{
			SortUnique(Unassigned);
			Touched = UnionSorted(Touched, Unassigned);
		}
	}
	if (!Hull.PaintWeights.IsEmpty())
	{
		const FTWTriangleIdSet TouchedSet(Touched);
		TArray<int32> Unassigned;
		for (const TPair<int32, float>& Entry : Hull.PaintWeights)
		{
			if (!NewSet.Contains(Entry.Key) && !TouchedSet.Contains(Entry.Key))
			{
				Unassigned.Add(Entry.Key);
			}
		}
		if (!Unassigned.IsEmpty())
		{
			SortUnique(Unassigned);
			Touched = UnionSorted(Touched, Unassigned);
		}
	}
	Change->Record(Hull, Touched);
	Touched.Empty();

	FSide& After = Change->After;
	ResetEntries(After, Change->Ids.Num());
	// Both id lists ascend, so one cursor finds each recorded id's sample among the assigned ones.
	int32 NewCursor = 0;
	for (int32 Index = 0; Index < Change->Ids.Num(); ++Index)
	{
		const int32 Id = Change->Ids[Index];
		NewCursor = LowerBoundFrom(TConstArrayView<int32>(NewIds), NewCursor, Id, TriangleKey);
		if (NewCursor == NewIds.Num() || NewIds[NewCursor] != Id)
		{
			After.Flags.Add(0);
			continue;
		}
		After.Flags.Add(FSide::SelectedFlag | FSide::SampledFlag | FSide::WeightedFlag);
		After.Weights.Add(1.0f);
		After.Samples.Add(*NewSamples[NewCursor]);
	}
	After.bStale = false;
	After.UnmappedTriangleCount = 0;
	Change->bUnmappedChanged = !Hull.UnmappedPaintSamples.IsEmpty();
	if (Change->Before.bWholeArrays)
	{
		After.bWholeArrays = true;
		After.Triangles = NewIds;
		After.PaintSamples.Reserve(NewIds.Num());
		for (const FTWTriangleSample* Sample : NewSamples)
		{
			After.PaintSamples.Add(*Sample);
		}
	}
	Change->DropUnchangedEntries();
	return Change;
}

TUniquePtr<FTWHullPaintChange> FTWHullPaintChange::MakeStroke(const FTWHullDef& Hull,
															  const TMap<int32, FTWTriangleSample>& SampleMap,
															  TConstArrayView<int32> Ids, const TSet<int32>& Selected,
															  const TMap<int32, float>& Weights)
{
	check(IsOrdered(Hull) && Hull.UnmappedPaintSamples.IsEmpty() && Hull.UnmappedTriangleCount == 0 && !Hull.bStale);
	TUniquePtr<FTWHullPaintChange> Change = MakeUnique<FTWHullPaintChange>(Hull);
	Change->Record(Hull, Ids);
	FSide& After = Change->After;
	After.bStale = false;
	After.UnmappedTriangleCount = 0;
	ResetEntries(After, Change->Ids.Num());
	for (int32 Index = 0; Index < Change->Ids.Num(); ++Index)
	{
		const int32 Id = Change->Ids[Index];
		uint8 Flags = Selected.Contains(Id) ? FSide::SelectedFlag : 0;
		if (const float* Weight = Weights.Find(Id))
		{
			Flags |= FSide::WeightedFlag;
			After.Weights.Add(*Weight);
			if (const FTWTriangleSample* Sample = SampleMap.Find(Id))
			{
				Flags |= FSide::SampledFlag;
				FTWTriangleSample& Added = After.Samples.Add_GetRef(*Sample);
				Added.PaintWeight = *Weight;
			}
		}
		After.Flags.Add(Flags);
	}
	Change->DropUnchangedEntries();
	return Change;
}

void FTWHullPaintChange::DropUnchangedEntries()
{
	// Compacts in place: the kept entries of each side are written at or before where they are read.
	int32 Kept = 0;
	int32 BeforeWeight = 0, BeforeSample = 0, AfterWeight = 0, AfterSample = 0;
	FSide* const Sides[2] = {&Before, &After};
	int32 KeptWeights[2] = {0, 0}, KeptSamples[2] = {0, 0};
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		const FEntry Old = ReadEntry(Before, Index, BeforeWeight, BeforeSample);
		const FEntry New = ReadEntry(After, Index, AfterWeight, AfterSample);
		if (Old == New)
		{
			continue;
		}
		Ids[Kept] = Ids[Index];
		const FEntry* Entries[2] = {&Old, &New};
		for (int32 SideIndex = 0; SideIndex < 2; ++SideIndex)
		{
			FSide& Side = *Sides[SideIndex];
			const FEntry& Entry = *Entries[SideIndex];
			Side.Flags[Kept] = Side.Flags[Index];
			if (Entry.bWeighted)
			{
				Side.Weights[KeptWeights[SideIndex]++] = Entry.Weight;
			}
			if (Entry.bSampled)
			{
				Side.Samples[KeptSamples[SideIndex]++] = Entry.Sample;
			}
		}
		++Kept;
	}
	Ids.SetNum(Kept);
	Ids.Shrink();
	for (int32 SideIndex = 0; SideIndex < 2; ++SideIndex)
	{
		FSide& Side = *Sides[SideIndex];
		Side.Flags.SetNum(Kept);
		Side.Weights.SetNum(KeptWeights[SideIndex]);
		Side.Samples.SetNum(KeptSamples[SideIndex]);
		Side.Flags.Shrink();
		Side.Weights.Shrink();
		Side.Samples.Shrink();
	}
}

FTWHullDef FTWHullPaintChange::TakePaint(FTWHullDef& Hull)
{
	FTWHullDef Paint;
	Paint.Id = Hull.Id;
	Paint.Triangles = MoveTemp(Hull.Triangles);
	Paint.PaintSamples = MoveTemp(Hull.PaintSamples);
	Paint.PaintWeights = MoveTemp(Hull.PaintWeights);
	Paint.UnmappedPaintSamples = MoveTemp(Hull.UnmappedPaintSamples);
	Paint.UnmappedTriangleCount = Hull.UnmappedTriangleCount;
	Paint.bStale = Hull.bStale;
	Hull.Triangles.Reset();
	Hull.PaintSamples.Reset();
	Hull.PaintWeights.Reset();
	Hull.UnmappedPaintSamples.Reset();
	return Paint;
}

TUniquePtr<FTWHullPaintChange> FTWHullPaintChange::MakeDiff(const FTWHullDef& OldPaint, const FTWHullDef& Hull)
{
	TUniquePtr<FTWHullPaintChange> Change = MakeUnique<FTWHullPaintChange>(OldPaint);
	TArray<int32> Touched;
	if (!IsOrdered(OldPaint) || !IsOrdered(Hull))
	{
		Touched.Append(OldPaint.Triangles);
		Touched.Append(Hull.Triangles);
		for (const FTWTriangleSample& Sample : OldPaint.PaintSamples)
		{
			Touched.Add(Sample.SourceTriangleId);
		}
		for (const FTWTriangleSample& Sample : Hull.PaintSamples)
		{
			Touched.Add(Sample.SourceTriangleId);
		}
	}
	else
	{
		const auto MergeDiff = [&Touched](auto Count, auto KeyA, auto KeyB, auto SameAt)
		{
			int32 A = 0, B = 0;
			const int32 NumA = Count.Key, NumB = Count.Value;
			while (A < NumA || B < NumB)
			{
				if (B == NumB || (A < NumA && KeyA(A) < KeyB(B)))
				{
					Touched.Add(KeyA(A++));
				}
				else if (A == NumA || KeyB(B) < KeyA(A))
				{
					Touched.Add(KeyB(B++));
				}
				else
				{
					if (!SameAt(A, B))
					{
						Touched.Add(KeyA(A));
					}
					++A;
					++B;
				}
			}
		};
		MergeDiff(
			TPair<int32, int32>(OldPaint.Triangles.Num(), Hull.Triangles.Num()), [&](int32 I) { return OldPaint.Triangles[I]; },
			[&](int32 I) { return Hull.Triangles[I]; }, [](int32, int32) { return true; });
		MergeDiff(
			TPair<int32, int32>(OldPaint.PaintSamples.Num(), Hull.PaintSamples.Num()),
			[&](int32 I) { return OldPaint.PaintSamples[I].SourceTriangleId; },
			[&](int32 I) { return Hull.PaintSamples[I].SourceTriangleId; },
			[&](int32 A, int32 B) { return SameSample(OldPaint.PaintSamples[A], Hull.PaintSamples[B]); });
	}
	for (const TPair<int32, float>& Entry : OldPaint.PaintWeights)
	{
		const float* Now = Hull.PaintWeights.Find(Entry.Key);
		if (!Now || *Now != Entry.Value)
		{
			Touched.Add(Entry.Key);
		}
	}
	for (const TPair<int32, float>& Entry : Hull.PaintWeights)
	{
		if (!OldPaint.PaintWeights.Contains(Entry.Key))
		{
			Touched.Add(Entry.Key);
		}
	}
	Change->Record(OldPaint, Touched);
	Change->Finish(Hull);
	return Change;
}

void FTWHullPaintChange::CaptureScalars(const FTWHullDef& Hull, FSide& Side)
{
	Side.bStale = Hull.bStale;
	Side.UnmappedTriangleCount = Hull.UnmappedTriangleCount;
	Side.UnmappedPaintSamples = Hull.UnmappedPaintSamples;
}

FTWHullPaintChange::FSortedPaint::FSortedPaint(const FTWHullDef& Hull) : Weights(Hull.PaintWeights)
{
	if (IsOrdered(Hull))
	{
		Triangles = Hull.Triangles;
		Samples = Hull.PaintSamples;
		return;
	}
	// Sorted copies for data in no order; a stable sort keeps the first of two samples of one triangle first.
	SortedTriangles = Hull.Triangles;
	SortedTriangles.Sort();
	SortedSamples = Hull.PaintSamples;
	SortedSamples.StableSort([](const FTWTriangleSample& A, const FTWTriangleSample& B)
							 { return A.SourceTriangleId < B.SourceTriangleId; });
	Triangles = SortedTriangles;
	Samples = SortedSamples;
}

void FTWHullPaintChange::CaptureEntries(const FSortedPaint& Paint, TConstArrayView<int32> SortedIds, FSide& Out)
{
	Out.Flags.Reserve(Out.Flags.Num() + SortedIds.Num());
	// The ids come in ascending order, so the look-ups walk the hull's arrays once.
	int32 TriangleCursor = 0, SampleCursor = 0;
	for (const int32 Id : SortedIds)
	{
		TriangleCursor = LowerBoundFrom(Paint.Triangles, TriangleCursor, Id, TriangleKey);
		SampleCursor = LowerBoundFrom(Paint.Samples, SampleCursor, Id, SampleKey);
		uint8 Flags = TriangleCursor < Paint.Triangles.Num() && Paint.Triangles[TriangleCursor] == Id ? FSide::SelectedFlag : 0;
		if (SampleCursor < Paint.Samples.Num() && Paint.Samples[SampleCursor].SourceTriangleId == Id)
		{
			Flags |= FSide::SampledFlag;
			Out.Samples.Add(Paint.Samples[SampleCursor]);
		}
		if (const float* Weight = Paint.Weights.IsEmpty() ? nullptr : Paint.Weights.Find(Id))
		{
			Flags |= FSide::WeightedFlag;
			Out.Weights.Add(*Weight);
		}
		Out.Flags.Add(Flags);
	}
}

void FTWHullPaintChange::CaptureWholeArrays(const FTWHullDef& Hull, FSide& Side)
{
	Side.bWholeArrays = true;
	Side.Triangles = Hull.Triangles;
	Side.PaintSamples = Hull.PaintSamples;
}

void FTWHullPaintChange::Record(const FTWHullDef& Hull, TConstArrayView<int32> InIds)
{
	TArray<int32> Sorted(InIds.GetData(), InIds.Num());
	if (!std::is_sorted(Sorted.GetData(), Sorted.GetData() + Sorted.Num()))
	{
		Sorted.Sort();
	}
	const FSortedPaint Paint(Hull);
	TArray<int32> NewIds;
	NewIds.Reserve(Sorted.Num());
	for (int32 Index = 0; Index < Sorted.Num(); ++Index)
	{
		const int32 Id = Sorted[Index];
		if ((Index > 0 && Sorted[Index - 1] == Id) || ContainsSorted(Ids, Id))
		{
			continue;
		}
		NewIds.Add(Id);
	}
	CaptureEntries(Paint, NewIds, Before);
	Ids.Append(NewIds);
	if (!IsSortedById(Ids))
	{
		// Ids recorded by an earlier call interleave with these: keep Ids sorted with their entries.
		TArray<int32> Order;
		Order.SetNum(Ids.Num());
		for (int32 Index = 0; Index < Order.Num(); ++Index)
		{
			Order[Index] = Index;
		}
		Order.Sort([this](int32 A, int32 B) { return Ids[A] < Ids[B]; });
		TArray<FEntry> Entries;
		Entries.Reserve(Ids.Num());
		int32 WeightCursor = 0, SampleCursor = 0;
		for (int32 Index = 0; Index < Ids.Num(); ++Index)
		{
			Entries.Add(ReadEntry(Before, Index, WeightCursor, SampleCursor));
		}
		TArray<int32> SortedIds;
		ResetEntries(Before, Ids.Num());
		for (const int32 Index : Order)
		{
			SortedIds.Add(Ids[Index]);
			AddEntry(Before, Entries[Index]);
		}
		Ids = MoveTemp(SortedIds);
	}
}

void FTWHullPaintChange::RebuildBeforeArrays(const FTWHullDef& AfterHull)
{
	// Untouched triangles are the same on both sides; the before side had them sorted.
	TArray<int32> Triangles;
	for (const int32 Id : AfterHull.Triangles)
	{
		if (!ContainsSorted(Ids, Id))
		{
			Triangles.Add(Id);
		}
	}
	TArray<FTWTriangleSample> Samples;
	for (const FTWTriangleSample& Sample : AfterHull.PaintSamples)
	{
		if (!ContainsSorted(Ids, Sample.SourceTriangleId))
		{
			Samples.Add(Sample);
		}
	}
	Triangles.Sort();
	Samples.StableSort([](const FTWTriangleSample& A, const FTWTriangleSample& B)
					   { return A.SourceTriangleId < B.SourceTriangleId; });
	MergeSorted(
		Triangles, Ids, [](int32 Id) { return Id; },
		[this](int32 Index, TArray<int32>& Out)
		{
			if (Before.Flags[Index] & FSide::SelectedFlag)
			{
				Out.Add(Ids[Index]);
			}
		});
	int32 SampleCursor = 0;
	MergeSorted(
		Samples, Ids, [](const FTWTriangleSample& S) { return S.SourceTriangleId; },
		[this, &SampleCursor](int32 Index, TArray<FTWTriangleSample>& Out)
		{
			if (Before.Flags[Index] & FSide::SampledFlag)
			{
				Out.Add(Before.Samples[SampleCursor++]);
			}
		});
	Before.bWholeArrays = true;
	Before.Triangles = MoveTemp(Triangles);
	Before.PaintSamples = MoveTemp(Samples);
}

bool FTWHullPaintChange::Finish(const FTWHullDef& Hull)
{
	CaptureScalars(Hull, After);
	ResetEntries(After, Ids.Num());
	CaptureEntries(FSortedPaint(Hull), Ids, After);
	if (!Before.bWholeArrays && !IsOrdered(Hull))
	{
		RebuildBeforeArrays(Hull);
	}
	if (Before.bWholeArrays)
	{
		CaptureWholeArrays(Hull, After);
	}
	bUnmappedChanged = !TW::AreTriangleSamplesEqual(Before.UnmappedPaintSamples, After.UnmappedPaintSamples);
	DropUnchangedEntries();
	if (!bUnmappedChanged)
	{
		Before.UnmappedPaintSamples.Empty();
		After.UnmappedPaintSamples.Empty();
	}
	return HasChanges();
}

bool FTWHullPaintChange::HasChanges() const
{
	const bool bArraysChanged = Before.bWholeArrays && (Before.Triangles != After.Triangles ||
														!TW::AreTriangleSamplesEqual(Before.PaintSamples, After.PaintSamples));
	return !Ids.IsEmpty() || bUnmappedChanged || bArraysChanged || Before.bStale != After.bStale ||
		   Before.UnmappedTriangleCount != After.UnmappedTriangleCount;
}

bool FTWHullPaintChange::ChangesFitInputs() const
{
	if (Before.bStale != After.bStale || (Before.bWholeArrays && Before.Triangles != After.Triangles))
	{
		return true;
	}
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		if (((Before.Flags[Index] ^ After.Flags[Index]) & FSide::SelectedFlag) != 0)
		{
			return true;
		}
	}
	return false;
}

void FTWHullPaintChange::ApplyTo(FTWHullDef& Hull, bool bAfter) const
{
	const FSide& Side = bAfter ? After : Before;
	if (Side.bWholeArrays)
	{
		Hull.Triangles = Side.Triangles;
		Hull.PaintSamples = Side.PaintSamples;
	}
	else
	{
		MergeSorted(
			Hull.Triangles, Ids, [](int32 Id) { return Id; },
			[&](int32 Index, TArray<int32>& Out)
			{
				if (Side.Flags[Index] & FSide::SelectedFlag)
				{
					Out.Add(Ids[Index]);
				}
			});
		int32 SampleCursor = 0;
		MergeSorted(
			Hull.PaintSamples, Ids, [](const FTWTriangleSample& S) { return S.SourceTriangleId; },
			[&](int32 Index, TArray<FTWTriangleSample>& Out)
			{
				if (Side.Flags[Index] & FSide::SampledFlag)
				{
					Out.Add(Side.Samples[SampleCursor++]);
				}
			});
	}
	Hull.PaintWeights.Reserve(Hull.PaintWeights.Num() + Side.Weights.Num());
	int32 WeightCursor = 0;
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		if (Side.Flags[Index] & FSide::WeightedFlag)
		{
			Hull.PaintWeights.Add(Ids[Index], Side.Weights[WeightCursor++]);
		}
		else
		{
			Hull.PaintWeights.Remove(Ids[Index]);
		}
	}
	Hull.bStale = Side.bStale;
	Hull.UnmappedTriangleCount = Side.UnmappedTriangleCount;
	if (bUnmappedChanged)
	{
		Hull.UnmappedPaintSamples = Side.UnmappedPaintSamples;
	}
}

void FTWHullPaintChange::Apply(UObject* Object)
{
	if (UTWAuthoringData* Data = Cast<UTWAuthoringData>(Object))
	{
		if (FTWHullDef* Hull = TW::FindHullById(*Data, HullId))
		{
			ApplyTo(*Hull, true);
		}
	}
}

void FTWHullPaintChange::Revert(UObject* Object)
{
	if (UTWAuthoringData* Data = Cast<UTWAuthoringData>(Object))
	{
		if (FTWHullDef* Hull = TW::FindHullById(*Data, HullId))
		{
			ApplyTo(*Hull, false);
		}
	}
}

SIZE_T FTWHullPaintChange::GetSize() const
{
	const auto SideSize = [](const FSide& Side)
	{
		return Side.Flags.GetAllocatedSize() + Side.Weights.GetAllocatedSize() + Side.Samples.GetAllocatedSize() +
			   Side.UnmappedPaintSamples.GetAllocatedSize() + Side.Triangles.GetAllocatedSize() +
			   Side.PaintSamples.GetAllocatedSize();
	};
	return sizeof(*this) + Ids.GetAllocatedSize() + SideSize(Before) + SideSize(After);
}

namespace TW
{
FTWHullDef* FindHullById(UTWAuthoringData& Data, const FGuid& Id)
{
	return Data.Hulls.FindByPredicate([&Id](const FTWHullDef& Hull) { return Hull.Id == Id; });
}
} // namespace TW
