// FKTaperedCapsuleElem: a capsule along local Z whose two caps have their own radii.
#pragma once

#include "PhysicsEngine/ShapeElem.h"
#include "TaperedCapsuleElem.generated.h"

USTRUCT()
struct ENGINE_API FKTaperedCapsuleElem : public FKShapeElem
{
	GENERATED_BODY()

	FKTaperedCapsuleElem() : FKShapeElem(EAggCollisionShape::TaperedCapsule) {}
	FTransform GetTransform() const { return FTransform(Rotation, Center); }
	bool operator==(const FKTaperedCapsuleElem& Other) const
	{
		return FKShapeElem::operator==(Other) && Center == Other.Center && Rotation == Other.Rotation &&
			   Radius0 == Other.Radius0 && Radius1 == Other.Radius1 && Length == Other.Length;
	}

	UPROPERTY(EditAnywhere, Category = "Capsule")
	FVector Center = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, Category = "Capsule")
	FRotator Rotation = FRotator::ZeroRotator;

	// Radius of the cap at -Z [cm].
	UPROPERTY(EditAnywhere, Category = "Capsule")
	float Radius0 = 1.0f;

	// Radius of the cap at +Z [cm].
	UPROPERTY(EditAnywhere, Category = "Capsule")
	float Radius1 = 1.0f;

	UPROPERTY(EditAnywhere, Category = "Capsule")
	float Length = 1.0f;
};
