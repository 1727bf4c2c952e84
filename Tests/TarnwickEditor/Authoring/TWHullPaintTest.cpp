/*
 * Checks how a hull's paint follows from a mesh, and what a hull compares, copies and reports
 * about itself. A two-triangle quad is hashed into a fingerprint and turned into samples, one for
 * each usable triangle, and SetPaintedTriangles then fills a hull's triangles, samples and weights
 * from chosen source ids. The paint tests start from that call and alter single fields to see what
 * the paint comparison notices and what the working copy drops. The color and content kind tests
 * need no mesh, and the tests share no state.
 */
#include "Authoring/TWHullDef.h"
#include "Authoring/TWMeshFingerprint.h"
#include "Core/Geometry/TWMesh.h"
#include "Misc/Crc.h"

#include <gtest/gtest.h>

namespace
{
// A unit quad in the XY plane (two triangles, normals +Z) with source ids 10 and 20.
FTWMesh MakeQuad()
{
	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(1, 1, 0), FVector3d(0, 1, 0)};
	Mesh.Triangles = {FIntVector3(0, 1, 2), FIntVector3(0, 2, 3)};
	// Parallel to Triangles. The ids differ from the triangle indices 0 and 1, so code that
	// confuses an index with a source id fails the tests.
	Mesh.SourceTriangleIds = {10, 20};
	return Mesh;
}
} // namespace

TEST(TWMeshFingerprint, ChainsCrc32OverPositionsAndTopology)
{
	const FTWMesh Mesh = MakeQuad();
	const FTWMeshFingerprint F = TW::MakeMeshFingerprint(Mesh);
	EXPECT_EQ(F.VertexCount, 4);
	EXPECT_EQ(F.TriangleCount, 2);
	uint32 VertexHash = 0;
	for (const FVector3d& V : Mesh.Vertices)
	{
		const double Xyz[3] = {V.X, V.Y, V.Z};
		// 24 bytes are three doubles. Passing the previous result as the seed chains the vertices,
		// so their order counts as well as their values.
		VertexHash = FCrc::MemCrc32(Xyz, 24, VertexHash);
	}
	EXPECT_EQ(F.VertexHash, VertexHash);
	// Each triangle is hashed as 16 bytes: its three vertex indices, then its source id.
	const int32 First[4] = {0, 1, 2, 10};
	const int32 Second[4] = {0, 2, 3, 20};
	EXPECT_EQ(F.TopologyHash, FCrc::MemCrc32(Second, 16, FCrc::MemCrc32(First, 16, 0)));
	EXPECT_TRUE(F.Bounds.IsValid);
	EXPECT_EQ(F.Bounds.Max, FVector(1, 1, 0));

	// Any change of position, order or source id is a different mesh.
	FTWMesh Moved = Mesh;
	// The hash reads raw bits with no tolerance, so even a billionth of a unit counts as a move.
	Moved.Vertices[2].Z = 1e-9;
	FTWMesh Renumbered = Mesh;
	Renumbered.SourceTriangleIds = {10, 21};
	EXPECT_TRUE(TW::MakeMeshFingerprint(Mesh) == F);
	EXPECT_FALSE(TW::MakeMeshFingerprint(Moved) == F);
	EXPECT_FALSE(TW::MakeMeshFingerprint(Renumbered) == F);

	// Invalid boxes compare equal only to invalid boxes.
	FTWMeshFingerprint Empty;
	FTWMeshFingerprint OtherEmpty;
	// The box is still invalid here, so its corners carry no meaning and must not affect equality.
	OtherEmpty.Bounds.Min = FVector(5, 5, 5);
	EXPECT_TRUE(Empty == OtherEmpty);
	OtherEmpty.Bounds.IsValid = 1;
	EXPECT_FALSE(Empty == OtherEmpty);
}

TEST(TWTriangleSample, SamplesCarryCentroidUnitNormalAndSourceId)
{
	FTWMesh Mesh = MakeQuad();
	Mesh.Vertices.Add(FVector3d(2, 0, 0));
	Mesh.Triangles.Add(FIntVector3(1, 4, 1)); // degenerate: zero normal
	Mesh.Triangles.Add(FIntVector3(0, 1, 9)); // out of range: skipped
	// Four triangles go in and three samples come out: id 30 keeps its sample with a zero normal,
	// while id 40 goes with the skipped triangle.
	Mesh.SourceTriangleIds.Append({30, 40});
	const TArray<FTWTriangleSample> Samples = TW::BuildTriangleSamples(Mesh);
	ASSERT_EQ(Samples.Num(), 3);
	EXPECT_EQ(Samples[0].SourceTriangleId, 10);
	// The first triangle's corners sum to 2 in X and 1 in Y, and the centroid is a third of that.
	EXPECT_EQ(Samples[0].Centroid, FVector(2.0 * 0.3333333333333333, 1.0 * 0.3333333333333333, 0.0));
	EXPECT_EQ(Samples[0].Normal, FVector(0, 0, 1));
	EXPECT_EQ(Samples[1].SourceTriangleId, 20);
	EXPECT_EQ(Samples[2].SourceTriangleId, 30);
	EXPECT_EQ(Samples[2].Normal, FVector(0, 0, 0));
	for (const FTWTriangleSample& Sample : Samples)
		EXPECT_EQ(Sample.PaintWeight, 1.0f);

	// A shared id keeps the later triangle.
	Mesh.SourceTriangleIds = {10, 10, 30, 40};
	const TMap<int32, FTWTriangleSample> Map = TW::BuildTriangleSampleMap(Mesh);
	// The two keys are 10 and 30, as 40 still belongs to the out-of-range triangle.
	EXPECT_EQ(Map.Num(), 2);
	EXPECT_EQ(Map[10].Centroid, Samples[1].Centroid);
}

TEST(FTWHullDef, AssignPaintKeepsKnownIdsSortedAndClearsStaleState)
{
	const FTWMesh Mesh = MakeQuad();
	FTWHullDef Hull;
	Hull.bStale = true;
	Hull.UnmappedTriangleCount = 3;
	Hull.UnmappedPaintSamples.AddDefaulted(2);
	Hull.PaintWeights.Add(99, 0.2f);
	// Unsorted, with 20 repeated and 5 unknown to the mesh: only 10 and 20 may remain, in
	// ascending order.
	const int32 Ids[] = {20, 5, 10, 20};
	Hull.SetPaintedTriangles(Mesh, Ids);
	EXPECT_EQ(Hull.Triangles, (TArray<int32>{10, 20}));
	ASSERT_EQ(Hull.PaintSamples.Num(), 2);
	EXPECT_EQ(Hull.PaintSamples[0].SourceTriangleId, 10);
	EXPECT_EQ(Hull.PaintSamples[1].SourceTriangleId, 20);
	// Two entries also prove that the old weight for 99 is gone, since painting replaces the
	// weights instead of adding to them.
	EXPECT_EQ(Hull.PaintWeights.Num(), 2);
	EXPECT_EQ(Hull.PaintWeights[10], 1.0f);
	EXPECT_FALSE(Hull.bStale);
	EXPECT_EQ(Hull.UnmappedTriangleCount, 0);
	EXPECT_TRUE(Hull.UnmappedPaintSamples.IsEmpty());
	EXPECT_EQ(Hull.GetContentKind(), ETWHullContent::Painted);
}

TEST(FTWHullDef, SamePaintStateComparesEveryPaintField)
{
	FTWHullDef Base;
	Base.SetPaintedTriangles(MakeQuad(), TArray<int32>{10, 20});
	struct FCase
	{
		const char* What;
		void (*Change)(FTWHullDef&);
		bool bSame;
	};
	// Each row changes one aspect of the paint, except the first two, which must still compare
	// equal. The weight key row keeps both the entry count and the values, so only a look-up by
	// key can tell it apart.
	const FCase Cases[] = {
		{"unchanged", [](FTWHullDef&) {}, true},
		{"other fields", [](FTWHullDef& H) { H.Name = TEXT("Other"), H.Id = FGuid::NewGuid(), H.bLocked = true; }, true},
		{"stale", [](FTWHullDef& H) { H.bStale = true; }, false},
		{"unmapped count", [](FTWHullDef& H) { H.UnmappedTriangleCount = 1; }, false},
		{"triangles", [](FTWHullDef& H) { H.Triangles.Pop(); }, false},
		{"sample weight", [](FTWHullDef& H) { H.PaintSamples[1].PaintWeight = 0.5f; }, false},
		{"sample normal", [](FTWHullDef& H) { H.PaintSamples[0].Normal.Z = -1.0; }, false},
		{"unmapped samples", [](FTWHullDef& H) { H.UnmappedPaintSamples.AddDefaulted(); }, false},
		{"weight value", [](FTWHullDef& H) { H.PaintWeights[20] = 0.75f; }, false},
		{"weight key", [](FTWHullDef& H) { H.PaintWeights.Remove(20), H.PaintWeights.Add(7, 1.0f); }, false},
	};
	for (const FCase& Case : Cases)
	{
		FTWHullDef Other = Base;
		Case.Change(Other);
		EXPECT_EQ(Base.HasSamePaintState(Other), Case.bSame) << Case.What;
		// Asked from both sides, because a comparison that walks only one hull's entries could
		// miss extras in the other.
		EXPECT_EQ(Other.HasSamePaintState(Base), Case.bSame) << Case.What;
	}
}

TEST(FTWHullDef, WorkingCopyCarriesOnlyWhatJobsRead)
{
	FTWHullDef Hull;
	Hull.SetPaintedTriangles(MakeQuad(), TArray<int32>{10});
	Hull.Name = TEXT("Wheel");
	Hull.Type = ETWHullType::AutoDecompose;
	Hull.Fit.MaxVertices = 12;
	Hull.Decomposition.MaxHulls = 3;
	Hull.CollisionEnabled = ECollisionEnabled::QueryOnly;
	Hull.bContributeToMass = false;
	// Must follow SetPaintedTriangles, which clears the stale flag and the unmapped data.
	Hull.bStale = true;
	Hull.bLocked = Hull.bHidden = true;
	Hull.BoneName = TEXT("Root");
	Hull.MirrorOf = FGuid(1, 0, 0, 0);
	Hull.MirrorAxis = ETWMirrorAxis::Y;
	Hull.MirrorUnmatchedCount = 2;
	Hull.UnmappedTriangleCount = 4;
	Hull.UnmappedPaintSamples.AddDefaulted();

	const FTWHullDef Copy = Hull.MakeWorkingCopy();
	EXPECT_EQ(Copy.Id, Hull.Id);
	EXPECT_EQ(Copy.Name, Hull.Name);
	EXPECT_EQ(Copy.Type, ETWHullType::AutoDecompose);
	EXPECT_EQ(Copy.Triangles, Hull.Triangles);
	EXPECT_EQ(Copy.Fit.MaxVertices, 12);
	EXPECT_EQ(Copy.Decomposition.MaxHulls, 3);
	EXPECT_EQ(Copy.CollisionEnabled, ECollisionEnabled::QueryOnly);
	EXPECT_FALSE(Copy.bContributeToMass);
	EXPECT_TRUE(Copy.bStale);
	// The triangle ids are carried over, but the samples and weights behind them are not.
	EXPECT_TRUE(Copy.PaintWeights.IsEmpty() && Copy.PaintSamples.IsEmpty() && Copy.UnmappedPaintSamples.IsEmpty());
	EXPECT_FALSE(Copy.bLocked || Copy.bHidden || Copy.MirrorOf.IsValid());
	EXPECT_EQ(Copy.BoneName, NAME_None);
	EXPECT_EQ(Copy.MirrorAxis, ETWMirrorAxis::None);
	// The source counts are 2 and 4, so a sum of zero means neither was copied.
	EXPECT_EQ(Copy.MirrorUnmatchedCount + Copy.UnmappedTriangleCount, 0);
}

TEST(TWHullColor, GoldenAngleHuesWithAlternatingValue)
{
	struct FCase
	{
		int32 Index;
		double Hue;
		float Value;
	};
	// Even indices have value 0.72 and odd ones 0.62. The hues fit steps of about 122.23 degrees
	// wrapped at 320: four steps make 488.92, less 320 is 168.92, and added to 188.33 that gives
	// 357.25 for index 4. Negative indices act as 0, so -3 gets the even value although it is odd.
	const FCase Cases[] = {
		{-3, 188.33333333333331, 0.72f},
		{0, 188.33333333333331, 0.72f},
		{1, 310.562456933367, 0.62f},
		{4, 357.2498277334679, 0.72f},
	};
	for (const FCase& Case : Cases)
	{
		// HSVToLinearRGB reads hue in degrees from R, saturation from G and value from B.
		const FLinearColor Expected = FLinearColor(float(Case.Hue), 0.45f, Case.Value, 1.0f).HSVToLinearRGB();
		EXPECT_EQ(TW::GetHullColor(Case.Index), Expected) << Case.Index;
	}
	EXPECT_EQ(TW::GetHullColor(-3), TW::GetHullColor(0));
	EXPECT_NE(TW::GetHullColor(1), TW::GetHullColor(2));
	EXPECT_EQ(TW::GetHullColor(7).A, 1.0f);
}

TEST(FTWHullDef, ContentKindFollowsTrianglesThenImportedShapes)
{
	FTWHullDef Hull;
	EXPECT_EQ(Hull.GetContentKind(), ETWHullContent::Empty);
	Hull.ImportedShapes.AddDefaulted();
	EXPECT_EQ(Hull.GetContentKind(), ETWHullContent::Imported);
	// The imported shape is still present, so this shows that triangles take precedence. The id
	// alone is enough, with no sample or weight.
	Hull.Triangles.Add(1);
	EXPECT_EQ(Hull.GetContentKind(), ETWHullContent::Painted);
}
