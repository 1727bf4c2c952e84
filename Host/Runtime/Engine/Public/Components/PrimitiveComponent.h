// UPrimitiveComponent: a scene component that renders and collides.
#pragma once

#include "Components/SceneComponent.h"
#include "Engine/EngineTypes.h"
#include "PrimitiveComponent.generated.h"

class UBodySetup;

UCLASS(Abstract)
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	ECollisionEnabled::Type GetCollisionEnabled() const { return static_cast<ECollisionEnabled::Type>(CollisionEnabled); }
	void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	virtual UBodySetup* GetBodySetup() { return nullptr; }

	// An ECollisionEnabled::Type value.
	UPROPERTY(EditAnywhere, Category = "Collision")
	uint8 CollisionEnabled = ECollisionEnabled::QueryAndPhysics;

protected:
	bool ShouldCreatePhysicsState() const override { return CollisionEnabled != ECollisionEnabled::NoCollision; }
};
