// AActor: an object placed in a world, made of components; its transform is its root component's.
#pragma once

#include "Components/SceneComponent.h"
#include "UObject/Object.h"
#include "Actor.generated.h"

UCLASS()
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()

public:
	UWorld* GetWorld() const override;
	USceneComponent* GetRootComponent() const { return RootComponent; }
	void SetRootComponent(USceneComponent* NewRoot) { RootComponent = NewRoot; }
	FTransform GetActorTransform() const { return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity; }
	FVector GetActorLocation() const { return GetActorTransform().GetLocation(); }
	bool SetActorTransform(const FTransform& NewTransform);
	// Every component whose outer is this actor, of class T or a subclass.
	template <class T> void GetComponents(TArray<T*>& OutComponents) const
	{
		OutComponents.Reset();
		for (UActorComponent* Component : GetAllComponents())
			if (Component && Component->IsA(T::StaticClass()))
				OutComponents.Add(static_cast<T*>(Component));
	}
	TArray<UActorComponent*> GetAllComponents() const;
	// Registers every component (the world calls it when the actor is spawned).
	void RegisterAllComponents();
	// Removes the actor from its world and marks it and its components as garbage.
	void Destroy();

	UPROPERTY(EditAnywhere, Category = "Actor")
	TObjectPtr<USceneComponent> RootComponent;
};
