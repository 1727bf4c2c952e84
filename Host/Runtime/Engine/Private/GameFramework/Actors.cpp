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

TArray<UActorComponent*> AActor::GetAllComponents() const
{
	TArray<UActorComponent*> Components;
	for (TObjectIterator<UActorComponent> It; It; ++It)
		if (It->GetOuter() == this)
			Components.Add(*It);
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
	RootComponent = Component;
}
