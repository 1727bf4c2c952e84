/*
 * Answers name lookups over an asset's bodies and constraints. Body lookups go through
 * BodySetupIndexMap, which is rebuilt from SkeletalBodySetups after load and after undo; other
 * code that changes that array must call UpdateBodySetupIndexMap, or the stored indices go stale.
 * Constraint lookups scan ConstraintSetup and need no map.
 */
#include "PhysicsEngine/PhysicsAsset.h"

#include "Engine/AssetUserDataArray.h"
#include "Engine/SkeletalMesh.h"

TW_IMPLEMENT_ASSET_USER_DATA(UPhysicsAsset)

int32 UPhysicsAsset::FindBodyIndex(FName BodyName) const
{
	const int32* Index = BodySetupIndexMap.Find(BodyName);
	return Index ? *Index : INDEX_NONE;
}

// Climbs from the bone towards the root and returns the first body met, the bone's own included.
// With bodies on bones 0 and 2 and the chain 4, 2, 0, bone 4 yields the body of bone 2.
int32 UPhysicsAsset::FindControllingBodyIndex(const USkeletalMesh* Mesh, int32 BoneIndex) const
{
	if (!Mesh)
		return INDEX_NONE;
	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	// Parents precede their children in a valid hierarchy; the walk stops at one that does not.
	while (Skeleton.IsValidIndex(BoneIndex))
	{
		const int32 Body = FindBodyIndex(Skeleton.GetBoneName(BoneIndex));
		if (Body != INDEX_NONE)
			return Body;
		const int32 Parent = Skeleton.GetParentIndex(BoneIndex);
		if (Parent >= BoneIndex)
			break;
		BoneIndex = Parent;
	}
	return INDEX_NONE;
}

int32 UPhysicsAsset::FindConstraintIndex(FName ConstraintName) const
{
	for (int32 Index = 0; Index < ConstraintSetup.Num(); ++Index)
		if (ConstraintSetup[Index] && ConstraintSetup[Index]->DefaultInstance.JointName == ConstraintName)
			return Index;
	return INDEX_NONE;
}

int32 UPhysicsAsset::FindConstraintIndex(FName Bone1Name, FName Bone2Name) const
{
	for (int32 Index = 0; Index < ConstraintSetup.Num(); ++Index)
	{
		if (!ConstraintSetup[Index])
			continue;
		const FConstraintInstance& Instance = ConstraintSetup[Index]->DefaultInstance;
		// The two bones match in either order.
		if ((Instance.ConstraintBone1 == Bone1Name && Instance.ConstraintBone2 == Bone2Name) ||
			(Instance.ConstraintBone1 == Bone2Name && Instance.ConstraintBone2 == Bone1Name))
			return Index;
	}
	return INDEX_NONE;
}

void UPhysicsAsset::UpdateBodySetupIndexMap()
{
	// Null slots are skipped but still counted, so the stored values index SkeletalBodySetups
	// directly. The first body of a name wins.
	BodySetupIndexMap.Empty();
	for (int32 Index = 0; Index < SkeletalBodySetups.Num(); ++Index)
		if (SkeletalBodySetups[Index] && !BodySetupIndexMap.Contains(SkeletalBodySetups[Index]->BoneName))
			BodySetupIndexMap.Add(SkeletalBodySetups[Index]->BoneName, Index);
}

USkeletalMesh* UPhysicsAsset::GetPreviewMesh() const
{
	return PreviewSkeletalMesh.LoadSynchronous();
}

void UPhysicsAsset::SetPreviewMesh(USkeletalMesh* PreviewMesh)
{
	PreviewSkeletalMesh = PreviewMesh;
}

void UPhysicsAsset::PostLoad()
{
	Super::PostLoad();
	UpdateBodySetupIndexMap();
}

void UPhysicsAsset::PostEditUndo()
{
	Super::PostEditUndo();
	UpdateBodySetupIndexMap();
}
