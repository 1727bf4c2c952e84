/*
 * Turns a skinned source file into two saved assets, a Skeletal Mesh and its Skeleton. Both go
 * through SaveAsset, which derives the file name from the asset's own package, so the Skeleton
 * lands wherever its package name says.
 */
#include "ImportSkinnedMesh.h"

#include "Animation/Skeleton.h"
#include "Engine/SkeletalMesh.h"
#include "Import/SkeletalMeshSourceReader.h"
#include "Logging/LogMacros.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"

DEFINE_LOG_CATEGORY_STATIC(LogImportSkinnedMesh, Log, All);

namespace
{
bool SaveAsset(UObject* Asset)
{
	FString Filename;
	if (!FPackageName::TryConvertLongPackageNameToFilename(Asset->GetPackage()->GetName(), Filename))
	{
		UE_LOG(LogImportSkinnedMesh, Error, TEXT("'%s' is not under a mounted content root."), *Asset->GetPackage()->GetName());
		return false;
	}
	if (!UPackage::SavePackage(Asset->GetPackage(), Asset, *Filename, FSavePackageArgs()))
	{
		UE_LOG(LogImportSkinnedMesh, Error, TEXT("Could not save '%s'."), *Filename);
		return false;
	}
	return true;
}
} // namespace

int32 ImportMeshCommandlet::ImportSkinnedMesh(const FString& Source, const FString& Dest)
{
	FString Error;
	USkeletalMesh* Mesh = FSkeletalMeshSourceReader::ImportSkeletalMesh(Source, Dest, Error);
	if (!Mesh)
	{
		UE_LOG(LogImportSkinnedMesh, Error, TEXT("%s"), *Error);
		return 1;
	}
	// The || stops at the first failure: the mesh is not written when its skeleton could not be
	// saved.
	if (!SaveAsset(Mesh->GetSkeleton()) || !SaveAsset(Mesh))
		return 1;
	const FSkeletalMeshLODModel& Model = Mesh->GetImportedModel()->LODModels[0];
	// Three indices make a triangle, so 36 indices in LOD 0 are reported as 12 triangles.
	UE_LOG(LogImportSkinnedMesh, Display, TEXT("Imported '%s' as %s with skeleton %s (%d bones, %d triangles)."), *Source, *Dest,
		   *Mesh->GetSkeleton()->GetPackage()->GetName(), Mesh->GetRefSkeleton().GetNum(), Model.IndexBuffer.Num() / 3);
	return 0;
}
