// Builds a Skeletal Mesh from FSkeletalMeshImportData: the importer's and scripts' way to make skinned meshes.
//
// The bones become the reference skeleton (bone 0 the only root, every parent before its children). Each point's
// influences are merged per bone, the MAX_TOTAL_INFLUENCES heaviest kept (ties to the lower bone index), and
// normalised to 16-bit weights that sum to 65535; a point without any weight is bound to the root. Faces make one
// section per material index in ascending order, with one soft vertex per wedge the section uses (in order of
// first use) and the bone map of the bones its vertices use.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreMinimal.h"

class FSkeletalMeshImportData;
class FSkeletalMeshLODModel;
class FReferenceSkeleton;
class USkeletalMesh;

struct ENGINE_API FSkeletalMeshBuilder
{
	// Fills OutSkeleton and OutModel (replaced only on success). False with the reason in OutError for bad input:
	// no bones or triangles, a root that is not bone 0, a bone without a parent chain to the root, a parent cycle, a
	// parent listed after its child, an empty or repeated bone name, an index outside its list, a non-finite point,
	// a negative or non-finite weight.
	[[nodiscard]] static bool BuildModel(const FSkeletalMeshImportData& Data, FReferenceSkeleton& OutSkeleton,
										 FSkeletalMeshLODModel& OutModel, FString& OutError);

	// Replaces Mesh's reference skeleton, its imported model (one LOD), material slots (one per import material,
	// "Material_<index>" when unnamed) and LOD settings, then builds its render data. On failure Mesh is unchanged.
	[[nodiscard]] static bool Build(USkeletalMesh* Mesh, const FSkeletalMeshImportData& Data, FString& OutError);
};
