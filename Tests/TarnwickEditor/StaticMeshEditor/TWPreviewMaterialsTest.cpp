/*
 * Checks the preview materials and two drawing helpers: a depth bias toward the camera and the
 * drawing of chosen mesh triangles. A base material exists once per variant, solid or see-through;
 * a slot holds a dynamic instance of one of them, which is coloured afterwards. Both tests set up
 * the engine's default materials before asking for a base material, so either can run alone.
 */
#include "TWPreviewMaterials.h"

#include "Core/Geometry/TWMesh.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "MeshBatch.h"
#include "SceneManagement.h"
#include "SceneView.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(TWPreviewMaterials, BaseMaterialsAreCachedPerVariantAndSlotsFollowTheVariant)
{
	UMaterialInterface::InitDefaultMaterials();
	UMaterial* Solid = TW::GetCollisionPreviewBaseMaterial(false);
	UMaterial* SeeThrough = TW::GetCollisionPreviewBaseMaterial(true);
	ASSERT_NE(Solid, nullptr);
	ASSERT_NE(SeeThrough, nullptr);
	EXPECT_EQ(TW::GetCollisionPreviewBaseMaterial(false), Solid);
	EXPECT_NE(Solid, SeeThrough);
	EXPECT_TRUE(Solid->GetName().StartsWith(TEXT("TW_SolidCollisionPreview")));
	EXPECT_TRUE(SeeThrough->GetName().StartsWith(TEXT("TW_SeeThroughCollisionPreview")));
	EXPECT_FALSE(Solid->bDisableDepthTest);
	EXPECT_TRUE(SeeThrough->bDisableDepthTest);
	// Transient keeps the material out of saved packages. Without RF_Standalone only references
	// protect it from garbage collection, so the cache has to hold one that the collector sees.
	EXPECT_TRUE(Solid->HasAnyFlags(RF_Transient));
	EXPECT_FALSE(Solid->HasAnyFlags(RF_Public | RF_Standalone));

	TObjectPtr<UMaterialInstanceDynamic> Slot;
	UMaterialInstanceDynamic* First = TW::GetOrCreatePreviewMaterial(Slot, true, GetTransientPackage());
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->Parent.Get(), SeeThrough);
	// The slot already holds an instance of the see-through material; its parent is the wrong one
	// for this call, so it is replaced, not reused.
	UMaterialInstanceDynamic* Switched = TW::GetOrCreatePreviewMaterial(Slot, false, GetTransientPackage());
	EXPECT_NE(Switched, First);
	EXPECT_EQ(Switched->Parent.Get(), Solid);
	EXPECT_EQ(TW::GetOrCreatePreviewMaterial(Slot, false, GetTransientPackage()), Switched);

	TW::SetPreviewMaterialColor(Switched, FLinearColor(0.2f, 0.4f, 0.6f, 1.0f), 0.35f);
	FLinearColor Color;
	ASSERT_TRUE(Switched->GetVectorParameterOverride(TEXT("Color"), Color));
	// The separate opacity wins over the alpha of the colour: 1.0 went in with the colour and 0.35
	// is stored.
	EXPECT_EQ(Color, FLinearColor(0.2f, 0.4f, 0.6f, 0.35f));
	EXPECT_NE(TW::LoadSelectedElementMaterial(), nullptr);

	// The walkable material is kept under its key among the hull materials (keyed by hull ids): the key is a valid id
	// that no hull's drawn id takes.
	const FGuid* WalkableKey = TW::GetWalkableMaterialKey();
	ASSERT_NE(WalkableKey, nullptr);
	EXPECT_TRUE(WalkableKey->IsValid());
	// A thousand fresh ids are a sample, not a proof that no clash can happen.
	for (int32 Hull = 0; Hull < 1000; ++Hull)
	{
		ASSERT_NE(FGuid::NewGuid(), *WalkableKey);
	}
}

TEST(TWPreviewMaterials, DepthBiasPullsTowardTheCameraAndTriangleDrawingSkipsBadIndices)
{
	EXPECT_TRUE(TW::MakeViewDepthBiasTransform(nullptr).Equals(FTransform::Identity));

	// A perspective projection: w takes the view depth (M[2][3] = 1, M[3][3] = 0).
	FSceneViewInitOptions PerspectiveOptions;
	PerspectiveOptions.ViewOrigin = FVector(100, 0, 0);
	PerspectiveOptions.ViewRotationMatrix = FMatrix::Identity;
	PerspectiveOptions.ProjectionMatrix = FMatrix::Identity;
	PerspectiveOptions.ProjectionMatrix.M[2][3] = 1.0;
	PerspectiveOptions.ProjectionMatrix.M[3][3] = 0.0;
	PerspectiveOptions.ProjectionMatrix.M[3][2] = 1.0;
	PerspectiveOptions.SetViewRectangle(FIntRect(0, 0, 64, 64));
	const FSceneView Perspective(PerspectiveOptions);
	// The point starts 1000 from the view origin and ends 998.5 from it, so it moved 1.5 closer.
	const FVector Moved = TW::MakeViewDepthBiasTransform(&Perspective).TransformPosition(FVector(1100, 0, 0));
	EXPECT_NEAR(FVector::Dist(Moved, FVector(100, 0, 0)), 998.5, 1e-9);

	FSceneViewInitOptions OrthoOptions;
	OrthoOptions.ViewRotationMatrix = FMatrix::Identity;
	OrthoOptions.ProjectionMatrix = FMatrix::Identity;
	OrthoOptions.SetViewRectangle(FIntRect(0, 0, 64, 64));
	const FSceneView Ortho(OrthoOptions);
	// The identity projection leaves M[3][3] at 1, which makes this view orthographic. Only the
	// length of the shift, 0.5, is checked, not its direction.
	const FVector Shift = TW::MakeViewDepthBiasTransform(&Ortho).TransformPosition(FVector::ZeroVector);
	EXPECT_NEAR(Shift.Size(), 0.5, 1e-12);

	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0), FVector3d(1, 1, 0)};
	Mesh.Triangles = {FIntVector3(0, 1, 2), FIntVector3(1, 3, 2), FIntVector3(0, 3, 2)};
	UMaterialInterface::InitDefaultMaterials();
	const FMaterialRenderProxy* Proxy = TW::GetCollisionPreviewBaseMaterial(false)->GetRenderProxy();
	FPrimitiveDrawInterface PDI;
	// Of the requested indices only 0 exists in a mesh of three triangles. The batch holds the 3
	// corners of that triangle, not all 4 vertices of the mesh.
	EXPECT_EQ(TW::DrawMeshTriangles(&PDI, Mesh, {0, -1, 5}, FMatrix::Identity, Proxy), &PDI);
	ASSERT_EQ(PDI.Meshes.Num(), 1);
	EXPECT_EQ(PDI.Meshes[0].Geometry->GetNumTriangles(), 1);
	EXPECT_EQ(PDI.Meshes[0].Geometry->Positions.Num(), 3);
	EXPECT_TRUE(PDI.Meshes[0].bDisableBackfaceCulling);
	// An empty list or a null material proxy adds no batch, so the count stays at 1.
	TW::DrawMeshTriangles(&PDI, Mesh, {}, FMatrix::Identity, Proxy);
	TW::DrawMeshTriangles(&PDI, Mesh, {1}, FMatrix::Identity, nullptr);
	EXPECT_EQ(PDI.Meshes.Num(), 1);
}
