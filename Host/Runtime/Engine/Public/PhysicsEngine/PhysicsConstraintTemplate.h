// UPhysicsConstraintTemplate: one joint of a Physics Asset, kept as an instanced object of the asset.
#pragma once

#include "PhysicsEngine/ConstraintInstance.h"
#include "UObject/Object.h"
#include "PhysicsConstraintTemplate.generated.h"

UCLASS()
class ENGINE_API UPhysicsConstraintTemplate : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Constraint")
	FConstraintInstance DefaultInstance;
};
