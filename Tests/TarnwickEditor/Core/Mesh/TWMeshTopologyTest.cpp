/*
 * These tests call the topology methods of FTWMesh directly, without the clean-up around them.
 * CheckManifold judges a mesh and returns its edge uses, SplitNonManifoldVertices separates
 * triangle fans that meet only at a vertex, and CapPlanarBoundaryLoop closes a flat hole.
 * CheckManifold also serves as the judge of the other two: after a split or a cap, ExpectClosed
 * runs it again and wants each edge used twice.
 */
#include "Core/Geometry/TWMesh.h"
#include "Core/Mesh/TWMeshFixtures.h"

#include <gtest/gtest.h>

namespace
{
// The values differ from the 0 and -1 that caps receive, so a cap that copied its neighbour's
// attributes would be noticed.
void FillTriangleAttributes(FTWMesh& Mesh)
{
	const int32 Num = Mesh.Triangles.Num();
	Mesh.MaterialSlots.Init(3, Num);
	Mesh.Polygroups.Init(7, Num);
	Mesh.UVIslands.Init(1, Num);
	Mesh.SourceTriangleIds.SetNum(Num);
	for (int32 Index = 0; Index < Num; ++Index)
	{
		Mesh.SourceTriangleIds[Index] = 100 + Index;
	}
}

// Every edge used twice, in opposite directions.
void ExpectClosed(const FTWMesh& Mesh)
{
	TMap<FIntPoint, FTWMeshEdgeUse> Edges;
	FString Error;
	ASSERT_TRUE(Mesh.CheckManifold(Edges, Error)) << *Error;
	EXPECT_TRUE(Error.IsEmpty());
	for (const TPair<FIntPoint, FTWMeshEdgeUse>& Edge : Edges)
	{
		EXPECT_EQ(Edge.Value.UseCount, 2) << Edge.Key.X << "-" << Edge.Key.Y;
	}
}
} // namespace

TEST(FTWMeshTopology, ClosedCubePassesWithEveryEdgeUsedTwice)
{
	const FTWMesh Cube = TWMeshFixtures::MakeBox();
	ExpectClosed(Cube);
	TMap<FIntPoint, FTWMeshEdgeUse> Edges;
	FString Error;
	ASSERT_TRUE(Cube.CheckManifold(Edges, Error));
	// The cube's 12 edges plus one diagonal on each of its 6 faces.
	EXPECT_EQ(Edges.Num(), 18);
}

TEST(FTWMeshTopology, SameDirectionOrThirdUseOfAnEdgeFails)
{
	struct FCase
	{
		const char* Name;
		TArray<FIntVector3> Triangles;
	};
	// In the first case both triangles run along the edge from 0 to 1, so their windings disagree.
	// In the second the first two triangles pair up correctly, and the third use alone makes it
	// fail.
	const FCase Cases[] = {
		{"same direction", {{0, 1, 2}, {0, 1, 3}}},
		{"third triangle", {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}},
	};
	for (const FCase& Case : Cases)
	{
		FTWMesh Mesh;
		Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
		Mesh.Triangles = Case.Triangles;
		TMap<FIntPoint, FTWMeshEdgeUse> Edges;
		FString Error;
		EXPECT_FALSE(Mesh.CheckManifold(Edges, Error)) << Case.Name;
		EXPECT_EQ(Error, TEXT("Mesh has a non-manifold edge or inconsistent triangle winding.")) << Case.Name;
	}
}

TEST(FTWMeshTopology, TetrahedraTouchingAtAVertexAreSplitIntoSeparateSheets)
{
	FTWMesh Mesh = TWMeshFixtures::MakeTouchingTetrahedra();
	Mesh.SourceVertexIds = {40, 41, 42, 43, 44, 45, 46};
	TMap<FIntPoint, FTWMeshEdgeUse> Edges;
	FString Error;
	// Each edge here is shared correctly by two triangles; the failure comes only from vertex 0,
	// where two separate fans meet.
	EXPECT_FALSE(Mesh.CheckManifold(Edges, Error));
	EXPECT_EQ(Error, TEXT("Mesh has disconnected triangle fans at a non-manifold vertex."));

	// The return value is the number of vertices added. The copy keeps the position and source id
	// of the original.
	EXPECT_EQ(Mesh.SplitNonManifoldVertices(), 1);
	ASSERT_EQ(Mesh.Vertices.Num(), 8);
	EXPECT_EQ(Mesh.Vertices[7], Mesh.Vertices[0]);
	EXPECT_EQ(Mesh.SourceVertexIds[7], 40);
	// The first fan (the first tetrahedron) keeps vertex 0; the second moves to the new vertex.
	EXPECT_EQ(Mesh.Triangles[0], FIntVector3(0, 2, 1));
	EXPECT_EQ(Mesh.Triangles[4], FIntVector3(7, 4, 5));
	// This triangle does not touch vertex 0, so its indices stay as they were.
	EXPECT_EQ(Mesh.Triangles[7], FIntVector3(4, 6, 5));
	ExpectClosed(Mesh);
	// A second call finds one fan per vertex and changes nothing.
	EXPECT_EQ(Mesh.SplitNonManifoldVertices(), 0);
}

TEST(FTWMeshTopology, SplittingWithoutSourceVertexIdsKeepsThatArrayEmpty)
{
	FTWMesh Mesh;
	// Three triangles around vertex 0 that share nothing else: three fans.
	Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, 1, 0}, {0, -1, 0}, {1, -1, 0}};
	Mesh.Triangles = {{0, 1, 2}, {0, 3, 4}, {0, 5, 6}};
	// The first fan keeps vertex 0 and the other two get copies, 7 and 8, after the original seven
	// vertices.
	EXPECT_EQ(Mesh.SplitNonManifoldVertices(), 2);
	// Adding ids just for the two copies would leave the array shorter than the vertex list;
	// staying empty keeps the mesh valid.
	EXPECT_TRUE(Mesh.SourceVertexIds.IsEmpty());
	EXPECT_EQ(Mesh.Triangles[1], FIntVector3(7, 3, 4));
	EXPECT_EQ(Mesh.Triangles[2], FIntVector3(8, 5, 6));
	FString Error;
	EXPECT_TRUE(Mesh.Validate(Error)) << *Error;
}

TEST(FTWMeshTopology, FlatSquareReportsItsBoundaryInWindingDirection)
{
	FTWMesh Square;
	Square.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
	Square.Triangles = {{0, 1, 2}, {0, 2, 3}};
	TMap<FIntPoint, FTWMeshEdgeUse> Edges;
	FString Error;
	ASSERT_TRUE(Square.CheckManifold(Edges, Error));
	// Four sides and the shared diagonal 0-2.
	ASSERT_EQ(Edges.Num(), 5);
	EXPECT_EQ(Edges[FIntPoint(0, 2)].UseCount, 2);
	const struct
	{
		FIntPoint Key;
		int32 From;
		int32 To;
	} Boundary[] = {{{0, 1}, 0, 1}, {{1, 2}, 1, 2}, {{2, 3}, 2, 3}, {{0, 3}, 3, 0}};
	for (const auto& Edge : Boundary)
	{
		const FTWMeshEdgeUse& Use = Edges[Edge.Key];
		EXPECT_EQ(Use.UseCount, 1);
		EXPECT_EQ(Use.FromVertex, Edge.From);
		EXPECT_EQ(Use.ToVertex, Edge.To);
	}
}

TEST(FTWMeshTopology, CappingASingleTriangleLoopClosesItWithOppositeWinding)
{
	FTWMesh Mesh;
	Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
	Mesh.Triangles = {{0, 1, 2}};
	FillTriangleAttributes(Mesh);
	// The counter starts at 5 to show that caps are added to it and do not replace its value.
	int32 Caps = 5;
	ASSERT_TRUE(Mesh.CapPlanarBoundaryLoop({0, 1, 2}, 1e-6, Caps));
	EXPECT_EQ(Caps, 6);
	ASSERT_EQ(Mesh.Triangles.Num(), 2);
	// The cap runs against the loop, so each shared edge is used once in each direction.
	EXPECT_EQ(Mesh.Triangles[1], FIntVector3(0, 2, 1));
	EXPECT_EQ(Mesh.MaterialSlots[1], 0);
	EXPECT_EQ(Mesh.SourceTriangleIds[1], -1);
	EXPECT_EQ(Mesh.Polygroups[1], -1);
	EXPECT_EQ(Mesh.UVIslands[1], -1);
	ExpectClosed(Mesh);
}

TEST(FTWMeshTopology, PlanarSimpleLoopsAreCappedAndOthersRefused)
{
	struct FCase
	{
		const char* Name;
		TArray<FVector3d> Points; // the loop, in order
		int32 ExpectedCaps;		  // -1: refused
	};
	// An accepted loop of n points gives n - 2 caps, such as 4 for the six-point L. The refused
	// ones are 1e-3 off the plane against a tolerance of 1e-6, cross themselves, enclose no area
	// or have too few points.
	const FCase Cases[] = {
		{"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2},
		{"convex pentagon", {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}}, 3},
		{"concave L", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 4},
		{"collinear side vertex", {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 3},
		{"off the plane", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1e-3}, {0, 1, 0}}, -1},
		{"figure eight", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, -1},
		{"one line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, -1},
		{"two vertices", {{0, 0, 0}, {1, 0, 0}}, -1},
		{"no vertices", {}, -1},
	};
	for (const FCase& Case : Cases)
	{
		// The mesh holds points and no triangles, so whatever is in the list afterwards is a cap.
		FTWMesh Mesh;
		Mesh.Vertices = Case.Points;
		TArray<int32> Loop;
		for (int32 Index = 0; Index < Case.Points.Num(); ++Index)
		{
			Loop.Add(Index);
		}
		int32 Caps = 0;
		const bool bCapped = Mesh.CapPlanarBoundaryLoop(Loop, 1e-6, Caps);
		EXPECT_EQ(bCapped, Case.ExpectedCaps >= 0) << Case.Name;
		if (!bCapped)
		{
			continue;
		}
		EXPECT_EQ(Caps, Case.ExpectedCaps) << Case.Name;
		EXPECT_EQ(Mesh.Triangles.Num(), Case.ExpectedCaps) << Case.Name;
		// The loop runs counter-clockwise about +Z, so the caps face -Z.
		double Area = 0.0;
		for (const FIntVector3& Triangle : Mesh.Triangles)
		{
			const FVector3d Normal = FVector3d::CrossProduct(Mesh.Vertices[Triangle.Y] - Mesh.Vertices[Triangle.X],
															 Mesh.Vertices[Triangle.Z] - Mesh.Vertices[Triangle.X]);
			EXPECT_LT(Normal.Z, 0.0) << Case.Name;
			Area += 0.5 * Normal.Size();
		}
		// The shoelace formula gives the area inside the loop, which the caps must add up to. For
		// the L that is 3; caps that also filled its notch would reach 3.5.
		double LoopArea = 0.0;
		for (int32 Index = 0; Index < Case.Points.Num(); ++Index)
		{
			const FVector3d& A = Case.Points[Index];
			const FVector3d& B = Case.Points[(Index + 1) % Case.Points.Num()];
			LoopArea += 0.5 * (A.X * B.Y - B.X * A.Y);
		}
		EXPECT_NEAR(Area, LoopArea, 1e-12) << Case.Name;
	}
}
