// UPhysicsAsset: the bodies and constraints of a skeletal mesh: one USkeletalBodySetup per bone that has a body
// (found by the bone's name), and the joints between them, in the order they were added; with attached asset user
// data.
#pragma once

#include "Engine/AssetUserData.h"
#include "Interfaces/Interface_AssetUserData.h"
#include "PhysicsEngine/PhysicsConstraintTemplate.h"
#include "PhysicsEngine/SkeletalBodySetup.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPtr.h"
#include "PhysicsAsset.generated.h"

class USkeletalMesh;

UCLASS()
class ENGINE_API UPhysicsAsset : public UObject, public IInterface_AssetUserData
{
	GENERATED_BODY()

public:
	// The index in SkeletalBodySetups of the body of the bone, or INDEX_NONE. Uses the index map, so call
	// UpdateBodySetupIndexMap after editing SkeletalBodySetups directly.
	int32 FindBodyIndex(FName BodyName) const;
	// The body of the bone, or of its nearest ancestor that has one, for bone BoneIndex of Mesh's reference
	// skeleton; INDEX_NONE when no bone up the chain has a body.
	int32 FindControllingBodyIndex(const USkeletalMesh* Mesh, int32 BoneIndex) const;
	// The constraint whose JointName is ConstraintName, or INDEX_NONE.
	int32 FindConstraintIndex(FName ConstraintName) const;
	// The constraint between the two bones (in either order), or INDEX_NONE.
	int32 FindConstraintIndex(FName Bone1Name, FName Bone2Name) const;
	// Rebuilds the bone name -> body index map from SkeletalBodySetups (null entries are skipped).
	void UpdateBodySetupIndexMap();

	USkeletalMesh* GetPreviewMesh() const;
	void SetPreviewMesh(USkeletalMesh* PreviewMesh);

	// IInterface_AssetUserData
	void AddAssetUserData(UAssetUserData* InUserData) override;
	UAssetUserData* GetAssetUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	void RemoveUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	const TArray<UAssetUserData*>* GetAssetUserDataArray() const override;

	void PostLoad() override;
	// Undo and redo restore SkeletalBodySetups; the index map follows them.
	void PostEditUndo() override;

	UPROPERTY(EditAnywhere, Instanced, Category = "Physics")
	TArray<TObjectPtr<USkeletalBodySetup>> SkeletalBodySetups;

	UPROPERTY(EditAnywhere, Instanced, Category = "Physics")
	TArray<TObjectPtr<UPhysicsConstraintTemplate>> ConstraintSetup;

	UPROPERTY(EditAnywhere, Category = "Physics")
	TSoftObjectPtr<USkeletalMesh> PreviewSkeletalMesh;

	UPROPERTY(EditAnywhere, Instanced, Category = "Asset")
	TArray<TObjectPtr<UAssetUserData>> AssetUserData;

private:
	TMap<FName, int32> BodySetupIndexMap;
};
