// A level for the selection-action tests: an editor world of its own, the Slate application with one window, and
// characters, Physics Assets and walls in packages named after the running case. Every case ends with no job, popup,
// queue or ticker of the selection actions left and with the selection empty.
#pragma once

#include "Animation/SkeletalMeshActor.h"
#include "Async/TaskGraphInterfaces.h"
#include "Batch/TWTestFixtures.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/World.h"
#include "Framework/Application/IMenu.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Notifications/NotificationManager.h"
#include "GeometryCollection/GeometryCollectionActor.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Import/SkeletalMeshImportBuilder.h"
#include "Jobs/TWContextGeneration.h"
#include "LevelEditor/TWEditorSelectionActions.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Rendering/SkeletalMeshLODImporterData.h"
#include "Templates/Casts.h"
#include "Widgets/Notifications/SNotificationList.h"
#include "Widgets/SWindow.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// The module state of the selection actions, for the tests.
class FTWEditorSelectionActionsTestAccess
{
public:
	static TArray<FTWSelectionJob>& Jobs() { return FTWEditorSelectionActions::Jobs; }
	static bool HasJobTicker() { return FTWEditorSelectionActions::JobTickerHandle.IsValid(); }
	static bool HasPromptTicker() { return FTWEditorSelectionActions::PromptTickerHandle.IsValid(); }
	static TSharedPtr<IMenu> OpenTargetMenu() { return FTWEditorSelectionActions::OpenTargetMenu; }
	static TArray<TWeakObjectPtr<USkeletalMesh>>& PendingTargetMeshes() { return FTWEditorSelectionActions::PendingTargetMeshes; }

	// Cancels and waits for every job, then clears the state a shut-down leaves, as a fresh module has it.
	static void Reset()
	{
		for (const FTWSelectionJob& Entry : FTWEditorSelectionActions::Jobs)
		{
			Entry.Job->Token.Cancel();
			Entry.Job->Task.Wait();
		}
		FTWEditorSelectionActions::CancelAllOnShutdown();
		FTWEditorSelectionActions::bShuttingDown = false;
	}
};

namespace TWSelectionTest
{
inline FString CasePackage(const TCHAR* Name)
{
	const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
	return FString::Printf(TEXT("/Temp/TWSelection_%s_%s/%s"), Info->test_suite_name(), Info->name(), Name);
}

inline USkeletalMesh* MakeCharacter(const TCHAR* Name, UPhysicsAsset* Assigned = nullptr)
{
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>(CreatePackage(*CasePackage(Name)), Name, RF_Public | RF_Standalone);
	FString Error;
	EXPECT_TRUE(FSkeletalMeshImportBuilder::Build(Mesh, TW::TestFixtures::MakeArticulatedImportData(), Error)) << *Error;
	Mesh->SetPhysicsAsset(Assigned);
	return Mesh;
}

inline UPhysicsAsset* MakePhysicsAsset(const TCHAR* Name)
{
	return NewObject<UPhysicsAsset>(CreatePackage(*CasePackage(Name)), Name, RF_Public | RF_Standalone);
}

inline UGeometryCollection* MakeWall(const TCHAR* Name)
{
	UGeometryCollection* Wall =
		NewObject<UGeometryCollection>(CreatePackage(*CasePackage(Name)), Name, RF_Public | RF_Standalone);
	Wall->SetGeometryCollection(TW::TestFixtures::MakeFractureWallCollection());
	return Wall;
}

inline TArray<TSharedRef<SNotificationItem>> GetNotifications()
{
	TArray<TSharedRef<SNotificationItem>> Items;
	FSlateNotificationManager::Get().GetActiveNotifications(Items);
	return Items;
}

// Runs the core ticker as the engine loop does, Count frames of Seconds each.
inline void TickFrames(int32 Count, float Seconds = 0.05f)
{
	for (int32 Frame = 0; Frame < Count; ++Frame)
		FTSTicker::GetCoreTicker().Tick(Seconds);
}

class FSelectionTestLevel : public testing::Test
{
protected:
	void SetUp() override
	{
		FSlateApplication::Create();
		Window = SNew(SWindow).ClientSize(FVector2D(640.0, 480.0));
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		static int32 WorldCount = 0;
		World = UWorld::CreateWorld(EWorldType::Editor, FName(*FString::Printf(TEXT("SelectionTestWorld%d"), ++WorldCount)));
		GEditor->SelectNone(false);
		NotificationsBefore = GetNotifications();
	}
	void TearDown() override
	{
		FTWEditorSelectionActionsTestAccess::Reset();
		FTaskGraphInterface::SetRunInlineForTesting(false);
		GEditor->SelectNone(false);
		for (const TSharedRef<SWindow>& Open : TArray<TSharedRef<SWindow>>(FSlateApplication::Get().GetTopLevelWindows()))
			Open->RequestDestroyWindow();
		FSlateApplication::Get().Tick(0.0f);
		FSlateApplication::Shutdown();
	}

	ASkeletalMeshActor* PlaceCharacter(USkeletalMesh* Mesh, bool bAddToSelection = true)
	{
		ASkeletalMeshActor* Actor = World->SpawnActor<ASkeletalMeshActor>();
		Actor->GetSkeletalMeshComponent()->SetSkeletalMeshAsset(Mesh);
		if (bAddToSelection)
			GEditor->SelectActor(Actor, true, true);
		return Actor;
	}
	AGeometryCollectionActor* PlaceWall(UGeometryCollection* Wall, bool bAddToSelection = true)
	{
		AGeometryCollectionActor* Actor = World->SpawnActor<AGeometryCollectionActor>();
		Actor->GetGeometryCollectionComponent()->SetRestCollection(Wall);
		if (bAddToSelection)
			GEditor->SelectActor(Actor, true, true);
		return Actor;
	}
	// The notifications added since the case began, oldest first.
	TArray<TSharedRef<SNotificationItem>> NewNotifications() const
	{
		TArray<TSharedRef<SNotificationItem>> Items = GetNotifications();
		Items.RemoveAll([this](const TSharedRef<SNotificationItem>& Item) { return NotificationsBefore.Contains(Item); });
		return Items;
	}
	TArray<FString> NewNotificationTexts() const
	{
		TArray<FString> Texts;
		for (const TSharedRef<SNotificationItem>& Item : NewNotifications())
			Texts.Add(Item->GetText().ToString());
		return Texts;
	}

	TSharedPtr<SWindow> Window;
	UWorld* World = nullptr;
	TArray<TSharedRef<SNotificationItem>> NotificationsBefore;
};
} // namespace TWSelectionTest
