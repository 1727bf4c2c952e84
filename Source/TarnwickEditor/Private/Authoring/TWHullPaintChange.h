// FTWHullPaintChange: the undo record of a paint or selection edit of one hull of a UTWAuthoringData. It holds only the
// triangles whose paint the edit changed (selected or not, their sample and weight before and after) and the hull's
// small paint fields, so its memory and its undo follow the size of the edit, not of the hull. A sample that is the
// mesh's own sample of its triangle at the triangle's weight (what painting and selection edits write) is not copied:
// the record refers to the editor's shared sample table, which it keeps alive. Replaying a side merges the recorded
// triangles into the hull's sorted triangle and sample arrays in place. A side whose triangles or samples are not
// sorted by id (data older than that rule) is recorded as whole arrays instead. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Misc/Change.h"

class FTWTriangleSampleTable;
class UTWAuthoringData;

class FTWHullPaintChange : public FCommandChange
{
public:
	// One triangle's paint on one side of the edit: in the hull's triangles, its sample, its weight.
	struct FEntry
	{
		bool bSelected = false;
		bool bSampled = false;
		bool bWeighted = false;
		float Weight = 0.0f;
		FTWTriangleSample Sample;
	};

	// Starts a record of Hull's paint as it is now; Record adds the triangles an edit touches before it makes it.
	// bKnownOrdered: the caller knows Hull's triangles and samples are sorted by id, so they are not checked.
	explicit FTWHullPaintChange(const FTWHullDef& Hull, bool bKnownOrdered = false);

	// The record of replacing Hull's paint by the source triangles Ids (any order, duplicates and ids without a sample
	// dropped) at weight 1.0 with the samples of Table, as FTWHullDef::AssignPaint does with the sample map of the
	// same mesh; Hull is not changed. Cost: one merge of the hull's sorted paint with the sorted ids, without hashing.
	static TUniquePtr<FTWHullPaintChange>
	MakeAssignment(const FTWHullDef& Hull, const TSharedRef<const FTWTriangleSampleTable>& Table, TConstArrayView<int32> Ids);

	// The record of an edit that turned the paint of OldPaint (the hull's paint fields before the edit, moved out of it)
	// into that of Hull. Cost: a merge of the sorted triangles and samples of both and a look-up per weight.
	static TUniquePtr<FTWHullPaintChange> MakeDiff(const FTWHullDef& OldPaint, const FTWHullDef& Hull);
	// The paint a stroke leaves on one triangle: whether it is selected, and its weight when it has one.
	struct FStrokePaint
	{
		bool bSelected = false;
		bool bWeighted = false;
		float Weight = 0.0f;
	};
	// Whether Hull is in the form the end of a stroke writes, so that a stroke's record needs only the triangles it
	// changed: not stale, no unmapped paint; samples sorted by id, one per weight, each the table's sample of its id
	// carried at the id's weight; the triangles sorted, each with a sample, and exactly the ids weighted 0.5 or more
	// (the weight at which a stamp selects). Cost: one pass over the samples and one over the weights, without hashing
	// where the weights were added in id order.
	static bool IsInStrokeForm(const FTWHullDef& Hull, const FTWTriangleSampleTable& Table);
	// Whether Hull is in the form an assignment writes (FTWHullDef::AssignPaint with the sample map of the table's
	// mesh), a special case of the stroke form: not stale, no unmapped paint; the triangles sorted, each weighted 1.0
	// and sampled with the table's sample, and nothing else weighted or sampled. Cost: one pass over the triangles,
	// samples and weights, without hashing.
	static bool IsInAssignmentForm(const FTWHullDef& Hull, const FTWTriangleSampleTable& Table);
	// The record of a stroke that ends with PaintOf(Id) on the triangles SortedIds (ascending and unique), the only ones
	// it changed: each is selected and weighted as PaintOf says and, when weighted, sampled with Table's sample at its
	// weight, as the end of a stroke writes the whole hull. Hull must be in the stroke form (IsInStrokeForm, not
	// checked); it is not changed. Cost: the triangles of SortedIds, with one call of PaintOf each and a walk of the
	// hull's sorted samples.
	static TUniquePtr<FTWHullPaintChange> MakeStroke(const FTWHullDef& Hull,
													 const TSharedRef<const FTWTriangleSampleTable>& Table,
													 TConstArrayView<int32> SortedIds,
													 TFunctionRef<FStrokePaint(int32 Id)> PaintOf);
	// The same with Paint on every triangle of SortedIds, as a box or lasso pick paints them.
	static TUniquePtr<FTWHullPaintChange> MakeStroke(const FTWHullDef& Hull,
													 const TSharedRef<const FTWTriangleSampleTable>& Table,
													 TConstArrayView<int32> SortedIds, const FStrokePaint& Paint);
	// The same with the paint Selected and Weights (the stroke's working copy) on the triangles Ids (any order,
	// duplicates dropped).
	static TUniquePtr<FTWHullPaintChange> MakeStroke(const FTWHullDef& Hull,
													 const TSharedRef<const FTWTriangleSampleTable>& Table,
													 TConstArrayView<int32> Ids, const TSet<int32>& Selected,
													 const TMap<int32, float>& Weights);
	// Moves the paint fields (triangles, samples, weights, unmapped samples and counts, stale flag) out of Hull.
	static FTWHullDef TakePaint(FTWHullDef& Hull);

	// Remembers the current paint of the triangles Ids of Hull (the hull given at construction, before the edit). The
	// edit may change only triangles recorded here (and the hull's bStale, UnmappedTriangleCount and
	// UnmappedPaintSamples).
	void Record(const FTWHullDef& Hull, TConstArrayView<int32> Ids);
	// Takes the after side from Hull (after the edit) and drops the triangles the edit left as they were. Returns
	// whether anything changed.
	bool Finish(const FTWHullDef& Hull);

	// Writes the after side (Apply) or the before side (Revert) into the hull of Object's hulls with the recorded id.
	void Apply(UObject* Object) override;
	void Revert(UObject* Object) override;
	FString ToString() const override { return TEXT("FTWHullPaintChange"); }
	// Not marked override: the engine's FChange declares GetSize from 5.7 on, and the class builds on 5.6 too.
	virtual SIZE_T GetSize() const;

	// Writes one side into Hull directly (the hull must hold the other side).
	void ApplyTo(FTWHullDef& Hull, bool bAfter) const;
	const FGuid& GetHullId() const { return HullId; }
	int32 GetChangedTriangleCount() const { return Ids.Num(); }
	// The source triangle ids whose paint the edit changed, sorted.
	TConstArrayView<int32> GetChangedTriangleIds() const { return Ids; }
	// Whether the changed triangle GetChangedTriangleIds()[ChangedIndex] is in the hull's triangles after the edit, or
	// before it.
	bool IsChangedTriangleSelectedAfter(int32 ChangedIndex) const
	{
		return (After.Flags[ChangedIndex] & FSide::SelectedFlag) != 0;
	}
	bool IsChangedTriangleSelectedBefore(int32 ChangedIndex) const
	{
		return (Before.Flags[ChangedIndex] & FSide::SelectedFlag) != 0;
	}
	// Whether the edit changed anything.
	bool HasChanges() const;
	// Whether the edit changed what a fit reads: which triangles are selected, or the stale state.
	bool ChangesFitInputs() const;

private:
	// A side's entries, one per id of Ids, stored by field so that a side of unselected, unsampled triangles costs a
	// byte each: the flags of every entry, then the weights of the weighted ones and the samples of the sampled ones
	// that are not the table's, in id order. MeshSampleFlag comes with SampledFlag and WeightedFlag: the sample is the
	// table's sample of the id with the entry's weight as its PaintWeight.
	struct FSide
	{
		static constexpr uint8 SelectedFlag = 1;
		static constexpr uint8 SampledFlag = 2;
		static constexpr uint8 WeightedFlag = 4;
		static constexpr uint8 MeshSampleFlag = 8;
		TArray<uint8> Flags;
		TArray<float> Weights;
		TArray<FTWTriangleSample> Samples;
		// The entries of the hull's PaintWeights on this side: when all of them are recorded, replaying the side
		// rebuilds the map instead of editing it entry by entry.
		int32 WeightCount = 0;
		bool bStale = false;
		int32 UnmappedTriangleCount = 0;
		TArray<FTWTriangleSample> UnmappedPaintSamples;
		// Whole arrays, for a side whose triangles or samples are not sorted by id.
		bool bWholeArrays = false;
		TArray<int32> Triangles;
		TArray<FTWTriangleSample> PaintSamples;
	};
	// MakeStroke with PaintOf any callable of an id that returns its FStrokePaint.
	template <typename PaintFn>
	static TUniquePtr<FTWHullPaintChange> MakeStrokeWith(const FTWHullDef& Hull,
														 const TSharedRef<const FTWTriangleSampleTable>& Table,
														 TConstArrayView<int32> SortedIds, PaintFn&& PaintOf);
	static void CaptureScalars(const FTWHullDef& Hull, FSide& Side);
	// Appends an entry to Side, referring to the table for a sample that is the table's at the entry's weight.
	void AddEntry(FSide& Side, int32 Id, bool bSelected, const FTWTriangleSample* Sample, const float* Weight) const;
	void AddEntry(FSide& Side, int32 Id, const FEntry& Entry) const;
	// Records the ids SortedIds[From..) below Bound, which the hull does not paint at all, as an assignment paints them:
	// unpainted before, selected at weight 1.0 with Samples' sample after (Samples is the record's table). Returns the
	// index of the first id not taken.
	int32 AppendUnpaintedAssignments(TConstArrayView<int32> SortedIds, int32 From, int32 Bound,
									 const FTWTriangleSampleTable& Samples);
	// Empties a side's entries, keeping room for Count.
	static void ResetEntries(FSide& Side, int32 Count);
	// The entry at Index of Side; reads go in ascending Index, each side with its own two cursors (from 0).
	FEntry ReadEntry(const FSide& Side, int32 Index, int32& WeightCursor, int32& SampleCursor) const;
	// A hull's triangles and samples sorted by id (the hull's own arrays when they are) and its weights, for look-ups;
	// with bSortWeights also the weights as pairs sorted by id, for look-ups in ascending order without hashing.
	struct FSortedPaint
	{
		FSortedPaint(const FTWHullDef& Hull, bool bKnownOrdered, bool bSortWeights);
		// The weight of Id or null; with sorted weights the ids must ascend from one call to the next.
		const float* FindWeight(int32 Id, int32& Cursor) const;
		TConstArrayView<int32> Triangles;
		TConstArrayView<FTWTriangleSample> Samples;
		const TMap<int32, float>& Weights;
		TArray<int32> SortedTriangles;
		TArray<FTWTriangleSample> SortedSamples;
		bool bWeightsSorted = false;
		TArray<TPair<int32, float>> SortedWeights;
	};
	// Appends the paint of each of the ascending ids SortedIds in Paint to Out.
	void CaptureEntries(const FSortedPaint& Paint, TConstArrayView<int32> SortedIds, FSide& Out) const;
	static void CaptureWholeArrays(const FTWHullDef& Hull, FSide& Side);
	// Finds where an entry's weight and stored sample sit in a side's arrays by counting the flags from the entry it
	// read last, so a run of reads in ascending (or descending) order walks the flags once without an index array.
	struct FSideReader
	{
		explicit FSideReader(const FSide& InSide) : Side(InSide) {}
		float GetWeight(int32 Index);
		const FTWTriangleSample& GetStoredSample(int32 Index);

	private:
		void Seek(int32 Index);
		const FSide& Side;
		int32 At = 0;
		int32 WeightsBefore = 0;
		int32 SamplesBefore = 0;
	};
	// Writes the side's recorded triangles and samples into sorted arrays that hold the other side.
	void MergeSides(const FSide& Side, TArray<int32>& Triangles, TArray<FTWTriangleSample>& Samples) const;
	// Rebuilds the before side's arrays from the hull after the edit when only the after side is unsorted.
	void RebuildBeforeArrays(const FTWHullDef& AfterHull);
	// Drops the triangles whose two sides are equal, then trims the entries.
	void DropUnchangedEntries();
	// Gives back the entries' slack, and lets go of the table when no entry refers to it.
	void TrimEntries();

	FGuid HullId;
	// Whether the hull's triangles and samples were sorted by id when the record started.
	bool bOrdered = false;
	bool bUnmappedChanged = false;
	// The samples MeshSampleFlag entries refer to; null when none do.
	TSharedPtr<const FTWTriangleSampleTable> Table;
	// Sorted, unique.
	TArray<int32> Ids;
	FSide Before;
	FSide After;
};

namespace TW
{
// The hull with Id in Data's hulls, or null.
FTWHullDef* FindHullById(UTWAuthoringData& Data, const FGuid& Id);
} // namespace TW
