// The base of the Static Mesh editor tests that need the editor's tabs: a Slate application and a layout file of the
// test's own (so no saved arrangement is restored, not even one a test running beside it saves), a clean transaction
// buffer, and every editor closed at the end.
#pragma once

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Editor/TransBuffer.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "Materials/MaterialInterface.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include <gtest/gtest.h>

class FTWStaticMeshEditorSlateTest : public testing::Test
{
protected:
	void SetUp() override
	{
		UMaterialInterface::InitDefaultMaterials();
		FSlateApplication::Create();
		SavedLayoutIni = GEditorLayoutIni;
		GEditorLayoutIni = FPaths::ProjectIntermediateDir() + TEXT("Tests/StaticMeshEditor/") +
						   testing::UnitTest::GetInstance()->current_test_info()->name() + TEXT(".ini");
		IFileManager::Get().Delete(*GEditorLayoutIni);
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	}
	void TearDown() override
	{
		for (const TSharedRef<FTWStaticMeshEditorToolkit>& Open : FTWStaticMeshEditorToolkit::GetOpenEditors())
			Open->CloseWindow();
		FSlateApplication::Get().Tick(0.0f);
		FSlateApplication::Shutdown();
		IFileManager::Get().Delete(*GEditorLayoutIni);
		GEditorLayoutIni = SavedLayoutIni;
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	}

	// Transactions that undo would take back (undone ones wait in the queue until the next edit drops them).
	static int32 UndoSteps() { return GEditor->Trans->GetQueueLength() - GEditor->Trans->GetUndoCount(); }
	static FString LastStep() { return GEditor->Trans->GetUndoContext().Title.ToString(); }

	FString SavedLayoutIni;
};
