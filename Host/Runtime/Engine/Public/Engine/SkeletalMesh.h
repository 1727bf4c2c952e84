// USkeletalMesh: a skinned mesh asset: a reference skeleton, the imported model (per LOD the sections of soft skin
// vertices with their bone weights), render data built from it, material slots, its USkeleton, the Physics Asset
// that holds its bodies, and attached asset user data.
//
// A LOD's imported model comes from the import build (FSkeletalMeshImportBuilder) or from a mesh description: stored with
// CreateMeshDescription and built into the LOD's model by CommitMeshDescription. Build() rebuilds the render data
// from the imported model; saving writes the reference skeleton and the imported model as bulk data (stored mesh
// descriptions are not saved), and loading restores them and rebuilds.
#pragma once

#include "Engine/AssetUserData.h"
#include "Interfaces/Interface_AssetUserData.h"
#include "Math/Matrix.h"
#include "MeshDescription.h"
#include "ReferenceSkeleton.h"
#include "Rendering/SkeletalMeshModel.h"
#include "Rendering/SkeletalMeshRenderData.h"
#include "Templates/UniquePtr.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "SkeletalMesh.generated.h"

class UPhysicsAsset;
class USkeleton;

USTRUCT()
struct ENGINE_API FSkeletalMaterial
{
	GENERATED_BODY()

	FSkeletalMaterial() = default;
	FSkeletalMaterial(FName InMaterialSlotName, FName InImportedMaterialSlotName)
		: MaterialSlotName(InMaterialSlotName), ImportedMaterialSlotName(InImportedMaterialSlotName)
	{
	}
	bool operator==(const FSkeletalMaterial& Other) const
	{
		return MaterialSlotName == Other.MaterialSlotName && ImportedMaterialSlotName == Other.ImportedMaterialSlotName;
	}

	UPROPERTY(EditAnywhere, Category = "Material")
	FName MaterialSlotName;

	// The slot name the source file gave.
	UPROPERTY(VisibleAnywhere, Category = "Material")
	FName ImportedMaterialSlotName;
};

USTRUCT()
struct ENGINE_API FSkeletalMeshBuildSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "BuildSettings")
	bool bRecomputeNormals = true;

	UPROPERTY(EditAnywhere, Category = "BuildSettings")
	bool bRecomputeTangents = true;

	UPROPERTY(EditAnywhere, Category = "BuildSettings")
	bool bUseMikkTSpace = true;
};

USTRUCT()
struct ENGINE_API FSkeletalMeshOptimizationSettings
{
	GENERATED_BODY()

	// [0..1] Share of the triangles a reduced LOD keeps.
	UPROPERTY(EditAnywhere, Category = "ReductionSettings")
	float NumOfTrianglesPercentage = 1.0f;

	// [0..1] Share of the vertices a reduced LOD keeps.
	UPROPERTY(EditAnywhere, Category = "ReductionSettings")
	float NumOfVertPercentage = 1.0f;

	UPROPERTY(EditAnywhere, Category = "ReductionSettings")
	float MaxDeviationPercentage = 0.0f;
};

USTRUCT()
struct ENGINE_API FSkeletalMeshLODInfo
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "SkeletalMeshLODInfo")
	FSkeletalMeshBuildSettings BuildSettings;

	UPROPERTY(EditAnywhere, Category = "SkeletalMeshLODInfo")
	FSkeletalMeshOptimizationSettings ReductionSettings;
};

UCLASS()
class ENGINE_API USkeletalMesh : public UObject, public IInterface_AssetUserData
{
	GENERATED_BODY()

public:
	USkeletalMesh();

	USkeleton* GetSkeleton() const { return Skeleton; }
	void SetSkeleton(USkeleton* InSkeleton) { Skeleton = InSkeleton; }
	UPhysicsAsset* GetPhysicsAsset() const { return PhysicsAsset; }
	void SetPhysicsAsset(UPhysicsAsset* InPhysicsAsset) { PhysicsAsset = InPhysicsAsset; }

	FReferenceSkeleton& GetRefSkeleton() { return RefSkeleton; }
	const FReferenceSkeleton& GetRefSkeleton() const { return RefSkeleton; }
	// Never null.
	FSkeletalMeshModel* GetImportedModel() const { return ImportedModel.Get(); }
	// Null before the first Build.
	FSkeletalMeshRenderData* GetResourceForRendering() const { return RenderData.Get(); }

	TArray<FSkeletalMaterial>& GetMaterials() { return Materials; }
	const TArray<FSkeletalMaterial>& GetMaterials() const { return Materials; }
	void SetMaterials(const TArray<FSkeletalMaterial>& InMaterials) { Materials = InMaterials; }

	int32 GetLODNum() const { return LODInfo.Num(); }
	FSkeletalMeshLODInfo* GetLODInfo(int32 Index) { return LODInfo.IsValidIndex(Index) ? &LODInfo[Index] : nullptr; }
	const FSkeletalMeshLODInfo* GetLODInfo(int32 Index) const { return LODInfo.IsValidIndex(Index) ? &LODInfo[Index] : nullptr; }
	FSkeletalMeshLODInfo& AddLODInfo() { return LODInfo.AddDefaulted_GetRef(); }

	struct FCommitMeshDescriptionParams
	{
		// Marks the mesh's package dirty when the commit succeeds.
		bool bMarkPackageDirty = true;
	};

	// Stores InMeshDescription (moved in) as the source of LOD InLODIndex, replacing the one stored before, and
	// returns it; null when the mesh has no such LOD (see AddLODInfo).
	FMeshDescription* CreateMeshDescription(const int32 InLODIndex, FMeshDescription&& InMeshDescription);
	// Builds the stored description of LOD InLODIndex (a skeletal mesh description, see FSkeletalMeshAttributes,
	// whose skin weights index the reference skeleton) into that LOD's imported model, with the checks and the
	// weight normalisation of FSkeletalMeshImportBuilder::BuildModel; Build() then makes its render data. The LODs before
	// it must have models. False with the reason logged as an error, and the mesh unchanged, for bad input, a LOD
	// without a stored description, or an earlier LOD without a model.
	bool CommitMeshDescription(const int32 InLODIndex, const FCommitMeshDescriptionParams& InParams);

	// The inverse component-space reference pose of every bone (the bind matrices), from CalculateInvRefMatrices.
	const TArray<FMatrix44f>& GetRefBasesInvMatrix() const { return RefBasesInvMatrix; }
	void CalculateInvRefMatrices();

	// Rebuilds the render data from the imported model (one render LOD per LOD model) and the inverse reference
	// matrices.
	void Build();
	FBox GetBounds() const { return RenderData ? RenderData->Bounds : FBox(ForceInit); }

	// IInterface_AssetUserData
	void AddAssetUserData(UAssetUserData* InUserData) override;
	UAssetUserData* GetAssetUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	void RemoveUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	const TArray<UAssetUserData*>* GetAssetUserDataArray() const override;

	// UObject
	void Serialize(FArchive& Ar) override;
	void PostLoad() override;

	UPROPERTY(EditAnywhere, Category = "Mesh")
	TObjectPtr<USkeleton> Skeleton;

	UPROPERTY(EditAnywhere, Category = "Physics")
	TObjectPtr<UPhysicsAsset> PhysicsAsset;

	UPROPERTY(EditAnywhere, Category = "Material")
	TArray<FSkeletalMaterial> Materials;

	UPROPERTY(EditAnywhere, Category = "LODSettings")
	TArray<FSkeletalMeshLODInfo> LODInfo;

	UPROPERTY(EditAnywhere, Instanced, Category = "Asset")
	TArray<TObjectPtr<UAssetUserData>> AssetUserData;

	// The saved form of the reference skeleton and the imported model; filled only while an archive runs.
	UPROPERTY()
	TArray<uint8> ModelBulkData;

private:
	FReferenceSkeleton RefSkeleton;
	TUniquePtr<FSkeletalMeshModel> ImportedModel;
	TUniquePtr<FSkeletalMeshRenderData> RenderData;
	// Per LOD, the description CreateMeshDescription stored (null where none was).
	TArray<TUniquePtr<FMeshDescription>> MeshDescriptions;
	TArray<FMatrix44f> RefBasesInvMatrix;
};
