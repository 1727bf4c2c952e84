#include "Authoring/TWHullPaintChange.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWTriangleSampleTable.h"
#include "Templates/Casts.h"

#include <algorithm>
#include <type_traits>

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

void SortUnique(TArray<int32>& Ids)
{
	if (!std::is_sorted(Ids.GetData(), Ids.GetData() + Ids.Num()))
	{
		Ids.Sort();
	}
	Ids.SetNum(int32(std::unique(Ids.GetData(), Ids.GetData() + Ids.Num()) - Ids.GetData()));
}

// Rewrites the sorted Array so that each id of the ascending Ids holds the side's element or none; the other elements
// keep their order. Has(Index) tells whether the side has an element for Ids[Index] and Make(Index) makes it. Few
// ids against the array's elements are merged in place: a forward pass replaces and drops (elements move only after
// the first drop), a backward pass inserts, so an edit moves the elements from its first changed id on only when it
// changes their count. Many (an undo of a whole-mesh edit that drops them all too) are merged in one pass over runs of
// consecutive ids, where AppendRun(First, End, Out) writes the side's elements of the ids Ids[First..End) from Out on
// and returns their end (the calls take the runs in order, from the first id to the last): over the array's own
// elements when the side adds none, behind them moved to the end of its storage when it has room for the result (an
// undo after a redo that emptied the array reuses the pages it left), else into new storage.
template <typename ElementType, typename KeyFn, typename HasFn, typename MakeFn, typename AppendRunFn>
void MergeSorted(TArray<ElementType>& Array, TConstArrayView<int32> Ids, KeyFn Key, HasFn Has, MakeFn Make, AppendRunFn AppendRun)
{
	if (Ids.IsEmpty())
	{
		return;
	}
	const int32 OldNum = Array.Num();
	int32 HasCount = 0;
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		HasCount += Has(Index) ? 1 : 0;
	}
	if (int64(Ids.Num()) * 4 > int64(OldNum))
	{
		static_assert(std::is_trivially_destructible_v<ElementType>, "Elements past the merge's end are left as they are");
		const int32 Need = OldNum + HasCount;
		const bool bInStorage = Array.Max() >= Need;
		TArray<ElementType> Fresh;
		const ElementType* Source = Array.GetData();
		if (bInStorage && HasCount > 0)
		{
			Array.SetNumUninitialized(Need, EAllowShrinking::No);
			std::move_backward(Array.GetData(), Array.GetData() + OldNum, Array.GetData() + Need);
			Source = Array.GetData() + HasCount;
		}
		else if (!bInStorage)
		{
			Fresh.Reserve(Need);
			Fresh.SetNumUninitialized(Need, EAllowShrinking::No);
		}
		ElementType* const Out = bInStorage ? Array.GetData() : Fresh.GetData();
		// The writes stay behind the reads: at most HasCount elements are written beyond the old ones read.
		ElementType* Write = Out;
		const TConstArrayView<ElementType> Old(Source, OldNum);
		int32 Read = 0;
		for (int32 Index = 0; Index < Ids.Num();)
		{
			// No element of the array lies between consecutive ids, so their elements are written as one run.
			int32 End = Index + 1;
			while (End < Ids.Num() && Ids[End] == Ids[End - 1] + 1)
			{
				++End;
			}
			const int32 Next = LowerBoundFrom(Old, Read, Ids[Index], Key);
			Write = std::move(Source + Read, Source + Next, Write);
			const int32 Last = Ids[End - 1];
			Read = Last == TNumericLimits<int32>::Max() ? OldNum : LowerBoundFrom(Old, Next, Last + 1, Key);
			Write = AppendRun(Index, End, Write);
			Index = End;
		}
		Write = std::move(Source + Read, Source + OldNum, Write);
		if (bInStorage)
		{
			Array.SetNum(int32(Write - Out), EAllowShrinking::No);
		}
		else
		{
			Fresh.SetNum(int32(Write - Out), EAllowShrinking::No);
			Array = MoveTemp(Fresh);
		}
		return;
	}
	ElementType* Data = Array.GetData();
	const TConstArrayView<ElementType> Old(Data, OldNum);
	// (index into Ids, position in the compacted array) of each element to insert, ascending.
	TArray<TPair<int32, int32>> Inserts;
	int32 Read = LowerBoundFrom(Old, 0, Ids[0], Key);
	int32 Write = Read;
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		const int32 Id = Ids[Index];
		// Elements at and after Read have not moved yet.
		const int32 Next = LowerBoundFrom(Old, Read, Id, Key);
		if (Write != Read)
		{
			std::move(Data + Read, Data + Next, Data + Write);
		}
		Write += Next - Read;
		Read = Next;
		const bool bHas = Has(Index);
		if (Read < OldNum && Key(Data[Read]) == Id)
		{
			if (bHas)
			{
				Data[Write++] = Make(Index);
			}
			++Read;
		}
		else if (bHas)
		{
			Inserts.Emplace(Index, Write);
		}
	}
	if (Write != Read)
	{
		std::move(Data + Read, Data + OldNum, Data + Write);
		Array.SetNum(Write + (OldNum - Read), EAllowShrinking::No);
	}
	if (Inserts.IsEmpty())
	{
		return;
	}
	int32 End = Array.Num();
	Array.AddDefaulted(Inserts.Num());
	Data = Array.GetData();
	for (int32 Insert = Inserts.Num() - 1; Insert >= 0; --Insert)
	{
		const int32 Position = Inserts[Insert].Value;
		std::move_backward(Data + Position, Data + End, Data + End + Insert + 1);
		Data[Position + Insert] = Make(Inserts[Insert].Key);
		End = Position;
	}
}
} // namespace

void FTWHullPaintChange::AddEntry(FSide& Side, int32 Id, bool bSelected, const FTWTriangleSample* Sample,
								  const float* Weight) const
{
	uint8 Flags = bSelected ? FSide::SelectedFlag : 0;
	if (Weight)
	{
		Flags |= FSide::WeightedFlag;
		Side.Weights.Add(*Weight);
	}
	if (Sample)
	{
		Flags |= FSide::SampledFlag;
		if (Weight && Table.IsValid() && Sample->SourceTriangleId == Id && Table->IsMeshSampleAt(*Sample, *Weight))
		{
			Flags |= FSide::MeshSampleFlag;
		}
		else
		{
			Side.Samples.Add(*Sample);
		}
	}
	Side.Flags.Add(Flags);
}

int32 FTWHullPaintChange::AppendUnpaintedAssignments(TConstArrayView<int32> SortedIds, int32 From, int32 Bound,
													 const FTWTriangleSampleTable& Samples)
{
	int32 End = From;
	while (End < SortedIds.Num() && SortedIds[End] < Bound)
	{
		++End;
	}
	const int32 Count = End - From;
	Ids.Append(SortedIds.GetData() + From, Count);
	Before.Flags.AddZeroed(Count);
	const int32 FirstWeight = After.Weights.AddUninitialized(Count);
	const int32 FirstFlag = After.Flags.AddUninitialized(Count);
	float* const Weights = After.Weights.GetData() + FirstWeight;
	uint8* const Flags = After.Flags.GetData() + FirstFlag;
	constexpr uint8 Stored = FSide::SelectedFlag | FSide::SampledFlag | FSide::WeightedFlag;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const int32 Id = SortedIds[From + Index];
		const FTWTriangleSample& Sample = *Samples.Find(Id);
		Weights[Index] = 1.0f;
		if (Sample.SourceTriangleId == Id && Samples.IsMeshSampleAt(Sample, 1.0f))
		{
			Flags[Index] = Stored | FSide::MeshSampleFlag;
		}
		else
		{
			Flags[Index] = Stored;
			After.Samples.Add(Sample);
		}
	}
	return End;
}

void FTWHullPaintChange::AddEntry(FSide& Side, int32 Id, const FEntry& Entry) const
{
	AddEntry(Side, Id, Entry.bSelected, Entry.bSampled ? &Entry.Sample : nullptr, Entry.bWeighted ? &Entry.Weight : nullptr);
}

void FTWHullPaintChange::ResetEntries(FSide& Side, int32 Count)
{
	Side.Flags.Reset(Count);
	Side.Weights.Reset();
	Side.Samples.Reset();
}

FTWHullPaintChange::FEntry FTWHullPaintChange::ReadEntry(const FSide& Side, int32 Index, int32& WeightCursor,
														 int32& SampleCursor) const
{
	FEntry Entry;
	const uint8 Flags = Side.Flags[Index];
	Entry.bSelected = (Flags & FSide::SelectedFlag) != 0;
	if (Flags & FSide::WeightedFlag)
	{
		Entry.bWeighted = true;
		Entry.Weight = Side.Weights[WeightCursor++];
	}
	if (Flags & FSide::MeshSampleFlag)
	{
		Entry.bSampled = true;
		Entry.Sample = *Table->Find(Ids[Index]);
		Entry.Sample.PaintWeight = Entry.Weight;
	}
	else if (Flags & FSide::SampledFlag)
	{
		Entry.bSampled = true;
		Entry.Sample = Side.Samples[SampleCursor++];
	}
	return Entry;
}

FTWHullPaintChange::FTWHullPaintChange(const FTWHullDef& Hull, bool bKnownOrdered)
	: HullId(Hull.Id), bOrdered(bKnownOrdered || IsOrdered(Hull))
{
	CaptureScalars(Hull, Before);
	if (!bOrdered)
	{
		CaptureWholeArrays(Hull, Before);
	}
}

TUniquePtr<FTWHullPaintChange> FTWHullPaintChange::MakeAssignment(const FTWHullDef& Hull,
																  const TSharedRef<const FTWTriangleSampleTable>& InTable,
																  TConstArrayView<int32> InIds)
{
	// The assigned ids with a sample, ascending: the given ids themselves when they are so already.
	bool bAsGiven = true;
	for (int32 Index = 0; Index < InIds.Num() && bAsGiven; ++Index)
	{
		bAsGiven = (Index == 0 || InIds[Index - 1] < InIds[Index]) && InTable->Find(InIds[Index]);
	}
	TArray<int32> OwnIds;
	if (!bAsGiven)
	{
		OwnIds.Append(InIds.GetData(), InIds.Num());
		SortUnique(OwnIds);
		int32 Known = 0;
		for (const int32 Id : OwnIds)
		{
			if (InTable->Find(Id))
			{
				OwnIds[Known++] = Id;
			}
		}
		OwnIds.SetNum(Known, EAllowShrinking::No);
	}
	const TConstArrayView<int32> NewIds = bAsGiven ? InIds : TConstArrayView<int32>(OwnIds);

	TUniquePtr<FTWHullPaintChange> Change = MakeUnique<FTWHullPaintChange>(Hull);
	Change->Table = InTable;
	const FTWTriangleSampleTable& Samples = *InTable;
	const bool bWhole = Change->Before.bWholeArrays;
	const FSortedPaint Paint(Hull, Change->bOrdered, true);
	FSide& After = Change->After;
	const int32 Room = FMath::Max(Paint.Triangles.Num(), NewIds.Num());
	Change->Ids.Reserve(Room);
	Change->Before.Flags.Reserve(Room);
	Change->Before.Weights.Reserve(FMath::Min(Room, Hull.PaintWeights.Num()));
	After.Flags.Reserve(Room);
	After.Weights.Reserve(NewIds.Num());
	// One merge of the hull's sorted triangles, samples and weights with the assigned ids. A triangle is recorded
	// when its paint differs from the assignment's (selected, sampled with the table's sample and weighted 1.0 when
	// assigned, none of the three otherwise); with whole arrays, every triangle either side has.
	const TConstArrayView<int32> Triangles = Paint.Triangles;
	const TConstArrayView<FTWTriangleSample> HullSamples = Paint.Samples;
	const TConstArrayView<TPair<int32, float>> Weights = Paint.SortedWeights;
	int32 T = 0, S = 0, W = 0, N = 0;
	const float One = 1.0f;
	while (T < Triangles.Num() || S < HullSamples.Num() || W < Weights.Num() || N < NewIds.Num())
	{
		int32 HullId = TNumericLimits<int32>::Max();
		HullId = T < Triangles.Num() ? FMath::Min(HullId, Triangles[T]) : HullId;
		HullId = S < HullSamples.Num() ? FMath::Min(HullId, HullSamples[S].SourceTriangleId) : HullId;
		HullId = W < Weights.Num() ? FMath::Min(HullId, Weights[W].Key) : HullId;
		if (N < NewIds.Num() && NewIds[N] < HullId)
		{
			N = Change->AppendUnpaintedAssignments(NewIds, N, HullId, Samples);
			continue;
		}
		const int32 Id = N < NewIds.Num() ? FMath::Min(HullId, NewIds[N]) : HullId;
		const bool bSelected = T < Triangles.Num() && Triangles[T] == Id;
		T += bSelected ? 1 : 0;
		const FTWTriangleSample* Sample =
			S < HullSamples.Num() && HullSamples[S].SourceTriangleId == Id ? &HullSamples[S] : nullptr;
		// Of repeated samples of one id (data in no order) the first counts.
		while (S < HullSamples.Num() && HullSamples[S].SourceTriangleId == Id)
		{
			++S;
		}
		const float* Weight = W < Weights.Num() && Weights[W].Key == Id ? &Weights[W].Value : nullptr;
		W += Weight ? 1 : 0;
		const FTWTriangleSample* Target = N < NewIds.Num() && NewIds[N] == Id ? Samples.Find(Id) : nullptr;
		N += Target ? 1 : 0;
		const bool bDiffers = Target ? !bSelected || !Sample || !Weight || *Weight != 1.0f || !SameSample(*Sample, *Target)
									 : bSelected || Sample || Weight;
		if (!bDiffers && !bWhole)
		{
			continue;
		}
		Change->Ids.Add(Id);
		Change->AddEntry(Change->Before, Id, bSelected, Sample, Weight);
		Change->AddEntry(After, Id, Target != nullptr, Target, Target ? &One : nullptr);
	}
	After.WeightCount = NewIds.Num();
	After.bStale = false;
	After.UnmappedTriangleCount = 0;
	Change->bUnmappedChanged = !Hull.UnmappedPaintSamples.IsEmpty();
	if (bWhole)
	{
		After.bWholeArrays = true;
		After.Triangles.Append(NewIds.GetData(), NewIds.Num());
		After.PaintSamples.Reserve(NewIds.Num());
		for (const int32 Id : NewIds)
		{
			After.PaintSamples.Add(*Samples.Find(Id));
		}
	}
	// Only whole arrays record triangles that the assignment leaves as they were.
	if (bWhole)
	{
		Change->DropUnchangedEntries();
	}
	else
	{
		Change->TrimEntries();
	}
	return Change;
}

bool FTWHullPaintChange::IsInStrokeForm(const FTWHullDef& Hull, const FTWTriangleSampleTable& Table)
{
	const int32 NumSamples = Hull.PaintSamples.Num();
	const int32 NumTriangles = Hull.Triangles.Num();
	if (Hull.bStale || Hull.UnmappedTriangleCount != 0 || !Hull.UnmappedPaintSamples.IsEmpty() ||
		NumSamples != Hull.PaintWeights.Num())
	{
		return false;
	}
	// The samples ascend, each the table's at its own weight. The triangles are walked beside them, so a triangle
	// without a sample or a repeated one shows as one left behind.
	const FTWTriangleSample* const Samples = Hull.PaintSamples.GetData();
	const int32* const Triangles = Hull.Triangles.GetData();
	int32 T = 0;
	int64 PreviousId = TNumericLimits<int64>::Lowest();
	// The map visits its keys in the order they were added, the samples' order where a record or an assignment wrote
	// them: its entries (as many as the samples) are walked beside the samples while each is its sample's id and weight.
	TMap<int32, float>::TConstIterator Weight = Hull.PaintWeights.CreateConstIterator();
	bool bWeightsInStep = true;
	for (int32 Index = 0; Index < NumSamples; ++Index)
	{
		const FTWTriangleSample& Sample = Samples[Index];
		const int32 Id = Sample.SourceTriangleId;
		// Past the last triangle none is left behind and none is selected.
		const bool bTrianglesLeft = T < NumTriangles;
		const int32 Triangle = bTrianglesLeft ? Triangles[T] : TNumericLimits<int32>::Max();
		const bool bSelected = bTrianglesLeft & (Triangle == Id);
		// The conditions joined without a branch between them, as each of the hull's samples meets them all.
		if (!((PreviousId < Id) & (Triangle >= Id) & (bSelected == (Sample.PaintWeight >= 0.5f)) &
			  Table.IsMeshSampleAt(Sample, Sample.PaintWeight)))
		{
			return false;
		}
		PreviousId = Id;
		T += bSelected ? 1 : 0;
		bWeightsInStep &= (Weight.Key() == Id) & (Weight.Value() == Sample.PaintWeight);
		++Weight;
	}
	if (T != NumTriangles)
	{
		return false;
	}
	if (bWeightsInStep)
	{
		return true;
	}
	// The weights' keys are unique and as many as the samples' ids: each weight must be its id's sample's. Each entry
	// is tried against the sample after the last one found before a search.
	const TConstArrayView<FTWTriangleSample> SampleView = Hull.PaintSamples;
	int32 Next = 0;
	for (const TPair<int32, float>& Entry : Hull.PaintWeights)
	{
		if (Next >= NumSamples || Samples[Next].SourceTriangleId != Entry.Key)
		{
			Next = LowerBoundFrom(SampleView, 0, Entry.Key, SampleKey);
		}
		if (Next == NumSamples || Samples[Next].SourceTriangleId != Entry.Key || Samples[Next].PaintWeight != Entry.Value)
		{
			return false;
		}
		++Next;
	}
	return true;
}

bool FTWHullPaintChange::IsInAssignmentForm(const FTWHullDef& Hull, const FTWTriangleSampleTable& Table)
{
	const int32 Count = Hull.Triangles.Num();
	if (Hull.bStale || Hull.UnmappedTriangleCount != 0 || !Hull.UnmappedPaintSamples.IsEmpty() ||
		Hull.PaintSamples.Num() != Count || Hull.PaintWeights.Num() != Count)
	{
		return false;
	}
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FTWTriangleSample& Sample = Hull.PaintSamples[Index];
		if ((Index > 0 && Hull.Triangles[Index - 1] >= Hull.Triangles[Index]) ||
			Sample.SourceTriangleId != Hull.Triangles[Index] || !Table.IsMeshSampleAt(Sample, 1.0f))
		{
			return false;
		}
	}
	// As many weights as triangles, each of a triangle at 1.0: the weights are the triangles' (a map's keys are unique).
	// The map visits its keys in the order they were added, ascending where an assignment or a record wrote them, so
	// the search goes on from the last key's place while they ascend.
	const TConstArrayView<int32> Triangles = Hull.Triangles;
	int32 Cursor = 0, LastKey = TNumericLimits<int32>::Min();
	for (const TPair<int32, float>& Entry : Hull.PaintWeights)
	{
		Cursor = LowerBoundFrom(Triangles, Entry.Key >= LastKey ? Cursor : 0, Entry.Key, TriangleKey);
		LastKey = Entry.Key;
		if (Entry.Value != 1.0f || Cursor == Count || Triangles[Cursor] != Entry.Key)
		{
			return false;
		}
	}
	return true;
}

template <typename PaintFn>
TUniquePtr<FTWHullPaintChange> FTWHullPaintChange::MakeStrokeWith(const FTWHullDef& Hull,
																  const TSharedRef<const FTWTriangleSampleTable>& InTable,
																  TConstArrayView<int32> SortedIds, PaintFn&& PaintOf)
{
	check(Hull.UnmappedPaintSamples.IsEmpty() && Hull.UnmappedTriangleCount == 0 && !Hull.bStale);
	TUniquePtr<FTWHullPaintChange> Change = MakeUnique<FTWHullPaintChange>(Hull, true);
	Change->Table = InTable;
	FSide& Before = Change->Before;
	FSide& After = Change->After;
	// The ids, both sides' flags and weights get room for every id and are written in place, then cut to the entries
	// kept: added one at a time, a stroke over a dense mesh costs a call per array and triangle.
	const int32 Count = SortedIds.Num();
	const int32 NumSamples = Hull.PaintSamples.Num();
	Change->Ids.SetNumUninitialized(Count);
	Before.Flags.SetNumUninitialized(Count);
	Before.Weights.SetNumUninitialized(FMath::Min(Count, NumSamples));
	After.Flags.SetNumUninitialized(Count);
	After.Weights.SetNumUninitialized(Count);
	int32* const OutIds = Change->Ids.GetData();
	uint8* const BeforeFlags = Before.Flags.GetData();
	uint8* const AfterFlags = After.Flags.GetData();
	float* const BeforeWeights = Before.Weights.GetData();
	float* const AfterWeights = After.Weights.GetData();
	int32 Kept = 0, BeforeWeightsKept = 0, AfterWeightsKept = 0;
	int32 AfterWeightCount = Hull.PaintWeights.Num();
	After.bStale = false;
	After.UnmappedTriangleCount = 0;
	const FTWTriangleSampleTable& MeshSamples = *InTable;
	const TConstArrayView<FTWTriangleSample> Samples = Hull.PaintSamples;
	const FTWTriangleSample* const SampleData = Samples.GetData();
	const int32* const Ids = SortedIds.GetData();
	constexpr uint8 ContentFlags = FSide::SelectedFlag | FSide::SampledFlag | FSide::WeightedFlag;
	constexpr uint8 MeshSampled = FSide::WeightedFlag | FSide::SampledFlag | FSide::MeshSampleFlag;
	int32 SampleCursor = 0;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const int32 Id = Ids[Index];
		check(Index == 0 || Ids[Index - 1] < Id);
		// The ids ascend, so the samples are walked once: the next sample is tried before a search from it.
		if (SampleCursor < NumSamples && SampleData[SampleCursor].SourceTriangleId < Id)
		{
			++SampleCursor;
			if (SampleCursor < NumSamples && SampleData[SampleCursor].SourceTriangleId < Id)
			{
				SampleCursor = LowerBoundFrom(Samples, SampleCursor, Id, SampleKey);
			}
		}
		// In the stroke form a weighted triangle's sample is the table's at its weight, and the selected triangles
		// are the ids weighted 0.5 or more: the sample alone gives the whole before entry, as AddEntry writes it.
		const FTWTriangleSample* Sample =
			SampleCursor < NumSamples && SampleData[SampleCursor].SourceTriangleId == Id ? SampleData + SampleCursor : nullptr;
		const uint8 Was = Sample ? MeshSampled | (Sample->PaintWeight >= 0.5f ? FSide::SelectedFlag : 0) : 0;
		AfterWeightCount -= Sample ? 1 : 0;

		const FStrokePaint Paint = PaintOf(Id);
		uint8 Flags = Paint.bSelected ? FSide::SelectedFlag : 0;
		if (Paint.bWeighted)
		{
			Flags |= FSide::WeightedFlag;
			++AfterWeightCount;
			if (MeshSamples.Find(Id))
			{
				Flags |= FSide::SampledFlag | FSide::MeshSampleFlag;
			}
		}
		// An entry whose sides are equal is not kept, as DropUnchangedEntries would drop it: both sides' samples are
		// the table's, so they are equal when the weights are.
		if ((Was & ContentFlags) == (Flags & ContentFlags) && (!Paint.bWeighted || Sample->PaintWeight == Paint.Weight))
		{
			continue;
		}
		OutIds[Kept] = Id;
		BeforeFlags[Kept] = Was;
		AfterFlags[Kept] = Flags;
		++Kept;
		if (Sample)
		{
			BeforeWeights[BeforeWeightsKept++] = Sample->PaintWeight;
		}
		if (Paint.bWeighted)
		{
			AfterWeights[AfterWeightsKept++] = Paint.Weight;
		}
	}
	After.WeightCount = AfterWeightCount;
	Change->Ids.SetNum(Kept, EAllowShrinking::No);
	Before.Flags.SetNum(Kept, EAllowShrinking::No);
	After.Flags.SetNum(Kept, EAllowShrinking::No);
	Before.Weights.SetNum(BeforeWeightsKept, EAllowShrinking::No);
	After.Weights.SetNum(AfterWeightsKept, EAllowShrinking::No);
	Change->TrimEntries();
	return Change;
}

TUniquePtr<FTWHullPaintChange> FTWHullPaintChange::MakeStroke(const FTWHullDef& Hull,
															  const TSharedRef<const FTWTriangleSampleTable>& InTable,
															  TConstArrayView<int32> SortedIds,
															  TFunctionRef<FStrokePaint(int32 Id)> PaintOf)
{
	return MakeStrokeWith(Hull, InTable, SortedIds, PaintOf);
}

TUniquePtr<FTWHullPaintChange> FTWHullPaintChange::MakeStroke(const FTWHullDef& Hull,
															  const TSharedRef<const FTWTriangleSampleTable>& InTable,
															  TConstArrayView<int32> SortedIds, const FStrokePaint& Paint)
{
	return MakeStrokeWith(Hull, InTable, SortedIds, [&Paint](int32) { return Paint; });
}

TUniquePtr<FTWHullPaintChange> FTWHullPaintChange::MakeStroke(const FTWHullDef& Hull,
															  const TSharedRef<const FTWTriangleSampleTable>& InTable,
															  TConstArrayView<int32> InIds, const TSet<int32>& Selected,
															  const TMap<int32, float>& Weights)
{
	TArray<int32> SortedIds(InIds.GetData(), InIds.Num());
	TW::SortUniqueTriangleIds(SortedIds);
	return MakeStrokeWith(Hull, InTable, SortedIds,
						  [&Selected, &Weights](int32 Id)
						  {
							  FStrokePaint Paint;
							  Paint.bSelected = Selected.Contains(Id);
							  if (const float* Weight = Weights.Find(Id))
							  {
								  Paint.bWeighted = true;
								  Paint.Weight = *Weight;
							  }
							  return Paint;
						  });
}

void FTWHullPaintChange::DropUnchangedEntries()
{
	// Compacts in place: the kept entries of each side are written at or before where they are read.
	FSide* const Sides[2] = {&Before, &After};
	int32 ReadWeights[2] = {0, 0}, ReadSamples[2] = {0, 0};
	int32 KeptWeights[2] = {0, 0}, KeptSamples[2] = {0, 0};
	constexpr uint8 ContentFlags = FSide::SelectedFlag | FSide::SampledFlag | FSide::WeightedFlag;
	int32 Kept = 0;
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		const float* EntryWeights[2] = {nullptr, nullptr};
		const FTWTriangleSample* StoredSamples[2] = {nullptr, nullptr};
		uint8 Flags[2];
		for (int32 SideIndex = 0; SideIndex < 2; ++SideIndex)
		{
			const FSide& Side = *Sides[SideIndex];
			Flags[SideIndex] = Side.Flags[Index];
			if (Flags[SideIndex] & FSide::WeightedFlag)
			{
				EntryWeights[SideIndex] = &Side.Weights[ReadWeights[SideIndex]++];
			}
			if ((Flags[SideIndex] & FSide::SampledFlag) && !(Flags[SideIndex] & FSide::MeshSampleFlag))
			{
				StoredSamples[SideIndex] = &Side.Samples[ReadSamples[SideIndex]++];
			}
		}
		bool bSame =
			(Flags[0] & ContentFlags) == (Flags[1] & ContentFlags) && (!EntryWeights[0] || *EntryWeights[0] == *EntryWeights[1]);
		if (bSame && (Flags[0] & FSide::SampledFlag))
		{
			// A table sample equals a stored one when the stored one is the table's at the same weight.
			if (StoredSamples[0] && StoredSamples[1])
			{
				bSame = SameSample(*StoredSamples[0], *StoredSamples[1]);
			}
			else if (StoredSamples[0] || StoredSamples[1])
			{
				const FTWTriangleSample& Stored = StoredSamples[0] ? *StoredSamples[0] : *StoredSamples[1];
				bSame = Stored.SourceTriangleId == Ids[Index] && Table->IsMeshSampleAt(Stored, *EntryWeights[0]);
			}
		}
		if (bSame)
		{
			continue;
		}
		Ids[Kept] = Ids[Index];
		for (int32 SideIndex = 0; SideIndex < 2; ++SideIndex)
		{
			FSide& Side = *Sides[SideIndex];
			Side.Flags[Kept] = Flags[SideIndex];
			if (EntryWeights[SideIndex])
			{
				Side.Weights[KeptWeights[SideIndex]++] = *EntryWeights[SideIndex];
			}
			if (StoredSamples[SideIndex])
			{
				const int32 To = KeptSamples[SideIndex]++;
				if (&Side.Samples[To] != StoredSamples[SideIndex])
				{
					Side.Samples[To] = *StoredSamples[SideIndex];
				}
			}
		}
		++Kept;
	}
	Ids.SetNum(Kept);
	for (int32 SideIndex = 0; SideIndex < 2; ++SideIndex)
	{
		FSide& Side = *Sides[SideIndex];
		Side.Flags.SetNum(Kept);
		Side.Weights.SetNum(KeptWeights[SideIndex]);
		Side.Samples.SetNum(KeptSamples[SideIndex]);
	}
	TrimEntries();
}

void FTWHullPaintChange::TrimEntries()
{
	Ids.Shrink();
	for (FSide* Side : {&Before, &After})
	{
		Side->Flags.Shrink();
		Side->Weights.Shrink();
		Side->Samples.Shrink();
	}
	bool bRefersToTable = false;
	for (int32 Index = 0; Index < Ids.Num() && !bRefersToTable; ++Index)
	{
		bRefersToTable = ((Before.Flags[Index] | After.Flags[Index]) & FSide::MeshSampleFlag) != 0;
	}
	if (!bRefersToTable)
	{
		Table.Reset();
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
	Side.WeightCount = Hull.PaintWeights.Num();
}

FTWHullPaintChange::FSortedPaint::FSortedPaint(const FTWHullDef& Hull, bool bKnownOrdered, bool bSortWeights)
	: Weights(Hull.PaintWeights), bWeightsSorted(bSortWeights)
{
	if (bSortWeights)
	{
		SortedWeights.Reserve(Hull.PaintWeights.Num());
		for (const TPair<int32, float>& Entry : Hull.PaintWeights)
		{
			SortedWeights.Add(Entry);
		}
		const auto ByKey = [](const TPair<int32, float>& A, const TPair<int32, float>& B) { return A.Key < B.Key; };
		if (!std::is_sorted(SortedWeights.GetData(), SortedWeights.GetData() + SortedWeights.Num(), ByKey))
		{
			SortedWeights.Sort(ByKey);
		}
	}
	if (bKnownOrdered)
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

const float* FTWHullPaintChange::FSortedPaint::FindWeight(int32 Id, int32& Cursor) const
{
	if (!bWeightsSorted)
	{
		return Weights.IsEmpty() ? nullptr : Weights.Find(Id);
	}
	Cursor = LowerBoundFrom(TConstArrayView<TPair<int32, float>>(SortedWeights), Cursor, Id,
							[](const TPair<int32, float>& Entry) { return Entry.Key; });
	return Cursor < SortedWeights.Num() && SortedWeights[Cursor].Key == Id ? &SortedWeights[Cursor].Value : nullptr;
}

void FTWHullPaintChange::CaptureEntries(const FSortedPaint& Paint, TConstArrayView<int32> SortedIds, FSide& Out) const
{
	Out.Flags.Reserve(Out.Flags.Num() + SortedIds.Num());
	// The ids come in ascending order, so the look-ups walk the hull's arrays once.
	int32 TriangleCursor = 0, SampleCursor = 0, WeightCursor = 0;
	for (const int32 Id : SortedIds)
	{
		TriangleCursor = LowerBoundFrom(Paint.Triangles, TriangleCursor, Id, TriangleKey);
		SampleCursor = LowerBoundFrom(Paint.Samples, SampleCursor, Id, SampleKey);
		const bool bSelected = TriangleCursor < Paint.Triangles.Num() && Paint.Triangles[TriangleCursor] == Id;
		const FTWTriangleSample* Sample = SampleCursor < Paint.Samples.Num() && Paint.Samples[SampleCursor].SourceTriangleId == Id
											  ? &Paint.Samples[SampleCursor]
											  : nullptr;
		AddEntry(Out, Id, bSelected, Sample, Paint.FindWeight(Id, WeightCursor));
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
	// Many ids compared with the hull's weights are looked up in one walk over them sorted, few by hashing.
	const bool bSortWeights = int64(Sorted.Num()) * 8 >= int64(Hull.PaintWeights.Num()) && Hull.PaintWeights.Num() > 0;
	const FSortedPaint Paint(Hull, IsOrdered(Hull), bSortWeights);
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
		for (const int32 Index : Order)
		{
			SortedIds.Add(Ids[Index]);
		}
		ResetEntries(Before, Ids.Num());
		for (int32 Index = 0; Index < Order.Num(); ++Index)
		{
			AddEntry(Before, SortedIds[Index], Entries[Order[Index]]);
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
	MergeSides(Before, Triangles, Samples);
	Before.bWholeArrays = true;
	Before.Triangles = MoveTemp(Triangles);
	Before.PaintSamples = MoveTemp(Samples);
}

bool FTWHullPaintChange::Finish(const FTWHullDef& Hull)
{
	CaptureScalars(Hull, After);
	ResetEntries(After, Ids.Num());
	const bool bSortWeights = int64(Ids.Num()) * 8 >= int64(Hull.PaintWeights.Num()) && Hull.PaintWeights.Num() > 0;
	CaptureEntries(FSortedPaint(Hull, IsOrdered(Hull), bSortWeights), Ids, After);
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

void FTWHullPaintChange::FSideReader::Seek(int32 Index)
{
	const auto Weighted = [](uint8 Flags) { return (Flags & FSide::WeightedFlag) ? 1 : 0; };
	const auto Stored = [](uint8 Flags) { return (Flags & FSide::SampledFlag) && !(Flags & FSide::MeshSampleFlag) ? 1 : 0; };
	for (; At < Index; ++At)
	{
		WeightsBefore += Weighted(Side.Flags[At]);
		SamplesBefore += Stored(Side.Flags[At]);
	}
	while (At > Index)
	{
		--At;
		WeightsBefore -= Weighted(Side.Flags[At]);
		SamplesBefore -= Stored(Side.Flags[At]);
	}
}

float FTWHullPaintChange::FSideReader::GetWeight(int32 Index)
{
	Seek(Index);
	return Side.Weights[WeightsBefore];
}

const FTWTriangleSample& FTWHullPaintChange::FSideReader::GetStoredSample(int32 Index)
{
	Seek(Index);
	return Side.Samples[SamplesBefore];
}

void FTWHullPaintChange::MergeSides(const FSide& Side, TArray<int32>& Triangles, TArray<FTWTriangleSample>& Samples) const
{
	const auto IsSelected = [&](int32 Index) { return (Side.Flags[Index] & FSide::SelectedFlag) != 0; };
	MergeSorted(
		Triangles, Ids, TriangleKey, IsSelected, [&](int32 Index) { return Ids[Index]; },
		[&](int32 First, int32 End, int32* Out)
		{
			for (int32 Index = First; Index < End; ++Index)
			{
				if (IsSelected(Index))
				{
					*Out++ = Ids[Index];
				}
			}
			return Out;
		});
	// The sample merge reads the entries forward, then (inserting from the back) backward.
	FSideReader Reader(Side);
	const auto MakeSample = [&](int32 Index)
	{
		if (!(Side.Flags[Index] & FSide::MeshSampleFlag))
		{
			return Reader.GetStoredSample(Index);
		}
		FTWTriangleSample Sample = *Table->Find(Ids[Index]);
		Sample.PaintWeight = Reader.GetWeight(Index);
		return Sample;
	};
	// The runs come in id order and cover every entry, so two cursors walk their weights and stored samples.
	int32 RunEnd = 0, RunWeight = 0, RunSample = 0;
	MergeSorted(
		Samples, Ids, SampleKey, [&](int32 Index) { return (Side.Flags[Index] & FSide::SampledFlag) != 0; }, MakeSample,
		[&](int32 First, int32 End, FTWTriangleSample* Out)
		{
			check(First == RunEnd && End <= Ids.Num());
			RunEnd = End;
			// The side's arrays are read without range checks: a dense mesh's run holds a million entries, and the
			// flags say how many weights and stored samples there are.
			const uint8* Flags = Side.Flags.GetData();
			const float* Weights = Side.Weights.GetData();
			const FTWTriangleSample* Stored = Side.Samples.GetData();
			const int32* RunIds = Ids.GetData();
			const FTWTriangleSampleTable* MeshSamples = Table.Get();
			for (int32 Index = First; Index < End; ++Index)
			{
				const uint8 EntryFlags = Flags[Index];
				const float Weight = (EntryFlags & FSide::WeightedFlag) ? Weights[RunWeight++] : 0.0f;
				if (EntryFlags & FSide::MeshSampleFlag)
				{
					*Out = *MeshSamples->Find(RunIds[Index]);
					Out->PaintWeight = Weight;
					++Out;
				}
				else if (EntryFlags & FSide::SampledFlag)
				{
					*Out++ = Stored[RunSample++];
				}
			}
			return Out;
		});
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
		MergeSides(Side, Hull.Triangles, Hull.PaintSamples);
	}
	// The side's weights are in id order, one per weighted entry.
	int32 WeightIndex = 0;
	if (Side.Weights.Num() == Side.WeightCount && Hull.PaintWeights.Num() <= 2 * Ids.Num())
	{
		// Every weight of the side is recorded, and they are many against the hull's: the map is rebuilt, in the
		// storage it has.
		Hull.PaintWeights.Reset();
		Hull.PaintWeights.Reserve(Side.WeightCount);
		for (int32 Index = 0; Index < Ids.Num(); ++Index)
		{
			if (Side.Flags[Index] & FSide::WeightedFlag)
			{
				Hull.PaintWeights.Add(Ids[Index], Side.Weights[WeightIndex++]);
			}
		}
	}
	else
	{
		for (int32 Index = 0; Index < Ids.Num(); ++Index)
		{
			if (Side.Flags[Index] & FSide::WeightedFlag)
			{
				Hull.PaintWeights.Add(Ids[Index], Side.Weights[WeightIndex++]);
			}
			else
			{
				Hull.PaintWeights.Remove(Ids[Index]);
			}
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
