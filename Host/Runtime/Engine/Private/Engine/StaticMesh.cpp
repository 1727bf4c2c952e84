#include "Engine/StaticMesh.h"

#include "Engine/AssetUserDataArray.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "StaticMeshAttributes.h"
#include "Math/NumericLimits.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "Logging/LogMacros.h"

#include <cmath>
#include <limits>

DEFINE_LOG_CATEGORY_STATIC(LogStaticMesh, Log, All);

namespace
{
// Source models a mesh keeps, one per LOD: the engine's MAX_STATIC_MESH_LODS.
constexpr int32 MaxSourceModels = 8;
} // namespace

FStaticMeshSourceModel::FStaticMeshSourceModel(const FStaticMeshSourceModel& Other)
{
	*this = Other;
}

FStaticMeshSourceModel& FStaticMeshSourceModel::operator=(const FStaticMeshSourceModel& Other)
{
	if (this != &Other)
	{
		BuildSettings = Other.BuildSettings;
		MeshDescriptionBulkData = Other.MeshDescriptionBulkData;
		MeshDescription = Other.MeshDescription ? MakeUnique<FMeshDescription>(*Other.MeshDescription) : nullptr;
	}
	return *this;
}

FMeshDescription* UStaticMesh::GetMeshDescription(int32 LODIndex) const
{
	return SourceModels.IsValidIndex(LODIndex) ? SourceModels[LODIndex].MeshDescription.Get() : nullptr;
}

FMeshDescription* UStaticMesh::CreateMeshDescription(int32 LODIndex)
{
	FMeshDescription Empty;
	FStaticMeshAttributes(Empty).Register();
	return CreateMeshDescription(LODIndex, MoveTemp(Empty));
}

FMeshDescription* UStaticMesh::CreateMeshDescription(int32 LODIndex, FMeshDescription InMeshDescription)
{
	check(LODIndex >= 0);
	if (SourceModels.Num() <= LODIndex)
		SourceModels.SetNum(LODIndex + 1);
	SourceModels[LODIndex].MeshDescription = MakeUnique<FMeshDescription>(MoveTemp(InMeshDescription));
	return SourceModels[LODIndex].MeshDescription.Get();
}

bool UStaticMesh::CommitMeshDescription(int32 LODIndex)
{
	return GetMeshDescription(LODIndex) != nullptr;
}

void UStaticMesh::ClearMeshDescription(int32 LODIndex)
{
	if (SourceModels.IsValidIndex(LODIndex))
		SourceModels[LODIndex].MeshDescription.Reset();
}

namespace
{
int32 FindMaterialIndex(const TArray<FStaticMaterial>& Materials, const FName& SlotName)
{
	for (int32 Index = 0; Index < Materials.Num(); ++Index)
		if (Materials[Index].ImportedMaterialSlotName == SlotName || Materials[Index].MaterialSlotName == SlotName)
			return Index;
	return 0;
}

// One render vertex per vertex instance (in id order) and one section per polygon group that has triangles (in
// group id order), the section's triangles in triangle id order.
void BuildLOD(const FMeshDescription& Mesh, const FMeshBuildSettings& Settings, const TArray<FStaticMaterial>& Materials,
			  FStaticMeshLODResources& OutLOD, FBox& InOutBounds)
{
	const TVertexAttributesConstRef<FVector3f> Positions =
		Mesh.VertexAttributes().GetAttributesRef<FVector3f>(MeshAttribute::Vertex::Position);
	const TVertexInstanceAttributesConstRef<FVector2f> UVs =
		Mesh.VertexInstanceAttributes().GetAttributesRef<FVector2f>(MeshAttribute::VertexInstance::TextureCoordinate);
	const TVertexInstanceAttributesConstRef<FVector3f> Normals =
		Mesh.VertexInstanceAttributes().GetAttributesRef<FVector3f>(MeshAttribute::VertexInstance::Normal);
	const TPolygonGroupAttributesConstRef<FName> SlotNames =
		Mesh.PolygonGroupAttributes().GetAttributesRef<FName>(MeshAttribute::PolygonGroup::ImportedMaterialSlotName);
	const FVector3f Scale(Settings.BuildScale3D);
	const int32 NumTexCoords = UVs.IsValid() ? UVs.GetNumChannels() : 0;

	TArray<int32> RenderIndexOfInstance;
	RenderIndexOfInstance.Init(INDEX_NONE, Mesh.VertexInstances().GetArraySize());
	TArray<FVector3f> RenderPositions, RenderNormals;
	TArray<FVector2f> RenderUVs;
	RenderPositions.Reserve(Mesh.GetNumVertexInstances());
	RenderNormals.Reserve(Mesh.GetNumVertexInstances());
	RenderUVs.Reserve(Mesh.GetNumVertexInstances() * NumTexCoords);
	for (const FVertexInstanceID Instance : Mesh.VertexInstances().GetElementIDs())
	{
		RenderIndexOfInstance[Instance] = RenderPositions.Num();
		const FVector3f Position =
			(Positions.IsValid() ? Positions[Mesh.GetVertexInstanceVertex(Instance)] : FVector3f::ZeroVector) * Scale;
		RenderPositions.Add(Position);
		InOutBounds += FVector(Position);
		RenderNormals.Add(Normals.IsValid() ? Normals[Instance] : FVector3f::ZeroVector);
		for (int32 Channel = 0; Channel < NumTexCoords; ++Channel)
			RenderUVs.Add(UVs.Get(Instance, Channel));
	}

	TArray<TArray<FTriangleID>> TrianglesOfGroup;
	TrianglesOfGroup.SetNum(Mesh.PolygonGroups().GetArraySize());
	for (const FTriangleID Triangle : Mesh.Triangles().GetElementIDs())
		TrianglesOfGroup[Mesh.GetTrianglePolygonGroup(Triangle)].Add(Triangle);
	TArray<uint32> Indices;
	Indices.Reserve(3 * Mesh.GetNumTriangles());
	for (const FPolygonGroupID Group : Mesh.PolygonGroups().GetElementIDs())
	{
		if (TrianglesOfGroup[Group].Num() == 0)
			continue;
		FStaticMeshSection Section;
		Section.MaterialIndex = SlotNames.IsValid() ? FindMaterialIndex(Materials, SlotNames[Group]) : 0;
		Section.FirstIndex = static_cast<uint32>(Indices.Num());
		Section.NumTriangles = static_cast<uint32>(TrianglesOfGroup[Group].Num());
		Section.MinVertexIndex = TNumericLimits<uint32>::Max();
		for (const FTriangleID Triangle : TrianglesOfGroup[Group])
			for (const FVertexInstanceID Instance : Mesh.GetTriangleVertexInstances(Triangle))
			{
				const uint32 RenderIndex = static_cast<uint32>(RenderIndexOfInstance[Instance]);
				Indices.Add(RenderIndex);
				Section.MinVertexIndex = FMath::Min(Section.MinVertexIndex, RenderIndex);
				Section.MaxVertexIndex = FMath::Max(Section.MaxVertexIndex, RenderIndex);
			}
		OutLOD.Sections.Add(Section);
	}
	OutLOD.VertexBuffers.PositionVertexBuffer.Init(RenderPositions);
	OutLOD.VertexBuffers.StaticMeshVertexBuffer.Init(RenderPositions.Num(), NumTexCoords, Settings.bUseFullPrecisionUVs,
													 RenderNormals, RenderUVs);
	OutLOD.IndexBuffer.SetIndices(Indices, EIndexBufferStride::AutoDetect);
}
} // namespace

void UStaticMesh::Build(bool bInSilent, TArray<FText>* OutErrors)
{
	(void)bInSilent;
	(void)OutErrors;
	TUniquePtr<FStaticMeshRenderData> NewData = MakeUnique<FStaticMeshRenderData>();
	// Render LOD i comes from source model i, so the build stops at the first model without a description.
	for (const FStaticMeshSourceModel& Model : SourceModels)
	{
		if (!Model.MeshDescription)
			break;
		const int32 LODIndex = NewData->LODResources.AddDefaulted();
		BuildLOD(*Model.MeshDescription, Model.BuildSettings, StaticMaterials, NewData->LODResources[LODIndex], NewData->Bounds);
	}
	RenderData = MoveTemp(NewData);
	OnMeshChanged.Broadcast(this);
}

void UStaticMesh::CreateBodySetup()
{
	if (!BodySetup)
		BodySetup = NewObject<UBodySetup>(this);
}

void UStaticMesh::CreateNavCollision(bool bIsUpdate)
{
	(void)bIsUpdate;
	++NavCollisionBuildCount;
}

TW_IMPLEMENT_ASSET_USER_DATA(UStaticMesh)

namespace
{
// Loaded descriptions are held to what the importer accepts: every vertex position is a finite point.
bool HasFinitePositions(const FMeshDescription& Description)
{
	const TVertexAttributesConstRef<FVector3f> Positions =
		Description.VertexAttributes().GetAttributesRef<FVector3f>(MeshAttribute::Vertex::Position);
	if (!Positions.IsValid())
		return Description.GetNumVertices() == 0;
	for (const FVertexID Vertex : Description.Vertices().GetElementIDs())
	{
		const FVector3f P = Positions[Vertex];
		if (!std::isfinite(P.X) || !std::isfinite(P.Y) || !std::isfinite(P.Z))
			return false;
	}
	return true;
}

// Counts the bytes a save would write, so that the writer's array is allocated once at its final size instead of
// being copied at every growth (a description of a million triangles is a quarter of a gigabyte).
class FStaticMeshByteCounter : public FArchive
{
public:
	explicit FStaticMeshByteCounter(bool bInIsPersistent)
	{
		bIsSaving = true;
		bIsPersistent = bInIsPersistent;
	}
	void Serialize(void* Data, int64 Num) override
	{
		(void)Data;
		Bytes += Num;
	}
	int64 Tell() const override { return Bytes; }
	int64 Bytes = 0;
};
} // namespace

// Descriptions travel as bytes in MeshDescriptionBulkData only while the archive runs, so the package writes them
// to its bulk-data file and memory holds one copy at other times.
void UStaticMesh::Serialize(FArchive& Ar)
{
	if (Ar.IsSaving())
		for (FStaticMeshSourceModel& Model : SourceModels)
		{
			Model.MeshDescriptionBulkData.Reset();
			if (Model.MeshDescription)
			{
				FStaticMeshByteCounter Counter(Ar.IsPersistent());
				Model.MeshDescription->Serialize(Counter);
				if (Counter.Bytes <= int64(std::numeric_limits<int32>::max()))
					Model.MeshDescriptionBulkData.Reserve(int32(Counter.Bytes));
				FMemoryWriter Writer(Model.MeshDescriptionBulkData, Ar.IsPersistent());
				Model.MeshDescription->Serialize(Writer);
				if (Writer.IsError())
				{
					UE_LOG(LogStaticMesh, Error, TEXT("%s: the mesh description of a source model is too large to store"),
						   *GetPathName());
					Model.MeshDescriptionBulkData.Reset();
					Ar.SetError();
				}
			}
		}
	Super::Serialize(Ar);
	// A file may hold more source models than a mesh has LODs; the ones beyond are dropped, and said so.
	if (Ar.IsLoading() && SourceModels.Num() > MaxSourceModels)
	{
		UE_LOG(LogStaticMesh, Warning, TEXT("%s: the file holds %d source models; the %d beyond the first %d were dropped"),
			   *GetPathName(), SourceModels.Num(), SourceModels.Num() - MaxSourceModels, MaxSourceModels);
		SourceModels.SetNum(MaxSourceModels);
	}
	for (int32 ModelIndex = 0; ModelIndex < SourceModels.Num(); ++ModelIndex)
	{
		FStaticMeshSourceModel& Model = SourceModels[ModelIndex];
		if (Ar.IsLoading())
		{
			Model.MeshDescription.Reset();
			// The writer stores a description for every source model, so an empty record lost it; the render data is
			// built only up to the first model without one.
			if (Model.MeshDescriptionBulkData.IsEmpty())
			{
				UE_LOG(LogStaticMesh, Warning,
					   TEXT("%s: source model %d has no mesh description (its record is empty); it and the source models "
							"after it load without geometry"),
					   *GetPathName(), ModelIndex);
			}
			else
			{
				FMeshDescription Loaded;
				FMemoryReader Reader(Model.MeshDescriptionBulkData, Ar.IsPersistent());
				Loaded.Serialize(Reader);
				// A description that ends before its bytes do was not written by this description's writer.
				if (Reader.IsError() || Reader.Tell() != Reader.TotalSize())
				{
					UE_LOG(LogStaticMesh, Error, TEXT("%s: the mesh description of a source model is damaged"), *GetPathName());
					Ar.SetError();
				}
				else if (!HasFinitePositions(Loaded))
				{
					UE_LOG(LogStaticMesh, Error,
						   TEXT("%s: the mesh description of a source model has non-finite vertex coordinates"), *GetPathName());
					Ar.SetError();
				}
				else
					Model.MeshDescription = MakeUnique<FMeshDescription>(MoveTemp(Loaded));
			}
		}
		Model.MeshDescriptionBulkData.Reset();
	}
}

void UStaticMesh::PostLoad()
{
	Super::PostLoad();
	Build(true);
}

void UStaticMesh::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	Build(true);
}

void UStaticMesh::PostEditChange()
{
	FPropertyChangedEvent Event(nullptr);
	PostEditChangeProperty(Event);
}
