// A dynamic mesh component's fast update path against the full one, through the renderer: vertices rewritten in place
// and sent again alone must draw exactly the picture a proxy made from scratch draws.
#include "Components/DynamicMeshComponent.h"
#include "DynamicMesh/DynamicMeshAttributeSet.h"
#include "DynamicMesh/DynamicMeshOverlay.h"
#include "Materials/Material.h"
#include "UObject/UObjectGlobals.h"
#include "ViewportTestScene.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32 FastUpdateCells = 8;

// A flat grid of Cells x Cells quads across the sphere's equator, every triangle with corners of its own, coloured.
UE::Geometry::FDynamicMesh3 MakeUnsharedGrid()
{
	UE::Geometry::FDynamicMesh3 Mesh;
	Mesh.EnableAttributes();
	Mesh.Attributes()->EnablePrimaryColors();
	UE::Geometry::FDynamicMeshColorOverlay* Colors = Mesh.Attributes()->PrimaryColors();
	const double Step = 160.0 / FastUpdateCells;
	for (int32 Y = 0; Y < FastUpdateCells; ++Y)
		for (int32 X = 0; X < FastUpdateCells; ++X)
		{
			const FVector3d A(-80.0 + X * Step, -80.0 + Y * Step, 0.0);
			const FVector3d Corners[2][3] = {{A, A + FVector3d(Step, Step, 0), A + FVector3d(Step, 0, 0)},
											  {A, A + FVector3d(0, Step, 0), A + FVector3d(Step, Step, 0)}};
			for (int32 Half = 0; Half < 2; ++Half)
			{
				int32 Vertices[3], Elements[3];
				for (int32 Corner = 0; Corner < 3; ++Corner)
				{
					Vertices[Corner] = Mesh.AppendVertex(Corners[Half][Corner]);
					Elements[Corner] = Colors->AppendElement(FVector4f(0.2f + 0.1f * Half, 0.5f, 0.9f, 1.0f));
				}
				const int32 Triangle = Mesh.AppendTriangle(Vertices[0], Vertices[1], Vertices[2]);
				Colors->SetTriangle(Triangle, UE::Geometry::FIndex3i(Elements[0], Elements[1], Elements[2]));
			}
		}
	return Mesh;
}

// Moves every corner of the triangle to its first corner (Collapse) or back to the grid.
void SetCollapsed(UE::Geometry::FDynamicMesh3& Mesh, const UE::Geometry::FDynamicMesh3& Original, int32 Triangle, bool bCollapse)
{
	const UE::Geometry::FIndex3i Corners = Mesh.GetTriangle(Triangle);
	for (int32 Corner = 0; Corner < 3; ++Corner)
		Mesh.SetVertex(Corners[Corner], Original.GetVertex(Corners[bCollapse ? 0 : Corner]));
}
} // namespace

TEST(DynamicMeshFastUpdate, InPlaceVertexUpdatesDrawWhatAFullUpdateDraws)
{
	TWViewportTest::ExpectRendererAvailable();
	TWViewportTest::FViewportTestScene Scene(160, 120);
	UDynamicMeshComponent* Component = NewObject<UDynamicMeshComponent>(Scene.PreviewScene.GetWorld());
	Component->SetMaterial(
		0, LoadObject<UMaterial>(nullptr, TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial")));
	const UE::Geometry::FDynamicMesh3 Original = MakeUnsharedGrid();
	Component->SetMesh(UE::Geometry::FDynamicMesh3(Original));
	Scene.PreviewScene.AddComponent(Component, FTransform::Identity);
	const TArray<FColor> Full = Scene.Render();
	ASSERT_FALSE(Component->IsRenderStateDirty());

	struct FCase
	{
		const TCHAR* Name;
		int32 Every; // collapse every Every-th triangle
		int32 Updates; // fast updates between two frames, one triangle each
		bool bRecolor;
	};
	// 64 updates are what the geometry keeps; more send the whole vertex data again.
	const FCase Cases[] = {
		{TEXT("one call, every other triangle"), 2, 1, false},
		{TEXT("a call per triangle, within the kept changes"), 3, 40, false},
		{TEXT("more calls than the kept changes"), 1, 128, false},
		{TEXT("colours"), 5, 1, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UE::Geometry::FDynamicMesh3& Mesh = *Component->GetMesh();
		TArray<int32> Changed;
		for (int32 Triangle = 0; Triangle < Mesh.MaxTriangleID(); Triangle += Case.Every)
		{
			if (Case.bRecolor)
			{
				const UE::Geometry::FIndex3i Elements = Mesh.Attributes()->PrimaryColors()->GetTriangle(Triangle);
				for (int32 Corner = 0; Corner < 3; ++Corner)
					Mesh.Attributes()->PrimaryColors()->SetElement(Elements[Corner], FVector4f(1.0f, 0.1f, 0.0f, 1.0f));
			}
			else
				SetCollapsed(Mesh, Original, Triangle, true);
			Changed.Add(Triangle);
		}
		const EMeshRenderAttributeFlags Flags =
			Case.bRecolor ? EMeshRenderAttributeFlags::VertexColors : EMeshRenderAttributeFlags::Positions;
		const int32 PerCall = (Changed.Num() + Case.Updates - 1) / Case.Updates;
		for (int32 Start = 0; Start < Changed.Num(); Start += PerCall)
		{
			TArray<int32> Part;
			for (int32 Index = Start; Index < FMath::Min(Changed.Num(), Start + PerCall); ++Index)
				Part.Add(Changed[Index]);
			Component->FastNotifyTriangleVerticesUpdated(Part, Flags);
		}
		EXPECT_FALSE(Component->IsRenderStateDirty()) << "the fast path keeps the proxy";
		const TArray<FColor> InPlace = Scene.Render();
		EXPECT_NE(InPlace, Full) << "the change shows";
		Component->NotifyMeshUpdated();
		EXPECT_EQ(Scene.Render(), InPlace) << "a proxy made from scratch draws the same picture";

		// Back to the grid, in place again.
		Component->SetMesh(UE::Geometry::FDynamicMesh3(Original));
		EXPECT_EQ(Scene.Render(), Full);
	}

	// A mesh whose triangles changed takes the full update.
	UE::Geometry::FDynamicMesh3& Mesh = *Component->GetMesh();
	const int32 Added = Mesh.AppendTriangle(Mesh.AppendVertex(FVector3d(0, 0, 70)), Mesh.AppendVertex(FVector3d(40, 0, 70)),
											Mesh.AppendVertex(FVector3d(0, 40, 70)));
	Component->FastNotifyTriangleVerticesUpdated({Added}, EMeshRenderAttributeFlags::Positions);
	EXPECT_TRUE(Component->IsRenderStateDirty());
}
