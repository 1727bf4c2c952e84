// FPhysicsAssetUtils: editor operations that add bodies and constraints to a Physics Asset.
//
// Constraint creation can be restricted per project with the console variable p.RestrictConstraintCreation
// (nonzero: CanCreateConstraints is false and CreateNewConstraint refuses).
#pragma once

#include "CoreMinimal.h"
#include "UObject/NameTypes.h"

class UPhysicsAsset;
class UPhysicsConstraintTemplate;

// Settings of new bodies. The host's body creation reads none of them; the type keeps the engine's call shape.
struct FPhysAssetCreateParams
{
};

namespace FPhysicsAssetUtils
{
// The index of the body of bone InBodyName: the existing one, or a new USkeletalBodySetup (outer: the asset,
// transactional, no elements) appended to SkeletalBodySetups. INDEX_NONE for a null asset or a none name.
PHYSICSUTILITIES_API int32 CreateNewBody(UPhysicsAsset* PhysAsset, FName InBodyName, const FPhysAssetCreateParams& Params);

// The index of the constraint named InConstraintName: the existing one, or a new template appended to
// ConstraintSetup whose instance copies InConstraintSetup's (when given) and is named InConstraintName.
// INDEX_NONE for a null asset, a none name, or when constraint creation is restricted.
PHYSICSUTILITIES_API int32 CreateNewConstraint(UPhysicsAsset* PhysAsset, FName InConstraintName,
											   UPhysicsConstraintTemplate* InConstraintSetup = nullptr);

// False when the project restricts the creation of constraints.
PHYSICSUTILITIES_API bool CanCreateConstraints();
} // namespace FPhysicsAssetUtils
