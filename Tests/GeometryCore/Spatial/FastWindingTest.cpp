#include "Spatial/FastWinding.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "GeometryTestMeshes.h"

#include <gtest/gtest.h>

#include <random>

using namespace UE::Geometry;

TEST(TFastWindingTree, ClosedMeshGivesOneInsideAndZeroOutside)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeSphere(Mesh, 20, 1.0, 0.0);
	TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
	TFastWindingTree<FDynamicMesh3> Winding(&Tree);
	std::mt19937 Rng(31);
	std::uniform_real_distribution<double> U(-1.0, 1.0);
	for (int32 I = 0; I < 500; ++I)
	{
		FVector3d Dir(U(Rng), U(Rng), U(Rng));
		if (Dir.Size() < 1e-3)
		{
			continue;
		}
		Dir = Normalized(Dir);
		const double Inner = 0.9 * std::abs(U(Rng)), Outer = 1.1 + 4.0 * std::abs(U(Rng));
		EXPECT_NEAR(Winding.FastWindingNumber(Dir * Inner), 1.0, 1e-2);
		EXPECT_NEAR(Winding.FastWindingNumber(Dir * Outer), 0.0, 1e-2);
		EXPECT_TRUE(Winding.IsInside(Dir * Inner));
		EXPECT_FALSE(Winding.IsInside(Dir * Outer));
	}
	// Far points use only the cluster expansions.
	EXPECT_NEAR(Winding.FastWindingNumber(FVector3d(100, -50, 30)), 0.0, 1e-6);
}

TEST(TFastWindingTree, OrientationSetsTheSignAndOpenSheetsStayBelowOneHalf)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeSphere(Mesh, 8, 1.0, 0.1, 9);
	Mesh.ReverseOrientation();
	// Reversed: (P1 - P0) x (P2 - P0) now points out, so the inside counts -1.
	TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
	TFastWindingTree<FDynamicMesh3> Winding(&Tree);
	EXPECT_NEAR(Winding.FastWindingNumber(FVector3d(0.1, 0.2, -0.1)), -1.0, 1e-2);

	FDynamicMesh3 Sheet;
	TWGeometryTest::MakeGrid(Sheet, 6, 2.0);
	TMeshAABBTree3<FDynamicMesh3> SheetTree(&Sheet);
	TFastWindingTree<FDynamicMesh3> SheetWinding(&SheetTree);
	for (const double Z : {-0.5, -0.01, 0.01, 0.5})
	{
		EXPECT_LT(std::abs(SheetWinding.FastWindingNumber(FVector3d(1.0, 1.0, Z))), 0.5);
	}
	// Just below the sheet, which faces -Z, the winding approaches -1/2 and just above +1/2.
	EXPECT_NEAR(SheetWinding.FastWindingNumber(FVector3d(1.0, 1.0, -1e-6)), -0.5, 1e-3);
	EXPECT_NEAR(SheetWinding.FastWindingNumber(FVector3d(1.0, 1.0, 1e-6)), 0.5, 1e-3);
}

TEST(TFastWindingTree, ApproximationMatchesTheExactSum)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeSphere(Mesh, 16, 1.0, 0.15, 13);
	TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
	TFastWindingTree<FDynamicMesh3> Fast(&Tree);
	TFastWindingTree<FDynamicMesh3> Exact(&Tree);
	Exact.FWNBeta = 1e30;
	TFastWindingTree<FDynamicMesh3> FirstOrder(&Tree);
	FirstOrder.FWNApproximationOrder = 1;
	std::mt19937 Rng(17);
	std::uniform_real_distribution<double> U(-2.0, 2.0);
	double FirstOrderError = 0.0, SecondOrderError = 0.0;
	for (int32 I = 0; I < 300; ++I)
	{
		const FVector3d P(U(Rng), U(Rng), U(Rng));
		const double E = Exact.FastWindingNumber(P);
		SecondOrderError = std::max(SecondOrderError, std::abs(Fast.FastWindingNumber(P) - E));
		FirstOrderError = std::max(FirstOrderError, std::abs(FirstOrder.FastWindingNumber(P) - E));
	}
	EXPECT_LT(SecondOrderError, 0.01);
	EXPECT_LE(SecondOrderError, FirstOrderError);
}

// With every cluster too near to expand, a query sums the solid angle of every triangle exactly: the same value as
// summing the mesh's own triangles one by one (in another order, so within rounding), near the surface, on it and far.
TEST(TFastWindingTree, ExactSumOfTheLeavesIsTheSumOverTheMeshTriangles)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeSphere(Mesh, 12, 1.0, 0.2, 5);
	TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
	TFastWindingTree<FDynamicMesh3> Exact(&Tree);
	Exact.FWNBeta = 1e30;
	auto SumOverMesh = [&Mesh](const FVector3d& P)
	{
		double Sum = 0.0;
		for (const int32 Triangle : Mesh.TriangleIndicesItr())
		{
			FVector3d V0, V1, V2;
			Mesh.GetTriVertices(Triangle, V0, V1, V2);
			// Seen from P, the triangle (V0, V2, V1) by Van Oosterom and Strackee.
			const FVector3d A = V0 - P, B = V2 - P, C = V1 - P;
			const double LA = Length(A), LB = Length(B), LC = Length(C);
			const double Det = Dot(A, Cross(B, C));
			const double Denom = LA * LB * LC + Dot(A, B) * LC + Dot(A, C) * LB + Dot(B, C) * LA;
			Sum += 2.0 * std::atan2(Det, Denom);
		}
		return Sum / (4.0 * 3.141592653589793);
	};
	FVector3d OnSurface;
	{
		FVector3d V0, V1, V2;
		Mesh.GetTriVertices(Mesh.TriangleIndicesItr()[7], V0, V1, V2);
		OnSurface = (V0 + V1 + V2) / 3.0;
	}
	const FVector3d Points[] = {FVector3d(0.1, -0.2, 0.3), FVector3d(0.0, 0.0, 0.99), FVector3d(0.7, 0.7, 0.1), OnSurface * 1.001,
								OnSurface * 0.999,		   FVector3d(3.0, -2.0, 1.0), FVector3d(40.0, 0.0, 0.0)};
	for (const FVector3d& P : Points)
	{
		EXPECT_NEAR(Exact.FastWindingNumber(P), SumOverMesh(P), 1e-9) << P.X << " " << P.Y << " " << P.Z;
	}
}

// Build copies what queries read: a mesh moved after it leaves the queries as they were until the next Build.
TEST(TFastWindingTree, QueriesFollowTheMeshAsOfTheLastBuild)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeSphere(Mesh, 10, 1.0);
	TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
	TFastWindingTree<FDynamicMesh3> Winding(&Tree);
	const FVector3d Probe(0.0, 0.0, 0.5);
	const double Before = Winding.FastWindingNumber(Probe);
	EXPECT_NEAR(Before, 1.0, 1e-2);
	for (const int32 Vertex : Mesh.VertexIndicesItr())
	{
		Mesh.SetVertex(Vertex, Mesh.GetVertex(Vertex) + FVector3d(5.0, 0.0, 0.0));
	}
	EXPECT_EQ(Winding.FastWindingNumber(Probe), Before);
	Tree.Build();
	Winding.Build();
	EXPECT_NEAR(Winding.FastWindingNumber(Probe), 0.0, 1e-2);
}
