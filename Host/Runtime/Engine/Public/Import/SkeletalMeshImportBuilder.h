// FSkeletalMeshImportBuilder builds a Skeletal Mesh from FSkeletalMeshImportData: the host importer's and the tests'
// way to make skinned meshes, and the build behind USkeletalMesh::CommitMeshDescription. It is the host's own (the
// engine's FSkeletalMeshBuilder of the MeshBuilder module is another class).
//
// The bones become the reference skeleton (bone 0 the only root, every parent before its children). Each point's
// influences are merged per bone, the MAX_TOTAL_INFLUENCES heaviest kept (ties to the lower bone index), and
// normalised to 16-bit weights that sum to 65535; a point without any weight is bound to the root. Faces make one
// section per material index in ascending order, with one soft vertex per wedge the section uses (in order of
// first use) and the bone map of the bones its vertices use.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreMinimal.h"

class FMeshDescription;
class FSkeletalMeshImportData;
class FSkeletalMeshLODModel;
class FReferenceSkeleton;
class USkeletalMesh;

struct ENGINE_API FSkeletalMeshImportBuilder
{
	// Fills OutSkeleton and OutModel (replaced only on success). False with the reason in OutError for bad input:
	// no bones or triangles, a root that is not bone 0, a bone without a parent chain to the root, a parent cycle, a
	// parent listed after its child, an empty or repeated bone name, an index outside its list, a non-finite point,
	// a negative or non-finite weight.
	[[nodiscard]] static bool BuildModel(const FSkeletalMeshImportData& Data, FReferenceSkeleton& OutSkeleton,
										 FSkeletalMeshLODModel& OutModel, FString& OutError);

	// The same for a skeletal mesh description (see FSkeletalMeshAttributes) skinned to Skeleton: its vertices,
	// vertex instances and triangles, in ascending id order, are the points, wedges and faces, its polygon groups
	// the materials, and the bones are Skeleton's. The same checks apply (a wedge is a vertex instance); it also
	// fails without vertex positions or with more than 256 polygon groups. OutModel is replaced only on success.
	[[nodiscard]] static bool BuildModel(const FMeshDescription& Description, const FReferenceSkeleton& Skeleton,
										 FSkeletalMeshLODModel& OutModel, FString& OutError);

	// Replaces Mesh's reference skeleton, its imported model (one LOD), material slots (one per import material,
	// "Material_<index>" when unnamed) and LOD settings, then builds its render data. On failure Mesh is unchanged.
	[[nodiscard]] static bool Build(USkeletalMesh* Mesh, const FSkeletalMeshImportData& Data, FString& OutError);
};
