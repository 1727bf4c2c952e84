/*
 * Runs a mesh import from the command line: it takes the source file and destination package from
 * the parameters, passes skinned files on to ImportSkinnedMesh, and otherwise builds a Static Mesh
 * and saves its package. A failed step logs an error and ends the run with exit code 1, so 0 means
 * that the asset was saved.
 */
#include "Commandlets/ImportMeshCommandlet.h"

#include "Engine/StaticMesh.h"
#include "Import/SkeletalMeshSourceReader.h"
#include "ImportSkinnedMesh.h"
#include "Import/StaticMeshSourceReader.h"
#include "Logging/LogMacros.h"
#include "Misc/PackageName.h"
#include "Misc/Parse.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"

DEFINE_LOG_CATEGORY_STATIC(LogImportMesh, Log, All);

UImportMeshCommandlet::UImportMeshCommandlet()
{
	HelpDescription = TEXT("Imports an OBJ, FBX or glTF file into a new Static Mesh (a skinned file: a Skeletal Mesh).");
	HelpUsage = TEXT("-run=ImportMesh -Source=<file> -Dest=/Game/Path/Name");
}

int32 UImportMeshCommandlet::Main(const FString& Params)
{
	FString Source, Dest;
	if (!FParse::Value(*Params, TEXT("Source="), Source) || !FParse::Value(*Params, TEXT("Dest="), Dest))
	{
		UE_LOG(LogImportMesh, Error, TEXT("Usage: %s"), *HelpUsage);
		return 1;
	}
	// Skinned files leave here with the other path's exit code, so everything below deals with
	// static meshes.
	if (FSkeletalMeshSourceReader::HasSkinnedMesh(Source))
		return ImportMeshCommandlet::ImportSkinnedMesh(Source, Dest);
	FString Error;
	UStaticMesh* Mesh = FStaticMeshSourceReader::ImportStaticMesh(Source, Dest, Error);
	if (!Mesh)
	{
		UE_LOG(LogImportMesh, Error, TEXT("%s"), *Error);
		return 1;
	}
	FString Filename;
	// SavePackage needs a file name, so the package name must lie under a mounted root, as
	// /Game/Path/Name does.
	if (!FPackageName::TryConvertLongPackageNameToFilename(Dest, Filename))
	{
		UE_LOG(LogImportMesh, Error, TEXT("'%s' is not under a mounted content root."), *Dest);
		return 1;
	}
	if (!UPackage::SavePackage(Mesh->GetPackage(), Mesh, *Filename, FSavePackageArgs()))
	{
		UE_LOG(LogImportMesh, Error, TEXT("Could not save '%s'."), *Filename);
		return 1;
	}
	UE_LOG(LogImportMesh, Display, TEXT("Imported '%s' as %s (%d triangles)."), *Source, *Dest,
		   Mesh->GetMeshDescription(0)->GetNumTriangles());
	return 0;
}
