/*
 * Handles the life of actors and their components. Ownership is read from the outer chain: an
 * actor finds its world and its components that way instead of keeping lists. Registration and
 * destruction both start from GetAllComponents.
 */
#include "Components/ChildActorComponent.h"
#include "Templates/Casts.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

UWorld* AActor::GetWorld() const
{
	return GetTypedOuter<UWorld>();
}

bool AActor::SetActorTransform(const FTransform& NewTransform)
{
	if (!RootComponent)
		return false;
	RootComponent->SetWorldTransform(NewTransform);
	return true;
}

TArray<UActorComponent*> AActor::GetAllComponents(bool bIncludeFromChildActors) const
{
	TArray<UActorComponent*> Components;
	// Visits every live component object, so the cost grows with the whole program, not with this
	// actor.
	for (TObjectIterator<UActorComponent> It; It; ++It)
		if (It->GetOuter() == this)
			Components.Add(*It);
	if (!bIncludeFromChildActors)
		return Components;
	// The count is fixed before appending, because the recursive call already covers nested child
	// actors.
	const int32 OwnCount = Components.Num();
	for (int32 Index = 0; Index < OwnCount; ++Index)
		if (const UChildActorComponent* ChildComponent = Cast<UChildActorComponent>(Components[Index]))
			if (const AActor* Child = ChildComponent->GetChildActor())
				Components.Append(Child->GetAllComponents(true));
	return Components;
}

void AActor::RegisterAllComponents()
{
	for (UActorComponent* Component : GetAllComponents())
		Component->RegisterComponent();
}

void AActor::Destroy()
{
	if (UWorld* World = GetWorld())
		World->RemoveActor(this);
	// The loop runs over a collected array, so marking components as garbage does not disturb it.
	for (UActorComponent* Component : GetAllComponents())
	{
		Component->UnregisterComponent();
		Component->MarkAsGarbage();
	}
	MarkAsGarbage();
}

AStaticMeshActor::AStaticMeshActor()
{
	UStaticMeshComponent* Component =
		FObjectInitializer::Get().CreateDefaultSubobject<UStaticMeshComponent>(TEXT("StaticMeshComponent0"));
	StaticMeshComponent = Component;
	// Without a root, SetActorTransform would fail and the actor could not be placed.
	RootComponent = Component;
}
