#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Bake/TWBakeService.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Editor/TWHullDetails.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Notifications/NotificationManager.h"
#include "HAL/FileManager.h"
#include "ImageUtils.h"
#include "Materials/MaterialInterface.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Scripting/TWEditorUILibrary.h"
#include "Settings/TWSettings.h"
#include "SlateCairoRenderer.h"
#include "SlateReferenceImage.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Editor/TransBuffer.h"
#include "Framework/Application/SlateInputScript.h"
#include "TickableEditorObject.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
// Ticks the editors and Slate for three frames, photographs the editor of Mesh into a file of this process and case,
// and compares the picture with the reference; returns the file's name.
FString ExpectEditorPictureMatches(UStaticMesh* Mesh, const TCHAR* Reference)
{
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		FTickableEditorObject::TickObjects(0.0f);
		FSlateApplication::Get().Tick(0.0f);
	}
	const FString File =
		FPaths::ProjectIntermediateDir() + FString::Printf(TEXT("Tests/StaticMeshEditor/%s_%u.png"), Reference, uint32(getpid()));
	EXPECT_TRUE(UTWEditorUILibrary::TakeEditorScreenshot(Mesh, File));
	TArray<uint8> Png;
	TArray<FColor> Pixels;
	int32 Width = 0, Height = 0;
	FString Error;
	EXPECT_TRUE(FFileHelper::LoadFileToArray(Png, *File));
	EXPECT_TRUE(FImageUtils::PNGDecompressImage(Png, Pixels, Width, Height, Error)) << *Error;
	TW::ExpectMatchesReference(Reference, Pixels, FIntVector(Width, Height, 0));
	IFileManager::Get().Delete(*File);
	return File;
}

// A Cells x Cells floor of 10 cm quads facing up in the engine's winding (clockwise seen from above). Each test gives
// its own name, so the name on the editor's tab is the same whatever ran before in the process.
UStaticMesh* MakeFloor(int32 Cells, const TCHAR* Name)
{
	UPackage* Package = GetTransientPackage();
	UStaticMesh* Mesh = StaticFindObjectFast(nullptr, Package, FName(Name)) ? TWStaticMeshFixtures::NewMesh(Name)
																			 : NewObject<UStaticMesh>(Package, FName(Name));
	FMeshDescription& Description = *Mesh->CreateMeshDescription(0);
	FStaticMeshAttributes Attributes(Description);
	Attributes.Register();
	TArray<FVertexID> Vertices;
	for (int32 Y = 0; Y <= Cells; ++Y)
		for (int32 X = 0; X <= Cells; ++X)
		{
			Vertices.Add(Description.CreateVertex());
			Attributes.GetVertexPositions()[Vertices.Last()] = FVector3f(10.0f * X, 10.0f * Y, 0.0f);
		}
	const FPolygonGroupID Group = Description.CreatePolygonGroup();
	Attributes.GetPolygonGroupMaterialSlotNames()[Group] = FName("Floor");
	auto Corner = [&](int32 X, int32 Y) { return Description.CreateVertexInstance(Vertices[Y * (Cells + 1) + X]); };
	for (int32 Y = 0; Y < Cells; ++Y)
		for (int32 X = 0; X < Cells; ++X)
		{
			Description.CreateTriangle(Group, {Corner(X, Y), Corner(X + 1, Y + 1), Corner(X + 1, Y)});
			Description.CreateTriangle(Group, {Corner(X, Y), Corner(X, Y + 1), Corner(X + 1, Y + 1)});
		}
	Mesh->CommitMeshDescription(0);
	Mesh->SetStaticMaterials({FStaticMaterial(FName("Floor"), FName("Floor"))});
	Mesh->Build();
	return Mesh;
}

// Slate with its software renderer, and a layout file of the test's own so no saved arrangement is restored, not even
// one that a test running beside it saves.
class FTWStaticMeshEditorScreenshotTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The engine's materials, among them the selected-element material that the overlap highlight draws with.
		UMaterialInterface::InitDefaultMaterials();
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
		SavedLayoutIni = GEditorLayoutIni;
		GEditorLayoutIni = FPaths::ProjectIntermediateDir() + TEXT("Tests/StaticMeshEditor/") +
						   testing::UnitTest::GetInstance()->current_test_info()->name() + TEXT(".ini");
		IFileManager::Get().Delete(*GEditorLayoutIni);
		// Toasts outlive the window that raised them (one manager per process, as in the engine): let those of an
		// earlier test in this process fade out so they do not show over this test's pictures.
		TArray<TSharedRef<SNotificationItem>> Left;
		FSlateNotificationManager::Get().GetActiveNotifications(Left);
		for (const TSharedRef<SNotificationItem>& Item : Left)
			Item->Fadeout();
		FTSTicker::GetCoreTicker().Tick(10.0f);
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
	UStaticMesh* Mesh = MakeFloor(6, TEXT("SM_FloorLit"));
	Mesh->AddToRoot();
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
	Hull.Name = TEXT("Body");
	Hull.Color = FLinearColor(0.9f, 0.35f, 0.1f, 1.0f);
	FTWMesh Source;
	FString Error;
	ASSERT_TRUE(GetDefault<UTWSettings>()->ExtractAuthoringMesh(Mesh, Source, Error)) << *Error;
	// The left half of the 60 x 60 cm floor is painted, so the overlay shows over part of the lit mesh.
	TArray<int32> Left;
	for (int32 Index = 0; Index < Source.Triangles.Num(); ++Index)
	{
		const FIntVector3& T = Source.Triangles[Index];
		if ((Source.Vertices[T.X].X + Source.Vertices[T.Y].X + Source.Vertices[T.Z].X) / 3.0 < 30.0)
			Left.Add(Source.GetSourceTriangleId(Index));
	}
	ASSERT_EQ(Left.Num(), 36);
	Hull.SetPaintedTriangles(Source, Left);

	// The baked collision of the painted half: a flat box that stands a little proud of the floor.
	FTWCollisionResult Baked;
	FTWShape& Box = Baked.Shapes.AddDefaulted_GetRef();
	Box.Type = ETWHullType::Box;
	Box.Transform = FTransform(FVector(15.0, 30.0, 2.0));
	Box.Dimensions = FVector(30.0, 60.0, 4.0);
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
	const FString File = ExpectEditorPictureMatches(Mesh, TEXT("StaticMeshEditorFloor"));

	// Refusals leave no file behind.
	EXPECT_FALSE(UTWEditorUILibrary::TakeEditorScreenshot(Mesh, TEXT("shot.jpg")));
	EXPECT_FALSE(UTWEditorUILibrary::TakeEditorScreenshot(Mesh, TEXT("  ")));
	EXPECT_TRUE(UTWEditorUILibrary::CloseTarnwickEditor(Mesh));
	EXPECT_FALSE(UTWEditorUILibrary::TakeEditorScreenshot(Mesh, File));
	EXPECT_FALSE(UTWEditorUILibrary::OpenTarnwickEditor(nullptr));
	Mesh->RemoveFromRoot();
}

TEST_F(FTWStaticMeshEditorScreenshotTest, QAOverlaysShowTheHeatmapWalkableFacesAndSamplesAndTheOverlappingPair)
{
	// Two imported boxes on the floor that overlap; after QA the heat map tints the floor, the boxes keep their wires,
	// their tops are tinted as walkable with their samples, and the overlapping pair is highlighted.
	UStaticMesh* Mesh = MakeFloor(6, TEXT("SM_FloorQA"));
	Mesh->AddToRoot();
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	const auto AddBox = [Data](const TCHAR* Name, const FVector& Center, const FLinearColor& Color)
	{
		FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
		Hull.Name = Name;
		Hull.Color = Color;
		FTWShape& Box = Hull.ImportedShapes.AddDefaulted_GetRef();
		Box.Type = ETWHullType::Box;
		Box.Transform = FTransform(Center);
		Box.Dimensions = FVector(30.0, 30.0, 8.0);
	};
	AddBox(TEXT("Left"), FVector(18.0, 24.0, 4.0), FLinearColor(0.9f, 0.35f, 0.1f, 1.0f));
	AddBox(TEXT("Right"), FVector(40.0, 36.0, 4.0), FLinearColor(0.1f, 0.5f, 0.9f, 1.0f));
	ASSERT_TRUE(UTWEditorUILibrary::OpenTarnwickEditor(Mesh));
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
	ASSERT_TRUE(Editor.IsValid());
	UTWHullDetails* Details = Editor->GetHullDetails();
	Details->bShowDistanceHeatmap = true;
	Details->bShowWalkableFaces = true;
	Details->bShowWalkableSamples = true;
	Editor->LaunchQualityCheck();
	ASSERT_TRUE(Editor->WaitUntilIdle(60.0));
	ASSERT_TRUE(Editor->IsQualityCurrent());
	EXPECT_EQ(Editor->GetQualityMetrics().OverlapPairs.Num(), 1);
	// The tick's throttle may hold the overlay update back for a moment; the picture is taken at once.
	Editor->UpdateViewportPreview();
	ExpectEditorPictureMatches(Mesh, TEXT("StaticMeshEditorQAOverlays"));
	EXPECT_TRUE(UTWEditorUILibrary::CloseTarnwickEditor(Mesh));
	Mesh->RemoveFromRoot();
}

TEST_F(FTWStaticMeshEditorScreenshotTest, TheHullListScriptRenamesInPlaceAndUndoesTheDraggedReorder)
{
	// The script the command-line proof plays on the Chair, played into this editor's window of the same size.
	UStaticMesh* Mesh = MakeFloor(4, TEXT("SM_FloorHulls"));
	Mesh->AddToRoot();
	ASSERT_TRUE(UTWEditorUILibrary::OpenTarnwickEditor(Mesh));
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
	ASSERT_TRUE(Editor.IsValid() && Editor->GetWindow().IsValid());
	FSlateApplication::Get().Tick(0.0f);
	FString Script;
	ASSERT_TRUE(
		FFileHelper::LoadFileToString(Script, *(FString(TW_STATIC_MESH_EDITOR_SCRIPTS) + TEXT("/RenameAndReorderHulls.txt"))));
	FSlateInputScript Steps;
	FString Error;
	ASSERT_TRUE(Steps.Parse(Script, Error)) << *Error;
	Steps.Play(Editor->GetWindow().ToSharedRef());
	const UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	ASSERT_NE(Data, nullptr);
	TArray<FString> Names;
	for (const FTWHullDef& Hull : Data->Hulls)
		Names.Add(Hull.Name.ToString());
	EXPECT_EQ(Names, (TArray<FString>{TEXT("Seat"), TEXT("Hull_02")}));
	EXPECT_TRUE(GEditor->Trans->CanRedo());
	EXPECT_EQ(GEditor->Trans->GetRedoContext().Title.ToString(), FString(TEXT("Reorder Collision Hulls")));
	EXPECT_TRUE(UTWEditorUILibrary::CloseTarnwickEditor(Mesh));
	Mesh->RemoveFromRoot();
}
