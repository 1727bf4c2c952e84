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

	bool operator==(const FBodyInstance& Other) const
	{
		return LinearDamping == Other.LinearDamping && AngularDamping == Other.AngularDamping && MassScale == Other.MassScale;
	}
};
