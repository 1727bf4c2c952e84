// The paint undo record: replaying either side lands exactly on the hull before or after the edit, and the record
// holds only the triangles the edit changed.
#include "Authoring/TWHullPaintChange.h"
#include "Authoring/TWTriangleIdSet.h"
#include "Authoring/TWTriangleSampleTable.h"

#include "TWHullTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
FTWTriangleSample SampleOf(int32 Id, float Weight = 1.0f)
{
	FTWTriangleSample Sample;
	Sample.SourceTriangleId = Id;
	Sample.Centroid = FVector(Id, 2.0 * Id, 1.0);
	Sample.Normal = FVector(0.0, 0.0, 1.0);
	Sample.PaintWeight = Weight;
	return Sample;
}

// Samples for the source triangles 0..Count-1.
TMap<int32, FTWTriangleSample> SampleMapOf(int32 Count)
{
	TMap<int32, FTWTriangleSample> Map;
	for (int32 Id = 0; Id < Count; ++Id)
		Map.Add(Id, SampleOf(Id));
	return Map;
}

// The map's samples as the table that records refer to.
TSharedRef<const FTWTriangleSampleTable> TableOf(const TMap<int32, FTWTriangleSample>& Map)
{
	TArray<FTWTriangleSample> Samples;
	Map.GenerateValueArray(Samples);
	return MakeShared<const FTWTriangleSampleTable>(MoveTemp(Samples));
}

FTWHullDef HullPainted(const TMap<int32, FTWTriangleSample>& Map, TConstArrayView<int32> Ids)
{
	FTWHullDef Hull;
	Hull.AssignPaint(Map, Ids);
	return Hull;
}

TArray<int32> Range(int32 First, int32 End)
{
	TArray<int32> Ids;
	for (int32 Id = First; Id < End; ++Id)
		Ids.Add(Id);
	return Ids;
}

void ExpectReplaysBothSides(const FTWHullPaintChange& Change, const FTWHullDef& Before, const FTWHullDef& After,
							const TCHAR* Name)
{
	FTWHullDef Replayed = Before;
	Change.ApplyTo(Replayed, true);
	EXPECT_TRUE(TWTest::SameHulls({Replayed}, {After})) << Name << ": redo";
	Change.ApplyTo(Replayed, false);
	EXPECT_TRUE(TWTest::SameHulls({Replayed}, {Before})) << Name << ": undo";
	Change.ApplyTo(Replayed, true);
	EXPECT_TRUE(TWTest::SameHulls({Replayed}, {After})) << Name << ": redo again";
}
} // namespace

TEST(FTWHullPaintChange, AnAssignmentRecordsOnlyTheTrianglesItChanges)
{
	const TMap<int32, FTWTriangleSample> Map = SampleMapOf(200);
	struct FCase
	{
		const TCHAR* Name;
		TArray<int32> Painted;
		TFunction<void(FTWHullDef&)> Prepare;
		TArray<int32> Assigned;
		int32 ExpectedChanged;
	};
	const TArray<FCase> Cases = {
		{TEXT("select all on an empty hull"), {}, nullptr, Range(0, 200), 200},
		{TEXT("clear"), Range(10, 60), nullptr, {}, 50},
		{TEXT("grow by a border"), Range(10, 60), nullptr, Range(8, 63), 5},
		{TEXT("shrink with duplicates and unknown ids"), Range(10, 60), nullptr, {12, 12, 13, 500, -4}, 48},
		{TEXT("unchanged"), Range(0, 5), nullptr, {4, 3, 2, 1, 0}, 0},
		{TEXT("a soft weight becomes 1"), Range(0, 5), [](FTWHullDef& H) { H.PaintWeights[2] = 0.5f; }, Range(0, 5), 1},
		{TEXT("a weight without a triangle is dropped"), Range(0, 5), [](FTWHullDef& H) { H.PaintWeights.Add(77, 0.3f); },
		 Range(0, 5), 1},
		{TEXT("stale data with unmapped samples"), Range(0, 5),
		 [](FTWHullDef& H)
		 {
			 H.bStale = true;
			 H.UnmappedTriangleCount = 2;
			 H.UnmappedPaintSamples = {SampleOf(900), SampleOf(901)};
		 },
		 Range(0, 5), 0},
		{TEXT("legacy order: samples not sorted"), Range(0, 6), [](FTWHullDef& H) { Swap(H.PaintSamples[0], H.PaintSamples[5]); },
		 Range(3, 9), 6},
		{TEXT("a sample that is not the mesh's is replaced"), Range(0, 5),
		 [](FTWHullDef& H) { H.PaintSamples[2].Centroid = FVector(9.0, 9.0, 9.0); }, Range(0, 5), 1},
		// Replaying either side rewrites most of the arrays: the undo merges in the storage the redo left.
		{TEXT("most of the hull moves"), Range(0, 40), nullptr, Range(20, 80), 60},
		{TEXT("a few drops and inserts spread over a big hull"), Range(0, 150), nullptr,
		 []
		 {
			 TArray<int32> Ids = Range(0, 150);
			 Ids.Remove(3);
			 Ids.Remove(70);
			 Ids.Remove(149);
			 Ids.Append({160, 170});
			 return Ids;
		 }(),
		 5},
	};
	for (const FCase& Case : Cases)
	{
		FTWHullDef Before = HullPainted(Map, Case.Painted);
		if (Case.Prepare)
			Case.Prepare(Before);
		const TUniquePtr<FTWHullPaintChange> Change = FTWHullPaintChange::MakeAssignment(Before, TableOf(Map), Case.Assigned);
		FTWHullDef Expected = Before;
		Expected.AssignPaint(Map, Case.Assigned);
		EXPECT_EQ(Change->GetChangedTriangleCount(), Case.ExpectedChanged) << Case.Name;
		ExpectReplaysBothSides(*Change, Before, Expected, Case.Name);
	}
}

TEST(FTWHullPaintChange, ADiffOfAnyEditReplaysExactly)
{
	const TMap<int32, FTWTriangleSample> Map = SampleMapOf(100);
	struct FCase
	{
		const TCHAR* Name;
		TFunction<void(FTWHullDef&)> Edit;
		int32 ExpectedChanged;
	};
	const TArray<FCase> Cases = {
		{TEXT("brush adds soft weights"),
		 [](FTWHullDef& H)
		 {
			 for (const int32 Id : {40, 41, 42})
			 {
				 H.Triangles.Add(Id);
				 H.PaintSamples.Add(SampleOf(Id, 0.25f));
				 H.PaintWeights.Add(Id, 0.25f);
			 }
		 },
		 3},
		{TEXT("erase removes two"),
		 [](FTWHullDef& H)
		 {
			 H.Triangles.Remove(3);
			 H.Triangles.Remove(7);
			 H.PaintSamples.RemoveAll([](const FTWTriangleSample& S)
									  { return S.SourceTriangleId == 3 || S.SourceTriangleId == 7; });
			 H.PaintWeights.Remove(3);
			 H.PaintWeights.Remove(7);
		 },
		 2},
		{TEXT("a weight changes alone"), [](FTWHullDef& H) { H.PaintWeights[5] = 0.75f; }, 1},
		{TEXT("selected without a sample"), [](FTWHullDef& H) { H.Triangles.Add(90); }, 1},
		{TEXT("the after side is unsorted"),
		 [](FTWHullDef& H)
		 {
			 H.PaintSamples.Add(SampleOf(60));
			 Swap(H.PaintSamples[0], H.PaintSamples.Last());
		 },
		 1},
		{TEXT("nothing"), [](FTWHullDef&) {}, 0},
	};
	for (const FCase& Case : Cases)
	{
		const FTWHullDef Before = HullPainted(Map, Range(0, 20));
		FTWHullDef After = Before;
		Case.Edit(After);
		FTWHullDef Edited = After;
		FTWHullDef Moved = Before;
		const FTWHullDef OldPaint = FTWHullPaintChange::TakePaint(Moved);
		const TUniquePtr<FTWHullPaintChange> Change = FTWHullPaintChange::MakeDiff(OldPaint, Edited);
		EXPECT_EQ(Change->GetChangedTriangleCount(), Case.ExpectedChanged) << Case.Name;
		ExpectReplaysBothSides(*Change, Before, After, Case.Name);
	}
}

// Random edits of a few and of most triangles, each triangle ending selected or not with no sample, the table's
// sample or one of its own, and with or without a weight: replaying merges few entries in place (reading them
// forward, then backward for the inserts) and many in one pass, and both land exactly on either side.
TEST(FTWHullPaintChange, RandomMixedEditsOfFewAndManyTrianglesReplayExactly)
{
	constexpr int32 Count = 200;
	const TMap<int32, FTWTriangleSample> Map = SampleMapOf(Count);
	const TSharedRef<const FTWTriangleSampleTable> Table = TableOf(Map);
	std::mt19937 Random(61);
	// Paint of one triangle: 0 none, 1 the table's sample, 2 a sample of its own; each with or without a weight.
	const auto PaintHull = [&](FTWHullDef& Hull, TConstArrayView<int32> Ids)
	{
		TMap<int32, int32> Kind;
		for (const int32 Id : Ids)
			Kind.Add(Id, int32(Random() % 6));
		FTWHullDef Painted;
		Painted.Id = Hull.Id;
		for (int32 Id = 0; Id < Count; ++Id)
		{
			const int32* Chosen = Kind.Find(Id);
			if (!Chosen)
			{
				if (Hull.Triangles.Contains(Id))
					Painted.Triangles.Add(Id);
				if (const FTWTriangleSample* Old =
						Hull.PaintSamples.FindByPredicate([Id](const FTWTriangleSample& S) { return S.SourceTriangleId == Id; }))
					Painted.PaintSamples.Add(*Old);
				if (const float* Weight = Hull.PaintWeights.Find(Id))
					Painted.PaintWeights.Add(Id, *Weight);
				continue;
			}
			const float Weight = float(1 + Random() % 4) / 4.0f;
			if (Random() % 2)
				Painted.Triangles.Add(Id);
			if (*Chosen % 3 != 0)
			{
				FTWTriangleSample Sample = SampleOf(Id, Weight);
				if (*Chosen % 3 == 2)
					Sample.Centroid.Z += 5.0;
				Painted.PaintSamples.Add(Sample);
			}
			if (*Chosen >= 3 || *Chosen % 3 == 1)
				Painted.PaintWeights.Add(Id, Weight);
		}
		Hull = Painted;
	};
	for (const int32 Changed : {3, 150})
	{
		for (int32 Round = 0; Round < 20; ++Round)
		{
			FTWHullDef Before = HullPainted(Map, Range(0, Count / 2));
			TArray<int32> All = Range(0, Count);
			std::shuffle(All.GetData(), All.GetData() + All.Num(), Random);
			PaintHull(Before, TConstArrayView<int32>(All).Left(Count / 2));
			std::shuffle(All.GetData(), All.GetData() + All.Num(), Random);
			FTWHullDef After = Before;
			PaintHull(After, TConstArrayView<int32>(All).Left(Changed));
			FTWHullDef Moved = Before;
			FTWHullDef Edited = After;
			const TUniquePtr<FTWHullPaintChange> Change =
				FTWHullPaintChange::MakeDiff(FTWHullPaintChange::TakePaint(Moved), Edited);
			ExpectReplaysBothSides(*Change, Before, After, *FString::Printf(TEXT("%d changed, round %d"), Changed, Round));
		}
	}
	// Strokes, whose records refer to the table's samples at the weights they carry.
	// Base's hull (its id and settings) with the paint a stroke's end writes from Weights.
	const auto StrokeHull = [&Map](const FTWHullDef& Base, const TMap<int32, float>& Weights)
	{
		TArray<int32> WeightedIds;
		Weights.GetKeys(WeightedIds);
		FTWHullDef Hull = Base;
		Hull.AssignPaint(Map, WeightedIds);
		Hull.Triangles.Reset();
		for (const int32 Id : WeightedIds)
			if (Weights[Id] >= 0.5f)
				Hull.Triangles.Add(Id);
		Hull.Triangles.Sort();
		Hull.PaintWeights = Weights;
		for (FTWTriangleSample& Sample : Hull.PaintSamples)
			Sample.PaintWeight = Weights.FindRef(Sample.SourceTriangleId);
		return Hull;
	};
	for (const int32 Changed : {3, 150})
	{
		for (int32 Round = 0; Round < 20; ++Round)
		{
			TMap<int32, float> Weights;
			for (int32 Id = 0; Id < Count; ++Id)
				if (Random() % 2)
					Weights.Add(Id, float(1 + Random() % 4) / 4.0f);
			const FTWHullDef Before = StrokeHull(FTWHullDef(), Weights);
			ASSERT_TRUE(FTWHullPaintChange::IsInStrokeForm(Before, *Table));
			TArray<int32> All = Range(0, Count);
			std::shuffle(All.GetData(), All.GetData() + All.Num(), Random);
			const TArray<int32> Ids(TConstArrayView<int32>(All).Left(Changed));
			for (const int32 Id : Ids)
			{
				if (Random() % 3 == 0)
					Weights.Remove(Id);
				else
					Weights.Add(Id, float(1 + Random() % 4) / 4.0f);
			}
			TSet<int32> Selected;
			for (const TPair<int32, float>& Entry : Weights)
				if (Entry.Value >= 0.5f)
					Selected.Add(Entry.Key);
			const TUniquePtr<FTWHullPaintChange> Change = FTWHullPaintChange::MakeStroke(Before, Table, Ids, Selected, Weights);
			ExpectReplaysBothSides(*Change, Before, StrokeHull(Before, Weights),
								   *FString::Printf(TEXT("stroke of %d, round %d"), Changed, Round));
		}
	}
}

// The record of a stroke built from the triangles it changed lands on the hull the end of a stroke writes from the
// whole working copy (AssignPaint of the weighted ids, the selection, the weights and each sample at its weight).
TEST(FTWHullPaintChange, AStrokeRecordWritesWhatTheWholeWorkingCopyWrites)
{
	const TMap<int32, FTWTriangleSample> Map = SampleMapOf(100);
	struct FCase
	{
		const TCHAR* Name;
		// Changes the working copy and returns the ids it changed (repeats allowed).
		TFunction<TArray<int32>(TSet<int32>&, TMap<int32, float>&)> Paint;
		int32 ExpectedChanged;
	};
	const TArray<FCase> Cases = {
		{TEXT("adds full and soft weights"),
		 [](TSet<int32>& Selected, TMap<int32, float>& Weights)
		 {
			 Selected.Add(30);
			 Weights.Add(30, 1.0f);
			 Weights.Add(31, 0.25f);
			 return TArray<int32>({31, 30, 31});
		 },
		 2},
		{TEXT("erases two and softens one"),
		 [](TSet<int32>& Selected, TMap<int32, float>& Weights)
		 {
			 Selected.Remove(3);
			 Weights.Remove(3);
			 Selected.Remove(7);
			 Weights.Add(7, 0.4f);
			 Weights.Add(8, 0.6f);
			 return TArray<int32>({3, 7, 8});
		 },
		 3},
		{TEXT("an id without a sample"),
		 [](TSet<int32>& Selected, TMap<int32, float>& Weights)
		 {
			 Selected.Add(150);
			 Weights.Add(150, 1.0f);
			 return TArray<int32>({150});
		 },
		 1},
		{TEXT("a changed id that ends as it began"),
		 [](TSet<int32>&, TMap<int32, float>&) {
			 return TArray<int32>({5, 50});
		 },
		 0},
		{TEXT("a weight changes and the triangle stays selected, beside ones painted as they were"),
		 [](TSet<int32>& Selected, TMap<int32, float>& Weights)
		 {
			 Weights.Add(4, 0.75f);
			 Weights.Add(5, 1.0f);
			 Selected.Add(5);
			 return TArray<int32>({3, 4, 5});
		 },
		 1},
		// More triangles than the hull holds: the replay writes the merged arrays in one pass.
		{TEXT("paints a run three times the hull's, every third soft and unselected"),
		 [](TSet<int32>& Selected, TMap<int32, float>& Weights)
		 {
			 TArray<int32> Changed;
			 for (int32 Id = 10; Id < 80; ++Id)
			 {
				 const bool bSoft = Id % 3 == 0;
				 Weights.Add(Id, bSoft ? 0.3f : 1.0f);
				 if (bSoft)
					 Selected.Remove(Id);
				 else
					 Selected.Add(Id);
				 Changed.Add(Id);
			 }
			 return Changed;
		 },
		 63},
	};
	for (const FCase& Case : Cases)
	{
		const FTWHullDef Before = HullPainted(Map, Range(0, 20));
		TSet<int32> Selected(Before.Triangles);
		TMap<int32, float> Weights = Before.PaintWeights;
		const TArray<int32> Changed = Case.Paint(Selected, Weights);

		FTWHullDef Whole = Before;
		TArray<int32> WeightedIds;
		Weights.GetKeys(WeightedIds);
		Whole.AssignPaint(Map, WeightedIds);
		Whole.Triangles = Selected.Array();
		Whole.Triangles.Sort();
		Whole.PaintWeights = Weights;
		for (FTWTriangleSample& Sample : Whole.PaintSamples)
			Sample.PaintWeight = Weights.FindRef(Sample.SourceTriangleId);

		const TUniquePtr<FTWHullPaintChange> Change =
			FTWHullPaintChange::MakeStroke(Before, TableOf(Map), Changed, Selected, Weights);
		EXPECT_EQ(Change->GetChangedTriangleCount(), Case.ExpectedChanged) << Case.Name;
		EXPECT_EQ(Change->HasChanges(), Case.ExpectedChanged > 0) << Case.Name;
		ExpectReplaysBothSides(*Change, Before, Whole, Case.Name);

		// The same stroke told by a look-up of each changed id's paint, as an editor reads it from arrays by id.
		TArray<int32> SortedChanged = Changed;
		TW::SortUniqueTriangleIds(SortedChanged);
		const TUniquePtr<FTWHullPaintChange> ById = FTWHullPaintChange::MakeStroke(Before, TableOf(Map), SortedChanged,
																				   [&](int32 Id)
																				   {
																					   FTWHullPaintChange::FStrokePaint Paint;
																					   Paint.bSelected = Selected.Contains(Id);
																					   Paint.bWeighted = Weights.Contains(Id);
																					   Paint.Weight = Weights.FindRef(Id);
																					   return Paint;
																				   });
		EXPECT_EQ(ById->GetChangedTriangleCount(), Case.ExpectedChanged) << Case.Name;
		for (int32 Index = 0; Index < ById->GetChangedTriangleCount(); ++Index)
		{
			const int32 Id = ById->GetChangedTriangleIds()[Index];
			EXPECT_EQ(ById->IsChangedTriangleSelectedBefore(Index), Before.Triangles.Contains(Id)) << Case.Name << " id " << Id;
			EXPECT_EQ(ById->IsChangedTriangleSelectedAfter(Index), Selected.Contains(Id)) << Case.Name << " id " << Id;
		}
		ExpectReplaysBothSides(*ById, Before, Whole, Case.Name);
	}
}

// Which hulls a stroke's or a selection edit's record may be built for from the triangles it changes alone: those
// already in the form the edit writes. Each case spoils one rule of the form on a hull painted by assignment.
TEST(FTWHullPaintChange, TheStrokeAndAssignmentFormsAreTheFormsTheEditsWrite)
{
	const TMap<int32, FTWTriangleSample> Map = SampleMapOf(50);
	const TSharedRef<const FTWTriangleSampleTable> Table = TableOf(Map);
	struct FCase
	{
		const TCHAR* Name;
		TFunction<void(FTWHullDef&)> Spoil;
		bool bStrokeForm;
		bool bAssignmentForm;
	};
	const TArray<FCase> Cases = {
		{TEXT("as assigned"), [](FTWHullDef&) {}, true, true},
		{TEXT("empty"), [](FTWHullDef& H) { H.ClearPaint(); }, true, true},
		{TEXT("a selected soft weight"),
		 [](FTWHullDef& H)
		 {
			 H.PaintWeights[4] = 0.75f;
			 H.PaintSamples[4].PaintWeight = 0.75f;
		 },
		 true, false},
		{TEXT("a weight below 0.5 on a selected triangle"),
		 [](FTWHullDef& H)
		 {
			 H.PaintWeights[4] = 0.25f;
			 H.PaintSamples[4].PaintWeight = 0.25f;
		 },
		 false, false},
		{TEXT("an unselected soft weight"),
		 [](FTWHullDef& H)
		 {
			 H.Triangles.Remove(4);
			 H.PaintWeights[4] = 0.25f;
			 H.PaintSamples[4].PaintWeight = 0.25f;
		 },
		 true, false},
		{TEXT("a weight of 0.5 or more off the triangles"), [](FTWHullDef& H) { H.Triangles.Remove(4); }, false, false},
		{TEXT("a weight of 0.5 or more past the last triangle"), [](FTWHullDef& H) { H.Triangles.Pop(); }, false, false},
		{TEXT("a triangle without a sample or weight"), [](FTWHullDef& H) { H.Triangles.Add(30); }, false, false},
		{TEXT("a weight that is not a number"),
		 [](FTWHullDef& H)
		 {
			 H.PaintWeights[4] = NAN;
			 H.PaintSamples[4].PaintWeight = NAN;
		 },
		 false, false},
		{TEXT("a sample's centroid and normal with zeros of the other sign"),
		 [](FTWHullDef& H)
		 {
			 H.PaintSamples[0].Centroid.X = -0.0;
			 H.PaintSamples[0].Normal.Y = -0.0;
		 },
		 true, true},
		{TEXT("a sample whose normal is not the mesh's"), [](FTWHullDef& H) { H.PaintSamples[6].Normal.Z += 1.0; }, false, false},
		{TEXT("a sample's weight differs from the map's"), [](FTWHullDef& H) { H.PaintSamples[2].PaintWeight = 0.5f; }, false,
		 false},
		{TEXT("a weight without a sample"), [](FTWHullDef& H) { H.PaintWeights.Add(40, 0.25f); }, false, false},
		{TEXT("a sample that is not the mesh's"), [](FTWHullDef& H) { H.PaintSamples[3].Centroid.X += 1.0; }, false, false},
		{TEXT("samples out of order"), [](FTWHullDef& H) { Swap(H.PaintSamples[0], H.PaintSamples[1]); }, false, false},
		{TEXT("triangles out of order"), [](FTWHullDef& H) { Swap(H.Triangles[0], H.Triangles[1]); }, false, false},
		{TEXT("a repeated triangle"), [](FTWHullDef& H) { H.Triangles.Insert(5, 5); }, false, false},
		{TEXT("stale"), [](FTWHullDef& H) { H.bStale = true; }, false, false},
		{TEXT("unmapped paint"), [](FTWHullDef& H) { H.UnmappedPaintSamples.Add(SampleOf(99)); }, false, false},
		{TEXT("weights added in descending order"),
		 [](FTWHullDef& H)
		 {
			 H.PaintWeights.Empty();
			 for (int32 Index = H.Triangles.Num() - 1; Index >= 0; --Index)
				 H.PaintWeights.Add(H.Triangles[Index], 1.0f);
		 },
		 true, true},
		{TEXT("a weight added out of order that differs from its sample's"),
		 [](FTWHullDef& H)
		 {
			 H.PaintWeights.Empty();
			 for (int32 Index = H.Triangles.Num() - 1; Index >= 0; --Index)
				 H.PaintWeights.Add(H.Triangles[Index], H.Triangles[Index] == 7 ? 0.75f : 1.0f);
		 },
		 false, false},
	};
	for (const FCase& Case : Cases)
	{
		FTWHullDef Hull = HullPainted(Map, Range(0, 20));
		Case.Spoil(Hull);
		EXPECT_EQ(FTWHullPaintChange::IsInStrokeForm(Hull, *Table), Case.bStrokeForm) << Case.Name;
		EXPECT_EQ(FTWHullPaintChange::IsInAssignmentForm(Hull, *Table), Case.bAssignmentForm) << Case.Name;
	}
}

// Sorting triangle ids: the bit table for ids spread over a short range and the comparison sort for the rest give
// the same ascending, unique ids.
TEST(TWHullDef, SortUniqueTriangleIdsSortsDenseAndSparseIdsAlike)
{
	std::mt19937 Random(17);
	TArray<int32> Shuffled = Range(0, 5000);
	Shuffled.Append(Range(1000, 3000));
	for (int32 Index = Shuffled.Num() - 1; Index > 0; --Index)
		Swap(Shuffled[Index], Shuffled[int32(Random() % uint32(Index + 1))]);
	struct FCase
	{
		const TCHAR* Name;
		TArray<int32> Ids;
	};
	const TArray<FCase> Cases = {
		{TEXT("empty"), {}},
		{TEXT("one"), {7}},
		{TEXT("sorted with repeats"), {1, 1, 2, 9, 9}},
		{TEXT("dense, shuffled, repeats"), Shuffled},
		{TEXT("dense from a negative id"), {3, -2, 0, -2, 5, 4}},
		{TEXT("sparse"), {2000000000, 5, 70000000, 5, -1}},
		{TEXT("the whole int32 range"),
		 {TNumericLimits<int32>::Max(), TNumericLimits<int32>::Min(), 0, TNumericLimits<int32>::Max()}},
		{TEXT("a word's edges"), {127, 64, 63, 0, 128, 64}},
	};
	for (const FCase& Case : Cases)
	{
		TArray<int32> Expected = Case.Ids;
		Expected.Sort();
		Expected.SetNum(int32(std::unique(Expected.GetData(), Expected.GetData() + Expected.Num()) - Expected.GetData()));
		TArray<int32> Ids = Case.Ids;
		TW::SortUniqueTriangleIds(Ids);
		EXPECT_EQ(Ids, Expected) << Case.Name;
	}
}

TEST(FTWHullPaintChange, MemoryFollowsTheEditNotTheHull)
{
	const TMap<int32, FTWTriangleSample> Map = SampleMapOf(200000);
	const FTWHullDef Before = HullPainted(Map, Range(0, 150000));
	const TUniquePtr<FTWHullPaintChange> Change = FTWHullPaintChange::MakeAssignment(Before, TableOf(Map), Range(0, 151000));
	EXPECT_EQ(Change->GetChangedTriangleCount(), 1000);
	EXPECT_LT(Change->GetSize(), SIZE_T(1000) * 200);
	// Clearing the whole hull records no copy of its samples: they are the mesh's.
	const TUniquePtr<FTWHullPaintChange> Clear = FTWHullPaintChange::MakeAssignment(Before, TableOf(Map), {});
	EXPECT_EQ(Clear->GetChangedTriangleCount(), 150000);
	EXPECT_LT(Clear->GetSize(), SIZE_T(150000) * 16);
	FTWHullDef Cleared = Before;
	Cleared.AssignPaint(Map, {});
	ExpectReplaysBothSides(*Clear, Before, Cleared, TEXT("clear"));
}

// Records refer to the table's samples whether the table indexes them directly (ids 0 to n - 1) or searches them
// (ids with gaps), and of two samples of one id the table keeps the later one, as the sample map does.
TEST(FTWHullPaintChange, AssignmentsReplayWithDenseAndSparseSampleTables)
{
	struct FCase
	{
		const TCHAR* Name;
		TArray<int32> TableIds;
		TArray<int32> Painted;
		TArray<int32> Assigned;
	};
	const TArray<FCase> Cases = {
		{TEXT("dense"), Range(0, 64), Range(10, 40), Range(20, 60)},
		{TEXT("sparse"), {3, 9, 27, 81, 243, 729, 2187, 1000000}, {9, 81, 2187}, {3, 27, 81, 1000000, 5}},
		{TEXT("one id twice"), {0, 1, 2, 2, 3}, {1}, {0, 2, 3}},
	};
	for (const FCase& Case : Cases)
	{
		TMap<int32, FTWTriangleSample> Map;
		TArray<FTWTriangleSample> Samples;
		for (int32 Index = 0; Index < Case.TableIds.Num(); ++Index)
		{
			// A later sample of one id has another centroid, so keeping the wrong one shows.
			FTWTriangleSample Sample = SampleOf(Case.TableIds[Index]);
			Sample.Centroid.Z = Index;
			Map.Add(Sample.SourceTriangleId, Sample);
			Samples.Add(Sample);
		}
		const TSharedRef<const FTWTriangleSampleTable> Table = MakeShared<const FTWTriangleSampleTable>(MoveTemp(Samples));
		for (const int32 Id : Case.TableIds)
		{
			ASSERT_NE(Table->Find(Id), nullptr) << Case.Name;
			EXPECT_TRUE(Table->IsMeshSampleAt(Map[Id], 1.0f)) << Case.Name;
			EXPECT_FALSE(Table->IsMeshSampleAt(Map[Id], 0.5f)) << Case.Name;
		}
		EXPECT_EQ(Table->Find(-1), nullptr) << Case.Name;
		EXPECT_EQ(Table->Find(Case.TableIds.Last() + 1), nullptr) << Case.Name;
		const FTWHullDef Before = HullPainted(Map, Case.Painted);
		FTWHullDef Expected = Before;
		Expected.AssignPaint(Map, Case.Assigned);
		const TUniquePtr<FTWHullPaintChange> Change = FTWHullPaintChange::MakeAssignment(Before, Table, Case.Assigned);
		ExpectReplaysBothSides(*Change, Before, Expected, Case.Name);
	}
}

// The id set answers the same whether it keeps a table by id (dense ids) or a hashed set (sparse, negative or huge
// ids), with duplicates and any order.
TEST(FTWTriangleIdSet, MembershipIsTheSameWithATableOrAHashedSet)
{
	struct FCase
	{
		const TCHAR* Name;
		TArray<int32> Ids;
		int32 TableLimit;
		TArray<int32> Absent;
	};
	const TArray<FCase> Cases = {
		{TEXT("empty"), {}, 0, {-1, 0, 1, 5000}},
		{TEXT("dense, unsorted, duplicates"), {5, 3, 3, 9, 0}, 0, {-1, 1, 2, 4, 10, 100000}},
		{TEXT("negative id"), {-7, 2, 4}, 0, {-6, 0, 3, 5}},
		{TEXT("sparse beyond the table's reach"), {1, 2000000000, 40000}, 0, {0, 3, 39999, 1999999999}},
		{TEXT("sparse within a caller's range"), {1, 900000}, 1000000, {0, 2, 899999, 900001, 1000000}},
	};
	for (const FCase& Case : Cases)
	{
		const FTWTriangleIdSet Set(Case.Ids, Case.TableLimit);
		for (const int32 Id : Case.Ids)
		{
			EXPECT_TRUE(Set.Contains(Id)) << *FString(Case.Name) << " id " << Id;
		}
		for (const int32 Id : Case.Absent)
		{
			EXPECT_FALSE(Set.Contains(Id)) << *FString(Case.Name) << " id " << Id;
		}
	}
}
