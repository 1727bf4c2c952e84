/*
 * Converts an editable level of detail model into the buffers and sections used for rendering. The
 * sections are first flattened into one vertex array, which is split into parallel position,
 * normal, UV and weight arrays and passed to the buffers.
 */
#include "Rendering/SkeletalMeshRenderData.h"

#include "Rendering/SkeletalMeshLODModel.h"

#include <cstring>

void FSkeletalMeshLODRenderData::BuildFromLODModel(const FSkeletalMeshLODModel& Model)
{
	TArray<FSoftSkinVertex> Vertices;
	Model.GetVertices(Vertices);
	const int32 NumTexCoords = static_cast<int32>(FMath::Min<uint32>(Model.NumTexCoords, MAX_TEXCOORDS));
	TArray<FVector3f> Positions, Normals;
	TArray<FVector2f> UVs;
	TArray<FSkinWeightInfo> Weights;
	for (const FSoftSkinVertex& Vertex : Vertices)
	{
		Positions.Add(Vertex.Position);
		Normals.Add(FVector3f(Vertex.TangentZ.X, Vertex.TangentZ.Y, Vertex.TangentZ.Z));
		// UVs are laid out vertex by vertex: with 2 channels, channel 1 of vertex 3 is at 3 * 2 +
		// 1 = 7.
		for (int32 Channel = 0; Channel < NumTexCoords; ++Channel)
			UVs.Add(Vertex.UVs[Channel]);
		FSkinWeightInfo& Info = Weights.AddDefaulted_GetRef();
		// The size comes from the destination, so both types need the same element type and slot
		// count.
		std::memcpy(Info.InfluenceBones, Vertex.InfluenceBones, sizeof(Info.InfluenceBones));
		std::memcpy(Info.InfluenceWeights, Vertex.InfluenceWeights, sizeof(Info.InfluenceWeights));
	}
	StaticVertexBuffers.PositionVertexBuffer.Init(Positions);
	StaticVertexBuffers.StaticMeshVertexBuffer.Init(Positions.Num(), NumTexCoords, true, Normals, UVs);
	SkinWeightVertexBuffer.Init(Weights);
	IndexBuffer.SetIndices(Model.IndexBuffer, EIndexBufferStride::AutoDetect);
	RenderSections.Reset();
	for (const FSkelMeshSection& Section : Model.Sections)
	{
		FSkelMeshRenderSection& Render = RenderSections.AddDefaulted_GetRef();
		Render.MaterialIndex = Section.MaterialIndex;
		Render.BaseIndex = Section.BaseIndex;
		Render.NumTriangles = Section.NumTriangles;
		Render.BaseVertexIndex = Section.BaseVertexIndex;
		// The count is taken from the vertices actually held, not from the section's stored
		// NumVertices.
		Render.NumVertices = static_cast<uint32>(Section.SoftVertices.Num());
		Render.BoneMap = Section.BoneMap;
		Render.MaxBoneInfluences = Section.MaxBoneInfluences;
	}
	ActiveBoneIndices = Model.ActiveBoneIndices;
	RequiredBones = Model.RequiredBones;
}
