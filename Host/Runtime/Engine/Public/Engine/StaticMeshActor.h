// AStaticMeshActor: an actor that shows one Static Mesh through its root StaticMeshComponent.
#pragma once

#include "Components/StaticMeshComponent.h"
#include "GameFramework/Actor.h"
#include "StaticMeshActor.generated.h"

UCLASS()
class ENGINE_API AStaticMeshActor : public AActor
{
	GENERATED_BODY()

public:
	AStaticMeshActor();
	UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }

	UPROPERTY(VisibleAnywhere, Category = "StaticMeshActor")
	TObjectPtr<UStaticMeshComponent> StaticMeshComponent;
};
