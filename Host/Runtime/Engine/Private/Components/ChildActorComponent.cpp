/*
 * Ties a spawned actor to the component's registration: registering spawns it, unregistering
 * destroys it, and a class change while registered replaces it.
 */
#include "Components/ChildActorComponent.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"

void UChildActorComponent::SetChildActorClass(TSubclassOf<AActor> InClass)
{
	ChildActorClass = InClass;
	if (IsRegistered())
		CreateChildActor();
}

void UChildActorComponent::CreateChildActor()
{
	DestroyChildActor();
	UWorld* World = GetWorld();
	if (!ChildActorClass || !World)
		return;
	const FTransform Transform = GetComponentTransform();
	ChildActor = World->SpawnActor(ChildActorClass, &Transform);
}

void UChildActorComponent::DestroyChildActor()
{
	if (AActor* Child = ChildActor)
	{
		// Cleared before Destroy, so code that runs during the destruction no longer finds the
		// child here.
		ChildActor = nullptr;
		Child->Destroy();
	}
}

void UChildActorComponent::OnRegister()
{
	USceneComponent::OnRegister();
	CreateChildActor();
}

void UChildActorComponent::OnUnregister()
{
	DestroyChildActor();
	USceneComponent::OnUnregister();
}
