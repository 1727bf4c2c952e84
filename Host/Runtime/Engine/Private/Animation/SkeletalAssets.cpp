/*
 * Expands the asset user data macro for three skeletal asset classes.
 */
#include "Animation/Skeleton.h"
#include "Engine/AssetUserDataArray.h"
#include "Engine/SkeletalMesh.h"
#include "PhysicsEngine/PhysicsAsset.h"

TW_IMPLEMENT_ASSET_USER_DATA(USkeletalMesh)
TW_IMPLEMENT_ASSET_USER_DATA(USkeleton)
TW_IMPLEMENT_ASSET_USER_DATA(UPhysicsAsset)
