/*
 * Compares and serializes the vertices, sections and whole model of one skeletal mesh level of
 * detail, and flattens the sections into a single vertex array. Serialization nests from model to
 * section to vertex, with one function for both loading and saving. After a load the model's
 * ranges are checked, and an inconsistent model puts the archive into its error state.
 */
#include "Rendering/SkeletalMeshLODModel.h"

#include "Serialization/Archive.h"

#include <cstring>

bool FSoftSkinVertex::operator==(const FSoftSkinVertex& Other) const
{
	for (int32 Channel = 0; Channel < MAX_TEXCOORDS; ++Channel)
		if (!(UVs[Channel] == Other.UVs[Channel]))
			return false;
	// The influence arrays are compared in full, so two vertices differ even if only a bone index
	// in a slot of zero weight differs.
	return Position == Other.Position && TangentX == Other.TangentX && TangentY == Other.TangentY && TangentZ == Other.TangentZ &&
		   Color == Other.Color && std::memcmp(InfluenceBones, Other.InfluenceBones, sizeof(InfluenceBones)) == 0 &&
		   std::memcmp(InfluenceWeights, Other.InfluenceWeights, sizeof(InfluenceWeights)) == 0;
}

FArchive& operator<<(FArchive& Ar, FSoftSkinVertex& Vertex)
{
	// The order and sizes of these writes are the stored layout, so changing them makes existing
	// data unreadable. Bones and weights alternate slot by slot.
	Ar.Serialize(&Vertex.Position, sizeof(Vertex.Position));
	Ar.Serialize(&Vertex.TangentX, sizeof(Vertex.TangentX));
	Ar.Serialize(&Vertex.TangentY, sizeof(Vertex.TangentY));
	Ar.Serialize(&Vertex.TangentZ, sizeof(Vertex.TangentZ));
	Ar.Serialize(Vertex.UVs, sizeof(Vertex.UVs));
	Ar.Serialize(&Vertex.Color, sizeof(Vertex.Color));
	for (int32 Slot = 0; Slot < MAX_TOTAL_INFLUENCES; ++Slot)
		Ar << Vertex.InfluenceBones[Slot] << Vertex.InfluenceWeights[Slot];
	return Ar;
}

bool FSkelMeshSection::operator==(const FSkelMeshSection& Other) const
{
	return MaterialIndex == Other.MaterialIndex && BaseIndex == Other.BaseIndex && NumTriangles == Other.NumTriangles &&
		   BaseVertexIndex == Other.BaseVertexIndex && SoftVertices == Other.SoftVertices && BoneMap == Other.BoneMap &&
		   NumVertices == Other.NumVertices && MaxBoneInfluences == Other.MaxBoneInfluences &&
		   bUse16BitBoneIndex == Other.bUse16BitBoneIndex && OriginalDataSectionIndex == Other.OriginalDataSectionIndex;
}

FArchive& operator<<(FArchive& Ar, FSkelMeshSection& Section)
{
	Ar << Section.MaterialIndex << Section.BaseIndex << Section.NumTriangles << Section.BaseVertexIndex;
	Ar << Section.SoftVertices << Section.BoneMap << Section.NumVertices << Section.MaxBoneInfluences;
	Ar << Section.bUse16BitBoneIndex << Section.OriginalDataSectionIndex;
	return Ar;
}

void FSkeletalMeshLODModel::GetVertices(TArray<FSoftSkinVertex>& OutVertices) const
{
	// The array is sized from NumVertices and then filled by position, so a vertex that no section
	// covers keeps its default value.
	OutVertices.Reset();
	OutVertices.SetNum(static_cast<int32>(NumVertices));
	for (const FSkelMeshSection& Section : Sections)
		for (int32 Index = 0; Index < Section.SoftVertices.Num(); ++Index)
		{
			// The sum is made in 64 bits so that a large base cannot wrap round to a valid
			// position; vertices past the end are dropped.
			const int64 Vertex = static_cast<int64>(Section.BaseVertexIndex) + Index;
			if (Vertex < OutVertices.Num())
				OutVertices[static_cast<int32>(Vertex)] = Section.SoftVertices[Index];
		}
}

bool FSkeletalMeshLODModel::operator==(const FSkeletalMeshLODModel& Other) const
{
	return Sections == Other.Sections && NumVertices == Other.NumVertices && NumTexCoords == Other.NumTexCoords &&
		   IndexBuffer == Other.IndexBuffer && ActiveBoneIndices == Other.ActiveBoneIndices &&
		   RequiredBones == Other.RequiredBones && MeshToImportVertexMap == Other.MeshToImportVertexMap &&
		   MaxImportVertex == Other.MaxImportVertex;
}

namespace
{
// The section ranges a loaded model must keep for its readers.
bool HasConsistentRanges(const FSkeletalMeshLODModel& Model)
{
	// A vertex stores MAX_TEXCOORDS channels, so a larger count would lead readers past its UVs.
	if (Model.NumTexCoords > MAX_TEXCOORDS)
		return false;
	for (const FSkelMeshSection& Section : Model.Sections)
	{
		// Both sums are one past the end, so equality with the total is allowed: base 100 with 50
		// vertices needs NumVertices of at least 150. The 64-bit arithmetic keeps large loaded
		// values from wrapping below the limits.
		const uint64 LastVertex = static_cast<uint64>(Section.BaseVertexIndex) + static_cast<uint64>(Section.SoftVertices.Num());
		const uint64 LastIndex = static_cast<uint64>(Section.BaseIndex) + 3ull * Section.NumTriangles;
		if (Section.NumVertices != Section.SoftVertices.Num() || LastVertex > Model.NumVertices ||
			LastIndex > static_cast<uint64>(Model.IndexBuffer.Num()))
			return false;
		// Influence bones are positions in the section's own BoneMap, not in the skeleton. Slots
		// with zero weight are not tested, so they may hold any index.
		for (const FSoftSkinVertex& Vertex : Section.SoftVertices)
			for (int32 Slot = 0; Slot < MAX_TOTAL_INFLUENCES; ++Slot)
				if (Vertex.InfluenceWeights[Slot] != 0 && Vertex.InfluenceBones[Slot] >= Section.BoneMap.Num())
					return false;
	}
	for (const uint32 Index : Model.IndexBuffer)
		if (Index >= Model.NumVertices)
			return false;
	return true;
}
} // namespace

FArchive& operator<<(FArchive& Ar, FSkeletalMeshLODModel& Model)
{
	Ar << Model.Sections << Model.NumVertices << Model.NumTexCoords << Model.IndexBuffer;
	Ar << Model.ActiveBoneIndices << Model.RequiredBones << Model.MeshToImportVertexMap << Model.MaxImportVertex;
	// An archive that already failed is not checked, since its data may be incomplete. The model
	// keeps what was read even on failure, so the caller has to look at the archive's error state
	// before using it.
	if (Ar.IsLoading() && !Ar.IsError() && !HasConsistentRanges(Model))
		Ar.SetError();
	return Ar;
}
