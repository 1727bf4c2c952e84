// Actors of a level: text labels drawn as glyph triangles, brush volumes from a builder's polygons, collision
// profiles and the world's scene.
#include "Components/TextRenderComponent.h"
#include "Engine/CollisionProfile.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/TextRenderActor.h"
#include "Engine/World.h"
#include "PrimitiveSceneProxy.h"
#include "SceneInterface.h"
#include "SceneManagement.h"

#include <gtest/gtest.h>

TEST(UTextRenderComponent, DrawsItsTextAsFrontFacingTrianglesOfItsWorldSize)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Editor, FName("TextWorld"));
	ATextRenderActor* Label = World->SpawnActor<ATextRenderActor>(FVector(0, 0, 20), FRotator(0, 90, 0));
	UTextRenderComponent* Text = Label->GetTextRender();
	Text->SetText(FText::FromString(TEXT("Hello, gallery")));
	Text->SetWorldSize(24.0f);
	Text->SetTextRenderColor(FColor::Red);
	EXPECT_EQ(World->Scene->GetNumPrimitives(), 1) << "registering added the label to the world's scene";

	TUniquePtr<FPrimitiveSceneProxy> Proxy(Text->CreateSceneProxy());
	ASSERT_TRUE(Proxy.IsValid());
	FPrimitiveDrawInterface PDI;
	Proxy->DrawDynamicElements(&PDI, nullptr);
	ASSERT_EQ(PDI.Meshes.Num(), 1);
	const FMeshBatchGeometry& Geometry = *PDI.Meshes[0].Geometry;
	EXPECT_GT(Geometry.GetNumTriangles(), 100);
	ASSERT_EQ(Geometry.Colors.Num(), Geometry.Positions.Num());
	EXPECT_EQ(Geometry.Colors[0], FColor::Red);

	// Yaw 90 turns the text's +X face to world +Y; the line runs along world +X from the actor, within one line height.
	const FBox Bounds = Proxy->GetBounds();
	EXPECT_NEAR(Bounds.Min.Y, 0.0, 1e-3);
	EXPECT_NEAR(Bounds.Max.Y, 0.0, 1e-3);
	EXPECT_GT(Bounds.Min.X, -1.0);
	EXPECT_GT(Bounds.Max.X, 24.0 * 4);
	EXPECT_GE(Bounds.Min.Z, 20.0 - 1e-3);
	EXPECT_LE(Bounds.Max.Z, 44.0 + 1e-3);
	// Front faces have (V2 - V0) x (V1 - V0) towards the reader on the +Y side.
	const FMatrix& ToWorld = PDI.Meshes[0].LocalToWorld;
	int32 Facing = 0;
	for (int32 Corner = 0; Corner < Geometry.Indices.Num(); Corner += 3)
	{
		const auto At = [&](int32 Index)
		{
			const FVector4 P = ToWorld.TransformPosition(FVector(Geometry.Positions[Geometry.Indices[Index]]));
			return FVector(P.X, P.Y, P.Z);
		};
		const FVector A = At(Corner), B = At(Corner + 1), C = At(Corner + 2);
		Facing += FVector::CrossProduct(C - A, B - A).Y > 0.0 ? 1 : 0;
	}
	EXPECT_EQ(Facing, Geometry.GetNumTriangles());

	Text->SetText(FText::GetEmpty());
	EXPECT_EQ(Text->CreateSceneProxy(), nullptr);
	Label->Destroy();
	EXPECT_EQ(World->Scene->GetNumPrimitives(), 0);
}
