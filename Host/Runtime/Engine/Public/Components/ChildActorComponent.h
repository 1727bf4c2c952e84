// UChildActorComponent: a component that owns an actor of its own, the child actor, spawned into the owner's world when
// the component is registered and destroyed when it is unregistered.
#pragma once

#include "Components/SceneComponent.h"
#include "Templates/SubclassOf.h"
#include "ChildActorComponent.generated.h"

UCLASS()
class ENGINE_API UChildActorComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	// Sets the class of the child actor; a registered component replaces its child actor with one of the new class.
	void SetChildActorClass(TSubclassOf<AActor> InClass);
	TSubclassOf<AActor> GetChildActorClass() const { return ChildActorClass; }
	// The child actor, or null while the component is unregistered or has no class.
	AActor* GetChildActor() const { return ChildActor; }
	// Spawns the child actor into the owner's world at the component's transform, replacing any earlier one. Does
	// nothing without a class or a world.
	void CreateChildActor();
	void DestroyChildActor();

protected:
	void OnRegister() override;
	void OnUnregister() override;

private:
	UPROPERTY(EditAnywhere, Category = "ChildActorComponent")
	TSubclassOf<AActor> ChildActorClass;

	UPROPERTY()
	TObjectPtr<AActor> ChildActor;
};
