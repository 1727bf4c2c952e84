/*
 * Checks how hull paint is carried over to a changed source mesh by RemapPaint. A test fills
 * Data->Hulls, remaps to a mesh and reads back the hulls, the stored fingerprint and the undo
 * queue. bHasSourceFingerprint selects the route: when set, stored samples are matched by centroid
 * and normal; when clear, triangles are matched by id. The undo buffer is global to the editor, so
 * SetUp and TearDown reset it, and tests that run several remap cases call both around each case.
 */
#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWHullTestUtils.h"
#include "Core/Geometry/TWMesh.h"
#include "Editor.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
// N x N unit quads in the XY plane, two triangles each; source ids are the triangle indices.
FTWMesh MakeGrid(int32 N)
{
	FTWMesh Mesh;
	for (int32 Y = 0; Y <= N; ++Y)
		for (int32 X = 0; X <= N; ++X)
			Mesh.Vertices.Add(FVector3d(X, Y, 0));
	for (int32 Y = 0; Y < N; ++Y)
		for (int32 X = 0; X < N; ++X)
		{
			// V is the quad's corner with the lowest X and Y, in rows of N + 1 vertices. For N = 3
			// the quad at X = 1, Y = 1 has V = 5 and gives the triangles (5, 6, 10) and (5, 10,
			// 9).
			const int32 V = Y * (N + 1) + X;
			Mesh.Triangles.Add(FIntVector3(V, V + 1, V + N + 2));
			Mesh.Triangles.Add(FIntVector3(V, V + N + 2, V + N + 1));
		}
	return Mesh;
}

struct FTriangleSpec
{
	FVector3d Centre;	// centroid, exact when zero
	double TiltDegrees; // normal tilted from +Z towards -Y
	// The tests use ids that differ from the triangle's index, so confusing the two shows up.
	int32 SourceId;
};

// Separate triangles whose centroids sit at the given centres (offsets sum to zero exactly).
FTWMesh MakeTriangles(std::initializer_list<FTriangleSpec> Specs)
{
	FTWMesh Mesh;
	for (const FTriangleSpec& Spec : Specs)
	{
		// The factor turns degrees into radians.
		const double C = std::cos(Spec.TiltDegrees * 0.017453292519943295);
		const double S = std::sin(Spec.TiltDegrees * 0.017453292519943295);
		const int32 First = Mesh.Vertices.Num();
		// Cos and sin spread each offset's Y over Y and Z, turning the triangle about the X axis.
		// Its edges (3, 0, 0) and (0, 3C, 3S) have the cross product (0, -9S, 9C), so the normal
		// leans by exactly the given angle.
		for (const FVector2d& Offset : {FVector2d(-1, -1), FVector2d(2, -1), FVector2d(-1, 2)})
			Mesh.Vertices.Add(Spec.Centre + FVector3d(Offset.X, Offset.Y * C, Offset.Y * S));
		Mesh.Triangles.Add(FIntVector3(First, First + 1, First + 2));
		Mesh.SourceTriangleIds.Add(Spec.SourceId);
	}
	return Mesh;
}

// Id 500 occurs in none of the meshes built here, so a match can only come from geometry. The
// default normal is that of an untilted MakeTriangles triangle.
FTWTriangleSample MakeStored(const FVector3d& Centroid, float Weight = 1.0f, const FVector3d& Normal = FVector3d(0, 0, 1))
{
	FTWTriangleSample Sample;
	Sample.SourceTriangleId = 500;
	Sample.Centroid = Centroid;
	Sample.Normal = Normal;
	Sample.PaintWeight = Weight;
	return Sample;
}

struct FTWPaintRemapTest : testing::Test
{
	UTWAuthoringData* Data = nullptr;

	// Loops also call this by hand: each call makes a new Data and empties the undo buffer, so no
	// case sees the hulls or transactions of the one before.
	void SetUp() override
	{
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
		// Without RF_Transactional, Modify would not record the object and an undo would have
		// nothing to restore.
		Data = NewObject<UTWAuthoringData>(GetTransientPackage(), NAME_None, RF_Transactional);
	}
	void TearDown() override { GEditor->ResetTransaction(FText::FromString(TEXT("Test"))); }

	int32 QueueLength() const { return GEditor->Trans->GetQueueLength(); }

	// Data matched to some earlier mesh, holding one hull with the given stored samples.
	FTWHullDef& AddMatchedHull(TArray<FTWTriangleSample> Samples)
	{
		// SourceFingerprint keeps its default, so the next mesh reads as a changed source and the
		// samples are really matched.
		Data->bHasSourceFingerprint = true;
		FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
		for (int32 Index = 0; Index < Samples.Num(); ++Index)
		{
			// Replaces the id from MakeStored, so that samples, Triangles and PaintWeights agree
			// on 500, 501 and so on.
			Samples[Index].SourceTriangleId = 500 + Index;
			Hull.Triangles.Add(500 + Index);
			Hull.PaintWeights.Add(500 + Index, Samples[Index].PaintWeight);
		}
		Hull.PaintSamples = MoveTemp(Samples);
		// The reference points into the Hulls array; adding another hull may move the array and
		// leave it dangling.
		return Hull;
	}

	// For calls that should succeed, since any error text fails the test. Refused arguments are
	// tested on RemapPaint directly.
	bool Remap(const FTWMesh& Mesh, double Tolerance = 0.1, double Angle = 45.0)
	{
		FString Error;
		const bool bOk = Data->RemapPaint(Mesh, Error, Tolerance, Angle);
		EXPECT_TRUE(Error.IsEmpty()) << *Error;
		return bOk;
	}
};
} // namespace

TEST_F(FTWPaintRemapTest, UnchangedMeshAndDataWithoutHullsOnlyStoreTheFingerprint)
{
	const FTWMesh Grid = MakeGrid(3);
	ASSERT_TRUE(Remap(Grid));
	EXPECT_TRUE(Data->bHasSourceFingerprint) << "data without hulls is matched too";
	EXPECT_TRUE(Data->SourceFingerprint == TW::MakeMeshFingerprint(Grid));
	EXPECT_EQ(QueueLength(), 0);

	// Clearing the flag sends the next call down the route by id. The samples already come from
	// this very grid, so the hull must come out as it went in.
	Data->bHasSourceFingerprint = false;
	FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
	Hull.SetPaintedTriangles(Grid, TArray<int32>{1, 4, 5});
	const TArray<FTWHullDef> Before = Data->Hulls;
	ASSERT_TRUE(Remap(Grid));
	EXPECT_TRUE(Data->bHasSourceFingerprint);
	ASSERT_TRUE(Remap(Grid)) << "the second call returns at once";
	EXPECT_TRUE(TWTest::SameHulls(Data->Hulls, Before));
	EXPECT_EQ(QueueLength(), 0) << "nothing changed, so no transaction was opened";
	// Storing a fingerprint alone must not mark the asset as changed, or merely matching it would
	// prompt the user to save.
	EXPECT_FALSE(GetTransientPackage()->IsDirty());
}

TEST_F(FTWPaintRemapTest, InvalidArgumentsAreRefusedAndLeaveTheDataAlone)
{
	FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
	Hull.Triangles = {1, 2};
	const TArray<FTWHullDef> Before = Data->Hulls;
	const FTWMesh Grid = MakeGrid(2);
	struct FCase
	{
		double Tolerance;
		double Angle;
	};
	// Each row spoils one argument and leaves the other valid. NaN needs a row of its own because
	// a check such as Tolerance <= 0 is false for it. A bad angle yields the same message as a bad
	// tolerance.
	const FCase Cases[] = {{0.0, 45.0},		  {-0.1, 45.0}, {NAN, 45.0},	{INFINITY, 45.0},
						   {-INFINITY, 45.0}, {0.1, NAN},	{0.1, INFINITY}};
	for (const FCase& Case : Cases)
	{
		// Old text shows that the message replaces what was there and is not appended.
		FString Error = TEXT("stale text");
		EXPECT_FALSE(Data->RemapPaint(Grid, Error, Case.Tolerance, Case.Angle)) << Case.Tolerance << " " << Case.Angle;
		EXPECT_EQ(Error, TEXT("Reimport remap tolerance must be positive and finite."));
	}
	FString Error;
	// The tolerance and angle are valid here, so the refusal comes from the empty mesh.
	EXPECT_FALSE(Data->RemapPaint(FTWMesh(), Error, 0.1, 45.0));
	EXPECT_FALSE(Error.IsEmpty()) << "the mesh validation message";
	EXPECT_TRUE(TWTest::SameHulls(Data->Hulls, Before));
	EXPECT_FALSE(Data->bHasSourceFingerprint);
	EXPECT_EQ(QueueLength(), 0);
}

TEST_F(FTWPaintRemapTest, PaintFollowsAMovedReorderedAndPartlyDeletedSourceMesh)
{
	struct FCase
	{
		int32 DeletedPainted; // of 20 painted triangles
		bool bStale;
	};
	// A tenth of 20 painted triangles is 2: losing 2 is still accepted, losing 3 makes the hull
	// stale.
	for (const FCase& Case : {FCase{0, false}, FCase{2, false}, FCase{3, true}})
	{
		SetUp();
		const FTWMesh Original = MakeGrid(5);
		TArray<int32> Painted;
		for (int32 Index = 0; Index < 20; ++Index)
			Painted.Add(Index);
		FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
		Hull.SetPaintedTriangles(Original, Painted);
		Data->Hulls.AddDefaulted(); // an unpainted hull goes through untouched
		ASSERT_TRUE(Remap(Original));
		const TArray<FTWHullDef> Before = Data->Hulls;

		// The reimport: every vertex moved within the tolerance, triangles shuffled and renumbered, some painted
		// triangles and one unpainted one gone.
		TArray<int32> Order;
		// Drops the first DeletedPainted multiples of 3, so 0, 3 and 6 for a count of 3, all of
		// them painted. Triangle 40 is the unpainted one that goes in each case; 46 of the 50 are
		// then left.
		for (int32 Index = 0; Index < Original.Triangles.Num(); ++Index)
			if (Index >= Case.DeletedPainted * 3 || Index % 3 != 0)
				if (Index != 40)
					Order.Add(Index);
		// The seed makes runs repeatable, but std::shuffle may order differently between standard
		// libraries, so nothing below relies on a particular order.
		std::mt19937 Random(1234);
		std::shuffle(Order.GetData(), Order.GetData() + Order.Num(), Random);
		FTWMesh Reimported;
		// The shift is about 0.037 long, under the tolerance of 0.1. The two centroids within a
		// quad lie about 0.47 apart, so no neighbour can be taken for the right triangle.
		for (const FVector3d& Vertex : Original.Vertices)
			Reimported.Vertices.Add(Vertex + FVector3d(0.02, -0.03, 0.01));
		TMap<int32, int32> NewIdOfOriginal;
		for (int32 NewIndex = 0; NewIndex < Order.Num(); ++NewIndex)
		{
			Reimported.Triangles.Add(Original.Triangles[Order[NewIndex]]);
			// The new ids start at 1000, clear of the old 0 to 49, so paint carried over by id
			// would be noticed.
			Reimported.SourceTriangleIds.Add(1000 + NewIndex);
			NewIdOfOriginal.Add(Order[NewIndex], 1000 + NewIndex);
		}

		ASSERT_TRUE(Remap(Reimported));
		const FTWHullDef& Result = Data->Hulls[0];
		EXPECT_EQ(Result.bStale, Case.bStale) << Case.DeletedPainted;
		EXPECT_EQ(Result.UnmappedTriangleCount, Case.DeletedPainted);
		EXPECT_TRUE(Data->SourceFingerprint == TW::MakeMeshFingerprint(Reimported));
		if (Case.bStale)
		{
			EXPECT_EQ(Result.Triangles, Before[0].Triangles) << "a stale hull keeps its last good paint";
			EXPECT_TRUE(TW::AreTriangleSamplesEqual(Result.PaintSamples, Before[0].PaintSamples));
			// The lost samples are still among PaintSamples, so listing them here as well would
			// hold them twice.
			EXPECT_TRUE(Result.UnmappedPaintSamples.IsEmpty());
		}
		else
		{
			TArray<int32> Expected;
			for (int32 Index : Painted)
				if (const int32* NewId = NewIdOfOriginal.Find(Index))
					Expected.Add(*NewId);
			// The shuffle scattered the new ids, while a hull keeps its Triangles sorted.
			Expected.Sort();
			EXPECT_EQ(Result.Triangles, Expected);
			EXPECT_EQ(Result.PaintSamples.Num(), Expected.Num());
			EXPECT_EQ(Result.PaintWeights.Num(), Expected.Num());
			EXPECT_EQ(Result.UnmappedPaintSamples.Num(), Case.DeletedPainted) << "unmatched paint is kept";
			for (const FTWTriangleSample& Sample : Result.PaintSamples)
				EXPECT_TRUE(Expected.Contains(Sample.SourceTriangleId));
		}
		EXPECT_TRUE(Data->Hulls[1].Triangles.IsEmpty());
		// Matching the original mesh changed no hull and recorded nothing; the reimport adds one
		// transaction, however many hulls there are.
		EXPECT_EQ(QueueLength(), 1);
		EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Remap Collision Paint"));
		TearDown();
	}
}

TEST_F(FTWPaintRemapTest, UndoRestoresThePreRemapState)
{
	const FTWMesh Original = MakeGrid(2);
	FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
	Hull.SetPaintedTriangles(Original, TArray<int32>{0, 1, 2});
	ASSERT_TRUE(Remap(Original));
	const TArray<FTWHullDef> Before = Data->Hulls;
	const FTWMeshFingerprint BeforeFingerprint = Data->SourceFingerprint;

	FTWMesh Renumbered = Original;
	// The geometry stays the same and only the ids change, yet that has to count as a new source;
	// otherwise the call would return early with 0, 1, 2 still in place.
	Renumbered.SourceTriangleIds = {10, 11, 12, 13, 14, 15, 16, 17};
	ASSERT_TRUE(Remap(Renumbered));
	EXPECT_EQ(Data->Hulls[0].Triangles, (TArray<int32>{10, 11, 12}));
	const TArray<FTWHullDef> After = Data->Hulls;
	ASSERT_EQ(QueueLength(), 1);

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_TRUE(TWTest::SameHulls(Data->Hulls, Before));
	EXPECT_TRUE(Data->SourceFingerprint == BeforeFingerprint);
	EXPECT_EQ(Data->SchemaVersion, UTWAuthoringData::CurrentSchemaVersion) << "undo never reads as untagged data";
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_TRUE(TWTest::SameHulls(Data->Hulls, After));
	EXPECT_TRUE(Data->SourceFingerprint == TW::MakeMeshFingerprint(Renumbered));
}

TEST_F(FTWPaintRemapTest, SampleMatchingRules)
{
	struct FCase
	{
		const char* What;
		FTWMesh Mesh;
		FTWTriangleSample Stored;
		double Tolerance;
		int32 ExpectedId; // -1: no match
	};
	// The distances 0.5 and 0.25 are exact in binary, so the cases on the limit are not blurred by
	// rounding. The angles 44 and 46 lie either side of the 45 degrees that Remap passes by
	// default.
	const FCase Cases[] = {
		{"exactly the tolerance away is matched", MakeTriangles({{FVector3d(0, 0, 0), 0.0, 7}}), MakeStored(FVector3d(0.5, 0, 0)),
		 0.5, 7},
		{"just beyond the tolerance is not", MakeTriangles({{FVector3d(0, 0, 0), 0.0, 7}}),
		 MakeStored(FVector3d(0.50000001, 0, 0)), 0.5, -1},
		{"equal distances go to the smaller id",
		 MakeTriangles({{FVector3d(0.25, 0, 0), 0.0, 9}, {FVector3d(-0.25, 0, 0), 0.0, 3}}), MakeStored(FVector3d(0, 0, 0)), 0.5,
		 3},
		{"the nearest candidate wins", MakeTriangles({{FVector3d(0.25, 0, 0), 0.0, 3}, {FVector3d(0, 0, 0), 0.0, 9}}),
		 MakeStored(FVector3d(0, 0, 0)), 0.5, 9},
		{"a normal 44 degrees off is accepted", MakeTriangles({{FVector3d(0, 0, 0), 44.0, 7}}), MakeStored(FVector3d(0, 0, 0)),
		 0.5, 7},
		{"a normal 46 degrees off is not", MakeTriangles({{FVector3d(0, 0, 0), 46.0, 7}}), MakeStored(FVector3d(0, 0, 0)), 0.5,
		 -1},
		{"a stored zero normal never matches", MakeTriangles({{FVector3d(0, 0, 0), 0.0, 7}}),
		 MakeStored(FVector3d(0, 0, 0), 1.0f, FVector3d(0, 0, 0)), 0.5, -1},
		{"a far cell is never searched", MakeTriangles({{FVector3d(0, 0, 0), 0.0, 7}}), MakeStored(FVector3d(0, 0, 3)), 0.5, -1},
		{"a NaN sample never matches", MakeTriangles({{FVector3d(0, 0, 0), 0.0, 7}}), MakeStored(FVector3d(NAN, 0, 0)), 0.5, -1},
	};
	for (const FCase& Case : Cases)
	{
		SetUp();
		AddMatchedHull({Case.Stored});
		ASSERT_TRUE(Remap(Case.Mesh, Case.Tolerance)) << Case.What;
		const FTWHullDef& Hull = Data->Hulls[0];
		if (Case.ExpectedId == -1)
		{
			// One lost sample out of one is more than a tenth, so the hull goes stale and keeps
			// its old id 500.
			EXPECT_TRUE(Hull.bStale) << Case.What;
			EXPECT_EQ(Hull.UnmappedTriangleCount, 1) << Case.What;
			EXPECT_EQ(Hull.Triangles, (TArray<int32>{500})) << Case.What;
		}
		else
		{
			EXPECT_FALSE(Hull.bStale) << Case.What;
			EXPECT_EQ(Hull.Triangles, (TArray<int32>{Case.ExpectedId})) << Case.What;
			ASSERT_EQ(Hull.PaintSamples.Num(), 1) << Case.What;
			EXPECT_EQ(Hull.PaintSamples[0].SourceTriangleId, Case.ExpectedId) << Case.What;
		}
		TearDown();
	}
}

TEST_F(FTWPaintRemapTest, SoftPaintKeepsTheLargestWeightAndPaintsFromHalfWeight)
{
	struct FCase
	{
		float First;
		float Second;
		bool bPainted;
	};
	for (const FCase& Case : {FCase{0.3f, 0.4f, false}, FCase{0.3f, 0.6f, true}})
	{
		SetUp();
		// Both samples lie 0.01 from the centroid of triangle 7, so both match it and have to be
		// merged into one.
		AddMatchedHull({MakeStored(FVector3d(0.01, 0, 0), Case.First), MakeStored(FVector3d(-0.01, 0, 0), Case.Second)});
		ASSERT_TRUE(Remap(MakeTriangles({{FVector3d(0, 0, 0), 0.0, 7}})));
		const FTWHullDef& Hull = Data->Hulls[0];
		EXPECT_FALSE(Hull.bStale);
		ASSERT_EQ(Hull.PaintSamples.Num(), 1) << "one new sample per matched triangle";
		// Weights are not added up: 0.3 and 0.4 give 0.4, where a sum of 0.7 would wrongly count
		// as painted.
		EXPECT_EQ(Hull.PaintSamples[0].PaintWeight, Case.Second);
		EXPECT_EQ(Hull.PaintWeights[7], Case.Second);
		// Below 0.5 the triangle keeps its sample and weight but stays out of Triangles.
		EXPECT_EQ(Hull.Triangles, Case.bPainted ? TArray<int32>{7} : TArray<int32>{});
		TearDown();
	}
}

TEST_F(FTWPaintRemapTest, MoreThanATenthUnmatchedMakesTheHullStale)
{
	// With ten samples, 1 unmatched is exactly a tenth and 2 is more, so the two cases sit on
	// either side of the limit.
	for (const int32 Unmatched : {1, 2})
	{
		SetUp();
		TArray<FTWTriangleSample> Samples;
		for (int32 Index = 0; Index < 10; ++Index)
			Samples.Add(MakeStored(FVector3d(Index < Unmatched ? 100.0 + Index : 3.0 * Index, 0, 0)));
		AddMatchedHull(Samples);
		const TArray<FTWHullDef> Before = Data->Hulls;
		FTWMesh Mesh; // one triangle under each sample that should match
		for (int32 Index = Unmatched; Index < 10; ++Index)
		{
			// MakeTriangles takes a fixed list, so the row is built one triangle at a time, and
			// First shifts the indices past the vertices already appended.
			const FTWMesh One = MakeTriangles({{FVector3d(3.0 * Index, 0, 0), 0.0, 20 + Index}});
			const int32 First = Mesh.Vertices.Num();
			Mesh.Vertices.Append(One.Vertices);
			Mesh.Triangles.Add(FIntVector3(First, First + 1, First + 2));
			Mesh.SourceTriangleIds.Add(20 + Index);
		}
		ASSERT_TRUE(Remap(Mesh));
		const FTWHullDef& Hull = Data->Hulls[0];
		EXPECT_EQ(Hull.UnmappedTriangleCount, Unmatched);
		if (Unmatched == 1)
		{
			EXPECT_FALSE(Hull.bStale) << "exactly one tenth is not stale";
			EXPECT_EQ(Hull.Triangles.Num(), 9);
			EXPECT_EQ(Hull.UnmappedPaintSamples.Num(), 1);
		}
		else
		{
			EXPECT_TRUE(Hull.bStale);
			EXPECT_EQ(Hull.Triangles, Before[0].Triangles);
			EXPECT_TRUE(TW::AreTriangleSamplesEqual(Hull.PaintSamples, Before[0].PaintSamples));
			EXPECT_TRUE(Hull.UnmappedPaintSamples.IsEmpty());
		}
		TearDown();
	}
}

TEST_F(FTWPaintRemapTest, PaintLeftUnmatchedIsRetriedWhenItsTriangleComesBack)
{
	// Triangles with ids 20 + i under centroids (3 i, 0, 0) for i from First to 9.
	const auto MakeRow = [](int32 First)
	{
		FTWMesh Row;
		for (int32 Index = First; Index < 10; ++Index)
		{
			const FTWMesh One = MakeTriangles({{FVector3d(3.0 * Index, 0, 0), 0.0, 20 + Index}});
			const int32 Base = Row.Vertices.Num();
			Row.Vertices.Append(One.Vertices);
			Row.Triangles.Add(FIntVector3(Base, Base + 1, Base + 2));
			Row.SourceTriangleIds.Add(20 + Index);
		}
		return Row;
	};
	TArray<FTWTriangleSample> Samples;
	for (int32 Index = 0; Index < 10; ++Index)
		Samples.Add(MakeStored(FVector3d(3.0 * Index, 0, 0), Index == 0 ? 0.75f : 1.0f));
	// Sample 0 alone has the weight 0.75, so the end of the test can tell whether its own weight
	// came back or a default of 1.
	AddMatchedHull(Samples);

	// Starting at 1 leaves out triangle 20. One loss in ten does not make the hull stale, so the
	// sample moves to UnmappedPaintSamples.
	ASSERT_TRUE(Remap(MakeRow(1)));
	ASSERT_EQ(Data->Hulls[0].UnmappedPaintSamples.Num(), 1);
	EXPECT_EQ(Data->Hulls[0].Triangles.Num(), 9);

	// The next source puts the lost triangle back: the kept sample finds it, weight and all.
	ASSERT_TRUE(Remap(MakeRow(0)));
	const FTWHullDef& Hull = Data->Hulls[0];
	EXPECT_FALSE(Hull.bStale);
	EXPECT_EQ(Hull.UnmappedTriangleCount, 0);
	EXPECT_TRUE(Hull.UnmappedPaintSamples.IsEmpty());
	EXPECT_EQ(Hull.Triangles, (TArray<int32>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29}));
	EXPECT_EQ(Hull.PaintWeights[20], 0.75f);
	ASSERT_EQ(Hull.PaintSamples.Num(), 10);
	// Unlike Triangles, PaintSamples is not sorted by id.
	EXPECT_EQ(Hull.PaintSamples.Last().SourceTriangleId, 20) << "stored samples come first, the retried ones after them";
	EXPECT_EQ(QueueLength(), 2);
}

TEST_F(FTWPaintRemapTest, NeverMatchedDataMatchesByIdAndKeepsMissingIds)
{
	// The data has never been matched and has no samples, so the ids are all there is to go by.
	FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
	Hull.Triangles = {4, 7, 9};
	const FTWMesh Mesh = MakeTriangles({{FVector3d(0, 0, 0), 0.0, 4}, {FVector3d(10, 0, 0), 0.0, 9}});
	ASSERT_TRUE(Remap(Mesh));
	const FTWHullDef& Result = Data->Hulls[0];
	// Id 7 is not in the mesh. It stays in Triangles so the paint is not lost, but gets no sample
	// or weight, as there is no geometry to take them from.
	EXPECT_EQ(Result.Triangles, (TArray<int32>{4, 7, 9}));
	EXPECT_TRUE(Result.bStale);
	EXPECT_EQ(Result.UnmappedTriangleCount, 1);
	ASSERT_EQ(Result.PaintSamples.Num(), 2);
	EXPECT_EQ(Result.PaintSamples[0].SourceTriangleId, 4);
	EXPECT_EQ(Result.PaintSamples[1].SourceTriangleId, 9);
	EXPECT_EQ(Result.PaintWeights.Num(), 2);
	EXPECT_FALSE(Result.PaintWeights.Contains(7));
	EXPECT_TRUE(Data->bHasSourceFingerprint);
}

TEST_F(FTWPaintRemapTest, TrianglesWithoutSamplesBecomeStaleAfterASourceChange)
{
	// Marks the data as matched but stores no samples, so nothing ties the ids set below to a
	// place on the surface.
	FTWHullDef& Hull = AddMatchedHull({});
	Hull.Triangles = {3, 8};
	Hull.PaintWeights = {{3, 1.0f}};
	const FTWHullDef Before = Hull;
	ASSERT_TRUE(Remap(MakeGrid(2)));
	const FTWHullDef& Result = Data->Hulls[0];
	// The new grid has ids 0 to 7, so 3 exists in it and still is not accepted: after a source
	// change the same number may name another triangle.
	EXPECT_TRUE(Result.bStale);
	EXPECT_EQ(Result.Triangles, Before.Triangles);
	EXPECT_EQ(Result.PaintWeights.Num(), 1);
	// The count covers samples that found no match, and there were none to try. A stale hull can
	// therefore have a count of 0.
	EXPECT_EQ(Result.UnmappedTriangleCount, 0);
	EXPECT_EQ(QueueLength(), 1);
}
