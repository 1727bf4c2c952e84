// An editor's editing state on its own, without a toolkit or widgets: the source mesh with the queries built on it,
// and the hull queries over a mesh's authoring data.
#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWHullPaintChange.h"
#include "Editing/TWEditorSourceMesh.h"
#include "Editing/TWHullEditingState.h"
#include "Engine/StaticMesh.h"
#include "TWEditingCoreTestMeshes.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
// The hull state of one mesh with the members an editor sets.
class FTestHullEditingState : public FTWHullEditingState
{
public:
	explicit FTestHullEditingState(UStaticMesh* InMesh) { Mesh = InMesh; }
	void SetActive(const FGuid& Id) { ActiveHullId = Id; }
	void Solo(const FGuid& Id) { SoloHullIds.Add(Id); }
	void AddPreviewBoxes(const FGuid& Id, int32 Count)
	{
		FKAggregateGeom& Geometry = HullPreviewGeometry.Add(Id);
		for (int32 Index = 0; Index < Count; ++Index)
			Geometry.BoxElems.AddDefaulted();
	}
};
} // namespace

TEST(FTWEditorSourceMesh, BuildsEveryQueryOfAMeshAndEmptiesThemForAMeshItCannotQuery)
{
	FTWMesh Cube = TWEditingCoreTest::MakeUnitCube();
	// 5 and 12 share no factor, so the remainder takes each value from 0 to 11 once and the ids
	// are distinct but out of order: 100, 135, 170, 121. They all lie above the largest index, 11,
	// so an id mistaken for an index shows up.
	for (int32 Index = 0; Index < Cube.Triangles.Num(); ++Index)
		Cube.SourceTriangleIds.Add(100 + 7 * ((Index * 5) % 12));
	FTWEditorSourceMesh Source;
	EXPECT_FALSE(Source.IsSourceExtracted());
	FString Error;
	ASSERT_TRUE(Source.SetAuthoringMesh(Cube, Error)) << *Error;
	EXPECT_TRUE(Source.IsSourceExtracted());
	EXPECT_TRUE(Source.HasTriangleTree());
	EXPECT_NE(Source.GetTriangleTree(), nullptr);
	EXPECT_TRUE(Source.GetSourceFingerprint() == TW::MakeMeshFingerprint(Cube));
	EXPECT_EQ(Source.GetSourceTriangleIds(), Cube.SourceTriangleIds);
	ASSERT_EQ(Source.GetSourceTriangleLookup().Num(), 12);
	for (int32 Index = 0; Index < 12; ++Index)
	{
		const int32* Found = Source.GetSourceTriangleLookup().Find(Cube.SourceTriangleIds[Index]);
		ASSERT_NE(Found, nullptr);
		EXPECT_EQ(*Found, Index);
		EXPECT_TRUE(Source.GetTriangleSampleMap().Contains(Cube.SourceTriangleIds[Index]));
	}
	ASSERT_EQ(Source.GetTriangleNeighbors().Num(), 12);
	for (int32 Index = 0; Index < 12; ++Index)
		EXPECT_EQ(Source.GetTriangleNeighbors().Get(Index).Num(), 3) << "every triangle of a closed cube shares its three edges";
	EXPECT_EQ(Source.GetTriangleSampleMap().Num(), 12);
	EXPECT_EQ(Source.GetTriangleCentroidGrid().Records.Num(), 12);
	ASSERT_TRUE(Source.GetSharedAuthoringMesh().IsValid());
	EXPECT_EQ(Source.GetSharedAuthoringMesh()->SourceTriangleIds, Cube.SourceTriangleIds);

	// A mesh without source ids is looked up by triangle index.
	FTWMesh Plain = TWEditingCoreTest::MakeUnitCube();
	ASSERT_TRUE(Source.SetAuthoringMesh(Plain, Error)) << *Error;
	for (int32 Index = 0; Index < 12; ++Index)
		EXPECT_EQ(Source.GetSourceTriangleLookup().FindRef(Index, -1), Index);
	EXPECT_EQ(Source.GetSourceTriangleIds(), TArray<int32>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

	FTWMesh Broken = Plain;
	// The cube has eight vertices, so 99 is out of range. The call must fail and also empty the
	// queries of the mesh set before, which would otherwise go on answering for a mesh that was
	// replaced.
	Broken.Triangles[3].Z = 99;
	Error.Reset();
	EXPECT_FALSE(Source.SetAuthoringMesh(Broken, Error));
	EXPECT_FALSE(Error.IsEmpty());
	EXPECT_FALSE(Source.HasTriangleTree());
	EXPECT_EQ(Source.GetTriangleTree(), nullptr);
	EXPECT_TRUE(Source.GetSourceTriangleLookup().IsEmpty());
	EXPECT_EQ(Source.GetTriangleNeighbors().Num(), 0);
	EXPECT_TRUE(Source.GetTriangleSampleMap().IsEmpty());
}

TEST(FTWEditorSourceMesh, FindsATriangleIndexAsTheLookupGivesItWhetherOrNotIdsAreTheirOwnTriangles)
{
	// Ids per triangle of the unit cube: none, a shuffle where some ids are their own triangle's index, and shared ids
	// where triangle 2's id is 2 but the lookup may give another triangle of id 2.
	const TArray<TArray<int32>> Cases = {
		{},
		{0, 1, 5, 3, 2, 11, 6, 7, 10, 9, 8, 4},
		{2, 1, 2, 3, 3, 5, 2, 7, 7, 9, 10, 2},
	};
	for (const TArray<int32>& Ids : Cases)
	{
		FTWMesh Cube = TWEditingCoreTest::MakeUnitCube();
		Cube.SourceTriangleIds = Ids;
		FTWEditorSourceMesh Source;
		FString Error;
		ASSERT_TRUE(Source.SetAuthoringMesh(Cube, Error)) << *Error;
		// The loop variable refers to the array's own element, so the address identifies the last
		// case. There triangles 0, 2, 6 and 11 share id 2, and the lookup has to give one other
		// than 2; otherwise the case would not catch a search that accepts a triangle just because
		// its id equals its index.
		if (&Ids == &Cases.Last())
		{
			EXPECT_NE(Source.GetSourceTriangleLookup().FindRef(2, INDEX_NONE), 2) << "id 2 is looked up at another triangle";
		}
		// The range runs past both ends of the ids, so negative, absent and too large ones are
		// tried too and must give INDEX_NONE. In the shuffled case id 5 gives triangle 2 and id 2
		// gives triangle 4.
		for (int32 SourceId = -2; SourceId < 16; ++SourceId)
			EXPECT_EQ(Source.FindTriangleIndex(SourceId), Source.GetSourceTriangleLookup().FindRef(SourceId, INDEX_NONE))
				<< "id " << SourceId << " of " << Ids.Num() << " ids";
	}
}

// A paint record's changed triangles as the overlay takes them: appended to what the lists hold, by the side's
// selection, in the record's id order, and without an id the mesh lacks.
TEST(FTWEditorSourceMesh, SplitsARecordsTrianglesBySideAndLeavesOutAnIdItLacks)
{
	FTWMesh Cube = TWEditingCoreTest::MakeUnitCube();
	// Ids 100, 135, 170, 121, 156, 107, 142, 177, 128, ... by triangle.
	for (int32 Index = 0; Index < Cube.Triangles.Num(); ++Index)
		Cube.SourceTriangleIds.Add(100 + 7 * ((Index * 5) % 12));
	FTWEditorSourceMesh Source;
	FString Error;
	ASSERT_TRUE(Source.SetAuthoringMesh(Cube, Error)) << *Error;
	// This copy of the samples gets one more id, 5000, so that a paint record can name a triangle
	// the source mesh does not have.
	TMap<int32, FTWTriangleSample> Samples = Source.GetTriangleSampleMap();
	FTWTriangleSample Missing;
	Missing.SourceTriangleId = 5000;
	Samples.Add(Missing.SourceTriangleId, Missing);
	TArray<FTWTriangleSample> TableSamples;
	Samples.GenerateValueArray(TableSamples);
	const auto IdsOf = [&Cube](std::initializer_list<int32> Triangles)
	{
		TArray<int32> Ids;
		for (const int32 Triangle : Triangles)
			Ids.Add(Cube.SourceTriangleIds[Triangle]);
		return Ids;
	};
	FTWHullDef Hull;
	Hull.AssignPaint(Samples, IdsOf({0, 1, 2, 3, 4, 5}));
	TArray<int32> Assigned = IdsOf({3, 4, 5, 6, 7, 8});
	Assigned.Add(Missing.SourceTriangleId);
	const TUniquePtr<FTWHullPaintChange> Change =
		FTWHullPaintChange::MakeAssignment(Hull, MakeShared<const FTWTriangleSampleTable>(TableSamples), Assigned);
	// Triangles 0, 1 and 2 leave the hull, while 6, 7, 8 and the id 5000 join it, which makes
	// seven. Triangles 3, 4 and 5 are in both selections and are no change.
	ASSERT_EQ(Change->GetChangedTriangleCount(), 7);
	struct FCase
	{
		bool bAfter;
		TArray<int32> Shown;
		TArray<int32> Hidden;
	};
	// Triangles 6, 7, 8 have ids 142, 177, 128: in id order 8, 6, 7.
	const FCase Cases[] = {{true, {-1, 8, 6, 7}, {-2, 0, 1, 2}}, {false, {-1, 0, 1, 2}, {-2, 8, 6, 7}}};
	for (const FCase& Case : Cases)
	{
		// The entries -1 and -2 are there beforehand to show that the call appends and does not
		// clear. Id 5000 counts in the record but must add nothing to either list.
		TArray<int32> Shown = {-1}, Hidden = {-2};
		Source.SplitChangedTriangles(*Change, Case.bAfter, Shown, Hidden);
		EXPECT_EQ(Shown, Case.Shown) << (Case.bAfter ? "after" : "before");
		EXPECT_EQ(Hidden, Case.Hidden) << (Case.bAfter ? "after" : "before");
	}
}

TEST(FTWHullEditingState, ReadsTheHullsOfAMeshAndTakesDataOfANewerSchemaAsAbsent)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage());
	// Rooted so that a garbage collection cannot destroy the mesh while the test holds raw
	// pointers to it and its data; the last line lets it go.
	Mesh->AddToRoot();
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	Data->Hulls.SetNum(3);
	Data->Hulls[1].bStale = true;
	Data->Hulls[2].bHidden = true;
	// The new hulls must come with ids of their own, since the lookups below tell them apart by
	// nothing else.
	const FGuid FirstId = Data->Hulls[0].Id;
	const FGuid StaleId = Data->Hulls[1].Id;

	FTestHullEditingState State(Mesh);
	EXPECT_EQ(State.GetAuthoringData(), Data);
	EXPECT_EQ(State.GetHullCount(), 3);
	EXPECT_EQ(State.GetActiveHull(), nullptr);
	EXPECT_EQ(State.GetActiveHullIndex(), -1);
	State.SetActive(StaleId);
	EXPECT_EQ(State.GetActiveHullIndex(), 1);
	// The state hands out the array's own element, not a copy, so such a pointer is good only
	// until Hulls is resized.
	EXPECT_EQ(State.GetActiveHull(), &Data->Hulls[1]);
	EXPECT_EQ(State.FindHull(FirstId), &Data->Hulls[0]);
	EXPECT_EQ(State.FindHull(FGuid::NewGuid()), nullptr);
	EXPECT_EQ(State.GetStaleHullCount(), 1);
	EXPECT_TRUE(State.IsHullShownInPreview(Data->Hulls[0]));
	EXPECT_TRUE(State.IsHullShownInPreview(Data->Hulls[1]));
	EXPECT_FALSE(State.IsHullShownInPreview(Data->Hulls[2]));
	// With a solo set, being visible is not enough: the stale hull, shown until now, drops out
	// although its bHidden is not set.
	State.Solo(FirstId);
	EXPECT_TRUE(State.IsHullShownInPreview(Data->Hulls[0]));
	EXPECT_FALSE(State.IsHullShownInPreview(Data->Hulls[1]));
	State.AddPreviewBoxes(FirstId, 2);
	State.AddPreviewBoxes(StaleId, 1);
	// 2 + 1 boxes: the stale hull's box is counted even though the solo keeps that hull out of the
	// preview.
	EXPECT_EQ(State.GetPreviewElementCount(), 3);

	// Nothing tells the state about this change, so it has to check the version when it is asked.
	// The active and soloed ids are still set, yet they must find no hull, and a hull passed in
	// directly must not be shown either.
	Data->SchemaVersion = UTWAuthoringData::CurrentSchemaVersion + 1;
	EXPECT_EQ(State.GetAuthoringData(), nullptr);
	EXPECT_EQ(State.GetHullCount(), 0);
	EXPECT_EQ(State.GetActiveHullIndex(), -1);
	EXPECT_EQ(State.GetActiveHull(), nullptr);
	EXPECT_EQ(State.FindHull(FirstId), nullptr);
	EXPECT_EQ(State.GetStaleHullCount(), 0);
	EXPECT_FALSE(State.IsHullShownInPreview(Data->Hulls[0]));
	Mesh->RemoveFromRoot();
}
