/*
 * Puts a skeletal mesh on a component and keeps a component-space transform for each bone,
 * computed from the reference pose. SetSkeletalMeshAsset and PostLoad refill that array through
 * RefreshBoneTransforms, and GetBoneTransform reads it.
 */
#include "Components/SkeletalMeshComponent.h"

#include "AnimationRuntime.h"
#include "PhysicsEngine/PhysicsAsset.h"

USkeletalMeshComponent::USkeletalMeshComponent()
{
	bCanEverAffectNavigation = false;
}

void USkeletalMeshComponent::SetSkeletalMeshAsset(USkeletalMesh* NewMesh)
{
	if (SkeletalMeshAsset.Get() == NewMesh)
		return;
	SkeletalMeshAsset = NewMesh;
	RefreshBoneTransforms();
	MarkRenderStateDirty();
	RecreatePhysicsState();
}

UPhysicsAsset* USkeletalMeshComponent::GetPhysicsAsset() const
{
	// The override wins over the mesh's own asset; setting it to null brings the mesh's asset
	// back.
	if (PhysicsAssetOverride)
		return PhysicsAssetOverride;
	return SkeletalMeshAsset ? SkeletalMeshAsset->GetPhysicsAsset() : nullptr;
}

void USkeletalMeshComponent::SetPhysicsAsset(UPhysicsAsset* NewPhysicsAsset)
{
	PhysicsAssetOverride = NewPhysicsAsset;
	RecreatePhysicsState();
}

int32 USkeletalMeshComponent::GetBoneIndex(FName BoneName) const
{
	return SkeletalMeshAsset ? SkeletalMeshAsset->GetRefSkeleton().FindBoneIndex(BoneName) : INDEX_NONE;
}

FName USkeletalMeshComponent::GetBoneName(int32 BoneIndex) const
{
	return SkeletalMeshAsset && SkeletalMeshAsset->GetRefSkeleton().IsValidIndex(BoneIndex)
			   ? SkeletalMeshAsset->GetRefSkeleton().GetBoneName(BoneIndex)
			   : NAME_None;
}

FTransform USkeletalMeshComponent::GetBoneTransform(int32 BoneIndex) const
{
	// An invalid index, such as the INDEX_NONE that GetBoneIndex returns for a missing mesh,
	// yields the component's own transform.
	if (!ComponentSpaceTransforms.IsValidIndex(BoneIndex))
		return GetComponentTransform();
	return ComponentSpaceTransforms[BoneIndex] * GetComponentTransform();
}

void USkeletalMeshComponent::RefreshBoneTransforms()
{
	// Emptied first, so that removing the mesh leaves no transforms of the old one behind.
	ComponentSpaceTransforms.Reset();
	if (SkeletalMeshAsset)
		FAnimationRuntime::FillUpComponentSpaceTransforms(
			SkeletalMeshAsset->GetRefSkeleton(), SkeletalMeshAsset->GetRefSkeleton().GetRefBonePose(), ComponentSpaceTransforms);
}

void USkeletalMeshComponent::PostLoad()
{
	Super::PostLoad();
	RefreshBoneTransforms();
}
