// APlayerStart: where a player's pawn enters the level, facing the actor's forward axis; its capsule (radius 40, half
// height 92) is the space the pawn needs there and takes no part in collision or navigation.
#pragma once

#include "Components/CapsuleComponent.h"
#include "GameFramework/Actor.h"
#include "PlayerStart.generated.h"

UCLASS()
class ENGINE_API APlayerStart : public AActor
{
	GENERATED_BODY()

public:
	APlayerStart();
	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }

private:
	UPROPERTY(VisibleAnywhere, Category = "Collision")
	TObjectPtr<UCapsuleComponent> CapsuleComponent;
};
