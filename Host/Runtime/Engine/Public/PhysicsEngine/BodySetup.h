// UBodySetup: the collision of a mesh asset: its simple elements and how queries use them. Physics meshes are
// the host's cooked stand-in: CreatePhysicsMeshes marks the elements as cooked, InvalidatePhysicsData clears that.
#pragma once

#include "PhysicsEngine/AggregateGeom.h"
#include "PhysicsEngine/BodyInstance.h"
#include "PhysicsEngine/BodySetupEnums.h"
#include "Misc/Guid.h"
#include "UObject/Object.h"
#include "BodySetup.generated.h"

UCLASS()
class ENGINE_API UBodySetup : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "BodySetup")
	FKAggregateGeom AggGeom;

	// An ECollisionTraceFlag value.
	UPROPERTY(EditAnywhere, Category = "Collision")
	uint8 CollisionTraceFlag = CTF_UseDefault;

	// Identifies the current state of the collision; tools give it a new value whenever they change the body.
	UPROPERTY()
	FGuid BodySetupGuid;

	// Optional name of the bone this body follows (skeletal bodies).
	UPROPERTY(EditAnywhere, Category = "BodySetup")
	FName BoneName;

	UPROPERTY(EditAnywhere, Category = "Physics")
	TEnumAsByte<EPhysicsType> PhysicsType = PhysType_Default;

	// The settings of the bodies made from this setup.
	UPROPERTY(EditAnywhere, Category = "Physics")
	FBodyInstance DefaultInstance;

	// The host's cooked-data state: true after CreatePhysicsMeshes until the next InvalidatePhysicsData.
	bool bCreatedPhysicsMeshes = false;
	// How often the physics meshes were created; tools check that a collision change took effect.
	int32 PhysicsMeshCreateCount = 0;

	ECollisionTraceFlag GetCollisionTraceFlag() const { return static_cast<ECollisionTraceFlag>(CollisionTraceFlag); }
	void InvalidatePhysicsData();
	void CreatePhysicsMeshes();
	// Removes every simple element and invalidates cooked data.
	void RemoveSimpleCollision();
	void AddCollisionFrom(const FKAggregateGeom& FromAggGeom);
};
