/*
 * Checks that a selection holds an object once, reports real changes and clears by class. The
 * first test uses a selection of its own and counts broadcasts of the static change event. The
 * second drives the shared GEditor, whose actor and component sets outlive a test, so it clears
 * them before selecting anything.
 */
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Selection.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(USelection, KeepsSelectionOrderAndNotifiesChanges)
{
	USelection* Selection = NewObject<USelection>();
	UStaticMesh* A = NewObject<UStaticMesh>(GetTransientPackage(), TEXT("SelA"));
	UWorld* World = UWorld::CreateWorld(EWorldType::Editor, FName("SelWorld"));
	AActor* Actor = World->SpawnActor<AStaticMeshActor>();
	int32 Changes = 0;
	// The event is static and the lambda captures Changes by reference, so the handler has to be
	// removed before this scope ends.
	const FDelegateHandle Handle = USelection::SelectionChangedEvent.AddLambda([&](UObject*) { ++Changes; });
	Selection->Select(Actor);
	Selection->Select(A);
	Selection->Select(A);
	EXPECT_EQ(Selection->Num(), 2);
	EXPECT_EQ(Selection->GetTop<UStaticMesh>(), A);
	TArray<AActor*> Actors;
	EXPECT_EQ(Selection->GetSelectedObjects(Actors), 1);
	Selection->DeselectAll(UStaticMesh::StaticClass());
	EXPECT_FALSE(Selection->IsSelected(A));
	EXPECT_TRUE(Selection->IsSelected(Actor));
	// Two first-time selects and one DeselectAll make 3; selecting A again fires nothing.
	EXPECT_EQ(Changes, 3);
	USelection::SelectionChangedEvent.Remove(Handle);
}

TEST(UEditorEngine, DeselectingAnActorDeselectsItsComponentsAndSelectNoneEmptiesBothSets)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Editor, FName("EditorSelWorld"));
	AStaticMeshActor* A = World->SpawnActor<AStaticMeshActor>();
	AStaticMeshActor* B = World->SpawnActor<AStaticMeshActor>();
	GEditor->SelectNone(false);
	GEditor->SelectActor(A, true, true);
	GEditor->SelectActor(B, true, true);
	GEditor->SelectComponent(A->GetStaticMeshComponent(), true, true);
	GEditor->SelectComponent(B->GetStaticMeshComponent(), true, true);

	// A's component was selected by its own call, yet it goes with its actor, while B's stays.
	GEditor->SelectActor(A, false, true);
	EXPECT_FALSE(GEditor->GetSelectedActors()->IsSelected(A));
	EXPECT_FALSE(GEditor->GetSelectedComponents()->IsSelected(A->GetStaticMeshComponent()));
	EXPECT_TRUE(GEditor->GetSelectedComponents()->IsSelected(B->GetStaticMeshComponent()));

	GEditor->SelectNone(true);
	EXPECT_EQ(GEditor->GetSelectedActors()->Num(), 0);
	EXPECT_EQ(GEditor->GetSelectedComponents()->Num(), 0);
}
