#include "Engine/SkeletalMesh.h"

#include "AnimationRuntime.h"
#include "Animation/Skeleton.h"
#include "Engine/AssetUserDataArray.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

USkeletalMesh::USkeletalMesh() : ImportedModel(MakeUnique<FSkeletalMeshModel>()) {}

TW_IMPLEMENT_ASSET_USER_DATA(USkeletalMesh)

void USkeletalMesh::CalculateInvRefMatrices()
{
	TArray<FTransform> ComponentPose;
	FAnimationRuntime::FillUpComponentSpaceTransforms(RefSkeleton, RefSkeleton.GetRefBonePose(), ComponentPose);
	RefBasesInvMatrix.Reset();
	for (const FTransform& Transform : ComponentPose)
		RefBasesInvMatrix.Add(FMatrix44f(Transform.ToMatrixWithScale().Inverse()));
}

void USkeletalMesh::Build()
{
	TUniquePtr<FSkeletalMeshRenderData> NewData = MakeUnique<FSkeletalMeshRenderData>();
	for (const FSkeletalMeshLODModel& Model : ImportedModel->LODModels)
	{
		FSkeletalMeshLODRenderData& LOD = NewData->LODRenderData.AddDefaulted_GetRef();
		LOD.BuildFromLODModel(Model);
		const FPositionVertexBuffer& Positions = LOD.StaticVertexBuffers.PositionVertexBuffer;
		for (uint32 Vertex = 0; Vertex < Positions.GetNumVertices(); ++Vertex)
			NewData->Bounds += FVector(Positions.VertexPosition(Vertex));
	}
	RenderData = MoveTemp(NewData);
	CalculateInvRefMatrices();
}

// The skeleton and model travel as bytes in ModelBulkData only while the archive runs (see UStaticMesh::Serialize).
void USkeletalMesh::Serialize(FArchive& Ar)
{
	if (Ar.IsSaving())
	{
		ModelBulkData.Reset();
		FMemoryWriter Writer(ModelBulkData, Ar.IsPersistent());
		Writer << RefSkeleton << *ImportedModel;
	}
	Super::Serialize(Ar);
	if (Ar.IsLoading() && ModelBulkData.Num())
	{
		FReferenceSkeleton LoadedSkeleton;
		TUniquePtr<FSkeletalMeshModel> LoadedModel = MakeUnique<FSkeletalMeshModel>();
		FMemoryReader Reader(ModelBulkData, Ar.IsPersistent());
		Reader << LoadedSkeleton << *LoadedModel;
		if (Reader.IsError() || Reader.Tell() != Reader.TotalSize())
			Ar.SetError();
		else
		{
			RefSkeleton = MoveTemp(LoadedSkeleton);
			ImportedModel = MoveTemp(LoadedModel);
		}
	}
	ModelBulkData.Reset();
}

void USkeletalMesh::PostLoad()
{
	Super::PostLoad();
	Build();
}
