/*
 * Adds bodies and constraints to a physics asset by name. Both creators look the name up first and
 * return the index already there, so repeating a call adds nothing and leaves the existing item
 * unchanged.
 */
#include "PhysicsAssetUtils.h"

#include "HAL/IConsoleManager.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "UObject/UObjectGlobals.h"

namespace
{
TAutoConsoleVariable<int32> CVarRestrictConstraintCreation(
	TEXT("p.RestrictConstraintCreation"), 0,
	TEXT("Nonzero: the editor may not create physics constraints (FPhysicsAssetUtils::CanCreateConstraints is false)."));
} // namespace

int32 FPhysicsAssetUtils::CreateNewBody(UPhysicsAsset* PhysAsset, FName InBodyName, const FPhysAssetCreateParams& Params)
{
	(void)Params;
	if (!PhysAsset || InBodyName.IsNone())
		return INDEX_NONE;
	const int32 Existing = PhysAsset->FindBodyIndex(InBodyName);
	if (Existing != INDEX_NONE)
		return Existing;
	USkeletalBodySetup* Body = NewObject<USkeletalBodySetup>(PhysAsset, NAME_None, RF_Transactional);
	Body->BoneName = InBodyName;
	const int32 Index = PhysAsset->SkeletalBodySetups.Add(Body);
	// The asset's index map has to follow the array, so it is rebuilt as soon as the array has
	// grown.
	PhysAsset->UpdateBodySetupIndexMap();
	return Index;
}

int32 FPhysicsAssetUtils::CreateNewConstraint(UPhysicsAsset* PhysAsset, FName InConstraintName,
											  UPhysicsConstraintTemplate* InConstraintSetup)
{
	// The restriction is tested before the lookup, so while it is on even the name of an existing
	// constraint gives INDEX_NONE.
	if (!PhysAsset || InConstraintName.IsNone() || !CanCreateConstraints())
		return INDEX_NONE;
	const int32 Existing = PhysAsset->FindConstraintIndex(InConstraintName);
	if (Existing != INDEX_NONE)
		return Existing;
	UPhysicsConstraintTemplate* Constraint = NewObject<UPhysicsConstraintTemplate>(PhysAsset, NAME_None, RF_Transactional);
	if (InConstraintSetup)
		Constraint->DefaultInstance = InConstraintSetup->DefaultInstance;
	// Set after the copy, which would otherwise overwrite it with the source's joint name.
	Constraint->DefaultInstance.JointName = InConstraintName;
	return PhysAsset->ConstraintSetup.Add(Constraint);
}

bool FPhysicsAssetUtils::CanCreateConstraints()
{
	// Read on each call, so a changed value applies from the next creation on.
	return CVarRestrictConstraintCreation.GetValueOnGameThread() == 0;
}
