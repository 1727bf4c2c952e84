/*
 * Checks how a mesh is reduced to a triangle budget, through BuildBoundedProxy alone. Each test
 * passes it a source mesh, a budget and a cancel function that may be unset, then judges the
 * return value, the error text and the output mesh together. Successful builds are traced back to
 * the source through per-triangle attributes and vertex ids. Failures are provoked by the budget,
 * the cancel function, the topology and an empty mesh.
 */
#include "Core/Mesh/TWMeshAdapter.h"
#include "Core/Mesh/TWMeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Proxy triangles carry consecutive ids from this fixed base instead of the ids of the source.
// Even at the largest accepted budget the last id is 1610612736 + 268435454 = 1879048190, which
// still fits an int32. A failed ASSERT leaves only this helper, so the calling test goes on.
void ExpectProxyIds(const FTWMesh& Proxy)
{
	for (int32 Triangle = 0; Triangle < Proxy.Triangles.Num(); ++Triangle)
	{
		ASSERT_EQ(Proxy.SourceTriangleIds[Triangle], 1610612736 + Triangle);
	}
}
} // namespace

TEST(FTWBoundedProxy, BudgetsOutsideTheLimitsAreRefused)
{
	FTWMesh Tetrahedron;
	Tetrahedron.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
	Tetrahedron.Triangles = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
	struct FCase
	{
		int32 Budget;
		bool bAccepted;
	};
	// Both limits are inclusive: 3 and 268435456 lie one step outside them, 4 and 268435455
	// exactly on them.
	for (const FCase& Case : {FCase{3, false}, FCase{268435456, false}, FCase{4, true}, FCase{268435455, true}})
	{
		FTWMesh Proxy;
		FString Error;
		EXPECT_EQ(FTWMeshAdapter::BuildBoundedProxy(Tetrahedron, Case.Budget, Proxy, Error, TFunction<bool()>()), Case.bAccepted)
			<< Case.Budget << ": " << *Error;
		EXPECT_EQ(Error, Case.bAccepted ? TEXT("") : TEXT("Authoring proxy budgets must be between 4 and 268435455 triangles."));
		// The tetrahedron already fits each accepted budget, so it keeps its four triangles. A
		// refusal leaves the proxy empty.
		EXPECT_EQ(Proxy.Triangles.Num(), Case.bAccepted ? 4 : 0);
	}
}

TEST(FTWBoundedProxy, SimplifiesWithinBudgetAndCarriesAncestorAttributes)
{
	FTWMesh Sphere = TWMeshFixtures::MakeSphere(16, 24);
	const int32 NumSource = Sphere.Triangles.Num();
	// Attributes that depend on the source triangle, so that any mix-up of ancestors shows.
	for (int32 Triangle = 0; Triangle < NumSource; ++Triangle)
	{
		Sphere.MaterialSlots.Add(Triangle % 3);
		Sphere.Polygroups.Add(1000 + Triangle);
		Sphere.UVIslands.Add(Triangle % 5);
		Sphere.SourceTriangleIds.Add(7 * Triangle);
	}
	FTWMesh Proxy;
	FString Error;
	ASSERT_TRUE(FTWMeshAdapter::BuildBoundedProxy(Sphere, 100, Proxy, Error, [] { return false; })) << *Error;
	EXPECT_TRUE(Error.IsEmpty());
	EXPECT_GT(Proxy.Triangles.Num(), 0);
	EXPECT_LE(Proxy.Triangles.Num(), 100);
	ExpectProxyIds(Proxy);
	ASSERT_TRUE(Proxy.Validate(Error)) << *Error;
	for (int32 Triangle = 0; Triangle < Proxy.Triangles.Num(); ++Triangle)
	{
		// The polygroup is unique per source triangle, so it gives the ancestor back, and the
		// other attributes must agree with it. Polygroup 1007 means ancestor 7, hence slot 7 % 3 =
		// 1 and island 7 % 5 = 2.
		const int32 Ancestor = Proxy.Polygroups[Triangle] - 1000;
		ASSERT_GE(Ancestor, 0);
		ASSERT_LT(Ancestor, NumSource);
		EXPECT_EQ(Proxy.MaterialSlots[Triangle], Ancestor % 3);
		EXPECT_EQ(Proxy.UVIslands[Triangle], Ancestor % 5);
	}
	for (const int32 SourceVertex : Proxy.SourceVertexIds)
	{
		// An id at or past the source vertex count marks a duplicated vertex, as the next test
		// shows with ids 5 to 7.
		EXPECT_LT(SourceVertex, Sphere.Vertices.Num()) << "no vertex of the sphere had to be duplicated";
	}

	// Without attribute arrays the proxy gets the readers' defaults.
	FTWMesh Bare = TWMeshFixtures::MakeSphere(16, 24);
	ASSERT_TRUE(FTWMeshAdapter::BuildBoundedProxy(Bare, 100, Proxy, Error, TFunction<bool()>())) << *Error;
	for (int32 Triangle = 0; Triangle < Proxy.Triangles.Num(); ++Triangle)
	{
		EXPECT_EQ(Proxy.MaterialSlots[Triangle], 0);
		EXPECT_EQ(Proxy.Polygroups[Triangle], -1);
		EXPECT_EQ(Proxy.UVIslands[Triangle], -1);
	}
	ExpectProxyIds(Proxy);
}

TEST(FTWBoundedProxy, AThirdTriangleOnAnEdgeEntersOnFreshVertices)
{
	FTWMesh Source;
	Source.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
	// Edge (0, 1) is full after two triangles, so the third cannot reuse its corners 0, 1 and 4
	// and gets copies of them.
	Source.Triangles = {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}};
	FTWMesh Proxy;
	FString Error;
	ASSERT_TRUE(FTWMeshAdapter::BuildBoundedProxy(Source, 4, Proxy, Error, TFunction<bool()>())) << *Error;
	ASSERT_EQ(Proxy.Triangles.Num(), 3);
	// Five source vertices plus three copies make eight. Vertex 4 stays although no proxy triangle
	// uses it, and its copy is vertex 7.
	EXPECT_EQ(Proxy.SourceVertexIds, (TArray<int32>{0, 1, 2, 3, 4, 5, 6, 7}));
	EXPECT_EQ(Proxy.Triangles[2], FIntVector3(5, 6, 7));
	EXPECT_EQ(Proxy.Vertices[7], Source.Vertices[4]);
	EXPECT_EQ(Proxy.Polygroups, (TArray<int32>{-1, -1, -1}));
}

TEST(FTWBoundedProxy, CancelStopsTheBuildAtEveryStage)
{
	const FTWMesh Sphere = TWMeshFixtures::MakeSphere(40, 64);
	struct FCase
	{
		const char* Name;
		int32 TrueFromCall; // the cancel function answers true from this call on
	};
	// Call 1 is the first test; calls 2 to 9 poll while the 2498 vertices and 4992 triangles enter the dynamic mesh
	// (every 1024 elements); from call 10 on the simplifier polls through its progress hook.
	const FCase Cases[] = {{"from the start", 1}, {"while building", 3}, {"while simplifying", 11}};
	for (const FCase& Case : Cases)
	{
		int32 Calls = 0;
		FTWMesh Proxy;
		// This vertex marks the output, so the count of 1 below shows that a cancelled build left
		// it in place.
		Proxy.Vertices.Add(FVector3d(1, 1, 1));
		FString Error;
		EXPECT_FALSE(
			FTWMeshAdapter::BuildBoundedProxy(Sphere, 50, Proxy, Error, [&Calls, &Case] { return ++Calls >= Case.TrueFromCall; }))
			<< Case.Name;
		EXPECT_EQ(Error, TEXT("Authoring proxy generation cancelled.")) << Case.Name;
		EXPECT_EQ(Proxy.Vertices.Num(), 1) << Case.Name;
		// Reaching the call number shows that the build got as far as the stage the case names.
		// Further polls after the first true answer are allowed.
		EXPECT_GE(Calls, Case.TrueFromCall) << Case.Name;
	}
}

TEST(FTWBoundedProxy, ABudgetTheTopologyCannotMeetIsRefused)
{
	// Two closed tetrahedra cannot lose a triangle without breaking the surface.
	FTWMesh Source;
	Source.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {5, 0, 1}};
	// The tetrahedra share no vertex, so meeting a budget of 4 would mean losing half of the eight
	// triangles.
	Source.Triangles = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {4, 6, 5}, {4, 5, 7}, {4, 7, 6}, {5, 6, 7}};
	FTWMesh Proxy;
	FString Error;
	EXPECT_FALSE(FTWMeshAdapter::BuildBoundedProxy(Source, 4, Proxy, Error, TFunction<bool()>()));
	EXPECT_EQ(Error, TEXT("The requested authoring proxy budget cannot preserve this mesh's topology. Raise the threshold or "
						  "use the source collision LOD."));
	EXPECT_TRUE(Proxy.Triangles.IsEmpty());

	FTWMesh Invalid;
	// The budget of 4 is valid here, so the error comes from the check of the mesh itself.
	EXPECT_FALSE(FTWMeshAdapter::BuildBoundedProxy(Invalid, 4, Proxy, Error, TFunction<bool()>()));
	EXPECT_EQ(Error, TEXT("Mesh has no vertices or triangles."));
}
