#include "Core/Mesh/TWMeshUVIslands.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Two triangles on the square's diagonal (0, 2), as corners of shared vertices.
FTWMesh SharedSquare()
{
	FTWMesh Mesh;
	Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
	Mesh.Triangles = {{0, 1, 2}, {0, 2, 3}};
	return Mesh;
}

// The same square with every corner on a vertex of its own (as render data and collection pieces store it).
FTWMesh SplitSquare()
{
	FTWMesh Mesh;
	Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
	Mesh.Triangles = {{0, 1, 2}, {3, 4, 5}};
	return Mesh;
}
} // namespace

TEST(FTWMeshUVIslands, CornerUVsJoinTrianglesAcrossAgreeingSharedEdges)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	struct FCase
	{
		const char* Name;
		double Offset; // added to U of the second triangle's corner at vertex 0
		TArray<int32> Expected;
	};
	const FCase Cases[] = {
		{"within 1e-6", 5e-7, {0, 0}},
		{"beyond 1e-6", 2e-6, {0, 1}},
		{"not a number", NaN, {0, 0}},
	};
	for (const FCase& Case : Cases)
	{
		FTWMesh Mesh = SharedSquare();
		const TArray<FVector2D> UVs = {{0, 0}, {1, 0}, {1, 1}, {Case.Offset, 0}, {1, 1}, {0, 1}};
		Mesh.ComputeUVIslands(UVs);
		EXPECT_EQ(Mesh.UVIslands, Case.Expected) << Case.Name;
	}

	FTWMesh Mesh = SharedSquare();
	Mesh.UVIslands = {5};
	Mesh.ComputeUVIslands(TArray<FVector2D>{{0, 0}, {1, 0}});
	EXPECT_EQ(Mesh.UVIslands, (TArray<int32>{-1, -1})) << "not three UVs per triangle";
	Mesh.Triangles[1].Z = 9;
	Mesh.ComputeUVIslands(TArray<FVector2D>{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}});
	EXPECT_EQ(Mesh.UVIslands, (TArray<int32>{-1, -1})) << "a corner past the vertices";

	// Split vertices separate the triangles whatever their UVs.
	FTWMesh Split = SplitSquare();
	Split.ComputeUVIslands(TArray<FVector2D>{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}});
	EXPECT_EQ(Split.UVIslands, (TArray<int32>{0, 1}));
}

TEST(FTWMeshUVIslands, IslandIdsFollowTheLowestTriangleOfEachIsland)
{
	// Triangles 0 and 2 share an edge; triangle 1 stands alone.
	FTWMesh Mesh;
	Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {5, 5, 0}, {6, 5, 0}, {5, 6, 0}, {0, 1, 0}};
	Mesh.Triangles = {{0, 1, 2}, {3, 4, 5}, {0, 2, 6}};
	TArray<FVector2D> Corner(TArray<FVector2D>{{0, 0}, {1, 0}, {1, 1}, {5, 5}, {6, 5}, {5, 6}, {0, 0}, {1, 1}, {0, 1}});
	Mesh.ComputeUVIslands(Corner);
	EXPECT_EQ(Mesh.UVIslands, (TArray<int32>{0, 1, 0}));

	const TArray<FVector2f> VertexUVs = {{0, 0}, {1, 0}, {1, 1}, {5, 5}, {6, 5}, {5, 6}, {0, 1}};
	ASSERT_TRUE(TW::ComputeUVIslands(Mesh, VertexUVs));
	EXPECT_EQ(Mesh.UVIslands, (TArray<int32>{0, 1, 0}));
}

TEST(FTWMeshUVIslands, VertexUVsWeldSplitVerticesWithEqualPositionAndUV)
{
	FTWMesh Split = SplitSquare();
	ASSERT_TRUE(TW::ComputeUVIslands(Split, TArray<FVector2f>{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}));
	EXPECT_EQ(Split.UVIslands, (TArray<int32>{0, 0}));

	ASSERT_TRUE(TW::ComputeUVIslands(Split, TArray<FVector2f>{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {2, 1}, {0, 1}}));
	EXPECT_EQ(Split.UVIslands, (TArray<int32>{0, 1})) << "a UV seam separates the islands";

	// -0 and +0 are the same coordinate, so the split vertices still weld.
	FTWMesh Signed = SplitSquare();
	Signed.Vertices[3] = FVector3d(-0.0, 0, -0.0);
	ASSERT_TRUE(TW::ComputeUVIslands(Signed, TArray<FVector2f>{{0, 0}, {1, 0}, {1, 1}, {-0.0f, 0}, {1, 1}, {0, 1}}));
	EXPECT_EQ(Signed.UVIslands, (TArray<int32>{0, 0}));

	// Triangles that share only a vertex are separate islands.
	FTWMesh Touching;
	Touching.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
	Touching.Triangles = {{0, 1, 2}, {0, 3, 4}};
	ASSERT_TRUE(TW::ComputeUVIslands(Touching, TArray<FVector2f>{{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}));
	EXPECT_EQ(Touching.UVIslands, (TArray<int32>{0, 1}));

	Touching.UVIslands = {3, 3};
	EXPECT_FALSE(TW::ComputeUVIslands(Touching, TArray<FVector2f>{{0, 0}, {1, 0}}));
	EXPECT_TRUE(Touching.UVIslands.IsEmpty());
	Touching.Triangles.Add(FIntVector3(0, 1, 5));
	EXPECT_FALSE(TW::ComputeUVIslands(Touching, TArray<FVector2f>{{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}));
	EXPECT_TRUE(Touching.UVIslands.IsEmpty());
}

TEST(FTWMeshUVIslands, KeysHashEquallyWhenEqual)
{
	const FTWUVIslandKey Positive{FVector3d(0, 1, 2), FVector2f(0, 3)};
	const FTWUVIslandKey Negative{FVector3d(-0.0, 1, 2), FVector2f(-0.0f, 3)};
	EXPECT_TRUE(Positive == Negative);
	EXPECT_EQ(GetTypeHash(Positive), GetTypeHash(Negative));
	EXPECT_FALSE(Positive == (FTWUVIslandKey{FVector3d(0, 1, 2), FVector2f(0, 3.5f)}));
}
