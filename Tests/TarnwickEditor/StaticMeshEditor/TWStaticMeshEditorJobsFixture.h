// The fixture of the editor's job, result and command tests: a flat grid mesh (10 cm cells, 2 * Cells^2 triangles)
// with painted hulls, on which sphere fits always succeed. Tasks run inline and the clock is fake, so a launched job
// has finished by the next tick and reports 0 seconds.
#pragma once

#include "Async/TaskGraphInterfaces.h"
#include "Authoring/TWAuthoringData.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformTime.h"
#include "Materials/MaterialInterface.h"
#include "Settings/TWSettings.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include <gtest/gtest.h>

namespace TWStaticMeshEditorJobsFixture
{
inline FTWMesh ExtractJobsTestMesh(UStaticMesh* Mesh)
{
	FTWMesh Result;
	FString Error;
	EXPECT_TRUE(GetDefault<UTWSettings>()->ExtractAuthoringMesh(Mesh, Result, Error)) << *Error;
	return Result;
}

inline FTWHullDef MakeJobsTestHull(const FTWMesh& Mesh, const TCHAR* Name, ETWHullType Type, TArray<int32> Ids)
{
	FTWHullDef Hull;
	Hull.Name = Name;
	Hull.Type = Type;
	Hull.SetPaintedTriangles(Mesh, Ids);
	return Hull;
}

class FTWStaticMeshEditorJobsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		UMaterialInterface::InitDefaultMaterials();
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
		FTaskGraphInterface::SetRunInlineForTesting(true);
		FPlatformTime::SetFakeTimeForTesting(100.0);
	}
	void TearDown() override
	{
		for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : FTWStaticMeshEditorToolkit::GetOpenEditors())
			Editor->CloseWindow();
		if (bSlateStarted)
		{
			FSlateApplication::Get().Tick(0.0f);
			FSlateApplication::Shutdown();
		}
		for (UStaticMesh* Mesh : Meshes)
			Mesh->RemoveFromRoot();
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
		FTaskGraphInterface::SetRunInlineForTesting(false);
		FPlatformTime::ClearFakeTimeForTesting();
	}

	UStaticMesh* MakeMesh(const TCHAR* Name, int32 Cells = 2)
	{
		UStaticMesh* Mesh = TWStaticMeshFixtures::MakeGridMesh(Name, {Cells});
		Mesh->SetFlags(RF_Transactional);
		Mesh->AddToRoot();
		Meshes.Add(Mesh);
		return Mesh;
	}

	static FGuid AddHull(UStaticMesh* Mesh, const TCHAR* Name, TArray<int32> Ids, ETWHullType Type = ETWHullType::Sphere)
	{
		UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
		return Data->Hulls.Add_GetRef(MakeJobsTestHull(ExtractJobsTestMesh(Mesh), Name, Type, MoveTemp(Ids))).Id;
	}

	static TSharedRef<FTWStaticMeshEditorToolkit> Open(UStaticMesh* Mesh)
	{
		FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
		const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
		EXPECT_TRUE(Editor.IsValid());
		return Editor.ToSharedRef();
	}

	// Editors opened afterwards get their window, tabs and viewport.
	void StartSlate()
	{
		FSlateApplication::Create();
		bSlateStarted = true;
	}

	TArray<UStaticMesh*> Meshes;
	bool bSlateStarted = false;
};
} // namespace TWStaticMeshEditorJobsFixture
