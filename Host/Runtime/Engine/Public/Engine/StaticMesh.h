// UStaticMesh: a mesh asset with editable source models (mesh descriptions), render data built from them, material
// slots, a body setup for collision and attached asset user data.
//
// Source model i's mesh description is the editor-side source of render LOD i. Build() rebuilds every LOD that
// has a description; saving writes the descriptions as bulk data and loading restores them and rebuilds.
#pragma once

#include "Delegates/DelegateCombinations.h"
#include "Engine/AssetUserData.h"
#include "Interfaces/Interface_AssetUserData.h"
#include "MeshDescription.h"
#include "PhysicsEngine/BodySetup.h"
#include "StaticMeshResources.h"
#include "Templates/UniquePtr.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "StaticMesh.generated.h"

USTRUCT()
struct ENGINE_API FMeshBuildSettings
{
	GENERATED_BODY()

	// Per-axis scale applied to the source positions when building.
	UPROPERTY(EditAnywhere, Category = "Build")
	FVector BuildScale3D = FVector::OneVector;

	// Store UVs as two floats instead of two half floats.
	UPROPERTY(EditAnywhere, Category = "Build")
	bool bUseFullPrecisionUVs = false;

	UPROPERTY(EditAnywhere, Category = "Build")
	bool bRecomputeNormals = false;
};

USTRUCT()
struct ENGINE_API FStaticMeshSourceModel
{
	GENERATED_BODY()

	FStaticMeshSourceModel() = default;
	FStaticMeshSourceModel(const FStaticMeshSourceModel& Other);
	FStaticMeshSourceModel& operator=(const FStaticMeshSourceModel& Other);
	FStaticMeshSourceModel(FStaticMeshSourceModel&&) = default;
	FStaticMeshSourceModel& operator=(FStaticMeshSourceModel&&) = default;

	UPROPERTY(EditAnywhere, Category = "Build")
	FMeshBuildSettings BuildSettings;

	// The saved form of the mesh description (bulk data); written on save, read back on load.
	UPROPERTY()
	TArray<uint8> MeshDescriptionBulkData;

	// Null when this LOD has no source geometry.
	TUniquePtr<FMeshDescription> MeshDescription;
};

USTRUCT()
struct ENGINE_API FStaticMaterial
{
	GENERATED_BODY()

	FStaticMaterial() = default;
	FStaticMaterial(FName InMaterialSlotName, FName InImportedMaterialSlotName)
		: MaterialSlotName(InMaterialSlotName), ImportedMaterialSlotName(InImportedMaterialSlotName)
	{
	}
	bool operator==(const FStaticMaterial& Other) const
	{
		return MaterialSlotName == Other.MaterialSlotName && ImportedMaterialSlotName == Other.ImportedMaterialSlotName;
	}

	UPROPERTY(EditAnywhere, Category = "Material")
	FName MaterialSlotName;

	// The slot name the source file gave; polygon groups refer to slots by it.
	UPROPERTY(VisibleAnywhere, Category = "Material")
	FName ImportedMaterialSlotName;
};

USTRUCT()
struct ENGINE_API FMeshNaniteSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Nanite")
	bool bEnabled = false;
};

enum class EStaticMeshAsyncProperties : uint32
{
	None = 0,
	RenderData = 1u << 0,
	BodySetup = 1u << 1,
	StaticMaterials = 1u << 2,
	All = 0xffffffffu,
};

UCLASS()
class ENGINE_API UStaticMesh : public UObject, public IInterface_AssetUserData
{
	GENERATED_BODY()

public:
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnMeshChanged, UStaticMesh*);

	int32 GetNumSourceModels() const { return SourceModels.Num(); }
	FStaticMeshSourceModel& GetSourceModel(int32 Index) { return SourceModels[Index]; }
	const FStaticMeshSourceModel& GetSourceModel(int32 Index) const { return SourceModels[Index]; }
	TArray<FStaticMeshSourceModel>& GetSourceModels() { return SourceModels; }
	FStaticMeshSourceModel& AddSourceModel()
	{
		const int32 Index = SourceModels.AddDefaulted();
		return SourceModels[Index];
	}
	void SetNumSourceModels(int32 Num) { SourceModels.SetNum(Num); }

	// The source geometry of LOD, or null when the LOD does not exist or has none.
	FMeshDescription* GetMeshDescription(int32 LODIndex) const;
	// A new, empty description with the Static Mesh attributes registered, replacing any earlier one; the source
	// models grow to LODIndex + 1 when needed.
	FMeshDescription* CreateMeshDescription(int32 LODIndex);
	FMeshDescription* CreateMeshDescription(int32 LODIndex, FMeshDescription InMeshDescription);
	// Accepts the edited description; Build() turns it into render data. Returns false for a LOD without one.
	bool CommitMeshDescription(int32 LODIndex);
	void ClearMeshDescription(int32 LODIndex);

	// Rebuilds render data and bounds from the source models and broadcasts OnMeshChanged. Render LOD i is built
	// from source model i, up to the first model without a description; errors (none so far) go to OutErrors.
	void Build(bool bInSilent = false, TArray<FText>* OutErrors = nullptr);
	FStaticMeshRenderData* GetRenderData() const { return RenderData.Get(); }
	void SetRenderData(TUniquePtr<FStaticMeshRenderData>&& InRenderData) { RenderData = MoveTemp(InRenderData); }
	int32 GetNumLODs() const { return RenderData ? RenderData->LODResources.Num() : 0; }
	FBox GetBoundingBox() const { return RenderData ? RenderData->Bounds : FBox(ForceInit); }

	TArray<FStaticMaterial>& GetStaticMaterials() { return StaticMaterials; }
	const TArray<FStaticMaterial>& GetStaticMaterials() const { return StaticMaterials; }
	void SetStaticMaterials(const TArray<FStaticMaterial>& InMaterials) { StaticMaterials = InMaterials; }

	int32 GetLODForCollision() const { return LODForCollision; }
	void SetLODForCollision(int32 InLOD) { LODForCollision = InLOD; }
	bool IsNaniteEnabled() const { return NaniteSettings.bEnabled; }

	UBodySetup* GetBodySetup() const { return BodySetup; }
	void SetBodySetup(UBodySetup* InBodySetup) { BodySetup = InBodySetup; }
	// Creates the body setup (outer: this mesh) when missing.
	void CreateBodySetup();
	// Rebuilds the navigation collision; the host has no navigation data, so this only counts the rebuilds.
	void CreateNavCollision(bool bIsUpdate = false);
	int32 GetNavCollisionBuildCount() const { return NavCollisionBuildCount; }
	// Property access in the host is synchronous: nothing is ever held by a build.
	void WaitUntilAsyncPropertyReleased(EStaticMeshAsyncProperties Properties = EStaticMeshAsyncProperties::All) const
	{
		(void)Properties;
	}

	FOnMeshChanged& GetOnMeshChanged() { return OnMeshChanged; }
	FOnMeshChanged OnMeshChanged;

	// IInterface_AssetUserData
	void AddAssetUserData(UAssetUserData* InUserData) override;
	UAssetUserData* GetAssetUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	void RemoveUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	const TArray<UAssetUserData*>* GetAssetUserDataArray() const override;

	// UObject
	void Serialize(FArchive& Ar) override;
	void PostLoad() override;
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
	// An edit without a named property: rebuilds and notifies as PostEditChangeProperty does.
	void PostEditChange();

	UPROPERTY(EditAnywhere, Category = "StaticMesh")
	TArray<FStaticMeshSourceModel> SourceModels;

	UPROPERTY(EditAnywhere, Category = "StaticMesh")
	TArray<FStaticMaterial> StaticMaterials;

	// The LOD whose triangles serve as complex collision.
	UPROPERTY(EditAnywhere, Category = "Collision")
	int32 LODForCollision = 0;

	UPROPERTY(EditAnywhere, Category = "Nanite")
	FMeshNaniteSettings NaniteSettings;

	UPROPERTY(EditAnywhere, Instanced, Category = "Collision")
	TObjectPtr<UBodySetup> BodySetup;

	UPROPERTY(EditAnywhere, Instanced, Category = "StaticMesh")
	TArray<TObjectPtr<UAssetUserData>> AssetUserData;

private:
	TUniquePtr<FStaticMeshRenderData> RenderData;
	int32 NavCollisionBuildCount = 0;
};
