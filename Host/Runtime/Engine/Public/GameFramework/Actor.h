// AActor: an object placed in a world, made of components; its transform is its root component's.
#pragma once

#include "Components/SceneComponent.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "Actor.generated.h"

struct FHitResult;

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
	FRotator GetActorRotation() const { return RootComponent ? RootComponent->GetRelativeRotation() : FRotator::ZeroRotator; }
	FVector GetActorScale3D() const { return RootComponent ? RootComponent->GetRelativeScale3D() : FVector::OneVector; }
	bool SetActorTransform(const FTransform& NewTransform);
	// Moves the root component. Nothing is swept or teleported on this host, so a move never stops at a hit and the
	// sweep result is left untouched. False without a root component.
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
						  ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(const FVector& NewScale3D);
	// The box around the bounds of the actor's registered primitive components; only those with collision unless
	// bNonColliding; with bIncludeFromChildActors also those of its child actors.
	FBox GetComponentsBoundingBox(bool bNonColliding = false, bool bIncludeFromChildActors = false) const;
	// The label the editor shows. An actor without one shows, and with bCreateIfNone is given, its class's name
	// without the prefix (for example "DirectionalLight").
	const FString& GetActorLabel(bool bCreateIfNone = true) const;
	void SetActorLabel(const FString& NewActorLabelDirty);
	bool ActorHasTag(FName Tag) const { return Tags.Contains(Tag); }
	// Every component whose outer is this actor, of class T or a subclass; with bIncludeFromChildActors also those of
	// the child actors of its child-actor components, recursively, each after the actor's own.
	template <class T> void GetComponents(TArray<T*>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		OutComponents.Reset();
		for (UActorComponent* Component : GetAllComponents(bIncludeFromChildActors))
			if (Component && Component->IsA(T::StaticClass()))
				OutComponents.Add(static_cast<T*>(Component));
	}
	TArray<UActorComponent*> GetAllComponents(bool bIncludeFromChildActors = false) const;
	// Registers every component (the world calls it when the actor is spawned).
	void RegisterAllComponents();
	// Removes the actor from its world and marks it and its components as garbage.
	void Destroy();

	UPROPERTY(EditAnywhere, Category = "Actor")
	TObjectPtr<USceneComponent> RootComponent;

	UPROPERTY(EditAnywhere, Category = "Actor")
	TArray<FName> Tags;

private:
	UPROPERTY()
	mutable FString ActorLabel;
};
