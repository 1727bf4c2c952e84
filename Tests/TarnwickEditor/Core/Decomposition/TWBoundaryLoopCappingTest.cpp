#include "Core/Decomposition/TWBoundaryLoopCapping.h"

#include "Core/Decomposition/TWGenerationTestMeshes.h"
#include "Core/Geometry/TWMeshComponents.h"
#include "Core/Mesh/TWMeshFixtures.h"

#include <gtest/gtest.h>

using namespace TWGenerationTest;

namespace
{
TArray<FIntVector3> CapsOf(FTWMesh Mesh)
{
	const int32 Before = Mesh.Triangles.Num();
	TW::CapBoundaryLoops(Mesh);
	TArray<FIntVector3> Caps;
	for (int32 Triangle = Before; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		Caps.Add(Mesh.Triangles[Triangle]);
	}
	return Caps;
}

bool IsClosed(const FTWMesh& Mesh)
{
	FTWMesh Copy = Mesh;
	FTWMeshComponents Components;
	TW::FindMeshComponents(Copy, &Components, nullptr);
	for (const bool bClosed : Components.Closed)
	{
		if (!bClosed)
		{
			return false;
		}
	}
	return true;
}
} // namespace

TEST(TWBoundaryLoopCapping, CapsFollowTheLoopsAgainstTheirTriangles)
{
	FTWMesh Triangle;
	Triangle.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
	Triangle.Triangles = {FIntVector3(0, 1, 2)};
	const TArray<FIntVector3> TriangleCaps = CapsOf(Triangle);
	ASSERT_EQ(TriangleCaps.Num(), 1);
	FTWMesh Capped = Triangle;
	Capped.Triangles.Append(TriangleCaps);
	EXPECT_TRUE(IsClosed(Capped)) << "the cap is the triangle reversed";

	EXPECT_TRUE(CapsOf(MakeCube(FVector3d::ZeroVector, 2.0)).IsEmpty());

	const FTWMesh Square = MakeSquareGrid(1, 1.0);
	const TArray<FIntVector3> SquareCaps = CapsOf(Square);
	ASSERT_EQ(SquareCaps.Num(), 2);
	Capped = Square;
	Capped.Triangles.Append(SquareCaps);
	EXPECT_TRUE(IsClosed(Capped));
	for (const FIntVector3& Cap : SquareCaps)
	{
		const FVector3d& A = Square.Vertices[Cap.X];
		EXPECT_LT(FVector3d::CrossProduct(Square.Vertices[Cap.Y] - A, Square.Vertices[Cap.Z] - A).Z, 0.0) << "faces down";
	}

	const FTWMesh Tube = TWMeshFixtures::MakeTube(12, 3.0);
	const TArray<FIntVector3> TubeCaps = CapsOf(Tube);
	EXPECT_EQ(TubeCaps.Num(), 20) << "one cap of 10 triangles per rim";
	Capped = Tube;
	Capped.Triangles.Append(TubeCaps);
	EXPECT_TRUE(IsClosed(Capped));
}

TEST(TWBoundaryLoopCapping, AnEdgeUsedTwiceInOneDirectionGetsTwoCapEdges)
{
	FTWMesh Mesh;
	Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
	Mesh.Triangles = {FIntVector3(0, 1, 2), FIntVector3(0, 1, 3)};
	EXPECT_EQ(CapsOf(Mesh), (TArray<FIntVector3>{FIntVector3(0, 3, 1), FIntVector3(0, 2, 1)}));
}

TEST(TWBoundaryLoopCapping, TwoHolesMeetingAtAVertexBecomeSeparateLoops)
{
	// Two triangles touching at vertex 0 only: each boundary loop is capped on its own.
	FTWMesh Mesh;
	Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}};
	Mesh.Triangles = {FIntVector3(0, 1, 2), FIntVector3(0, 3, 4)};
	const TArray<FIntVector3> Caps = CapsOf(Mesh);
	ASSERT_EQ(Caps.Num(), 2);
	FTWMesh Capped = Mesh;
	Capped.Triangles.Append(Caps);
	EXPECT_TRUE(IsClosed(Capped));
}

TEST(TWBoundaryLoopCapping, EarsAreClippedShortestDiagonalFirst)
{
	// A 3 x 1 rectangle as the loop 0-1-2-3: every ear closes a diagonal of the same length, so position 0 goes
	// first; then the ear at 3 closes the short side 2-1.
	FTWMesh Mesh;
	Mesh.Vertices = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {0, 1, 0}, {1.5, 0.2, 0}};
	TArray<FIntVector3> Triangles;
	TW::TriangulateBoundaryLoop(Mesh, {0, 1, 2, 3}, Triangles);
	EXPECT_EQ(Triangles, (TArray<FIntVector3>{FIntVector3(3, 0, 1), FIntVector3(2, 3, 1)}));
	Triangles.Reset();
	// With vertex 4 near the middle of the bottom edge, the ears at vertices 0 and 1 tie on the shortest diagonal;
	// the lower position wins. A loop of two vertices adds nothing.
	TW::TriangulateBoundaryLoop(Mesh, {0, 4, 1, 2, 3}, Triangles);
	ASSERT_EQ(Triangles.Num(), 3);
	EXPECT_EQ(Triangles[0], FIntVector3(3, 0, 4));
	TW::TriangulateBoundaryLoop(Mesh, {0, 1}, Triangles);
	EXPECT_EQ(Triangles.Num(), 3);
}
