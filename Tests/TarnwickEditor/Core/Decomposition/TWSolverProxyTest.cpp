#include "Core/Decomposition/TWSolverProxy.h"

#include "Core/Mesh/TWMeshAdapter.h"
#include "Core/Queries/TWQueryTestMeshes.h"
#include "TWCancellationToken.h"
#include "TWCoACDTestSupport.h"

#include <gtest/gtest.h>

using TWCoACDTest::FScopedTaskPool;

namespace
{
constexpr double SolverProxyRadius = 50.0;
constexpr int32 SolverProxyIdBase = 1610612736;

bool BuildSolverProxyForTest(const FTWMesh& Source, int32 Budget, FTWMesh& OutProxy, FString& OutError, int32 Helpers = 0,
							 const FTWCancellationToken& Cancel = FTWCancellationToken())
{
	return TW::BuildSolverProxy(Source, Budget, Cancel, Helpers, UE::Tasks::ETaskPriority::Normal, OutProxy, OutError);
}

// 25,280 triangles: at a budget of 200 it is cut into eight chunks of about 3,160.
FTWMesh MakeSolverProxySphere(const FVector3d& Centre = FVector3d(10, -20, 30))
{
	return TWQueryTest::MakeSphereMesh(Centre, SolverProxyRadius, 80, 160);
}

void ExpectClosedSolverProxySphere(const FTWMesh& Proxy, const FVector3d& Centre)
{
	FString Error;
	TArray<FTWMeshEdgeUse> OpenEdges;
	ASSERT_TRUE(Proxy.CheckManifold(OpenEdges, Error)) << *Error;
	EXPECT_TRUE(OpenEdges.IsEmpty()) << OpenEdges.Num() << " open edges: the chunks must meet edge to edge";
	// A closed surface of genus 0: V - E + F = 2 with E = 3F / 2.
	EXPECT_EQ(Proxy.Vertices.Num() - Proxy.Triangles.Num() * 3 / 2 + Proxy.Triangles.Num(), 2);
	FBox3d Bounds(ForceInit);
	for (const FVector3d& Vertex : Proxy.Vertices)
	{
		EXPECT_NEAR(FVector3d::Dist(Vertex, Centre), SolverProxyRadius, 0.03 * SolverProxyRadius);
		Bounds += Vertex;
	}
	EXPECT_GE(Bounds.GetExtent().GetMin(), 0.95 * SolverProxyRadius);
}
} // namespace

// The chunks' shared vertices are held, so the joined chunks and the proxy made of them are one closed surface; every
// proxy triangle carries its source ancestor's values.
TEST(TWSolverProxy, ADenseMeshIsSimplifiedChunkByChunkIntoOneClosedSurface)
{
	const FVector3d Centre(10, -20, 30);
	FTWMesh Sphere = MakeSolverProxySphere(Centre);
	for (const FIntVector3& Corners : Sphere.Triangles)
	{
		const double Z = (Sphere.Vertices[Corners.X].Z + Sphere.Vertices[Corners.Y].Z + Sphere.Vertices[Corners.Z].Z) / 3.0;
		Sphere.MaterialSlots.Add(Z > Centre.Z ? 1 : 2);
		Sphere.Polygroups.Add(7);
		Sphere.UVIslands.Add(9);
	}
	FTWMesh Proxy;
	FString Error;
	ASSERT_TRUE(BuildSolverProxyForTest(Sphere, 200, Proxy, Error)) << *Error;
	EXPECT_TRUE(Error.IsEmpty());
	EXPECT_LE(Proxy.Triangles.Num(), 200);
	EXPECT_GE(Proxy.Triangles.Num(), 150);
	ExpectClosedSolverProxySphere(Proxy, Centre);
	ASSERT_EQ(Proxy.MaterialSlots.Num(), Proxy.Triangles.Num());
	for (int32 Triangle = 0; Triangle < Proxy.Triangles.Num(); ++Triangle)
	{
		const FIntVector3& Corners = Proxy.Triangles[Triangle];
		const double Z = (Proxy.Vertices[Corners.X].Z + Proxy.Vertices[Corners.Y].Z + Proxy.Vertices[Corners.Z].Z) / 3.0;
		if (FMath::Abs(Z - Centre.Z) > 0.3 * SolverProxyRadius)
		{
			EXPECT_EQ(Proxy.MaterialSlots[Triangle], Z > Centre.Z ? 1 : 2) << Triangle;
		}
		EXPECT_EQ(Proxy.Polygroups[Triangle], 7);
		EXPECT_EQ(Proxy.UVIslands[Triangle], 9);
		EXPECT_EQ(Proxy.SourceTriangleIds[Triangle], SolverProxyIdBase + Triangle);
	}
}

// The chunks depend on the mesh and the budget alone: no helper, one or seven give the same proxy. A mesh within 16
// times the budget is not cut at all and gets the bounded proxy as it is.
TEST(TWSolverProxy, TheProxyDependsOnlyOnTheMeshAndTheBudget)
{
	const FScopedTaskPool Pool(8, 4);
	const FTWMesh Sphere = MakeSolverProxySphere();
	FTWMesh Alone;
	FString Error;
	ASSERT_TRUE(BuildSolverProxyForTest(Sphere, 200, Alone, Error, 0)) << *Error;
	for (const int32 Helpers : {1, 7})
	{
		SCOPED_TRACE(Helpers);
		FTWMesh Shared;
		ASSERT_TRUE(BuildSolverProxyForTest(Sphere, 200, Shared, Error, Helpers)) << *Error;
		EXPECT_EQ(Shared.Vertices, Alone.Vertices);
		EXPECT_EQ(Shared.Triangles, Alone.Triangles);
	}

	FTWMesh Whole, Bounded;
	ASSERT_TRUE(BuildSolverProxyForTest(Sphere, 1580, Whole, Error, 3)) << *Error;
	ASSERT_TRUE(FTWMeshAdapter::BuildBoundedProxy(Sphere, 1580, Bounded, Error, TFunction<bool()>())) << *Error;
	EXPECT_EQ(Whole.Vertices, Bounded.Vertices);
	EXPECT_EQ(Whole.Triangles, Bounded.Triangles);
	EXPECT_EQ(Whole.SourceVertexIds, Bounded.SourceVertexIds);
}

// Meshes as users have them: open shells split along a seam (unwelded), many of them; and a sphere with a fin on one
// of its edges (three triangles on one edge). Both are cut into chunks and reduced without losing their place.
TEST(TWSolverProxy, OpenUnweldedAndNonManifoldMeshesAreReduced)
{
	FTWMesh Shells;
	for (int32 Shell = 0; Shell < 6; ++Shell)
	{
		const FVector3d Centre(Shell * 3.0 * SolverProxyRadius, 0, 0);
		const FTWMesh Sphere = TWQueryTest::MakeSphereMesh(Centre, SolverProxyRadius, 40, 64);
		const int32 Base = Shells.Vertices.Num();
		Shells.Vertices.Append(Sphere.Vertices);
		TArray<int32> Copies;
		Copies.Init(INDEX_NONE, Sphere.Vertices.Num());
		for (const FIntVector3& Corners : Sphere.Triangles)
		{
			const FVector3d A = Sphere.Vertices[Corners.X], B = Sphere.Vertices[Corners.Y], C = Sphere.Vertices[Corners.Z];
			if ((A.Z + B.Z + C.Z) / 3.0 < 0.0)
			{
				continue; // open: the upper half only
			}
			FIntVector3 Shifted(Corners.X + Base, Corners.Y + Base, Corners.Z + Base);
			if ((A.Y + B.Y + C.Y) < 0.0)
			{
				// Unwelded: the half towards -Y has its own copies of its vertices.
				for (int32 Corner = 0; Corner < 3; ++Corner)
				{
					int32& Copy = Copies[Corners[Corner]];
					Copy = Copy == INDEX_NONE ? Shells.Vertices.Add(Sphere.Vertices[Corners[Corner]]) : Copy;
					Shifted[Corner] = Copy;
				}
			}
			Shells.Triangles.Add(Shifted);
		}
	}
	FTWMesh Fin = MakeSolverProxySphere(FVector3d::ZeroVector);
	const int32 Tip = Fin.Vertices.Add(FVector3d(0, 0, 2.0 * SolverProxyRadius));
	Fin.Triangles.Add(FIntVector3(Fin.Triangles[5000].X, Fin.Triangles[5000].Y, Tip));

	for (const FTWMesh* Source : {&Shells, &Fin})
	{
		FBox3d SourceBounds(ForceInit);
		for (const FVector3d& Vertex : Source->Vertices)
		{
			SourceBounds += Vertex;
		}
		ASSERT_GT(Source->Triangles.Num(), 16 * 600);
		FTWMesh Proxy;
		FString Error;
		ASSERT_TRUE(BuildSolverProxyForTest(*Source, 600, Proxy, Error)) << *Error;
		EXPECT_LE(Proxy.Triangles.Num(), 600);
		EXPECT_GE(Proxy.Triangles.Num(), 100);
		// A collapse's vertex may sit a little off a curved surface (most on an open rim), never far from the source.
		const FVector3d Slack(0.1 * SolverProxyRadius, 0.1 * SolverProxyRadius, 0.1 * SolverProxyRadius);
		const FBox3d Reach(SourceBounds.Min - Slack, SourceBounds.Max + Slack);
		for (const FVector3d& Vertex : Proxy.Vertices)
		{
			EXPECT_TRUE(Reach.IsInside(Vertex)) << *Vertex.ToString();
		}
	}
}

TEST(TWSolverProxy, ACancelOrAnInvalidMeshFailsAndLeavesTheOutputAlone)
{
	const FTWMesh Sphere = MakeSolverProxySphere();
	FTWMesh Proxy;
	Proxy.Vertices.Add(FVector3d(1, 2, 3));
	FString Error;
	FTWCancellationToken Cancelled;
	Cancelled.Cancel();
	EXPECT_FALSE(BuildSolverProxyForTest(Sphere, 200, Proxy, Error, 0, Cancelled));
	EXPECT_EQ(Error, TEXT("Authoring proxy generation cancelled."));

	FTWMesh Broken = Sphere;
	Broken.Triangles[100].Y = Broken.Vertices.Num();
	FString Expected;
	ASSERT_FALSE(Broken.Validate(Expected));
	EXPECT_FALSE(BuildSolverProxyForTest(Broken, 200, Proxy, Error));
	EXPECT_EQ(Error, Expected);
	ASSERT_EQ(Proxy.Vertices.Num(), 1);
	EXPECT_TRUE(Proxy.Triangles.IsEmpty());
}
