// The imported (editor-side) geometry of one skeletal mesh LOD: sections of soft skin vertices, one index buffer
// for all sections, and the bones the LOD uses.
//
// A soft vertex's influence slot i names a bone through its section's bone map (InfluenceBones[i] indexes
// BoneMap, whose entries are reference-skeleton indices) with a 16-bit weight; the weights of a vertex sum to
// 65535 and unused slots have weight 0. Vertices of section s are the LOD vertices BaseVertexIndex ..
// BaseVertexIndex + NumVertices - 1; its triangles are IndexBuffer[BaseIndex .. BaseIndex + 3 * NumTriangles - 1],
// indexing LOD vertices.
#pragma once

#include "BoneIndices.h"
#include "Containers/Array.h"
#include "CoreMinimal.h"
#include "GPUSkinPublicDefs.h"
#include "Math/Color.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"

class FArchive;

struct ENGINE_API FSoftSkinVertex
{
	FVector3f Position = FVector3f::ZeroVector;
	FVector3f TangentX = FVector3f::ZeroVector;
	FVector3f TangentY = FVector3f::ZeroVector;
	// The normal; W holds the sign of the bitangent.
	FVector4f TangentZ = FVector4f(0, 0, 0, 1);
	FVector2f UVs[MAX_TEXCOORDS] = {};
	FColor Color = FColor::White;
	FBoneIndexType InfluenceBones[MAX_TOTAL_INFLUENCES] = {};
	uint16 InfluenceWeights[MAX_TOTAL_INFLUENCES] = {};

	bool operator==(const FSoftSkinVertex& Other) const;
	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FSoftSkinVertex& Vertex);
};

struct ENGINE_API FSkelMeshSection
{
	uint16 MaterialIndex = 0;
	uint32 BaseIndex = 0;
	uint32 NumTriangles = 0;
	uint32 BaseVertexIndex = 0;
	TArray<FSoftSkinVertex> SoftVertices;
	// Section-local bone index -> reference-skeleton bone index.
	TArray<FBoneIndexType> BoneMap;
	int32 NumVertices = 0;
	// The most influences any vertex of the section uses.
	int32 MaxBoneInfluences = 0;
	bool bUse16BitBoneIndex = false;
	int32 OriginalDataSectionIndex = INDEX_NONE;

	int32 GetNumVertices() const { return SoftVertices.Num(); }
	bool operator==(const FSkelMeshSection& Other) const;
	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FSkelMeshSection& Section);
};

class ENGINE_API FSkeletalMeshLODModel
{
public:
	TArray<FSkelMeshSection> Sections;
	uint32 NumVertices = 0;
	uint32 NumTexCoords = 0;
	TArray<uint32> IndexBuffer;
	// Bones that any section's bone map names, ascending.
	TArray<FBoneIndexType> ActiveBoneIndices;
	// ActiveBoneIndices with their ancestors, ascending.
	TArray<FBoneIndexType> RequiredBones;
	// LOD vertex -> the source file's vertex it came from.
	TArray<int32> MeshToImportVertexMap;
	int32 MaxImportVertex = 0;

	// Every section's soft vertices in LOD vertex order.
	void GetVertices(TArray<FSoftSkinVertex>& OutVertices) const;
	int32 GetNumNonClothingVertices() const { return static_cast<int32>(NumVertices); }

	bool operator==(const FSkeletalMeshLODModel& Other) const;
	// Loading fails (error flag) on counts beyond the archive, a UV count above MAX_TEXCOORDS, or sections whose
	// ranges leave the vertex or index lists, so readers of a loaded model can index without further checks.
	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FSkeletalMeshLODModel& Model);
};
