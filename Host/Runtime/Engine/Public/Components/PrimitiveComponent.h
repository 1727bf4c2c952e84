// UPrimitiveComponent: a scene component that renders and collides.
#pragma once

#include "Components/SceneComponent.h"
#include "Engine/EngineTypes.h"
#include "Materials/MaterialInterface.h"
#include "PrimitiveComponent.generated.h"

class FPrimitiveSceneProxy;
class UBodySetup;

UCLASS(Abstract)
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	ECollisionEnabled::Type GetCollisionEnabled() const { return static_cast<ECollisionEnabled::Type>(CollisionEnabled); }
	void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	virtual UBodySetup* GetBodySetup() { return nullptr; }
	// The renderer's copy of this primitive (owned by the caller), or null for a primitive that draws nothing.
	virtual FPrimitiveSceneProxy* CreateSceneProxy() { return nullptr; }
	// The material of a section: the override when set, else the default surface material.
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
	void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
	// Marks the render state dirty when the value changes.
	void SetCastShadow(bool NewCastShadow);

	// Per-section materials that replace the mesh's own.
	UPROPERTY(EditAnywhere, Category = "Rendering")
	TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;

	// An ECollisionEnabled::Type value.
	UPROPERTY(EditAnywhere, Category = "Collision")
	uint8 CollisionEnabled = ECollisionEnabled::QueryAndPhysics;

	// Whether the primitive casts a shadow.
	UPROPERTY(EditAnywhere, Category = "Lighting")
	bool CastShadow = true;

protected:
	bool ShouldCreatePhysicsState() const override { return CollisionEnabled != ECollisionEnabled::NoCollision; }
};
