// FTWCharacterRegion: the triangles of one bone of a Skeletal Mesh, in the bone's reference-pose frame, and the array
// of them that the imported-mesh reader and region generation yield.
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"

struct FTWCharacterRegion
{
	FName BoneName;
	int32 BoneIndex = INDEX_NONE; // in the reference skeleton (final bone info)
	// The bone's reference pose in component space.
	FTransform Transform;
	// Vertices in the bone's space. SourceTriangleIds are LOD triangle numbers, SourceVertexIds LOD vertex numbers,
	// MaterialSlots the section's material index, Polygroups the dominant bone of each triangle, UVIslands the UV
	// island of each triangle (empty without a UV channel).
	FTWMesh Mesh;
};

// One region per bone that dominates at least one triangle, in ascending BoneIndex.
using FTWImportedSkeletalMesh = TArray<FTWCharacterRegion>;
