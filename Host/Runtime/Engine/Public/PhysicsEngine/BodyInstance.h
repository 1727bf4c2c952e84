// FBodyInstance: the simulation settings a body setup gives every body made from it.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "BodyInstance.generated.h"

USTRUCT()
struct ENGINE_API FBodyInstance
{
	GENERATED_BODY()

	// [Limit: >= 0] Drag on linear motion.
	UPROPERTY(EditAnywhere, Category = "Physics")
	float LinearDamping = 0.01f;

	// [Limit: >= 0] Drag on rotation.
	UPROPERTY(EditAnywhere, Category = "Physics")
	float AngularDamping = 0.0f;

	// [Limit: > 0] Multiplies the mass computed from the body's shapes.
	UPROPERTY(EditAnywhere, Category = "Physics")
	float MassScale = 1.0f;

	// The collision profile whose settings the owning component uses (None: its own settings).
	UPROPERTY(EditAnywhere, Category = "Collision")
	FName CollisionProfileName;

	UPROPERTY(EditAnywhere, Category = "Physics")
	bool bSimulatePhysics = false;

	// When set, MassInKgOverride replaces the mass computed from the shapes.
	UPROPERTY(EditAnywhere, Category = "Physics")
	bool bOverrideMass = false;

	// [kg] [Limit: >= 0]
	UPROPERTY(EditAnywhere, Category = "Physics", meta = (EditCondition = "bOverrideMass"))
	float MassInKgOverride = 100.0f;

	void SetMassOverride(float MassInKG, bool bNewOverrideMass = true)
	{
		bOverrideMass = bNewOverrideMass;
		MassInKgOverride = MassInKG;
	}
	float GetMassOverride() const { return MassInKgOverride; }

	bool operator==(const FBodyInstance& Other) const
	{
		return LinearDamping == Other.LinearDamping && AngularDamping == Other.AngularDamping && MassScale == Other.MassScale &&
			   CollisionProfileName == Other.CollisionProfileName && bSimulatePhysics == Other.bSimulatePhysics &&
			   bOverrideMass == Other.bOverrideMass && MassInKgOverride == Other.MassInKgOverride;
	}
};
