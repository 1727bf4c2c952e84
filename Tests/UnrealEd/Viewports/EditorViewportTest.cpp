#include "CanvasTypes.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "DynamicMeshBuilder.h"
#include "ImageUtils.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/Material.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "PhysicsEngine/BodySetup.h"
#include "PhysicsEngine/BoxElem.h"
#include "PhysicsEngine/SphylElem.h"
#include "Spatial/MeshAABBTree3.h"
#include "UObject/UObjectGlobals.h"
#include "Layout/Geometry.h"
#include "Math/RotationMatrix.h"
#include "Rendering/DrawElements.h"
#include "ViewportTestScene.h"

#include <cmath>
#include <cstdlib>

using namespace TWViewportTest;

namespace
{
FString ReferenceFile(const TCHAR* Name)
{
	return FPaths::Combine(FPaths::ProjectDir(), TEXT("Tests/UnrealEd/References"), Name) + TEXT(".png");
}

// Every channel of all but MaxOutliers pixels within Tolerance of the stored reference. With
// TW_RECORD_VIEWPORT_REFERENCES set, the picture becomes the reference instead.
void ExpectMatchesReference(const TCHAR* Name, const TArray<FColor>& Pixels, FIntPoint Size, int32 Tolerance = 8,
							int32 MaxOutliers = 20)
{
	const FString File = ReferenceFile(Name);
	if (std::getenv("TW_RECORD_VIEWPORT_REFERENCES") != nullptr)
	{
		TArray64<uint8> Png;
		FImageUtils::PNGCompressImageArray(Size.X, Size.Y, Pixels, Png);
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Png, *File));
		return;
	}
	TArray<uint8> Png;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Png, *File))
		<< "no reference " << *File << " (record with TW_RECORD_VIEWPORT_REFERENCES=1)";
	TArray<FColor> Reference;
	int32 Width = 0, Height = 0;
	FString Error;
	ASSERT_TRUE(FImageUtils::PNGDecompressImage(Png, Reference, Width, Height, Error)) << *Error;
	ASSERT_EQ(Width, Size.X);
	ASSERT_EQ(Height, Size.Y);
	ASSERT_EQ(Reference.Num(), Pixels.Num());
	int32 Outliers = 0;
	for (int32 Index = 0; Index < Reference.Num(); ++Index)
	{
		const FColor& A = Reference[Index];
		const FColor& B = Pixels[Index];
		const int32 Difference = FMath::Max(FMath::Max(FMath::Abs(A.R - B.R), FMath::Abs(A.G - B.G)), FMath::Abs(A.B - B.B));
		Outliers += Difference > Tolerance ? 1 : 0;
	}
	EXPECT_LE(Outliers, MaxOutliers) << "pixels off the reference " << Name;
}

// The mesh's first LOD as a dynamic mesh, triangles in render order (so triangle ids are render triangle indices).
UE::Geometry::FDynamicMesh3 ToDynamicMesh(const UStaticMesh& Mesh)
{
	const FStaticMeshLODResources& LOD = Mesh.GetRenderData()->LODResources[0];
	UE::Geometry::FDynamicMesh3 Result;
	for (uint32 Index = 0; Index < LOD.VertexBuffers.PositionVertexBuffer.GetNumVertices(); ++Index)
		Result.AppendVertex(FVector(LOD.VertexBuffers.PositionVertexBuffer.VertexPosition(Index)));
	TArray<uint32> Indices;
	LOD.IndexBuffer.GetCopy(Indices);
	for (int32 Index = 0; Index + 2 < Indices.Num(); Index += 3)
		Result.AppendTriangle(int32(Indices[Index]), int32(Indices[Index + 1]), int32(Indices[Index + 2]));
	return Result;
}

FSceneView* MakeView(FViewportTestScene& Scene, FSceneViewFamilyContext& Family)
{
	return Scene.Client.CalcSceneView(&Family);
}
} // namespace

TEST(EditorViewport, StaticMeshWithOverlayAndCollisionMatchesItsReferencePicture)
{
	ExpectRendererAvailable();
	FViewportTestScene Scene(192, 144);
	Scene.Client.EngineShowFlags.SetMeshEdges(true);
	UMaterial* Translucent =
		LoadObject<UMaterial>(nullptr, TEXT("/Engine/EngineDebugMaterials/M_SimpleUnlitTranslucent.M_SimpleUnlitTranslucent"));
	ASSERT_NE(Translucent, nullptr);
	UMaterialInstanceDynamic* Overlay = UMaterialInstanceDynamic::Create(Translucent, nullptr);
	Overlay->SetVectorParameterValue(TEXT("Color"), FLinearColor(1.0f, 0.35f, 0.05f, 0.5f));
	Overlay->AddToRoot();
	FKBoxElem Box(40.0, 60.0, 30.0);
	Box.Center = FVector(0.0, 0.0, 45.0);
	FKSphylElem Capsule(12.0, 70.0);
	Capsule.Center = FVector(0.0, 40.0, 0.0);
	Scene.Client.DrawElements = [&](const FSceneView* View, FPrimitiveDrawInterface* PDI)
	{
		// The upper half of the sphere's triangles under a translucent overlay, pulled toward the camera.
		const UE::Geometry::FDynamicMesh3 Sphere = ToDynamicMesh(*Scene.Mesh);
		FDynamicMeshBuilder Builder(View->GetFeatureLevel());
		for (int32 Tid = 0; Tid < Sphere.MaxTriangleID(); ++Tid)
		{
			FVector3d A, B, C;
			Sphere.GetTriVertices(Tid, A, B, C);
			if (A.Z + B.Z + C.Z < 60.0)
				continue;
			const int32 First = Builder.GetNumVertices();
			for (const FVector3d& P : {A, B, C})
				Builder.AddVertex(FDynamicMeshVertex(FVector3f(P)));
			Builder.AddTriangle(First, First + 1, First + 2);
		}
		FMatrix Bias = FMatrix::Identity * 0.9985;
		Bias.M[3][3] = 1.0;
		const FVector Shift = View->ViewLocation * 0.0015;
		Bias.M[3][0] = Shift.X;
		Bias.M[3][1] = Shift.Y;
		Bias.M[3][2] = Shift.Z;
		Builder.Draw(PDI, Bias, Overlay->GetRenderProxy(), SDPG_World, true);
		// Collision helpers: a see-through solid box with its wire edges, a capsule wire in front of everything.
		Box.DrawElemSolid(PDI, FTransform::Identity, 1.0f, Overlay->GetRenderProxy());
		Box.DrawElemWire(PDI, FTransform::Identity, 1.0f, FColor(40, 255, 60));
		DrawWireCapsule(PDI, Capsule.Center, FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1), FLinearColor(0.2f, 0.4f, 1.0f),
						Capsule.Radius, Capsule.Length * 0.5 + Capsule.Radius, 16, SDPG_Foreground);
		PDI->DrawPoint(FVector(0, -55, 0), FLinearColor::White, 5.0f, SDPG_Foreground);
	};
	Scene.Client.DrawOverlay = [](FCanvas& Canvas)
	{
		FCanvasTileItem Tile(FVector2D(4, 4), FVector2D(60, 16), FLinearColor(0, 0, 0, 0.6f));
		Canvas.DrawItem(Tile);
		FCanvasTextItem Text(FVector2D(8, 5), FText::FromString(TEXT("Hull 1")), FLinearColor::White);
		Canvas.DrawItem(Text);
	};
	const TArray<FColor> First = Scene.Render();
	ASSERT_EQ(First.Num(), 192 * 144);
	ExpectMatchesReference(TEXT("StaticMeshWithOverlay"), First, FIntPoint(192, 144));
	// The same picture on every frame: no state or timing leaks into the pixels.
	EXPECT_TRUE(Scene.Render() == First);
	Overlay->RemoveFromRoot();
}

// The floor grid and the mesh's bounds with their show flags on, the mesh lit by the preview scene's directional and
// sky light, and thin wires, all antialiased by multisampling.
TEST(EditorViewport, GridBoundsLitMeshAndWiresMatchTheirReferencePicture)
{
	ExpectRendererAvailable();
	FViewportTestScene Scene(256, 192);
	Scene.Client.EngineShowFlags.SetGrid(true);
	Scene.Client.EngineShowFlags.SetBounds(true);
	Scene.Client.SetViewLocationForOrbiting(FVector::ZeroVector, 320.0f);
	Scene.Client.DrawElements = [](const FSceneView*, FPrimitiveDrawInterface* PDI) {
		DrawWireBox(PDI, FBox(FVector(-20.0, -80.0, -20.0), FVector(20.0, -60.0, 60.0)), FLinearColor(1.0f, 0.8f, 0.1f),
					SDPG_World);
	};
	const TArray<FColor> Lit = Scene.Render();
	ExpectMatchesReference(TEXT("GridBoundsLitMeshAndWires"), Lit, FIntPoint(256, 192));

	// Each show flag adds its own lines: turning one off changes the picture.
	Scene.Client.EngineShowFlags.SetGrid(false);
	const TArray<FColor> NoGrid = Scene.Render();
	Scene.Client.EngineShowFlags.SetGrid(true);
	Scene.Client.EngineShowFlags.SetBounds(false);
	const TArray<FColor> NoBounds = Scene.Render();
	EXPECT_FALSE(NoGrid == Lit);
	EXPECT_FALSE(NoBounds == Lit);
	EXPECT_FALSE(NoGrid == NoBounds);
}

// The world ray through the centre of pixel (X, Y): where the rasterizer samples. (DeprojectScreenToWorld truncates
// to the pixel's corner, as the engine's does.)
UE::Geometry::FRay3d PixelCentreRay(const FSceneView& View, int32 X, int32 Y)
{
	const FMatrix& InvViewProjection = View.ViewMatrices.GetInvViewProjectionMatrix();
	const auto Unproject = [&](double Depth)
	{
		const FVector4 P =
			InvViewProjection.TransformFVector4(View.PixelToScreen(float(X) + 0.5f, float(Y) + 0.5f, float(Depth)));
		return FVector(P.X / P.W, P.Y / P.W, P.Z / P.W);
	};
	const FVector Near = Unproject(1.0), Far = Unproject(0.01);
	return UE::Geometry::FRay3d(Near, (Far - Near).GetSafeNormal());
}

TEST(EditorViewport, APixelPicksTheTriangleTheTriangleTreeHitsAlongThePixelsRay)
{
	ExpectRendererAvailable();
	FViewportTestScene Scene(160, 120);
	Scene.Render();
	const UE::Geometry::FDynamicMesh3 Sphere = ToDynamicMesh(*Scene.Mesh);
	UE::Geometry::TMeshAABBTree3<UE::Geometry::FDynamicMesh3> Tree(&Sphere);
	FSceneViewFamilyContext Family(FSceneViewFamily::ConstructionValues(&Scene.Viewport, nullptr, Scene.Client.EngineShowFlags));
	const FSceneView* View = MakeView(Scene, Family);
	struct FCase
	{
		int32 X, Y;
	};
	// Pixels across the sphere, on its outline, on the background and in the corners.
	const FCase Cases[] = {{80, 62}, {70, 55}, {92, 70}, {75, 75},	{88, 50}, {65, 65},	  {95, 60}, {80, 80},
						   {72, 45}, {85, 68}, {30, 60}, {128, 60}, {0, 0},	  {159, 119}, {80, 10}, {140, 100}};
	int32 Hits = 0;
	for (const FCase& Case : Cases)
	{
		const int32 TreeTriangle = Tree.FindNearestHitTriangle(PixelCentreRay(*View, Case.X, Case.Y));
		const int32 Picked = Scene.Viewport.GetHitPrimitiveIndex(Case.X, Case.Y);
		EXPECT_EQ(Picked, TreeTriangle < 0 ? INDEX_NONE : TreeTriangle) << "pixel (" << Case.X << ", " << Case.Y << ")";
		Hits += TreeTriangle >= 0 ? 1 : 0;
	}
	// The table has to cover both hits and misses to mean anything.
	EXPECT_GE(Hits, 8);
	EXPECT_LT(Hits, int32(UE_ARRAY_COUNT(Cases)));
	// And every other pixel of the view agrees too.
	int32 Mismatches = 0;
	for (int32 Y = 0; Y < 120; ++Y)
		for (int32 X = 0; X < 160; ++X)
		{
			const int32 TreeTriangle = Tree.FindNearestHitTriangle(PixelCentreRay(*View, X, Y));
			Mismatches += Scene.Viewport.GetHitPrimitiveIndex(X, Y) != (TreeTriangle < 0 ? INDEX_NONE : TreeTriangle) ? 1 : 0;
		}
	EXPECT_EQ(Mismatches, 0);
}

TEST(EditorViewport, FramingABoxPutsAllOfItsCornersInsideTheView)
{
	struct FCase
	{
		FBox Box;
		int32 SizeX, SizeY;
	};
	const FCase Cases[] = {{FBox(FVector(-1, -1, -1), FVector(1, 1, 1)), 160, 120},
						   {FBox(FVector(900, -40, 10), FVector(1400, 2600, 30)), 160, 120},
						   {FBox(FVector(-5, -5, -300), FVector(5, 5, 300)), 200, 80},
						   {FBox(FVector(-500, -20, -20), FVector(500, 20, 20)), 80, 200}};
	for (const FCase& Case : Cases)
	{
		FTestViewportClient Client(nullptr, nullptr);
		FSceneViewport Viewport(&Client, nullptr);
		Viewport.SetSizeXY(uint32(Case.SizeX), uint32(Case.SizeY));
		Client.Viewport = &Viewport;
		Client.SetViewRotation(FRotator(-30.0, 45.0, 0.0));
		Client.FocusViewportOnBox(Case.Box);
		EXPECT_TRUE(Client.GetLookAtLocation().Equals(Case.Box.GetCenter(), 1e-6));
		FSceneViewFamilyContext Family(FSceneViewFamily::ConstructionValues(&Viewport, nullptr, Client.EngineShowFlags));
		const FSceneView* View = Client.CalcSceneView(&Family);
		for (int32 Bits = 0; Bits < 8; ++Bits)
		{
			const FVector Corner(Bits & 1 ? Case.Box.Max.X : Case.Box.Min.X, Bits & 2 ? Case.Box.Max.Y : Case.Box.Min.Y,
								 Bits & 4 ? Case.Box.Max.Z : Case.Box.Min.Z);
			FVector2D Pixel;
			ASSERT_TRUE(FSceneView::ProjectWorldToScreen(Corner, View->UnscaledViewRect,
														 View->ViewMatrices.GetViewProjectionMatrix(), Pixel));
			EXPECT_GE(Pixel.X, 0.0);
			EXPECT_LE(Pixel.X, double(Case.SizeX));
			EXPECT_GE(Pixel.Y, 0.0);
			EXPECT_LE(Pixel.Y, double(Case.SizeY));
		}
	}
}

TEST(EditorViewport, AltDragOrbitsAndTheWheelZoomsThroughTheSlateViewport)
{
	FTestViewportClient Client(nullptr, nullptr);
	FSceneViewport Viewport(&Client, nullptr);
	Viewport.SetSizeXY(200, 100);
	Client.Viewport = &Viewport;
	Client.SetViewRotation(FRotator(-10.0, 20.0, 0.0));
	Client.SetViewLocationForOrbiting(FVector(10, 20, 30), 400.0f);
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(200, 100), FSlateLayoutTransform());
	const FModifierKeysState NoModifiers;
	Viewport.OnKeyDown(Geometry, FKeyEvent(EKeys::LeftAlt, NoModifiers));
	TSet<FKey> Left;
	Left.Add(EKeys::LeftMouseButton);
	Viewport.OnMouseButtonDown(
		Geometry, FPointerEvent(FVector2D(100, 50), FVector2D(100, 50), Left, EKeys::LeftMouseButton, 0.0f, NoModifiers));
	// 40 px right and 20 px up: yaw + 40 x 0.25, the camera rises by 20 x 0.25 degrees (pitch goes down).
	Viewport.OnMouseMove(Geometry, FPointerEvent(FVector2D(140, 30), FVector2D(100, 50), Left, FKey(), 0.0f, NoModifiers));
	Viewport.OnMouseButtonUp(
		Geometry, FPointerEvent(FVector2D(140, 30), FVector2D(140, 30), TSet<FKey>(), EKeys::LeftMouseButton, 0.0f, NoModifiers));
	Viewport.OnKeyUp(Geometry, FKeyEvent(EKeys::LeftAlt, NoModifiers));
	EXPECT_NEAR(Client.GetViewRotation().Yaw, 30.0, 1e-9);
	EXPECT_NEAR(Client.GetViewRotation().Pitch, -15.0, 1e-9);
	EXPECT_TRUE(Client.GetLookAtLocation().Equals(FVector(10, 20, 30), 1e-9));
	EXPECT_NEAR((Client.GetViewLocation() - FVector(10, 20, 30)).Size(), 400.0, 1e-6);
	// Two wheel steps up: 0.9 x 0.9 of the distance; one down divides by 0.9.
	Viewport.OnMouseWheel(Geometry,
						  FPointerEvent(FVector2D(100, 50), FVector2D(100, 50), TSet<FKey>(), FKey(), 1.0f, NoModifiers));
	Viewport.OnMouseWheel(Geometry,
						  FPointerEvent(FVector2D(100, 50), FVector2D(100, 50), TSet<FKey>(), FKey(), 1.0f, NoModifiers));
	EXPECT_NEAR((Client.GetViewLocation() - Client.GetLookAtLocation()).Size(),
				400.0 * std::pow(double(Client.ZoomStepFactor), 2.0), 1e-6);
	Viewport.OnMouseWheel(Geometry,
						  FPointerEvent(FVector2D(100, 50), FVector2D(100, 50), TSet<FKey>(), FKey(), -1.0f, NoModifiers));
	EXPECT_NEAR((Client.GetViewLocation() - Client.GetLookAtLocation()).Size(), 400.0 * double(Client.ZoomStepFactor), 1e-6);
	// The camera still looks at the look-at point.
	const FVector Forward = FRotationMatrix(Client.GetViewRotation()).GetScaledAxis(EAxis::X);
	EXPECT_TRUE(((Client.GetLookAtLocation() - Client.GetViewLocation()).GetSafeNormal()).Equals(Forward, 1e-9));
}

// Input marks the viewport for redraw and never draws: a long run of clicks and drags (each of which invalidates the
// viewport) costs no render until the widget paints, and the paint draws once.
TEST(EditorViewport, InputMarksTheViewportForRedrawAndTheNextPaintDrawsItOnce)
{
	ExpectRendererAvailable();
	FViewportTestScene Scene(160, 120);
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(160, 120), FSlateLayoutTransform());
	Scene.Viewport.OnDrawViewport(Geometry);
	const int32 DrawsBefore = Scene.Viewport.GetDrawCount();
	const FModifierKeysState NoModifiers;
	TSet<FKey> Left;
	Left.Add(EKeys::LeftMouseButton);
	for (int32 Click = 0; Click < 2000; ++Click)
	{
		const FVector2D At(20 + Click % 120, 20 + Click % 80);
		Scene.Viewport.OnMouseMove(Geometry, FPointerEvent(At, At, TSet<FKey>(), FKey(), 0.0f, NoModifiers));
		Scene.Viewport.OnMouseButtonDown(Geometry, FPointerEvent(At, At, Left, EKeys::LeftMouseButton, 0.0f, NoModifiers));
		Scene.Viewport.OnMouseMove(Geometry, FPointerEvent(At + FVector2D(3, 2), At, Left, FKey(), 0.0f, NoModifiers));
		Scene.Viewport.OnMouseButtonUp(
			Geometry, FPointerEvent(At + FVector2D(3, 2), At, TSet<FKey>(), EKeys::LeftMouseButton, 0.0f, NoModifiers));
		Scene.Client.Invalidate();
	}
	EXPECT_EQ(Scene.Viewport.GetDrawCount(), DrawsBefore);
	EXPECT_TRUE(Scene.Viewport.IsDisplayDirty());
	Scene.Viewport.OnDrawViewport(Geometry);
	Scene.Viewport.OnDrawViewport(Geometry);
	EXPECT_EQ(Scene.Viewport.GetDrawCount(), DrawsBefore + 1);
	EXPECT_FALSE(Scene.Viewport.IsDisplayDirty());
}

TEST(EditorViewport, TheCollisionShowFlagDrawsTheMeshsSimpleCollisionAndTheDebugCanvasLastsOneRender)
{
	ExpectRendererAvailable();
	FViewportTestScene Scene(160, 120);
	Scene.Mesh->CreateBodySetup();
	FKBoxElem Box(150.0, 150.0, 150.0);
	Scene.Mesh->GetBodySetup()->AggGeom.BoxElems.Add(Box);
	Scene.Component->MarkRenderStateDirty();
	// The engine's simple-collision lavender, which nothing else in the scene has.
	auto CountCollisionPixels = [&Scene]()
	{
		int32 Count = 0;
		for (const FColor& Pixel : Scene.Render())
			Count += FMath::Abs(Pixel.R - 157) + FMath::Abs(Pixel.G - 149) + FMath::Abs(Pixel.B - 223) < 60 ? 1 : 0;
		return Count;
	};
	EXPECT_FALSE(Scene.Client.EngineShowFlags.Collision) << "off by default, as in the engine";
	EXPECT_EQ(CountCollisionPixels(), 0);
	Scene.Client.EngineShowFlags.SetCollision(true);
	Scene.Viewport.Invalidate();
	EXPECT_GT(CountCollisionPixels(), 40);
	EXPECT_NE(FEngineShowFlags::FindIndexByName(TEXT("Collision")), INDEX_NONE);

	FCanvas* Debug = Scene.Viewport.GetDebugCanvas();
	ASSERT_NE(Debug, nullptr);
	Debug->DrawTile(4.0, 4.0, 10.0, 10.0, FLinearColor::Red);
	FSlateWindowElementList Elements;
	Scene.Viewport.PaintDebugCanvas(FGeometry::MakeRoot(FVector2D(160.0, 120.0), FSlateLayoutTransform()), Elements, 3);
	ASSERT_EQ(Elements.GetDrawElements().Num(), 1);
	Scene.Viewport.Invalidate();
	Scene.Render();
	EXPECT_TRUE(Debug->GetElements().IsEmpty()) << "each render starts an empty debug canvas";
}

TEST(EditorViewport, PerspectiveAndOrthographicViewsKeepACameraOfTheirOwn)
{
	FTestViewportClient Client(nullptr, nullptr);
	FSceneViewport Viewport(&Client, nullptr);
	Viewport.SetSizeXY(200, 100);
	Client.Viewport = &Viewport;
	Client.SetViewRotation(FRotator(-20.0, 30.0, 0.0));
	Client.SetViewLocationForOrbiting(FVector(10, 0, 0), 500.0f);
	const FVector PerspectiveLocation = Client.GetViewLocation();

	Client.SetViewportType(LVT_OrthoFreelook);
	EXPECT_FALSE(Client.IsPerspective());
	Client.GetViewTransform().SetRotation(FRotator(-90.0, 0.0, 0.0));
	Client.SetLookAtLocation(FVector(0, 0, 50));
	Client.SetOrthoZoom(400.0f);
	// Looking straight down on the look-at point: the world point under it is the centre pixel, and the ortho width of
	// 400 cm spans the 200 px, so 100 cm along the view's right axis (world +Y) is 50 px right of it.
	FSceneViewFamilyContext Family(FSceneViewFamily::ConstructionValues(&Viewport, nullptr, Client.EngineShowFlags));
	const FSceneView* View = Client.CalcSceneView(&Family);
	FVector2D Centre, Right;
	ASSERT_TRUE(View->WorldToPixel(FVector(0, 0, 0), Centre));
	ASSERT_TRUE(View->WorldToPixel(FVector(0, 100, 0), Right));
	EXPECT_NEAR(Centre.X, 100.0, 1e-6);
	EXPECT_NEAR(Centre.Y, 50.0, 1e-6);
	EXPECT_NEAR(Right.X - Centre.X, 50.0, 1e-6);
	EXPECT_NEAR(Right.Y, Centre.Y, 1e-6);

	// The perspective camera was left where it was, and switching back brings it back.
	Client.SetViewportType(LVT_Perspective);
	EXPECT_TRUE(Client.GetViewLocation().Equals(PerspectiveLocation, 1e-9));
	EXPECT_TRUE(Client.GetViewRotation().Equals(FRotator(-20.0, 30.0, 0.0), 1e-9));
	EXPECT_TRUE(Client.GetLookAtLocation().Equals(FVector(10, 0, 0), 1e-9));
	Client.SetViewportType(LVT_OrthoFreelook);
	EXPECT_TRUE(Client.GetViewRotation().Equals(FRotator(-90.0, 0.0, 0.0), 1e-9));
}
