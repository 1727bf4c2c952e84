// FARFilter: which assets a query or a picker takes. Each non-empty list must match (an asset passes a list when it
// matches one entry of it); an empty filter passes every asset.
#pragma once

#include "AssetRegistry/AssetData.h"
#include "Containers/Array.h"

struct FARFilter
{
	// Long package names ("/Game/Meshes/SM_Rock").
	TArray<FName> PackageNames;
	// Folders ("/Game/Meshes"); with bRecursivePaths their subfolders too.
	TArray<FName> PackagePaths;
	TArray<FSoftObjectPath> SoftObjectPaths;
	// Asset classes; with bRecursiveClasses their subclasses too, except those in RecursiveClassPathsExclusionSet.
	TArray<FTopLevelAssetPath> ClassPaths;
	TArray<FTopLevelAssetPath> RecursiveClassPathsExclusionSet;
	bool bRecursivePaths = false;
	bool bRecursiveClasses = false;

	bool IsEmpty() const
	{
		return PackageNames.Num() == 0 && PackagePaths.Num() == 0 && SoftObjectPaths.Num() == 0 && ClassPaths.Num() == 0;
	}
};
