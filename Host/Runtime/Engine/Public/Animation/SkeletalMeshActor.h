// ASkeletalMeshActor: an actor that shows one Skeletal Mesh through its root SkeletalMeshComponent.
#pragma once

#include "Components/SkeletalMeshComponent.h"
#include "GameFramework/Actor.h"
#include "SkeletalMeshActor.generated.h"

UCLASS()
class ENGINE_API ASkeletalMeshActor : public AActor
{
	GENERATED_BODY()

public:
	ASkeletalMeshActor();
	USkeletalMeshComponent* GetSkeletalMeshComponent() const { return SkeletalMeshComponent; }

private:
	UPROPERTY(VisibleAnywhere, Category = "SkeletalMeshActor")
	TObjectPtr<USkeletalMeshComponent> SkeletalMeshComponent;
};
