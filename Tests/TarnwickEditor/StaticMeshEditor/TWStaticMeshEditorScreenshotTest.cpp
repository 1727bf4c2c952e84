#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Batch/TWRecipeTestMeshes.h"
#include "Core/Bake/TWBakeService.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "ImageUtils.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Scripting/TWEditorUILibrary.h"
#include "SlateCairoRenderer.h"
#include "SlateReferenceImage.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "TickableEditorObject.h"

#include <gtest/gtest.h>

namespace
{
// Slate with its software renderer, and a layout file of the test's own so no saved arrangement is restored.
class FTWStaticMeshEditorScreenshotTest : public testing::Test
{
protected:
	void SetUp() override
	{
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
		SavedLayoutIni = GEditorLayoutIni;
		GEditorLayoutIni = FPaths::ProjectIntermediateDir() + TEXT("Tests/StaticMeshEditor/Layout.ini");
		IFileManager::Get().Delete(*GEditorLayoutIni);
	}
	void TearDown() override
	{
		for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : FTWStaticMeshEditorToolkit::GetOpenEditors())
			Editor->CloseWindow();
		FSlateApplication::Shutdown();
		IFileManager::Get().Delete(*GEditorLayoutIni);
		GEditorLayoutIni = SavedLayoutIni;
	}
	FString SavedLayoutIni;
};
} // namespace

TEST_F(FTWStaticMeshEditorScreenshotTest, TheEditorShowsTheLitMeshWithItsBakedCollisionBesideTheHullListAndDetails)
{
	UStaticMesh* Mesh = TWRecipeTestMeshes::MakeBoxMesh(TEXT("SM_Crate"), FVector3f(100.0f, 80.0f, 60.0f));
	Mesh->AddToRoot();
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
	Hull.Name = TEXT("Body");
	Hull.Color = FLinearColor(0.9f, 0.35f, 0.1f, 1.0f);
	FTWMesh Source;
	FString Error;
	ASSERT_TRUE(GetDefault<UTWSettings>()->ExtractAuthoringMesh(Mesh, Source, Error)) << *Error;
	TArray<int32> All;
	for (int32 Index = 0; Index < Source.Triangles.Num(); ++Index)
		All.Add(Source.GetSourceTriangleId(Index));
	Hull.SetPaintedTriangles(Source, All);

	// The baked box stands a little proud of the mesh so its wires and fill show.
	FTWCollisionResult Baked;
	FTWShape& Box = Baked.Shapes.AddDefaulted_GetRef();
	Box.Type = ETWHullType::Box;
	Box.Transform = FTransform(FVector(50.0, 40.0, 30.0));
	Box.Dimensions = FVector(110.0, 90.0, 70.0);
	Box.HullId = Hull.Id;
	Box.Name = Hull.Name;
	ASSERT_TRUE(FTWBakeService::BakeToStaticMesh(Mesh, Baked, true, Error)) << *Error;

	ASSERT_TRUE(UTWEditorUILibrary::OpenTarnwickEditor(Mesh));
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
	ASSERT_TRUE(Editor.IsValid());
	EXPECT_EQ(Editor->GetPreviewElementCount(), 1);
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Showing saved authored collision. Fit or Auto regenerates it from the current regions and settings."));
	ASSERT_TRUE(Editor->GetViewport().IsValid());
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		FTickableEditorObject::TickObjects(0.0f);
		FSlateApplication::Get().Tick(0.0f);
	}
	const FString File = FPaths::ProjectIntermediateDir() + TEXT("Tests/StaticMeshEditor/Crate.png");
	ASSERT_TRUE(UTWEditorUILibrary::TakeEditorScreenshot(Mesh, File));
	TArray<uint8> Png;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Png, *File));
	TArray<FColor> Pixels;
	int32 Width = 0, Height = 0;
	ASSERT_TRUE(FImageUtils::PNGDecompressImage(Png, Pixels, Width, Height, Error)) << *Error;
	TW::ExpectMatchesReference(TEXT("StaticMeshEditorCrate"), Pixels, FIntVector(Width, Height, 0));

	// Refusals leave no file behind.
	EXPECT_FALSE(UTWEditorUILibrary::TakeEditorScreenshot(Mesh, TEXT("shot.jpg")));
	EXPECT_FALSE(UTWEditorUILibrary::TakeEditorScreenshot(Mesh, TEXT("  ")));
	EXPECT_TRUE(UTWEditorUILibrary::CloseTarnwickEditor(Mesh));
	EXPECT_FALSE(UTWEditorUILibrary::TakeEditorScreenshot(Mesh, File));
	EXPECT_FALSE(UTWEditorUILibrary::OpenTarnwickEditor(nullptr));
	Mesh->RemoveFromRoot();
}
