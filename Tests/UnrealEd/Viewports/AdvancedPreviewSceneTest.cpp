/*
 * Renders a small preview scene to pixels and checks how the floor's visibility and offset affect
 * the picture. FFloorScene ties mesh, preview scene, client and viewport together, and its Render
 * returns a freshly drawn frame. The tests change the floor between frames and count differing
 * pixels, which relies on unchanged scenes drawing identical pictures.
 */
#include "AdvancedPreviewScene.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "UObject/UObjectGlobals.h"
#include "ViewportTestScene.h"

#include <gtest/gtest.h>

using namespace TWViewportTest;

namespace
{
// The bumpy sphere seen from above the floor, in an advanced preview scene whose floor lies just under the sphere.
struct FFloorScene
{
	// Members are built in declaration order, so PreviewScene and Client exist before their
	// addresses are passed on. Reordering the fields would break this.
	FFloorScene() : Client(nullptr, &PreviewScene), Viewport(&Client, nullptr)
	{
		Mesh = MakeBumpySphere(50.0, 16, 8);
		// Keeps the mesh from garbage collection for the life of the fixture; the destructor
		// releases it.
		Mesh->AddToRoot();
		Component = NewObject<UStaticMeshComponent>(PreviewScene.GetWorld());
		Component->SetStaticMesh(Mesh);
		PreviewScene.AddComponent(Component, FTransform::Identity);
		Client.Viewport = &Viewport;
		Viewport.SetSizeXY(96, 72);
		Client.SetViewRotation(FRotator(-35.0, 30.0, 0.0));
		Client.SetViewLocationForOrbiting(FVector::ZeroVector, 300.0f);
	}
	~FFloorScene() { Mesh->RemoveFromRoot(); }
	TArray<FColor> Render()
	{
		// Marks the old picture stale, so that a change to the scene shows in the pixels read
		// back.
		Viewport.Invalidate();
		Viewport.Draw();
		TArray<FColor> Pixels;
		Viewport.ReadPixels(Pixels);
		return Pixels;
	}

	// The 60 is the floor offset, which puts the floor at Z = -60.
	FAdvancedPreviewScene PreviewScene{FPreviewScene::ConstructionValues(), 60.0f};
	UStaticMesh* Mesh = nullptr;
	UStaticMeshComponent* Component = nullptr;
	FTestViewportClient Client;
	FSceneViewport Viewport;
};

// Compares by index over A's length, so B must have at least as many pixels.
int32 CountDifferentPixels(const TArray<FColor>& A, const TArray<FColor>& B)
{
	int32 Different = 0;
	for (int32 Index = 0; Index < A.Num(); ++Index)
		Different += A[Index] != B[Index] ? 1 : 0;
	return Different;
}
} // namespace

TEST(AdvancedPreviewScene, HidingTheFloorRemovesItFromThePictureAndShowingItBringsItBack)
{
	ExpectRendererAvailable();
	FFloorScene Scene;
	ASSERT_TRUE(Scene.PreviewScene.GetFloorVisibility());
	const TArray<FColor> WithFloor = Scene.Render();

	Scene.PreviewScene.SetFloorVisibility(false, true);
	EXPECT_FALSE(Scene.PreviewScene.GetFloorVisibility());
	const TArray<FColor> WithoutFloor = Scene.Render();
	// Equal sizes are needed before comparing by index. At 96 x 72 there are 6912 pixels, so more
	// than 1382 must differ.
	ASSERT_EQ(WithFloor.Num(), WithoutFloor.Num());
	// The floor fills the lower part of the view around the sphere.
	EXPECT_GT(CountDifferentPixels(WithFloor, WithoutFloor), WithFloor.Num() / 5);
	// The last pixel lies in the bottom row, where the floor is seen.
	const FColor Corner = WithoutFloor[WithoutFloor.Num() - 1];
	EXPECT_NE(WithFloor[WithFloor.Num() - 1], Corner) << "the bottom corner shows the floor only while it is visible";

	Scene.PreviewScene.SetFloorVisibility(false);
	EXPECT_EQ(CountDifferentPixels(Scene.Render(), WithoutFloor), 0) << "hiding twice changes nothing";
	Scene.PreviewScene.SetFloorVisibility(true);
	EXPECT_EQ(CountDifferentPixels(Scene.Render(), WithFloor), 0) << "showing the floor again restores the picture";
}

TEST(AdvancedPreviewScene, TheFloorOffsetMovesTheFloorBelowTheOrigin)
{
	ExpectRendererAvailable();
	FFloorScene Scene;
	EXPECT_FLOAT_EQ(Scene.PreviewScene.GetFloorOffset(), 60.0f);
	EXPECT_DOUBLE_EQ(Scene.PreviewScene.GetFloorMeshComponent()->GetComponentLocation().Z, -60.0);
	const TArray<FColor> Before = Scene.Render();
	Scene.PreviewScene.SetFloorOffset(200.0f);
	// The offset counts downward, so 200 gives Z = -200.
	EXPECT_DOUBLE_EQ(Scene.PreviewScene.GetFloorMeshComponent()->GetComponentLocation().Z, -200.0);
	EXPECT_GT(CountDifferentPixels(Before, Scene.Render()), 0);
}
