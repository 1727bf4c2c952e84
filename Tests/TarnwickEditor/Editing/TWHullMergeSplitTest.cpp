/*
 * Checks merging and splitting of hull definitions as functions that return new hulls and leave
 * their inputs alone. Three helpers make hulls with painted triangles, with imported box shapes,
 * or with neither, and the tests pass copies of them to the merge or split call and compare the
 * result by Id, name, colour, triangles and shapes. The painted hulls take their samples from a
 * map built on the same mesh, so mesh and map have to stay together. For a painted split the
 * regions are found first, from the mesh's neighbour table, and then handed to the split.
 */
#include "Editing/TWHullMergeSplit.h"
#include "Editing/TWPaintedTriangles.h"

#include "Authoring/TWTriangleSample.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"
#include "StaticMeshEditor/TWStaticMeshEditorTestMeshes.h"

#include <gtest/gtest.h>

namespace
{
FTWHullDef MakeMergeSplitPaintedHull(const TCHAR* Name, const TMap<int32, FTWTriangleSample>& Samples, TArray<int32> Ids,
									 ETWHullType Type = ETWHullType::Convex)
{
	FTWHullDef Hull;
	Hull.Name = Name;
	Hull.Type = Type;
	Hull.AssignPaint(Samples, Ids);
	return Hull;
}

// Each shape is tagged with its own hull's Id, so a merge has to retag the shapes it takes over
// from the other hulls. The X size grows with the index (1, 2, 3 for three shapes), which keeps
// the shapes distinct.
FTWHullDef MakeMergeSplitImportedHull(const TCHAR* Name, int32 ShapeCount)
{
	FTWHullDef Hull;
	Hull.Name = Name;
	Hull.Type = ETWHullType::Box;
	for (int32 Index = 0; Index < ShapeCount; ++Index)
	{
		FTWShape& Shape = Hull.ImportedShapes.AddDefaulted_GetRef();
		Shape.Type = ETWHullType::Box;
		Shape.HullId = Hull.Id;
		Shape.Dimensions = FVector(1.0 + Index, 1.0, 1.0);
	}
	return Hull;
}

FTWHullDef MakeMergeSplitEmptyHull(const TCHAR* Name)
{
	FTWHullDef Hull;
	Hull.Name = Name;
	return Hull;
}
} // namespace

TEST(TWHullMergeSplit, MergeMakesOneHullPerKindOfContentFromGroupsOfTwoOrMore)
{
	// The hulls below are copied into the case table, and the copies keep their Ids, so the
	// expected Ids can be read from the originals.
	const FTWMesh Mesh = TWStaticMeshEditorTestMeshes::MakeStripMesh(TWStaticMeshEditorTestMeshes::EStripShape::Symmetric);
	const TMap<int32, FTWTriangleSample> Samples = TW::BuildTriangleSampleMap(Mesh);
	const FTWHullDef Box = MakeMergeSplitPaintedHull(TEXT("Box"), Samples, {0, 1, 2}, ETWHullType::Box);
	// Triangle 2 is also in Box, so uniting {0, 1, 2} and {2, 3, 7} has to give {0, 1, 2, 3, 7}
	// with the shared triangle once.
	const FTWHullDef Capsule = MakeMergeSplitPaintedHull(TEXT("Capsule"), Samples, {2, 3, 7}, ETWHullType::Capsule);
	const FTWHullDef Empty = MakeMergeSplitEmptyHull(TEXT("Empty"));
	const FTWHullDef Empty2 = MakeMergeSplitEmptyHull(TEXT("Empty2"));
	const FTWHullDef One = MakeMergeSplitImportedHull(TEXT("One"), 1);
	const FTWHullDef Two = MakeMergeSplitImportedHull(TEXT("Two"), 2);
	const FTWHullDef Three = MakeMergeSplitImportedHull(TEXT("Three"), 3);

	struct FCase
	{
		const TCHAR* Label;
		TArray<FTWHullDef> Input;
		TArray<FGuid> Removed;
		TArray<FName> MergedNames;
		TArray<int32> MergedTriangles; // of the first merged hull
		int32 MergedShapes;			   // of the last merged hull
		bool bMixed;
	};
	// Painted and imported hulls are grouped apart, and a group of one stays as it is: Box with
	// One removes nothing but still reports mixed content. An empty hull counts with the painted
	// ones. Three imported hulls end with 1 + 2 + 3 = 6 shapes.
	const FCase Cases[] = {
		{TEXT("two painted of other types"), {Box, Capsule}, {Box.Id, Capsule.Id}, {TEXT("Box")}, {0, 1, 2, 3, 7}, 0, false},
		{TEXT("empty above painted joins the painted group"),
		 {Empty, Box},
		 {Empty.Id, Box.Id},
		 {TEXT("Empty")},
		 {0, 1, 2},
		 0,
		 false},
		{TEXT("two empty hulls make one empty hull"), {Empty, Empty2}, {Empty.Id, Empty2.Id}, {TEXT("Empty")}, {}, 0, false},
		{TEXT("one painted and one imported merge nothing"), {Box, One}, {}, {}, {}, 0, true},
		{TEXT("two painted plus one imported merge the painted pair"),
		 {Box, One, Capsule},
		 {Box.Id, Capsule.Id},
		 {TEXT("Box")},
		 {0, 1, 2, 3, 7},
		 0,
		 true},
		{TEXT("three imported hulls"), {One, Two, Three}, {One.Id, Two.Id, Three.Id}, {TEXT("One")}, {}, 6, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		const FTWHullMergeResult Result = TW::MergeHullDefs(Case.Input, Samples);
		EXPECT_EQ(Result.RemovedHullIds, Case.Removed);
		EXPECT_EQ(Result.bMixedContent, Case.bMixed);
		// This has to be an ASSERT, because the loop below indexes MergedHulls by the expected
		// count.
		ASSERT_EQ(Result.MergedHulls.Num(), Case.MergedNames.Num());
		for (int32 Index = 0; Index < Case.MergedNames.Num(); ++Index)
			EXPECT_EQ(Result.MergedHulls[Index].Name, Case.MergedNames[Index]);
		// The case that merges nothing ends here, since the checks below read the first and the
		// last merged hull.
		if (Result.MergedHulls.IsEmpty())
			continue;
		const FTWHullDef& First = Result.MergedHulls[0];
		EXPECT_EQ(First.Id, Case.Input[0].Id) << "the merged hull keeps the first member's identity";
		EXPECT_EQ(First.Color, Case.Input[0].Color);
		EXPECT_EQ(First.Triangles, Case.MergedTriangles);
		for (const TPair<int32, float>& Weight : First.PaintWeights)
			EXPECT_EQ(Weight.Value, 1.0f);
		// Box and Capsule merge to Convex, so a painted result keeps neither member's type. Empty
		// and imported results are not held to a type here.
		if (!Case.MergedTriangles.IsEmpty())
		{
			EXPECT_EQ(First.Type, ETWHullType::Convex);
			EXPECT_TRUE(First.ImportedShapes.IsEmpty());
		}
		const FTWHullDef& Last = Result.MergedHulls.Last();
		EXPECT_EQ(Last.ImportedShapes.Num(), Case.MergedShapes);
		for (const FTWShape& Shape : Last.ImportedShapes)
			EXPECT_EQ(Shape.HullId, Last.Id);
	}
}

TEST(TWHullMergeSplit, MergedHullsDropTheirMirrorLinks)
{
	const FTWMesh Mesh = TWStaticMeshEditorTestMeshes::MakeStripMesh(TWStaticMeshEditorTestMeshes::EStripShape::Symmetric);
	const TMap<int32, FTWTriangleSample> Samples = TW::BuildTriangleSampleMap(Mesh);
	// Mirror goes first into the merge, so the result takes over the identity of the hull that
	// carries the link. With Source first, the three fields would never have been set and the
	// checks would prove little.
	FTWHullDef Source = MakeMergeSplitPaintedHull(TEXT("Source"), Samples, {0});
	FTWHullDef Mirror = MakeMergeSplitPaintedHull(TEXT("Source_MirrorX"), Samples, {6});
	Mirror.MirrorOf = FGuid::NewGuid();
	Mirror.MirrorAxis = ETWMirrorAxis::X;
	Mirror.MirrorUnmatchedCount = 2;
	const FTWHullMergeResult Result = TW::MergeHullDefs(TArray<FTWHullDef>{Mirror, Source}, Samples);
	ASSERT_EQ(Result.MergedHulls.Num(), 1);
	EXPECT_FALSE(Result.MergedHulls[0].MirrorOf.IsValid());
	EXPECT_EQ(Result.MergedHulls[0].MirrorAxis, ETWMirrorAxis::None);
	EXPECT_EQ(Result.MergedHulls[0].MirrorUnmatchedCount, 0);
}

TEST(TWHullMergeSplit, SplitCutsByEdgeConnectedRegionOrByImportedShape)
{
	// The painted ids are given in reverse order below, so the order of the regions has to come
	// from the search and not from the paint.
	const FTWMesh Mesh = TWStaticMeshEditorTestMeshes::MakeTwoIslandMesh();
	FTWTriangleNeighborTable Neighbors;
	Mesh.BuildTriangleNeighbors(Neighbors);
	const TMap<int32, FTWTriangleSample> Samples = TW::BuildTriangleSampleMap(Mesh);

	// The islands touch only at the origin: two regions, numbered by their lowest triangle.
	const FTWHullDef Wheel = MakeMergeSplitPaintedHull(TEXT("Wheel"), Samples, {3, 2, 1, 0});
	const TArray<TArray<int32>> Regions = TW::FindConnectedRegions(Mesh, TW::FindHullTriangleIndices(Mesh, Wheel), Neighbors);
	ASSERT_EQ(Regions.Num(), 2);
	EXPECT_EQ(Regions[0], (TArray<int32>{0, 1}));
	EXPECT_EQ(Regions[1], (TArray<int32>{2, 3}));
	// The 5 is the colour index for the new piece. The first piece keeps the Id and colour of
	// Wheel, so only the second one takes a colour from it.
	const TArray<FTWHullDef> Pieces = TW::SplitHullDef(Wheel, Regions, Samples, 5);
	ASSERT_EQ(Pieces.Num(), 2);
	EXPECT_EQ(Pieces[0].Name, FName(TEXT("Wheel_01")));
	EXPECT_EQ(Pieces[1].Name, FName(TEXT("Wheel_02")));
	EXPECT_EQ(Pieces[0].Id, Wheel.Id);
	EXPECT_NE(Pieces[1].Id, Wheel.Id);
	EXPECT_EQ(Pieces[0].Color, Wheel.Color);
	EXPECT_EQ(Pieces[1].Color, TW::GetHullColor(5)) << "the colour the next added hull would get";
	EXPECT_EQ(Pieces[0].Triangles, (TArray<int32>{0, 1}));
	EXPECT_EQ(Pieces[1].Triangles, (TArray<int32>{2, 3}));

	struct FCase
	{
		const TCHAR* Label;
		FTWHullDef Hull;
		TArray<TArray<int32>> Regions;
		int32 Pieces;
	};
	// An expected count of 0 means there is nothing to cut: a single region, no content, or a
	// single shape. Imported hulls pass no regions because they are cut by shape.
	const FCase Cases[] = {
		{TEXT("one region"), MakeMergeSplitPaintedHull(TEXT("A"), Samples, {0, 1}), {{0, 1}}, 0},
		{TEXT("empty hull"), MakeMergeSplitEmptyHull(TEXT("E")), {}, 0},
		{TEXT("one imported shape"), MakeMergeSplitImportedHull(TEXT("I"), 1), {}, 0},
		{TEXT("four imported shapes"), MakeMergeSplitImportedHull(TEXT("I"), 4), {}, 4},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		const TArray<FTWHullDef> Split = TW::SplitHullDef(Case.Hull, Case.Regions, Samples, 1);
		ASSERT_EQ(Split.Num(), Case.Pieces);
		// Only the case with four shapes gets into this loop. Each piece must own one shape that
		// carries the piece's Id, not the Id of the hull it came from.
		for (const FTWHullDef& Piece : Split)
		{
			ASSERT_EQ(Piece.ImportedShapes.Num(), 1);
			EXPECT_EQ(Piece.ImportedShapes[0].HullId, Piece.Id);
			EXPECT_TRUE(Piece.Triangles.IsEmpty());
		}
	}
}

TEST(TWHullMergeSplit, SplitNamesCountPastNinetyNine)
{
	// The piece number is padded to two digits but not cut to them: index 8 gives _09 and index 99
	// gives _100. Regions and samples can be empty, as an imported hull needs neither.
	FTWHullDef Hull = MakeMergeSplitImportedHull(TEXT("Wheel"), 100);
	const TArray<FTWHullDef> Pieces = TW::SplitHullDef(Hull, {}, {}, 1);
	ASSERT_EQ(Pieces.Num(), 100);
	EXPECT_EQ(Pieces[8].Name, FName(TEXT("Wheel_09")));
	EXPECT_EQ(Pieces[99].Name, FName(TEXT("Wheel_100")));
}
