// USkeletalMeshComponent: shows a Skeletal Mesh in its reference pose and collides with the mesh's Physics Asset
// (or its own override). The host has no animation, so the pose is always the reference pose.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "Engine/SkeletalMesh.h"
#include "SkeletalMeshComponent.generated.h"

class UPhysicsAsset;

UCLASS()
class ENGINE_API USkeletalMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	// Skinned meshes never affect navigation by default.
	USkeletalMeshComponent();
	// Refreshes the pose, render and physics state; does nothing when the mesh is already set.
	void SetSkeletalMeshAsset(USkeletalMesh* NewMesh);
	// SetSkeletalMeshAsset; the pose is always re-initialised to the reference pose.
	void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true)
	{
		(void)bReinitPose;
		SetSkeletalMeshAsset(NewMesh);
	}
	// Every pose here is the reference pose; the flag is kept for callers and saved with the component.
	void SetForceRefPose(bool bNewForceRefPose) { bForceRefpose = bNewForceRefPose; }
	USkeletalMesh* GetSkeletalMeshAsset() const { return SkeletalMeshAsset; }
	// The override when set, else the mesh's Physics Asset; null without either.
	UPhysicsAsset* GetPhysicsAsset() const;
	void SetPhysicsAsset(UPhysicsAsset* NewPhysicsAsset);

	int32 GetNumBones() const { return ComponentSpaceTransforms.Num(); }
	// INDEX_NONE without a mesh or a bone of that name.
	int32 GetBoneIndex(FName BoneName) const;
	FName GetBoneName(int32 BoneIndex) const;
	// The reference pose of every bone in component space.
	const TArray<FTransform>& GetComponentSpaceTransforms() const { return ComponentSpaceTransforms; }
	// Bone BoneIndex in world space; the component transform for an invalid index.
	FTransform GetBoneTransform(int32 BoneIndex) const;
	// Recomputes the component-space pose from the mesh's reference skeleton.
	void RefreshBoneTransforms();

	void PostLoad() override;
	FPrimitiveSceneProxy* CreateSceneProxy() override;

	UPROPERTY(EditAnywhere, Category = "Mesh")
	TObjectPtr<USkeletalMesh> SkeletalMeshAsset;

	UPROPERTY(EditAnywhere, Category = "Physics")
	TObjectPtr<UPhysicsAsset> PhysicsAssetOverride;

	UPROPERTY(EditAnywhere, Category = "Animation")
	bool bForceRefpose = false;

private:
	TArray<FTransform> ComponentSpaceTransforms;
};
