/*
 * Checks TMeshAABBTree3 queries against linear searches over the same triangles, for nearest
 * points and for ray hits. The brute-force helpers use the tree's own static triangle functions,
 * so a difference points to the traversal and not to the arithmetic. The comparison runs on an
 * FDynamicMesh3 with gaps in its triangle ids and on a flat copy, which shows what a mesh type
 * must offer to be used with the tree. A second test covers query limits, filters, edits after a
 * build and an empty mesh.
 */
#include "Spatial/MeshAABBTree3.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "GeometryTestMeshes.h"

#include <gtest/gtest.h>

#include <random>

using namespace UE::Geometry;

namespace
{

// A light mesh adapter over flat arrays, as callers with their own mesh types write them.
struct FFlatMesh
{
	TArray<FVector3d> Vertices;
	// Three vertex indices per triangle, so triangle T starts at 3 * T.
	TArray<int32> Indices;

	int32 VertexCount() const { return Vertices.Num(); }
	int32 TriangleCount() const { return Indices.Num() / 3; }
	int32 MaxVertexID() const { return Vertices.Num(); }
	int32 MaxTriangleID() const { return Indices.Num() / 3; }
	bool IsVertex(int32 V) const { return V >= 0 && V < Vertices.Num(); }
	bool IsTriangle(int32 T) const { return T >= 0 && T < Indices.Num() / 3; }
	FVector3d GetVertex(int32 V) const { return Vertices[V]; }
	FIndex3i GetTriangle(int32 T) const { return FIndex3i(Indices[3 * T], Indices[3 * T + 1], Indices[3 * T + 2]); }
	void GetTriVertices(int32 T, FVector3d& A, FVector3d& B, FVector3d& C) const
	{
		A = Vertices[Indices[3 * T]];
		B = Vertices[Indices[3 * T + 1]];
		C = Vertices[Indices[3 * T + 2]];
	}
	// A constant stamp tells a tree that nothing ever changed, so the arrays must stay as they are
	// once a tree is built over them.
	uint64 GetChangeStamp() const { return 1; }
};

FFlatMesh ToFlat(const FDynamicMesh3& Mesh)
{
	FFlatMesh Flat;
	for (int32 V = 0; V < Mesh.MaxVertexID(); ++V)
	{
		// Unused vertex ids get a placeholder so that later vertices keep their index, which the
		// triangles refer to.
		Flat.Vertices.Add(Mesh.IsVertex(V) ? Mesh.GetVertex(V) : FVector3d(0, 0, 0));
	}
	// Triangles, unlike vertices, are packed: with ids 0 and 7 removed, triangle 8 becomes 6. Ids
	// from the two meshes are therefore not comparable.
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		const FIndex3i Tri = Mesh.GetTriangle(T);
		Flat.Indices.Add(Tri.A);
		Flat.Indices.Add(Tri.B);
		Flat.Indices.Add(Tri.C);
	}
	return Flat;
}

template <typename MeshType> int32 BruteNearest(const MeshType& Mesh, const FVector3d& P, double MaxDistance, double& OutDistSqr)
{
	int32 Best = -1;
	// The limit is also the result on a miss, when -1 is returned. Squaring 1e300 overflows to
	// infinity, which still works as no limit.
	OutDistSqr = MaxDistance * MaxDistance;
	for (int32 T = 0; T < Mesh.MaxTriangleID(); ++T)
	{
		if (!Mesh.IsTriangle(T))
		{
			continue;
		}
		FVector3d A, B, C;
		Mesh.GetTriVertices(T, A, B, C);
		const double D2 = DistanceSquared(P, TMeshAABBTree3<MeshType>::ClosestPointOnTriangle(P, A, B, C));
		// The Best < 0 case lets in a triangle exactly at the limit. Later ties keep the lower id,
		// because ids are visited in rising order.
		if (D2 < OutDistSqr || (D2 == OutDistSqr && (Best < 0 || T < Best)))
		{
			OutDistSqr = D2;
			Best = T;
		}
	}
	return Best;
}

template <typename MeshType> int32 BruteRay(const MeshType& Mesh, const FRay3d& Ray, double& OutT)
{
	int32 Best = -1;
	OutT = 1e300;
	for (int32 T = 0; T < Mesh.MaxTriangleID(); ++T)
	{
		if (!Mesh.IsTriangle(T))
		{
			continue;
		}
		FVector3d A, B, C, Bary;
		double HitT;
		Mesh.GetTriVertices(T, A, B, C);
		// Of two triangles hit at the same distance, as on a shared edge, the lower id wins; the
		// tree has to settle ties the same way to match.
		if (TMeshAABBTree3<MeshType>::IntersectRayTriangle(Ray, A, B, C, HitT, Bary) &&
			(HitT < OutT || (HitT == OutT && T < Best)))
		{
			OutT = HitT;
			Best = T;
		}
	}
	return Best;
}

} // namespace

TEST(TMeshAABBTree3, NearestTriangleAndRayHitEqualBruteForce)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeSphere(Mesh, 12, 2.0, 0.2, 5);
	// Holes in the ids: the tree must skip them.
	for (int32 T = 0; T < Mesh.MaxTriangleID(); T += 7)
	{
		Mesh.RemoveTriangle(T);
	}
	const FFlatMesh Flat = ToFlat(Mesh);
	TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
	TMeshAABBTree3<FFlatMesh> FlatTree(&Flat);
	std::mt19937 Rng(21);
	std::uniform_real_distribution<double> U(-3.0, 3.0);
	for (int32 I = 0; I < 400; ++I)
	{
		const FVector3d P(U(Rng), U(Rng), U(Rng));
		// Every third query has a short reach, so that finding nothing is tested too.
		const double MaxDistance = (I % 3 == 0) ? 0.3 : 1e300;
		double Expected, Got, GotFlat;
		const int32 Want = BruteNearest(Mesh, P, MaxDistance, Expected);
		const IMeshSpatial::FQueryOptions Options(MaxDistance);
		EXPECT_EQ(Tree.FindNearestTriangle(P, Got, Options), Want);
		// Compared with a search over Flat because the ids differ. This overwrites Expected, but
		// with the same distance, as both meshes hold the same triangles in the same order.
		EXPECT_EQ(FlatTree.FindNearestTriangle(P, GotFlat, Options), BruteNearest(Flat, P, MaxDistance, Expected));
		if (Want >= 0)
		{
			// Exact equality is intended: both sides should evaluate the same triangle with the
			// same function.
			EXPECT_EQ(Got, Expected);
		}

		const FRay3d Ray(P, FVector3d(U(Rng), U(Rng), U(Rng)));
		double WantT, HitT;
		int32 Hit;
		const int32 WantHit = BruteRay(Mesh, Ray, WantT);
		EXPECT_EQ(Tree.FindNearestHitTriangle(Ray), WantHit);
		if (WantHit >= 0)
		{
			ASSERT_TRUE(Tree.FindNearestHitTriangle(Ray, HitT, Hit));
			EXPECT_EQ(HitT, WantT);
		}
	}
}

TEST(TMeshAABBTree3, FilterMaxDistanceAndModifiedMeshes)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeGrid(Mesh, 4, 4.0);
	TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
	// Lies one unit above the inside of a triangle, off its edges, so the nearest triangle is
	// unique and a ray straight down hits that same one.
	const FVector3d Above(0.2, 0.1, 1.0);
	double D2;
	const int32 Nearest = Tree.FindNearestTriangle(Above, D2);
	ASSERT_GE(Nearest, 0);
	EXPECT_DOUBLE_EQ(D2, 1.0);
	EXPECT_EQ(Tree.FindNearestTriangle(Above, D2, IMeshSpatial::FQueryOptions(0.5)), IndexConstants::InvalidID);
	// The filter rejects only the nearest triangle, so the search must go on to another instead of
	// giving up.
	const int32 Filtered =
		Tree.FindNearestTriangle(Above, D2, IMeshSpatial::FQueryOptions([Nearest](int32 T) { return T != Nearest; }));
	EXPECT_NE(Filtered, Nearest);
	EXPECT_GE(Filtered, 0);
	EXPECT_EQ(Tree.FindNearestHitTriangle(FRay3d(Above, FVector3d(0, 0, -1))), Nearest);
	EXPECT_EQ(Tree.FindNearestHitTriangle(FRay3d(Above, FVector3d(0, 0, 1))), IndexConstants::InvalidID);
	// The hit is at distance 1.0, just beyond the limit of 0.9.
	EXPECT_EQ(Tree.FindNearestHitTriangle(FRay3d(Above, FVector3d(0, 0, -1)), IMeshSpatial::FQueryOptions(0.9)),
			  IndexConstants::InvalidID);

	// Editing the mesh makes the tree out of date. Queries then report no triangle until Build is
	// called again, even though one is still in reach.
	Mesh.SetVertex(0, FVector3d(0, 0, 0.5));
	EXPECT_FALSE(Tree.IsValid(false));
	EXPECT_EQ(Tree.FindNearestTriangle(Above, D2), IndexConstants::InvalidID);
	Tree.Build();
	EXPECT_GE(Tree.FindNearestTriangle(Above, D2), 0);

	FDynamicMesh3 Empty;
	TMeshAABBTree3<FDynamicMesh3> EmptyTree(&Empty);
	EXPECT_EQ(EmptyTree.FindNearestTriangle(Above, D2), IndexConstants::InvalidID);
	EXPECT_EQ(EmptyTree.FindNearestHitTriangle(FRay3d(Above, FVector3d(0, 0, -1))), IndexConstants::InvalidID);
}
