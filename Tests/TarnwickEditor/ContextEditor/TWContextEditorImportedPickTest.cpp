// The shared pick table (Editing/TWEditorPickCases.h) in the context editor on a mesh a user imports: a glTF skinned
// cube (metres, Y up, one joint) read through the engine's skeletal importer, painted by dragging in the viewport as
// a user does. With Front Faces Only a box or lasso from above must take the top face alone and from below the
// bottom face alone.
#include "ContextEditor/STWContextViewport.h"
#include "ContextEditor/TWContextEditorTestUtils.h"
#include "ContextEditor/TWContextViewportClient.h"
#include "Editing/TWEditorPickCases.h"
#include "Editing/TWEditorPickMeshes.h"
#include "Editor/TWHullDetails.h"
#include "Engine/SkeletalMesh.h"
#include "Framework/Application/SlateApplication.h"
#include "Import/SkeletalMeshSourceReader.h"
#include "Slate/SceneViewport.h"

#include <gtest/gtest.h>

using namespace TWContextEditorTest;

TEST(FTWContextEditorImportedPick, ThePickTableSelectsWhatFacesTheEyeOnAnImportedGltfSkinnedCube)
{
	constexpr int32 Width = 400, Height = 300;
	FSlateApplication::Create();
	RegisterContextCommands();
	FString Error;
	USkeletalMesh* Cube = FSkeletalMeshSourceReader::ImportSkeletalMesh(
		FString(TW_EDITING_FIXTURES_DIR) + TEXT("/PickSkinnedCube.gltf"), TEXT("/Game/ImportedPick/SkinnedCube"), Error);
	ASSERT_NE(Cube, nullptr) << *Error;
	Cube->AddToRoot();
	FTWContextEditorToolkit::OpenForSkeletalMesh(Cube);
	TSharedPtr<FTWContextEditorToolkit> Editor = FTWContextEditorToolkit::FindOpenEditor(Cube);
	ASSERT_TRUE(Editor.IsValid() && Editor->GetViewport().IsValid());
	const TSharedPtr<FSceneViewport> SceneViewport = Editor->GetViewport()->GetSceneViewport();
	SceneViewport->ResizeViewport(Width, Height);
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(Width, Height), FSlateLayoutTransform());
	const auto Drag = [&SceneViewport, &Geometry](const TArray<FVector2D>& Path)
	{
		TSet<FKey> Left;
		Left.Add(EKeys::LeftMouseButton);
		SceneViewport->OnMouseButtonDown(
			Geometry, FPointerEvent(Path[0], Path[0], Left, EKeys::LeftMouseButton, 0.0f, FModifierKeysState()));
		for (int32 Index = 1; Index < Path.Num(); ++Index)
		{
			SceneViewport->OnMouseMove(Geometry,
									   FPointerEvent(Path[Index], Path[Index - 1], Left, FKey(), 0.0f, FModifierKeysState()));
		}
		SceneViewport->OnMouseButtonUp(
			Geometry, FPointerEvent(Path.Last(), Path.Last(), TSet<FKey>(), EKeys::LeftMouseButton, 0.0f, FModifierKeysState()));
	};
	{
		FUndoScope Undo;
		ASSERT_EQ(Editor->GetRegions().Num(), 1) << "one joint, one region";
		ASSERT_TRUE(Editor->SelectRegionById(0));
		// The joint sits at the origin, so the region's mesh is in world space.
		ASSERT_TRUE(Editor->GetRegions()[0].Transform.Equals(FTransform::Identity));
		// The importer places the cube's metres as centimetres with Z up: 40 cm on the floor around the origin.
		const FVector Above(0.0, 0.0, 100.0), Below(0.0, 0.0, -60.0);
		for (const TWEditorPickCases::FCase& Case : TWEditorPickCases::GetCases())
		{
			const FVector Eye = Case.bBackEye ? Below : Above;
			ASSERT_TRUE(Editor->SetViewportCamera(Eye, FRotator(Case.bBackEye ? 90.0 : -90.0, 0.0, 0.0))) << Case.Name;
			Editor->SetRegionPaint(0, ETWRegionPaintAction::Clear);
			UTWHullDetails* Settings = Editor->GetHullDetails();
			Settings->bPaintEnabled = true;
			Settings->bErase = false;
			Settings->Interaction = Case.bLasso ? ETWSelectionInteraction::Lasso : ETWSelectionInteraction::Box;
			Settings->bFrontFacesOnly = Case.bFrontFacesOnly;
			Drag(TWEditorPickCases::MakeDragPath(Case, Width, Height));
			const FTWContextRegion& Region = Editor->GetRegions()[0];
			const TArray<int32> Expected =
				TWEditorPickCases::ExpectedSelection(Region.Mesh, Region.Transform, Eye, Case.bFrontFacesOnly);
			EXPECT_EQ(Editor->FindHull(0)->Triangles, Expected) << Case.Name;
			EXPECT_EQ(Expected.Num(), Case.bFrontFacesOnly ? 2 : 12) << Case.Name;
			if (Case.bFrontFacesOnly)
			{
				EXPECT_TRUE(TWEditorPickMeshes::AreCubeFacesAt(Region.Mesh, Expected, Case.bBackEye ? 0.0 : 40.0))
					<< Case.Name << ": the faces toward the eye are not the cube's face on that side";
			}
		}
	}
	Editor.Reset();
	for (const TSharedRef<FTWContextEditorToolkit>& Open : FTWContextEditorToolkit::GetOpenEditors())
	{
		Open->CloseWindow();
	}
	FSlateApplication::Get().Tick(0.0f);
	FSlateApplication::Shutdown();
	Cube->RemoveFromRoot();
}
