// Every mesh opened in the Static Mesh editor shows its near side at the editor's own framing: the triangle drawn at
// the pixel of the mesh's bounds centre faces the camera by the winding rule of TWMesh.h (so neither the far inner
// walls of an inside-out mesh nor the floor grid through it), and the pixel holds the surface's lit grey, not the
// viewport's background. Run on the fixture cube and on the five sample meshes imported as a user imports them.
#include "Batch/TWFixtureRootTest.h"
#include "Batch/TWTestFixtures.h"
#include "Engine/StaticMesh.h"
#include "Framework/Application/SlateApplication.h"
#include "Import/StaticMeshSourceReader.h"
#include "Materials/MaterialInterface.h"
#include "SceneView.h"
#include "Slate/SceneViewport.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "StaticMeshEditor/TWStaticMeshViewportClient.h"
#include "StaticMeshResources.h"

#include <gtest/gtest.h>

namespace
{
// The distance along the ray (unit direction) to where it crosses the triangle, either side facing it (Möller–Trumbore);
// the largest double where it misses.
double RayTriangleDistance(const FVector& Origin, const FVector& Direction, const FVector& A, const FVector& B, const FVector& C)
{
	const FVector AB = B - A, AC = C - A;
	const FVector P = FVector::CrossProduct(Direction, AC);
	const double Determinant = FVector::DotProduct(AB, P);
	if (FMath::Abs(Determinant) < 1e-12)
	{
		return TNumericLimits<double>::Max();
	}
	const FVector T = Origin - A;
	const double U = FVector::DotProduct(T, P) / Determinant;
	const FVector Q = FVector::CrossProduct(T, AB);
	const double V = FVector::DotProduct(Direction, Q) / Determinant;
	const double Distance = FVector::DotProduct(AC, Q) / Determinant;
	return U < 0.0 || V < 0.0 || U + V > 1.0 || Distance <= 0.0 ? TNumericLimits<double>::Max() : Distance;
}

// The viewport's size in the editor's 1280 x 720 window; the background there is 3C3C41, the grid's lines darker.
constexpr int32 NearFacesWidth = 766;
constexpr int32 NearFacesHeight = 630;

struct FTWNearFacesTest : FTWFixtureRootTest
{
	void SetUp() override
	{
		FTWFixtureRootTest::SetUp();
		UMaterialInterface::InitDefaultMaterials();
		FSlateApplication::Create();
	}
	void TearDown() override
	{
		for (const TSharedRef<FTWStaticMeshEditorToolkit>& Open : FTWStaticMeshEditorToolkit::GetOpenEditors())
		{
			Open->CloseWindow();
		}
		FSlateApplication::Get().Tick(0.0f);
		FSlateApplication::Shutdown();
		FTWFixtureRootTest::TearDown();
	}
};
} // namespace

TEST_F(FTWNearFacesTest, TheFixtureCubeAndEverySampleShowTheirNearFacesAtTheirCentre)
{
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* SampleFile; // null for the fixture cube
		double AimHeight;		 // where in the bounds' height the aimed point is, 0 at the bottom
	};
	const FCase Cases[] = {
		{TEXT("FixtureCube"), nullptr, 0.5},
		{TEXT("Chair"), TEXT("Chair.obj"), 0.5},
		{TEXT("Crate"), TEXT("Crate.obj"), 0.5},
		// The frame's opening holds the bounds' centre: the lintel is aimed at.
		{TEXT("Doorway"), TEXT("Doorway.obj"), 0.95},
		{TEXT("Rock"), TEXT("Rock.obj"), 0.5},
		{TEXT("Stair"), TEXT("Stair.obj"), 0.5},
	};
	for (const FCase& Case : Cases)
	{
		FString Error;
		UStaticMesh* Mesh =
			Case.SampleFile
				? FStaticMeshSourceReader::ImportStaticMesh(FString(TW_CONTENT_DIR) + TEXT("/SampleMeshes/") + Case.SampleFile,
															Root + TEXT("/Imported/") + Case.Name, Error)
				: TW::TestFixtures::CreateFixtureCube(Root, Error);
		ASSERT_NE(Mesh, nullptr) << *Error;
		FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
		const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
		ASSERT_TRUE(Editor.IsValid() && Editor->GetViewport().IsValid()) << Case.Name;
		const TSharedPtr<FSceneViewport> SceneViewport = Editor->GetViewport()->GetSceneViewport();
		SceneViewport->ResizeViewport(NearFacesWidth, NearFacesHeight);
		Editor->GetViewport()->OnFocusViewportToSelection();
		SceneViewport->Invalidate();
		SceneViewport->Draw();

		FTWStaticMeshViewportClient& Client = *Editor->GetViewport()->GetStaticMeshClient();
		FSceneViewFamilyContext Family(
			FSceneViewFamily::ConstructionValues(SceneViewport.Get(), Client.GetScene(), Client.EngineShowFlags));
		const FSceneView* View = Client.CalcSceneView(&Family);
		FVector2D Pixel;
		const FBox Bounds = Mesh->GetBoundingBox();
		FVector Aim = Bounds.GetCenter();
		Aim.Z = FMath::Lerp(Bounds.Min.Z, Bounds.Max.Z, Case.AimHeight);
		ASSERT_TRUE(View->WorldToPixel(Aim, Pixel)) << Case.Name;
		const FRenderTargetPixels& Pixels = SceneViewport->GetPixels();
		ASSERT_EQ(Pixels.Size, FIntPoint(NearFacesWidth, NearFacesHeight)) << Case.Name;
		const int32 At = int32(Pixel.Y) * NearFacesWidth + int32(Pixel.X);

		// The triangle the pixel's ray meets first, found here in the render data the editor drew, must be the one the
		// picture holds there (ids count within each section's batch) and must face the camera.
		const FStaticMeshLODResources& LOD = Mesh->GetRenderData()->LODResources[0];
		FVector RayOrigin, RayDirection;
		View->DeprojectFVector2D(FVector2D(FMath::FloorToDouble(Pixel.X) + 0.5, FMath::FloorToDouble(Pixel.Y) + 0.5), RayOrigin,
								 RayDirection);
		const FIndexArrayView Indices = LOD.IndexBuffer.GetArrayView();
		const auto Corner = [&LOD, &Indices](int32 Triangle, int32 Index)
		{ return FVector(LOD.VertexBuffers.PositionVertexBuffer.VertexPosition(Indices[3 * Triangle + Index])); };
		int32 Nearest = INDEX_NONE;
		double NearestDistance = TNumericLimits<double>::Max();
		for (int32 Triangle = 0; Triangle < Indices.Num() / 3; ++Triangle)
		{
			const double Distance =
				RayTriangleDistance(RayOrigin, RayDirection, Corner(Triangle, 0), Corner(Triangle, 1), Corner(Triangle, 2));
			if (Distance < NearestDistance)
			{
				NearestDistance = Distance;
				Nearest = Triangle;
			}
		}
		ASSERT_NE(Nearest, INDEX_NONE) << Case.Name << ": the centre's ray misses the mesh";
		uint32 LocalId = 0;
		for (const FStaticMeshSection& Section : LOD.Sections)
		{
			const int32 First = int32(Section.FirstIndex / 3);
			if (Nearest >= First && Nearest < First + int32(Section.NumTriangles))
			{
				LocalId = uint32(Nearest - First) + 1;
			}
		}
		EXPECT_EQ(Pixels.PrimitiveIds[At], LocalId) << Case.Name << ": the picture holds another triangle than the nearest";
		const FVector A = Corner(Nearest, 0), B = Corner(Nearest, 1), C = Corner(Nearest, 2);
		EXPECT_GT(FVector::DotProduct(FVector::CrossProduct(C - A, B - A), RayOrigin - (A + B + C) / 3.0), 0.0)
			<< Case.Name << ": the nearest triangle faces away from the camera";

		const FColor Color = Pixels.Color[At];
		EXPECT_GT(int32(Color.G), 100) << Case.Name << ": the centre pixel is not the surface's lit grey";
		EXPECT_TRUE(FMath::Abs(int32(Color.R) - int32(Color.G)) < 12 && FMath::Abs(int32(Color.B) - int32(Color.G)) < 12)
			<< Case.Name << ": the centre pixel is tinted like a grid axis";
		Editor->CloseWindow();
	}
}
