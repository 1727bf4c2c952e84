// The shared pick table (Editing/TWEditorPickCases.h) in the Static Mesh editor on a mesh a user imports: the OBJ
// cube read through the engine's importer, which turns the file's counter-clockwise faces into the engine's winding.
// With Front Faces Only a box or lasso from above must take the top face alone and from below the bottom face alone.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Editing/TWEditorPickCases.h"
#include "Editing/TWEditorPickMeshes.h"
#include "Editor.h"
#include "Editor/TWHullDetails.h"
#include "Materials/MaterialInterface.h"

#include <gtest/gtest.h>

TEST(FTWStaticMeshEditorImportedPick, ThePickTableSelectsWhatFacesTheEyeOnAnImportedObjCube)
{
	UMaterialInterface::InitDefaultMaterials();
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	FString Error;
	UStaticMesh* Cube = TWEditorPickMeshes::ImportObjCube(TEXT("/Game/ImportedPick/StaticMeshEditorCube"), Error);
	ASSERT_NE(Cube, nullptr) << *Error;
	Cube->SetFlags(RF_Transactional);
	Cube->AddToRoot();
	FTWStaticMeshEditorToolkit::OpenOrFocus(Cube);
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Cube);
	ASSERT_TRUE(Editor.IsValid());
	constexpr int32 ViewSize = 500;
	for (const TWEditorPickCases::FCase& Case : TWEditorPickCases::GetCases())
	{
		Editor->AddHull();
		const FVector Eye = Case.bBackEye ? TWEditorPickMeshes::CubeBelow : TWEditorPickMeshes::CubeAbove;
		const FSceneView View(TWEditorPickCases::MakeVerticalView(Eye, !Case.bBackEye, ViewSize));
		Editor->GetHullDetails()->bFrontFacesOnly = Case.bFrontFacesOnly;
		Editor->GetHullDetails()->bErase = false;
		ASSERT_TRUE(Editor->BeginPaintStroke(false)) << Case.Name;
		Editor->PaintTrianglesInScreenPolygon(View, TWEditorPickCases::MakeOutline(Case, ViewSize, ViewSize), false);
		Editor->EndPaintStroke();
		TArray<int32> Selected = Editor->GetActiveHull()->Triangles;
		Selected.Sort();
		const TArray<int32> Expected =
			TWEditorPickCases::ExpectedSelection(Editor->GetAuthoringMesh(), FTransform::Identity, Eye, Case.bFrontFacesOnly);
		EXPECT_EQ(Selected, Expected) << Case.Name;
		// The cube's own faces, not the rule alone: one face (two triangles) faces each eye, all twelve are in view.
		EXPECT_EQ(Expected.Num(), Case.bFrontFacesOnly ? 2 : 12) << Case.Name;
		if (Case.bFrontFacesOnly)
		{
			EXPECT_TRUE(TWEditorPickMeshes::AreCubeFacesAt(Editor->GetAuthoringMesh(), Expected, Case.bBackEye ? 0.0 : 40.0))
				<< Case.Name << ": the faces toward the eye are not the cube's face on that side";
		}
	}
	Editor->CloseWindow();
	Cube->RemoveFromRoot();
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
}
