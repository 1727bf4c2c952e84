// A 12-bone character made in code for the skeletal tests: a T pose with one box of skin per bone (the root has
// none), every box vertex weighted fully to its bone, all in one material "Skin".
#pragma once

#include "Math/Vector.h"
#include "Rendering/SkeletalMeshLODImporterData.h"

namespace SkeletalTestCharacter
{
struct FBoneRow
{
	const char* Name;
	int32 ParentIndex;
	FVector JointLocation;
	FVector BoxCenter;
	FVector BoxSize;
};

inline constexpr int32 NumBones = 12;
extern const FBoneRow Bones[NumBones];

// The character as import data; the bone poses are local translations between joint locations.
FSkeletalMeshImportData MakeImportData();
// Appends a box of 8 points, 24 wedges (one per face corner) and 12 triangles, with weight 1 on BoneIndex.
void AppendBox(FSkeletalMeshImportData& Data, const FVector& Center, const FVector& Size, int32 BoneIndex, uint8 MaterialIndex);
} // namespace SkeletalTestCharacter
