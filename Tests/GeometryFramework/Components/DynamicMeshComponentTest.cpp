/*
 * Builds a one-triangle mesh, gives it to a UDynamicMeshComponent and checks what the component
 * hands on to rendering and collision. The first test goes from mesh to scene proxy to recorded
 * draw call and compares corner colours, triangle count and bounds. The second keeps one component
 * through several mesh swaps, so each of its checks depends on the calls made before it.
 */
#include "Components/DynamicMeshComponent.h"
#include "DynamicMesh/DynamicMeshAttributeSet.h"
#include "DynamicMesh/DynamicMeshOverlay.h"
#include "MeshBatch.h"
#include "PrimitiveSceneProxy.h"
#include "SceneManagement.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

using UE::Geometry::FDynamicMesh3;

namespace
{
// One triangle whose corners are coloured red, green and (left unset) default.
FDynamicMesh3 MakeColouredTriangle(bool bColourAll)
{
	FDynamicMesh3 Mesh;
	Mesh.AppendVertex(FVector3d(0, 0, 0));
	Mesh.AppendVertex(FVector3d(10, 0, 0));
	Mesh.AppendVertex(FVector3d(0, 10, 0));
	const int32 Triangle = Mesh.AppendTriangle(0, 1, 2);
	if (bColourAll)
	{
		// Order matters: Attributes() gives no set until attributes are enabled, and
		// PrimaryColors() gives no overlay until the colours are. Without bColourAll the mesh has
		// neither, which is the case that must draw white.
		Mesh.EnableAttributes();
		Mesh.Attributes()->EnablePrimaryColors();
		UE::Geometry::FDynamicMeshColorOverlay* Colors = Mesh.Attributes()->PrimaryColors();
		const int32 A = Colors->AppendElement(FVector4f(1, 0, 0, 1));
		const int32 B = Colors->AppendElement(FVector4f(0, 1, 0, 1));
		const int32 C = Colors->AppendElement(FVector4f(0, 0, 1, 1));
		// Ties elements A, B and C to corners 0, 1 and 2, so the drawn colours must come out as
		// red, green, blue in that order.
		Colors->SetTriangle(Triangle, UE::Geometry::FIndex3i(A, B, C));
	}
	return Mesh;
}
} // namespace

TEST(UDynamicMeshComponent, TheProxyDrawsEachCornerInItsOverlayColourOrWhite)
{
	struct FCase
	{
		bool bColoured;
		TArray<FColor> Expected;
	};
	const FCase Cases[] = {
		{true, {FColor(255, 0, 0, 255), FColor(0, 255, 0, 255), FColor(0, 0, 255, 255)}},
		{false, {FColor::White, FColor::White, FColor::White}},
	};
	for (const FCase& Case : Cases)
	{
		UDynamicMeshComponent* Component = NewObject<UDynamicMeshComponent>(GetTransientPackage());
		Component->SetMesh(MakeColouredTriangle(Case.bColoured));
		TUniquePtr<FPrimitiveSceneProxy> Proxy(Component->CreateSceneProxy());
		ASSERT_TRUE(Proxy.IsValid());
		FPrimitiveDrawInterface PDI;
		Proxy->DrawDynamicElements(&PDI, nullptr);
		ASSERT_EQ(PDI.Meshes.Num(), 1);
		EXPECT_EQ(PDI.Meshes[0].Geometry->Colors, Case.Expected);
		EXPECT_EQ(PDI.Meshes[0].Geometry->GetNumTriangles(), 1);
		EXPECT_DOUBLE_EQ(Proxy->GetBounds().Max.X, 10.0);
	}
}

TEST(UDynamicMeshComponent, AnEmptyMeshClearsItAndDeferredCollisionWaitsForTheEndOfDeferral)
{
	UDynamicMeshComponent* Component = NewObject<UDynamicMeshComponent>(GetTransientPackage());
	Component->RegisterComponent();
	// Starts from a clean state, so the dirty flag checked below can only come from SetMesh.
	Component->ClearRenderStateDirty();
	Component->SetDeferredCollisionUpdatesEnabled(true, false);
	Component->SetMesh(MakeColouredTriangle(false));
	EXPECT_TRUE(Component->IsRenderStateDirty());
	EXPECT_EQ(Component->GetCollisionUpdateCount(), 0);
	Component->SetMesh(FDynamicMesh3());
	EXPECT_EQ(Component->GetMesh()->TriangleCount(), 0);
	EXPECT_EQ(Component->CreateSceneProxy(), nullptr);
	// Two meshes were set while deferral was on, yet ending it brings the count from 0 to 1, not
	// 2.
	Component->SetDeferredCollisionUpdatesEnabled(false, true);
	EXPECT_EQ(Component->GetCollisionUpdateCount(), 1);
	// Not deferred: every change updates at once.
	Component->SetMesh(MakeColouredTriangle(true));
	EXPECT_EQ(Component->GetCollisionUpdateCount(), 2);

	Component->SetCastShadow(false);
	EXPECT_FALSE(Component->CastShadow);
}
