/*
 * Holds a skeletal mesh's source data and derives its render data. CreateMeshDescription stores a
 * description for a LOD, CommitMeshDescription turns it into a LOD model, and Build makes render
 * buffers, bounds and inverse reference matrices from the models. Committing does not call Build,
 * so the render data stays as it was until Build runs; after loading, PostLoad does that.
 */
#include "Engine/SkeletalMesh.h"

#include "AnimationRuntime.h"
#include "Animation/Skeleton.h"
#include "Engine/AssetUserDataArray.h"
#include "Import/SkeletalMeshImportBuilder.h"
#include "Logging/LogMacros.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

DEFINE_LOG_CATEGORY_STATIC(LogSkeletalMesh, Log, All);

// The model exists from construction on, so the methods below dereference it without a null check.
USkeletalMesh::USkeletalMesh() : ImportedModel(MakeUnique<FSkeletalMeshModel>()) {}

FMeshDescription* USkeletalMesh::CreateMeshDescription(const int32 InLODIndex, FMeshDescription&& InMeshDescription)
{
	// The LOD needs an entry in LODInfo before it can take a description.
	if (!LODInfo.IsValidIndex(InLODIndex))
		return nullptr;
	if (MeshDescriptions.Num() <= InLODIndex)
		MeshDescriptions.SetNum(InLODIndex + 1);
	// This frees any earlier description of the LOD, so pointers returned for it before become
	// invalid.
	MeshDescriptions[InLODIndex] = MakeUnique<FMeshDescription>(MoveTemp(InMeshDescription));
	return MeshDescriptions[InLODIndex].Get();
}

bool USkeletalMesh::CommitMeshDescription(const int32 InLODIndex, const FCommitMeshDescriptionParams& InParams)
{
	FString Error;
	// Built in a local, so a failed build leaves the LOD's present model alone.
	FSkeletalMeshLODModel Model;
	TArray<FSkeletalMeshLODModel>& Models = ImportedModel->LODModels;
	bool bBuilt = false;
	if (!MeshDescriptions.IsValidIndex(InLODIndex) || !MeshDescriptions[InLODIndex])
		Error = TEXT("the LOD has no mesh description to commit.");
	else if (InLODIndex > Models.Num())
		Error = FString::Printf(TEXT("LOD %d has no model to build on."), Models.Num());
	else
		bBuilt = FSkeletalMeshImportBuilder::BuildModel(*MeshDescriptions[InLODIndex], RefSkeleton, Model, Error);
	if (!bBuilt)
	{
		UE_LOG(LogSkeletalMesh, Error, TEXT("Could not commit the mesh description of LOD %d of '%s': %s"), InLODIndex,
			   *GetPathName(), *Error);
		return false;
	}
	// Models are kept without gaps. With two models, LOD 0 or 1 is replaced and LOD 2 appended,
	// while LOD 3 was refused above.
	if (InLODIndex == Models.Num())
		Models.Add(MoveTemp(Model));
	else
		Models[InLODIndex] = MoveTemp(Model);
	if (InParams.bMarkPackageDirty)
		MarkPackageDirty();
	return true;
}

TW_IMPLEMENT_ASSET_USER_DATA(USkeletalMesh)

void USkeletalMesh::CalculateInvRefMatrices()
{
	TArray<FTransform> ComponentPose;
	// Reference poses are relative to the parent bone, so they are accumulated before inverting:
	// an unrotated bone at X 10 under a root at X 5 sits at 15, and its inverse moves by -15.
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
		// The bounds grow over the vertices of every LOD, not just the first.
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
		// Read into temporaries, so damaged bytes never replace the present skeleton or model.
		FReferenceSkeleton LoadedSkeleton;
		TUniquePtr<FSkeletalMeshModel> LoadedModel = MakeUnique<FSkeletalMeshModel>();
		FMemoryReader Reader(ModelBulkData, Ar.IsPersistent());
		Reader << LoadedSkeleton << *LoadedModel;
		// Bytes left over after reading count as damage just like a read error, and either one
		// fails the outer archive.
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
