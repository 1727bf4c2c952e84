// FSkeletalMeshImportData: a skinned mesh as a source file or a script describes it, before it is built into a
// Skeletal Mesh: points, wedges (face corners with UVs), triangles, bone influences by point, and the bones with
// their local reference poses. FSkeletalMeshImportBuilder turns it into the mesh's reference skeleton and LOD model.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreMinimal.h"
#include "GPUSkinPublicDefs.h"
#include "Math/Color.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

namespace SkeletalMeshImportData
{
struct FMaterial
{
	FString MaterialImportName;
};

// One face corner: a point with its UVs and colour.
struct FVertex
{
	uint32 VertexIndex = 0;
	FVector2f UVs[MAX_TEXCOORDS] = {};
	FColor Color = FColor::White;
	uint8 MatIndex = 0;
};

struct FTriangle
{
	uint32 WedgeIndex[3] = {};
	uint8 MatIndex = 0;
	uint8 AuxMatIndex = 0;
	uint32 SmoothingGroups = 1;
	// Per corner; TangentZ is the normal.
	FVector3f TangentX[3] = {};
	FVector3f TangentY[3] = {};
	FVector3f TangentZ[3] = {};
};

// Weight of bone BoneIndex on point VertexIndex. A point's weights need not sum to one: the build normalises them.
struct FRawBoneInfluence
{
	float Weight = 0.0f;
	int32 VertexIndex = 0;
	int32 BoneIndex = 0;
};

struct FJointPos
{
	// Local to the parent bone.
	FTransform3f Transform = FTransform3f::Identity;
	float Length = 0.0f;
	float XSize = 1.0f;
	float YSize = 1.0f;
	float ZSize = 1.0f;
};

struct FBone
{
	FString Name;
	uint32 Flags = 0;
	int32 NumChildren = 0;
	// INDEX_NONE for the root, which must be bone 0.
	int32 ParentIndex = INDEX_NONE;
	FJointPos BonePos;
};
} // namespace SkeletalMeshImportData

class ENGINE_API FSkeletalMeshImportData
{
public:
	TArray<SkeletalMeshImportData::FMaterial> Materials;
	TArray<FVector3f> Points;
	TArray<SkeletalMeshImportData::FVertex> Wedges;
	TArray<SkeletalMeshImportData::FTriangle> Faces;
	TArray<SkeletalMeshImportData::FRawBoneInfluence> Influences;
	TArray<SkeletalMeshImportData::FBone> RefBonesBinary;
	// [0..MAX_TEXCOORDS] UV channels the wedges carry.
	uint32 NumTexCoords = 1;
	bool bHasNormals = false;
};
