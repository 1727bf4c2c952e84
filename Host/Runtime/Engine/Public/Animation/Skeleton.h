// USkeleton: the bone hierarchy that skeletal meshes and animations share, with attached asset user data. Its
// reference skeleton is saved as bulk data.
#pragma once

#include "Engine/AssetUserData.h"
#include "Interfaces/Interface_AssetUserData.h"
#include "ReferenceSkeleton.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "Skeleton.generated.h"

class USkeletalMesh;

UCLASS()
class ENGINE_API USkeleton : public UObject, public IInterface_AssetUserData
{
	GENERATED_BODY()

public:
	const FReferenceSkeleton& GetReferenceSkeleton() const { return ReferenceSkeleton; }

	// Adds the mesh's bones that the skeleton lacks. An empty skeleton takes the mesh's whole reference skeleton;
	// otherwise every mesh bone the skeleton lacks must hang under a bone the skeleton has (by name), and is
	// appended after it. False (skeleton unchanged) for a null mesh, a mesh without bones, a mesh hierarchy
	// out of order, or a mesh whose root differs from the skeleton's.
	bool MergeAllBonesToBoneTree(const USkeletalMesh* InSkelMesh, bool bShowProgress = true);

	// IInterface_AssetUserData
	void AddAssetUserData(UAssetUserData* InUserData) override;
	UAssetUserData* GetAssetUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	void RemoveUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	const TArray<UAssetUserData*>* GetAssetUserDataArray() const override;

	void Serialize(FArchive& Ar) override;

	UPROPERTY(EditAnywhere, Instanced, Category = "Asset")
	TArray<TObjectPtr<UAssetUserData>> AssetUserData;

	// The saved form of the reference skeleton; filled only while an archive runs.
	UPROPERTY()
	TArray<uint8> SkeletonBulkData;

private:
	FReferenceSkeleton ReferenceSkeleton;
};
