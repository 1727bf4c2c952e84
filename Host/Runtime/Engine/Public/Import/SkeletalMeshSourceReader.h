// Reads skinned FBX and glTF files (through assimp) into FSkeletalMeshImportData, and imports them as a Skeletal
// Mesh with its Skeleton.
//
// Units and axes follow FStaticMeshSourceReader (centimetres, Z up; glTF metres with Y up, FBX by its unit scale
// and up axis). The skeleton is the file's node tree from the nearest common ancestor of all skinning bones down
// to each bone, parents first, siblings in file order. A skinning bone's reference pose is its bind pose (the
// inverse of its offset matrix, placed by the mesh's node); the other bones take their node transforms. Every
// vertex is a point and a wedge with the file's normal and UV channels (V flipped); one material slot per file
// material the skinned meshes use, in order of first use. Weights are normalised as FSkeletalMeshImportBuilder does.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreMinimal.h"

class FSkeletalMeshImportData;
class USkeletalMesh;

struct ENGINE_API FSkeletalMeshSourceReader
{
	// True when the file reads and one of its meshes has skinning bones.
	static bool HasSkinnedMesh(const FString& Filename);

	// Fills OutData (replaced only on success) from the file's skinned meshes; meshes without bones are ignored.
	// False with the reason in OutError for a missing or unreadable file, a file without skinned triangles, a bone
	// without a node, a weight on a vertex the mesh does not have, or a glTF skin weight that is not finite, negative
	// or above 1, or on a joint past its skin.
	[[nodiscard]] static bool ReadFile(const FString& Filename, FSkeletalMeshImportData& OutData, FString& OutError);

	// A new Skeletal Mesh in a new package DestPackageName ("/Game/Path/Name") and its new Skeleton in the package
	// DestPackageName + "_Skeleton" (named after the mesh with the suffix), both built and marked dirty. Null with
	// OutError set on failure, and then no package is created.
	static USkeletalMesh* ImportSkeletalMesh(const FString& SourceFile, const FString& DestPackageName, FString& OutError);
};
