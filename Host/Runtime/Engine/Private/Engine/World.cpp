/*
 * Creates worlds and tracks the actors spawned into them. CreateWorld gives a new world its
 * settings and scene; SpawnActor makes the world the actor's outer and lists it in Actors, and
 * RemoveActor only takes it off that list.
 */
#include "Engine/World.h"

#include "AI/NavigationSystemBase.h"
#include "GameFramework/WorldSettings.h"
#include "SceneInterface.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

FWorldDelegates::FOnWorldCleanup FWorldDelegates::OnWorldCleanup;
UWorld* GWorld = nullptr;

UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, FName WorldName, UObject* Outer)
{
	if (WorldName.IsNone())
		WorldName = FName(TEXT("Untitled"));
	if (!Outer)
		Outer = CreatePackage(*FString::Printf(TEXT("/Temp/%s"), *WorldName.ToString()));
	UWorld* World = NewObject<UWorld>(Outer, WorldName, RF_Transactional);
	World->WorldType = InWorldType;
	World->WorldSettings = NewObject<AWorldSettings>(World, TEXT("WorldSettings"), RF_Transactional);
	World->Scene = new FSceneInterface(World);
	return World;
}

UWorld::~UWorld()
{
	// CreateWorld allocates the scene with plain new, so the world has to free it.
	delete Scene;
}

void UWorld::SetNavigationSystem(UNavigationSystemBase* InNavigationSystem)
{
	NavigationSystem = InNavigationSystem;
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
	check(Class && Class->IsChildOf(AActor::StaticClass()));
	AActor* Actor = static_cast<AActor*>(NewObject<UObject>(this, Class, SpawnParameters.Name, SpawnParameters.ObjectFlags));
	// Set before registration, so the components register at their final place. An actor without a
	// root component ignores the transform.
	if (Transform)
		Actor->SetActorTransform(*Transform);
	Actors.Add(Actor);
	Actor->RegisterAllComponents();
	return Actor;
}

void UWorld::RemoveActor(AActor* Actor)
{
	Actors.Remove(Actor);
}
