#include "Core/Mesh/TWMeshUVIslands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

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

namespace
{
// Islands by comparing every pair of triangles on every shared edge, numbered by flood fill from the lowest
// triangle: the definition the search must match.
TArray<int32> PairwiseIslands(const FTWMesh& Mesh, const TArray<FVector2D>& UVs)
{
	auto Agree = [](const FVector2D& A, const FVector2D& B)
	{ return !(std::abs(A.X - B.X) > 1e-6) && !(std::abs(A.Y - B.Y) > 1e-6); };
	const int32 Num = Mesh.Triangles.Num();
	TArray<TArray<int32>> Neighbours;
	Neighbours.SetNum(Num);
	for (int32 T = 0; T < Num; ++T)
		for (int32 U = 0; U < T; ++U)
			for (int32 E = 0; E < 3; ++E)
				for (int32 F = 0; F < 3; ++F)
				{
					const int32 A0 = Mesh.Triangles[T][E], A1 = Mesh.Triangles[T][(E + 1) % 3];
					const int32 B0 = Mesh.Triangles[U][F], B1 = Mesh.Triangles[U][(F + 1) % 3];
					if (std::min(A0, A1) != std::min(B0, B1) || std::max(A0, A1) != std::max(B0, B1))
						continue;
					const FVector2D& ALow = UVs[3 * T + (A0 <= A1 ? E : (E + 1) % 3)];
					const FVector2D& AHigh = UVs[3 * T + (A0 <= A1 ? (E + 1) % 3 : E)];
					const FVector2D& BLow = UVs[3 * U + (B0 <= B1 ? F : (F + 1) % 3)];
					const FVector2D& BHigh = UVs[3 * U + (B0 <= B1 ? (F + 1) % 3 : F)];
					if (Agree(ALow, BLow) && Agree(AHigh, BHigh))
					{
						Neighbours[T].Add(U);
						Neighbours[U].Add(T);
					}
				}
	TArray<int32> Islands;
	Islands.Init(-1, Num);
	int32 Next = 0;
	for (int32 Seed = 0; Seed < Num; ++Seed)
	{
		if (Islands[Seed] != -1)
			continue;
		TArray<int32> Walk = {Seed};
		Islands[Seed] = Next;
		for (int32 I = 0; I < Walk.Num(); ++I)
			for (const int32 N : Neighbours[Walk[I]])
				if (Islands[N] == -1)
				{
					Islands[N] = Next;
					Walk.Add(N);
				}
		++Next;
	}
	return Islands;
}
} // namespace

TEST(FTWMeshUVIslands, CoincidentTrianglesGetTheIslandsOfPairwiseComparison)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	struct FCase
	{
		const char* Name;
		TArray<double> Values; // corner U and V coordinates are drawn from these
	};
	const FCase Cases[] = {
		{"identical", {0.25}},
		{"two far apart", {0.0, 0.5}},
		// 0.7e-6 steps: neighbours agree, so chains join values that do not agree directly.
		{"tolerance chains", {0.0, 0.7e-6, 1.4e-6, 2.1e-6, 5e-6, 5.9e-6}},
		{"cell borders", {0.6e-6, 1.2e-6 - 1e-12, 1.2e-6, 1.8e-6 + 1e-12, 2.2e-6 + 1e-9, -0.0, 0.0}},
		{"not a number", {0.0, 0.5, NaN}},
		{"infinite and huge", {0.0, Inf, -Inf, 1e13, 1e13 + 0.004, NaN}},
	};
	std::mt19937 Random(16);
	for (const FCase& Case : Cases)
	{
		for (const int32 Copies : {3, 40, 300})
		{
			// Copies of one triangle over vertices 0, 1, 2 and, to mix edges, copies of a neighbour over 0, 2, 3.
			FTWMesh Mesh;
			Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
			TArray<FVector2D> UVs;
			std::uniform_int_distribution<int32> Pick(0, Case.Values.Num() - 1);
			for (int32 Copy = 0; Copy < Copies; ++Copy)
			{
				Mesh.Triangles.Add(Copy % 3 == 2 ? FIntVector3(0, 2, 3) : FIntVector3(0, 1, 2));
				for (int32 Corner = 0; Corner < 3; ++Corner)
					UVs.Add(FVector2D(Case.Values[Pick(Random)], Case.Values[Pick(Random)]));
			}
			Mesh.ComputeUVIslands(UVs);
			EXPECT_EQ(Mesh.UVIslands, PairwiseIslands(Mesh, UVs)) << Case.Name << ", " << Copies << " copies";
		}
	}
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
