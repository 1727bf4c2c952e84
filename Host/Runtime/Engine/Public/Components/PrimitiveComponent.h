// UPrimitiveComponent: a scene component that renders and collides.
#pragma once

#include "Components/SceneComponent.h"
#include "Engine/EngineTypes.h"
#include "Materials/MaterialInterface.h"
#include "PhysicsEngine/BodyInstance.h"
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

	// Takes the collision settings of a profile of UCollisionProfile; an unknown name changes nothing. Overlaps are not
	// simulated on this host, so bUpdateOverlaps changes nothing either.
	void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
	FName GetCollisionProfileName() const { return BodyInstance.CollisionProfileName; }
	virtual void SetSimulatePhysics(bool bSimulate);
	bool IsSimulatingPhysics(FName BoneName = NAME_None) const;
	// Overrides the mass [kg, >= 0] of the component's body. The host keeps one body per component, so bone names
	// (of IsSimulatingPhysics too) select nothing.
	void SetMassOverrideInKg(FName BoneName = NAME_None, float MassInKg = 1.0f, bool bOverrideMass = true);
	// Whether the component's collision may ever be part of navigation data.
	bool CanEverAffectNavigation() const { return bCanEverAffectNavigation; }
	void SetCanEverAffectNavigation(bool bRelevant) { bCanEverAffectNavigation = bRelevant; }

	UPROPERTY(EditAnywhere, Category = "Collision")
	FBodyInstance BodyInstance;

	// Per-section materials that replace the mesh's own.
	UPROPERTY(EditAnywhere, Category = "Rendering")
	TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;

	// An ECollisionEnabled::Type value.
	UPROPERTY(EditAnywhere, Category = "Collision")
	uint8 CollisionEnabled = ECollisionEnabled::QueryAndPhysics;

	// Whether the primitive casts a shadow.
	UPROPERTY(EditAnywhere, Category = "Lighting")
	bool CastShadow = true;

	UPROPERTY(EditAnywhere, Category = "Navigation")
	bool bCanEverAffectNavigation = true;

protected:
	// Adds the component to its world's scene, and takes it out again.
	void OnRegister() override;
	void OnUnregister() override;
	bool ShouldCreatePhysicsState() const override { return CollisionEnabled != ECollisionEnabled::NoCollision; }
};
