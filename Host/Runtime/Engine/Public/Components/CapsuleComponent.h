// UCapsuleComponent: a capsule of a radius and a half height (cap tips included) along the component's Z axis.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "CapsuleComponent.generated.h"

UCLASS()
class ENGINE_API UCapsuleComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	// Keeps the half height at least the radius.
	void InitCapsuleSize(float InRadius, float InHalfHeight);
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

	// [cm] [Limit: >= 0]
	UPROPERTY(EditAnywhere, Category = "Shape")
	float CapsuleRadius = 22.0f;

	// [cm] [Limit: >= CapsuleRadius]
	UPROPERTY(EditAnywhere, Category = "Shape")
	float CapsuleHalfHeight = 44.0f;
};
