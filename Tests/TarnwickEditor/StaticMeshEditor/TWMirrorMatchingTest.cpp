/*
 * Checks that painted triangles find their mirror images across an axis, and that the centroid
 * grid used for it answers radius queries correctly. The matching tests take samples from a strip
 * mesh, fill an FTWTriangleCentroidGrid and hand both to TW::MatchMirroredTriangles. The grid has
 * to be built after the last change to the mesh, as it works from what Build read.
 */
#include "StaticMeshEditor/TWMirrorMatching.h"

#include "Authoring/TWTriangleSample.h"
#include "StaticMeshEditor/TWStaticMeshEditorTestMeshes.h"
#include "Editing/TWTriangleCentroidGrid.h"

#include <gtest/gtest.h>

using TWStaticMeshEditorTestMeshes::EStripShape;

namespace
{
// Keeps the order of Ids, which lets a case pass its paint unsorted. Each id must be in the map,
// since operator[] asserts on a missing key.
TArray<FTWTriangleSample> MirrorTestSamples(const TMap<int32, FTWTriangleSample>& Map, TConstArrayView<int32> Ids)
{
	TArray<FTWTriangleSample> Samples;
	for (const int32 Id : Ids)
		Samples.Add(Map[Id]);
	return Samples;
}
} // namespace

TEST(TWMirrorMatching, MatchesTheReflectedPaintOnSymmetricPartialAndAsymmetricMeshes)
{
	struct FCase
	{
		EStripShape Shape;
		int32 Axis;
		TArray<int32> Painted;
		TArray<int32> Matched;
		TArray<int32> Unmatched;
	};
	// Matches come back in ascending id order, not in paint order: 11 mirrors to 5 and 6 to 0, yet
	// the second case expects 0, 5. Axis 3 does not exist, and then both lists stay empty; the
	// paint is not even reported as unmatched.
	const FCase Cases[] = {
		{EStripShape::Symmetric, 0, {0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11}, {}},
		{EStripShape::Symmetric, 0, {11, 6}, {0, 5}, {}},
		// The extra triangle has no counterpart; the rest mirror as on the symmetric strip.
		{EStripShape::ExtraLeftTriangle, 0, {0, 1, 12}, {6, 7}, {12}},
		{EStripShape::Asymmetric, 0, {0, 1, 2}, {}, {0, 1, 2}},
		// Across Y the strip (y in 0..10) reflects onto nothing.
		{EStripShape::Symmetric, 1, {0, 1}, {}, {0, 1}},
		{EStripShape::Symmetric, 3, {0, 1}, {}, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(*FString::Printf(TEXT("shape %d axis %d"), int32(Case.Shape), Case.Axis));
		const FTWMesh Mesh = TWStaticMeshEditorTestMeshes::MakeStripMesh(Case.Shape);
		FTWTriangleCentroidGrid Grid;
		Grid.Build(Mesh);
		const TMap<int32, FTWTriangleSample> Map = TW::BuildTriangleSampleMap(Mesh);
		const FTWMirrorMatch Match = TW::MatchMirroredTriangles(MirrorTestSamples(Map, Case.Painted), Case.Axis, Grid, 0.1);
		EXPECT_EQ(Match.MatchedTriangleIds, Case.Matched);
		EXPECT_EQ(Match.UnmatchedTriangleIds, Case.Unmatched);
	}
}

TEST(TWMirrorMatching, AnOppositeFacingCounterpartMatchesAndAnEmptyGridMatchesNothing)
{
	FTWMesh Mesh = TWStaticMeshEditorTestMeshes::MakeStripMesh(EStripShape::Symmetric, 1);
	const TMap<int32, FTWTriangleSample> Map = TW::BuildTriangleSampleMap(Mesh);
	// Flip the right half so its normals face -Z: the reflection of the left half still lands on it.
	for (int32 Index = 2; Index < 4; ++Index)
		Swap(Mesh.Triangles[Index].Y, Mesh.Triangles[Index].Z);
	// Built after the flip so that it sees the reversed winding. Swapping two corners leaves the
	// centroids where they were, which is why 0 and 1 still meet 2 and 3.
	FTWTriangleCentroidGrid Grid;
	Grid.Build(Mesh);
	const FTWMirrorMatch Flipped = TW::MatchMirroredTriangles(MirrorTestSamples(Map, {0, 1}), 0, Grid, 0.1);
	EXPECT_EQ(Flipped.MatchedTriangleIds, (TArray<int32>{2, 3}));

	const FTWTriangleCentroidGrid Empty;
	const FTWMirrorMatch None = TW::MatchMirroredTriangles(MirrorTestSamples(Map, {1, 0}), 0, Empty, 0.1);
	EXPECT_TRUE(None.MatchedTriangleIds.IsEmpty());
	EXPECT_EQ(None.UnmatchedTriangleIds, (TArray<int32>{0, 1}));
}

TEST(TWMirrorMatching, GridQueriesFindCentroidsWithinTheRadiusAndRefuseBadInput)
{
	const FTWMesh Mesh = TWStaticMeshEditorTestMeshes::MakeStripMesh(EStripShape::Symmetric);
	FTWTriangleCentroidGrid Grid;
	Grid.Build(Mesh);
	TArray<int32> Found;
	// Radius 0 still has to find the record itself, as the bound is inclusive, and 1e9 has to
	// return the whole strip. The expected count comes from plain distance checks that do not use
	// the cells.
	for (const double Radius : {0.0, 5.0, 20.0, 1e9})
	{
		Grid.FindTrianglesNear(Grid.Records[0].Centroid, Radius, Found);
		int32 Expected = 0;
		for (const FTWGridTriangle& Record : Grid.Records)
			Expected += FVector3d::Dist(Record.Centroid, Grid.Records[0].Centroid) <= Radius ? 1 : 0;
		EXPECT_EQ(Found.Num(), Expected) << "radius " << Radius;
		EXPECT_TRUE(Found.Contains(0));
	}
	// Found still holds the hits of the last query, so an empty array shows that a refused query
	// clears it too.
	for (const double Radius : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
	{
		Grid.FindTrianglesNear(FVector3d::ZeroVector, Radius, Found);
		EXPECT_TRUE(Found.IsEmpty());
	}
	Grid.FindTrianglesNear(FVector3d(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0), 1.0, Found);
	EXPECT_TRUE(Found.IsEmpty());

	// Median longest edge of the strip: the quads' diagonal.
	EXPECT_DOUBLE_EQ(Grid.ClampMatchTolerance(-1.0), FMath::Max(0.1, 0.01 * Grid.MedianLongestEdge));
	// The floor of 0.1 is for a bad tolerance only. With a median of 5, -1 gives max(0.1, 0.05) =
	// 0.1, while 0.001 is raised just to 0.05.
	EXPECT_DOUBLE_EQ(Grid.ClampMatchTolerance(5.0), 5.0);
	EXPECT_DOUBLE_EQ(Grid.ClampMatchTolerance(0.001), 0.01 * Grid.MedianLongestEdge);
}
