#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"
#include "Core/Mesh/TWMeshFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace
{
// A unit cube, two outward triangles per face: faces 0-1 bottom, 2-3 top, 4-5 front, 6-7 right, 8-9 back, 10-11 left.
FTWMesh MakeCube()
{
	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(1, 1, 0), FVector3d(0, 1, 0),
					 FVector3d(0, 0, 1), FVector3d(1, 0, 1), FVector3d(1, 1, 1), FVector3d(0, 1, 1)};
	Mesh.Triangles = {FIntVector3(0, 2, 1), FIntVector3(0, 3, 2), FIntVector3(4, 5, 6), FIntVector3(4, 6, 7),
					  FIntVector3(0, 1, 5), FIntVector3(0, 5, 4), FIntVector3(1, 2, 6), FIntVector3(1, 6, 5),
					  FIntVector3(2, 3, 7), FIntVector3(2, 7, 6), FIntVector3(3, 0, 4), FIntVector3(3, 4, 7)};
	return Mesh;
}

// The mesh's edge-neighbour table as one list per triangle.
TArray<TArray<int32>> BuildNeighborLists(const FTWMesh& Mesh)
{
	FTWTriangleNeighborTable Table;
	Mesh.BuildTriangleNeighbors(Table);
	TArray<TArray<int32>> Lists;
	for (int32 Triangle = 0; Triangle < Table.Num(); ++Triangle)
	{
		Lists.Emplace(Table.Get(Triangle));
	}
	return Lists;
}

// Four triangles in the plane z = 0 around the centre vertex 4 of a unit square.
FTWMesh MakeFan()
{
	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(1, 1, 0), FVector3d(0, 1, 0), FVector3d(0.5, 0.5, 0)};
	Mesh.Triangles = {FIntVector3(0, 1, 4), FIntVector3(1, 2, 4), FIntVector3(2, 3, 4), FIntVector3(3, 0, 4)};
	return Mesh;
}
} // namespace

TEST(FTWMesh, ValidateReportsTheFirstBrokenRuleInItsOrder)
{
	struct FCase
	{
		const char* Name;
		void (*Break)(FTWMesh&);
		const TCHAR* Error; // empty: valid
	};
	const FCase Cases[] = {
		{"intact", [](FTWMesh&) {}, TEXT("")},
		{"empty polygroups are fine", [](FTWMesh& M) { M.Polygroups.Reset(); }, TEXT("")},
		{"no triangles", [](FTWMesh& M) { M.Triangles.Reset(); }, TEXT("Mesh has no vertices or triangles.")},
		{"no vertices", [](FTWMesh& M) { M.Vertices.Reset(); }, TEXT("Mesh has no vertices or triangles.")},
		{"length before NaN",
		 [](FTWMesh& M)
		 {
			 M.Polygroups.Init(0, M.Triangles.Num() + 1);
			 M.Vertices[0].X = std::numeric_limits<double>::quiet_NaN();
		 },
		 TEXT("Mesh attribute and source-map lengths must match the geometry.")},
		{"source vertex ids per vertex", [](FTWMesh& M) { M.SourceVertexIds.Init(0, M.Triangles.Num()); },
		 TEXT("Mesh attribute and source-map lengths must match the geometry.")},
		{"non-finite", [](FTWMesh& M) { M.Vertices[3].Z = std::numeric_limits<double>::infinity(); },
		 TEXT("Mesh contains a non-finite vertex.")},
		{"repeated corner", [](FTWMesh& M) { M.Triangles[1] = FIntVector3(4, 4, 7); },
		 TEXT("Mesh contains invalid or repeated triangle vertex indices.")},
		{"negative corner", [](FTWMesh& M) { M.Triangles[1] = FIntVector3(-1, 4, 7); },
		 TEXT("Mesh contains invalid or repeated triangle vertex indices.")},
		{"corner past the end", [](FTWMesh& M) { M.Triangles[1] = FIntVector3(0, 1, M.Vertices.Num()); },
		 TEXT("Mesh contains invalid or repeated triangle vertex indices.")},
	};
	for (const FCase& Case : Cases)
	{
		FTWMesh Mesh = MakeCube();
		Mesh.Polygroups.Init(7, Mesh.Triangles.Num());
		Case.Break(Mesh);
		FString Error = TEXT("stale");
		EXPECT_EQ(Mesh.Validate(Error), FString(Case.Error).IsEmpty()) << Case.Name;
		EXPECT_TRUE(Error.Equals(Case.Error)) << Case.Name << ": " << *Error;
	}
}

TEST(FTWMesh, SelectionsResolveSortedAndUniqueOrFailOnBadIndices)
{
	const FTWMesh Mesh = MakeCube();
	struct FCase
	{
		TArray<int32> Selection;
		bool bOk;
		TArray<int32> Expected;
	};
	const FCase Cases[] = {
		{{5, 2, 5}, true, {2, 5}},
		{{}, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
		{{-1}, false, {}},
		{{3, 12}, false, {}},
	};
	for (const FCase& Case : Cases)
	{
		TArray<int32> Out = {99};
		FString Error;
		EXPECT_EQ(Mesh.ResolveTriangleSelection(Case.Selection, Out, Error), Case.bOk);
		EXPECT_EQ(Out, Case.Expected);
		EXPECT_TRUE(Error.Equals(Case.bOk ? TEXT("") : TEXT("Triangle selection contains an invalid index.")));
	}
}

TEST(FTWMesh, GatheredVerticesComeOnceEachInVertexOrder)
{
	const FTWMesh Mesh = MakeCube();
	TArray<FVector3d> Positions;
	FString Error;
	ASSERT_TRUE(Mesh.GatherSelectionVertices(TArray<int32>{1, 0}, Positions, Error)); // the bottom face
	EXPECT_EQ(Positions, (TArray<FVector3d>{FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(1, 1, 0), FVector3d(0, 1, 0)}));
}

TEST(FTWMesh, ExtractionFillsEveryAttributeAndNumbersVerticesByFirstUse)
{
	const FTWMesh Mesh = MakeCube();
	FTWMesh Part;
	FString Error;
	ASSERT_TRUE(Mesh.ExtractTriangles(TArray<int32>{3, 1}, Part, Error)) << *Error;
	// Triangle 1 (0, 3, 2) comes first, then triangle 3 (4, 6, 7).
	EXPECT_EQ(Part.Triangles, (TArray<FIntVector3>{FIntVector3(0, 1, 2), FIntVector3(3, 4, 5)}));
	EXPECT_EQ(Part.SourceVertexIds, (TArray<int32>{0, 3, 2, 4, 6, 7}));
	EXPECT_EQ(Part.Vertices[1], Mesh.Vertices[3]);
	EXPECT_EQ(Part.MaterialSlots, (TArray<int32>{0, 0}));
	EXPECT_EQ(Part.Polygroups, (TArray<int32>{-1, -1}));
	EXPECT_EQ(Part.UVIslands, (TArray<int32>{-1, -1}));
	EXPECT_EQ(Part.SourceTriangleIds, (TArray<int32>{1, 3}));
	EXPECT_TRUE(Part.Validate(Error));

	// Carried attributes come along; a failed extraction leaves the output as it was.
	FTWMesh Tagged = Mesh;
	Tagged.SourceTriangleIds = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111};
	Tagged.MaterialSlots.Init(3, 12);
	ASSERT_TRUE(Tagged.ExtractTriangles(TArray<int32>{7}, Part, Error));
	EXPECT_EQ(Part.SourceTriangleIds, (TArray<int32>{107}));
	EXPECT_EQ(Part.MaterialSlots, (TArray<int32>{3}));
	EXPECT_FALSE(Tagged.ExtractTriangles(TArray<int32>{12}, Part, Error));
	EXPECT_EQ(Part.SourceTriangleIds, (TArray<int32>{107}));
}

TEST(FTWMesh, NeighboursShareAnUndirectedEdgeWhateverTheWinding)
{
	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0), FVector3d(0, -1, 0),
					 FVector3d(0, 0, 1), FVector3d(5, 5, 5), FVector3d(6, 5, 5), FVector3d(5, 6, 5)};
	// Triangles 0, 1, 2 share edge (0, 1); 1 is wound the other way; 3 is isolated.
	Mesh.Triangles = {FIntVector3(0, 1, 2), FIntVector3(1, 0, 3), FIntVector3(0, 1, 4), FIntVector3(5, 6, 7)};
	EXPECT_EQ(BuildNeighborLists(Mesh), (TArray<TArray<int32>>{{1, 2}, {0, 2}, {0, 1}, {}}));
}

TEST(FTWMesh, NeighboursOfRepeatedAndDegenerateTriangles)
{
	struct FCase
	{
		const TCHAR* Name;
		TArray<FIntVector3> Triangles;
		TArray<TArray<int32>> Expected;
	};
	const FCase Cases[] = {
		// A triangle given twice shares all three edges with its copy and is listed once.
		{TEXT("repeated"), {FIntVector3(0, 1, 2), FIntVector3(2, 1, 0), FIntVector3(1, 2, 3)}, {{1, 2}, {0, 2}, {0, 1}}},
		// Five copies: more neighbours than the three a triangle has inside a manifold surface.
		{TEXT("five copies"),
		 {FIntVector3(0, 1, 2), FIntVector3(0, 1, 2), FIntVector3(2, 1, 0), FIntVector3(0, 1, 2), FIntVector3(1, 2, 0)},
		 {{1, 2, 3, 4}, {0, 2, 3, 4}, {0, 1, 3, 4}, {0, 1, 2, 4}, {0, 1, 2, 3}}},
		// A triangle that uses vertex 0 twice has the edge (0, 0), shared only with another that uses 0 twice.
		{TEXT("degenerate"), {FIntVector3(0, 0, 1), FIntVector3(0, 2, 0), FIntVector3(0, 1, 3)}, {{1, 2}, {0}, {0}}},
		// Corners past the vertex array (a mesh that was never validated) join nothing along their edges.
		{TEXT("out of range"),
		 {FIntVector3(0, 1, 9), FIntVector3(1, 0, 9), FIntVector3(-1, 9, 2), FIntVector3(2, -1, 9)},
		 {{1}, {0}, {}, {}}},
		// Triangles without a shared edge, and no triangles at all.
		{TEXT("isolated"), {FIntVector3(0, 1, 2)}, {{}}},
		{TEXT("empty"), {}, {}},
	};
	for (const FCase& Case : Cases)
	{
		FTWMesh Mesh;
		Mesh.Vertices.SetNum(4);
		Mesh.Triangles = Case.Triangles;
		EXPECT_EQ(BuildNeighborLists(Mesh), Case.Expected) << Case.Name;
	}
}

TEST(FTWMesh, NeighboursOfALargeShuffledGridAreTheTrianglesOfTheirEdges)
{
	// A 65 x 65 grid of two triangles per cell, in shuffled order: more triangles than one batch of the parallel build,
	// and a count that is no multiple of a batch size.
	constexpr int32 Cells = 65;
	FTWMesh Mesh = TWMeshFixtures::MakeGrid(Cells);
	std::mt19937 Random(7);
	for (int32 Index = Mesh.Triangles.Num() - 1; Index > 0; --Index)
	{
		Swap(Mesh.Triangles[Index], Mesh.Triangles[std::uniform_int_distribution<int32>(0, Index)(Random)]);
	}
	TMap<TPair<int32, int32>, TArray<int32>> EdgeTriangles;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		const FIntVector3& Corners = Mesh.Triangles[Triangle];
		for (const TPair<int32, int32>& Edge :
			 {TPair<int32, int32>(Corners.X, Corners.Y), TPair<int32, int32>(Corners.Y, Corners.Z),
			  TPair<int32, int32>(Corners.Z, Corners.X)})
		{
			EdgeTriangles.FindOrAdd({FMath::Min(Edge.Key, Edge.Value), FMath::Max(Edge.Key, Edge.Value)}).Add(Triangle);
		}
	}
	const TArray<TArray<int32>> Neighbors = BuildNeighborLists(Mesh);
	ASSERT_EQ(Neighbors.Num(), Mesh.Triangles.Num());
	int32 Interior = 0;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		const FIntVector3& Corners = Mesh.Triangles[Triangle];
		TArray<int32> Expected;
		for (const TPair<int32, int32>& Edge :
			 {TPair<int32, int32>(Corners.X, Corners.Y), TPair<int32, int32>(Corners.Y, Corners.Z),
			  TPair<int32, int32>(Corners.Z, Corners.X)})
		{
			for (const int32 Other : EdgeTriangles[{FMath::Min(Edge.Key, Edge.Value), FMath::Max(Edge.Key, Edge.Value)}])
			{
				if (Other != Triangle)
				{
					Expected.Add(Other);
				}
			}
		}
		Expected.Sort();
		ASSERT_EQ(Neighbors[Triangle], Expected) << Triangle;
		Interior += Expected.Num() == 3;
	}
	// Every triangle off the border has three neighbours.
	EXPECT_EQ(Interior, 2 * Cells * Cells - 4 * Cells + 2);
}

TEST(FTWMesh, ConnectedSelectionFollowsFacesWithinTheAngle)
{
	const FTWMesh Cube = MakeCube();
	const FTWMesh Fan = MakeFan();
	struct FCase
	{
		const FTWMesh* Mesh;
		int32 Seed;
		double Angle;
		TArray<int32> Expected;
	};
	const FCase Cases[] = {
		{&Fan, 2, 0.0, {0, 1, 2, 3}},  // flat: any angle from 0 takes the region
		{&Fan, 2, -5.0, {0, 1, 2, 3}}, // negative acts as 0
		{&Cube, 2, 89.9, {2, 3}},	   // one face
		{&Cube, 2, 90.0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
		{&Cube, 2, 720.0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
		{&Cube, -1, 45.0, {}},
		{&Cube, 12, 45.0, {}},
		{&Cube, 2, std::numeric_limits<double>::quiet_NaN(), {}},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Mesh->SelectConnectedByAngle(Case.Seed, Case.Angle), Case.Expected) << Case.Seed << " " << Case.Angle;
	}

	// A zero-area triangle has a zero normal and joins only once the threshold drops below 0.
	FTWMesh WithSliver = Fan;
	WithSliver.Vertices.Add(FVector3d(2, 0, 0));
	WithSliver.Triangles.Add(FIntVector3(1, 0, 5)); // collinear corners on the shared edge (0, 1)
	EXPECT_EQ(WithSliver.SelectConnectedByAngle(0, 89.0), (TArray<int32>{0, 1, 2, 3}));
	EXPECT_EQ(WithSliver.SelectConnectedByAngle(0, 90.0), (TArray<int32>{0, 1, 2, 3, 4}));
}

TEST(FTWMesh, SourceTriangleIdFallsBackToTheIndex)
{
	FTWMesh Mesh = MakeFan();
	EXPECT_EQ(Mesh.GetSourceTriangleId(2), 2);
	Mesh.SourceTriangleIds = {40, 41, -1, 43};
	EXPECT_EQ(Mesh.GetSourceTriangleId(2), -1);
	EXPECT_EQ(Mesh.GetSourceTriangleId(7), 7);
	EXPECT_EQ(Mesh.GetSourceTriangleId(-3), -3);
}

TEST(TWMakeBasisFromAxis, RowsFollowTheEngineReferenceAxisRule)
{
	struct FCase
	{
		FVector3d Direction;
		FVector3d X, Y, Z;
	};
	const FCase Cases[] = {
		{FVector3d(0, 0, 1), FVector3d(0, -1, 0), FVector3d(1, 0, 0), FVector3d(0, 0, 1)},
		{FVector3d(1, 0, 0), FVector3d(0, 1, 0), FVector3d(0, 0, 1), FVector3d(1, 0, 0)},
		{FVector3d(0, 0, 0), FVector3d(0, 0, 0), FVector3d(0, 0, 0), FVector3d(0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		const FMatrix Basis = TW::MakeBasisFromAxis(Case.Direction);
		EXPECT_EQ(Basis.GetScaledAxis(EAxis::X), Case.X);
		EXPECT_EQ(Basis.GetScaledAxis(EAxis::Y), Case.Y);
		EXPECT_EQ(Basis.GetScaledAxis(EAxis::Z), Case.Z);
		EXPECT_EQ(Basis.GetOrigin(), FVector3d(0, 0, 0));
	}
}
