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
	After.Entries.SetNum(Change->Ids.Num());
	// Both id lists ascend, so one cursor finds each recorded id's sample among the assigned ones.
	int32 NewCursor = 0;
	for (int32 Index = 0; Index < Change->Ids.Num(); ++Index)
	{
		const int32 Id = Change->Ids[Index];
		NewCursor = LowerBoundFrom(TConstArrayView<int32>(NewIds), NewCursor, Id, TriangleKey);
		if (NewCursor == NewIds.Num() || NewIds[NewCursor] != Id)
		{
			continue;
		}
		FEntry& Entry = After.Entries[Index];
		Entry.bSelected = Entry.bSampled = Entry.bWeighted = true;
		Entry.Weight = 1.0f;
		Entry.Sample = *NewSamples[NewCursor];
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
	After.Entries.SetNum(Change->Ids.Num());
	for (int32 Index = 0; Index < Change->Ids.Num(); ++Index)
	{
		const int32 Id = Change->Ids[Index];
		FEntry& Entry = After.Entries[Index];
		Entry.bSelected = Selected.Contains(Id);
		if (const float* Weight = Weights.Find(Id))
		{
			Entry.bWeighted = true;
			Entry.Weight = *Weight;
			if (const FTWTriangleSample* Sample = SampleMap.Find(Id))
			{
				Entry.bSampled = true;
				Entry.Sample = *Sample;
				Entry.Sample.PaintWeight = *Weight;
			}
		}
	}
	Change->DropUnchangedEntries();
	return Change;
}

void FTWHullPaintChange::DropUnchangedEntries()
{
	int32 Kept = 0;
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		if (Before.Entries[Index] == After.Entries[Index])
		{
			continue;
		}
		if (Kept != Index)
		{
			Ids[Kept] = Ids[Index];
			Before.Entries[Kept] = Before.Entries[Index];
			After.Entries[Kept] = After.Entries[Index];
		}
		++Kept;
	}
	Ids.SetNum(Kept);
	Before.Entries.SetNum(Kept);
	After.Entries.SetNum(Kept);
	Ids.Shrink();
	Before.Entries.Shrink();
	After.Entries.Shrink();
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

void FTWHullPaintChange::CaptureEntries(const FSortedPaint& Paint, TConstArrayView<int32> SortedIds, TArray<FEntry>& Out)
{
	Out.Reserve(Out.Num() + SortedIds.Num());
	// The ids come in ascending order, so the look-ups walk the hull's arrays once.
	int32 TriangleCursor = 0, SampleCursor = 0;
	for (const int32 Id : SortedIds)
	{
		TriangleCursor = LowerBoundFrom(Paint.Triangles, TriangleCursor, Id, TriangleKey);
		SampleCursor = LowerBoundFrom(Paint.Samples, SampleCursor, Id, SampleKey);
		FEntry& Entry = Out.AddDefaulted_GetRef();
		Entry.bSelected = TriangleCursor < Paint.Triangles.Num() && Paint.Triangles[TriangleCursor] == Id;
		if (SampleCursor < Paint.Samples.Num() && Paint.Samples[SampleCursor].SourceTriangleId == Id)
		{
			Entry.bSampled = true;
			Entry.Sample = Paint.Samples[SampleCursor];
		}
		if (const float* Weight = Paint.Weights.IsEmpty() ? nullptr : Paint.Weights.Find(Id))
		{
			Entry.bWeighted = true;
			Entry.Weight = *Weight;
		}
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
	CaptureEntries(Paint, NewIds, Before.Entries);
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
		TArray<int32> SortedIds;
		TArray<FEntry> SortedEntries;
		for (const int32 Index : Order)
		{
			SortedIds.Add(Ids[Index]);
			SortedEntries.Add(Before.Entries[Index]);
		}
		Ids = MoveTemp(SortedIds);
		Before.Entries = MoveTemp(SortedEntries);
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
			if (Before.Entries[Index].bSelected)
			{
				Out.Add(Ids[Index]);
			}
		});
	MergeSorted(
		Samples, Ids, [](const FTWTriangleSample& S) { return S.SourceTriangleId; },
		[this](int32 Index, TArray<FTWTriangleSample>& Out)
		{
			if (Before.Entries[Index].bSampled)
			{
				Out.Add(Before.Entries[Index].Sample);
			}
		});
	Before.bWholeArrays = true;
	Before.Triangles = MoveTemp(Triangles);
	Before.PaintSamples = MoveTemp(Samples);
}

bool FTWHullPaintChange::Finish(const FTWHullDef& Hull)
{
	CaptureScalars(Hull, After);
	After.Entries.Reset(Ids.Num());
	CaptureEntries(FSortedPaint(Hull), Ids, After.Entries);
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
		if (Before.Entries[Index].bSelected != After.Entries[Index].bSelected)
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
				if (Side.Entries[Index].bSelected)
				{
					Out.Add(Ids[Index]);
				}
			});
		MergeSorted(
			Hull.PaintSamples, Ids, [](const FTWTriangleSample& S) { return S.SourceTriangleId; },
			[&](int32 Index, TArray<FTWTriangleSample>& Out)
			{
				if (Side.Entries[Index].bSampled)
				{
					Out.Add(Side.Entries[Index].Sample);
				}
			});
	}
	int32 Weighted = 0;
	for (const FEntry& Entry : Side.Entries)
	{
		Weighted += Entry.bWeighted ? 1 : 0;
	}
	Hull.PaintWeights.Reserve(Hull.PaintWeights.Num() + Weighted);
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		const FEntry& Entry = Side.Entries[Index];
		if (Entry.bWeighted)
		{
			Hull.PaintWeights.Add(Ids[Index], Entry.Weight);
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
		return Side.Entries.GetAllocatedSize() + Side.UnmappedPaintSamples.GetAllocatedSize() +
			   Side.Triangles.GetAllocatedSize() + Side.PaintSamples.GetAllocatedSize();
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
