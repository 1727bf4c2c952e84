// Render data of a Skeletal Mesh, built from its imported model: per LOD the render sections, the position,
// tangent and UV buffers, the index buffer and the skin weights (bone indices into the section's bone map).
#pragma once

#include "BoneIndices.h"
#include "GPUSkinPublicDefs.h"
#include "Math/Box.h"
#include "StaticMeshResources.h"

class FSkeletalMeshLODModel;

struct FSkelMeshRenderSection
{
	uint16 MaterialIndex = 0;
	uint32 BaseIndex = 0;
	uint32 NumTriangles = 0;
	uint32 BaseVertexIndex = 0;
	uint32 NumVertices = 0;
	TArray<FBoneIndexType> BoneMap;
	int32 MaxBoneInfluences = 0;
};

// The influences of one render vertex; slots past the vertex's influence count have weight 0.
struct FSkinWeightInfo
{
	FBoneIndexType InfluenceBones[MAX_TOTAL_INFLUENCES] = {};
	uint16 InfluenceWeights[MAX_TOTAL_INFLUENCES] = {};
};

class ENGINE_API FSkinWeightVertexBuffer
{
public:
	void Init(const TArray<FSkinWeightInfo>& InWeights) { Weights = InWeights; }
	uint32 GetNumVertices() const { return static_cast<uint32>(Weights.Num()); }
	const FSkinWeightInfo& GetVertexSkinWeights(uint32 VertexIndex) const { return Weights[static_cast<int32>(VertexIndex)]; }

private:
	TArray<FSkinWeightInfo> Weights;
};

class ENGINE_API FSkeletalMeshLODRenderData
{
public:
	TArray<FSkelMeshRenderSection> RenderSections;
	FStaticMeshVertexBuffers StaticVertexBuffers;
	FRawStaticIndexBuffer IndexBuffer;
	FSkinWeightVertexBuffer SkinWeightVertexBuffer;
	TArray<FBoneIndexType> ActiveBoneIndices;
	TArray<FBoneIndexType> RequiredBones;

	uint32 GetNumVertices() const { return StaticVertexBuffers.PositionVertexBuffer.GetNumVertices(); }
	// Copies the imported LOD's sections, vertices (all UV channels at full precision), indices and weights.
	void BuildFromLODModel(const FSkeletalMeshLODModel& Model);
};

class ENGINE_API FSkeletalMeshRenderData
{
public:
	TArray<FSkeletalMeshLODRenderData> LODRenderData;
	// Of every LOD's positions.
	FBox Bounds = FBox(ForceInit);
};
