/*
 * Builds a small geometry collection in code, renders it through a viewport client, and checks by
 * pixel that pieces appear where their chained transforms put them. The helpers make the
 * collection: the transforms come first, then cubes are attached to them by index. The test takes
 * one picture with the pieces shown and one with their show flag off, then projects the same world
 * points into both. All colours are compared with a background sampled from the first picture.
 */
#include "Engine/World.h"
#include "GeometryCollection/GeometryCollection.h"
#include "GeometryCollection/GeometryCollectionComponent.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "SceneView.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "ViewportTestScene.h"

#include <gtest/gtest.h>

using namespace TWViewportTest;

namespace
{
// A cube of half size HalfSize around its transform's origin, each face wound both ways so it shows from any side.
void AppendCube(FGeometryCollection& Collection, int32 TransformIndex, float HalfSize)
{
	TArray<FVector3f> Vertices;
	// The bits of Corner choose the signs: bit 0 is X, bit 1 is Y, bit 2 is Z. Corner 5 (binary
	// 101) is +X, -Y, +Z.
	for (int32 Corner = 0; Corner < 8; ++Corner)
		Vertices.Add(
			FVector3f(Corner & 1 ? HalfSize : -HalfSize, Corner & 2 ? HalfSize : -HalfSize, Corner & 4 ? HalfSize : -HalfSize));
	// Each row walks round the edge of a face, so splitting it along its first and third corners
	// gives two triangles that fill it.
	const int32 Quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
	TArray<FIntVector> Triangles;
	for (const auto& Quad : Quads)
		for (const FIntVector& Triangle : {FIntVector(Quad[0], Quad[1], Quad[2]), FIntVector(Quad[0], Quad[2], Quad[3])})
		{
			Triangles.Add(Triangle);
			Triangles.Add(FIntVector(Triangle.X, Triangle.Z, Triangle.Y));
		}
	TArray<int32> MaterialIDs;
	// One ID per triangle: 6 faces, 2 triangles each, both windings, so 24.
	MaterialIDs.Init(0, Triangles.Num());
	Collection.AppendGeometry(TransformIndex, Vertices, Triangles, MaterialIDs);
}

// A root moved to (20, -40, 0) with no geometry; piece 1 at (-60, 0, 0) under it; piece 2 at (0, 80, 0) under piece 1.
TSharedPtr<FGeometryCollection> MakeTwoPieceCollection()
{
	const TSharedPtr<FGeometryCollection> Collection = MakeShared<FGeometryCollection>();
	Collection->AddElements(3, FGeometryCollection::TransformGroup);
	const FVector3f Locations[] = {{20.0f, -40.0f, 0.0f}, {-60.0f, 0.0f, 0.0f}, {0.0f, 80.0f, 0.0f}};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Collection->Transform[Index] = FTransform3f(FQuat4f::Identity, Locations[Index], FVector3f::OneVector);
		// The root gets -1, which is INDEX_NONE, meaning no parent.
		Collection->Parent[Index] = Index - 1;
	}
	AppendCube(*Collection, 1, 15.0f);
	AppendCube(*Collection, 2, 15.0f);
	return Collection;
}
} // namespace

TEST(GeometryCollectionPreview, EachPieceIsDrawnAtItsTransformInTheHierarchy)
{
	ExpectRendererAvailable();
	FPreviewScene PreviewScene;
	UGeometryCollection* Asset = NewObject<UGeometryCollection>(GetTransientPackage(), NAME_None, RF_Transient);
	Asset->AddToRoot();
	Asset->SetGeometryCollection(MakeTwoPieceCollection());
	UGeometryCollectionComponent* Component = NewObject<UGeometryCollectionComponent>(PreviewScene.GetWorld());
	Component->SetRestCollection(Asset);
	PreviewScene.AddComponent(Component, FTransform::Identity);

	FTestViewportClient Client(nullptr, &PreviewScene);
	FSceneViewport Viewport(&Client, nullptr);
	Client.Viewport = &Viewport;
	Viewport.SetSizeXY(120, 90);
	Client.SetViewRotation(FRotator(-60.0, 20.0, 0.0));
	Client.SetViewLocationForOrbiting(FVector::ZeroVector, 350.0f);
	// Without the floor grid, every pixel that no piece covers is the background.
	Client.EngineShowFlags.SetGrid(false);
	const auto Render = [&]()
	{
		Viewport.Invalidate();
		Viewport.Draw();
		TArray<FColor> Pixels;
		EXPECT_TRUE(Viewport.ReadPixels(Pixels));
		return Pixels;
	};
	const TArray<FColor> Pixels = Render();
	ASSERT_EQ(Pixels.Num(), 120 * 90);
	// The top left corner stands for the background, so the camera must keep the pieces away from
	// it.
	const FColor Background = Pixels[0];

	FSceneViewFamilyContext Family(FSceneViewFamily::ConstructionValues(&Viewport, nullptr, Client.EngineShowFlags));
	// Family owns the view and must outlive it. The camera stays put between the renders, so this
	// view serves both pictures.
	const FSceneView* View = Client.CalcSceneView(&Family);
	const auto PixelAt = [&](const TArray<FColor>& Picture, const FVector& World)
	{
		FVector2D Pixel;
		EXPECT_TRUE(View->WorldToPixel(World, Pixel));
		// Pixels are stored row by row, 120 to a row: (60.7, 45.2) gives 45 * 120 + 60 = 5460.
		return Picture[FMath::TruncToInt(Pixel.Y) * 120 + FMath::TruncToInt(Pixel.X)];
	};
	struct FCase
	{
		// With no rotation or scaling, offsets add up: piece 1 is at 20 - 60 = -40 in X and -40 in
		// Y, piece 2 at -40 in X and -40 + 80 = 40 in Y.
		FVector Point;
		bool bCovered;
	};
	// The pieces' places in the hierarchy, and where their geometry would be without their transforms.
	const FCase Cases[] = {{FVector(-40.0, -40.0, 0.0), true},
						   {FVector(-40.0, 40.0, 0.0), true},
						   {FVector(0.0, 0.0, 0.0), false},
						   {FVector(-60.0, 0.0, 0.0), false}};
	for (const FCase& Case : Cases)
		EXPECT_EQ(PixelAt(Pixels, Case.Point) != Background, Case.bCovered) << *Case.Point.ToString();

	Client.EngineShowFlags.SetSingleFlag(FEngineShowFlags::FindIndexByName(TEXT("GeometryCollections")), false);
	const TArray<FColor> Hidden = Render();
	for (const FCase& Case : Cases)
		EXPECT_EQ(PixelAt(Hidden, Case.Point), Background) << "the show flag hides the pieces";
	Asset->RemoveFromRoot();
}
