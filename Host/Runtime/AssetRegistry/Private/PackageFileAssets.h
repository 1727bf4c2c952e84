// The assets a package file on disk holds, read from its document without loading it: the top-level objects with the
// public and standalone flags. Every field is checked, since any file under a content folder is read, damaged or not.
#pragma once

#include "AssetRegistry/AssetData.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

#include <filesystem>

namespace PackageFileAssets
{
// The assets of the package PackageName stored at Path. False with the problem (for the caller to name the file) when
// Path is not a regular file or its document is not a package with well-typed object entries; OutAssets is then
// unchanged.
bool Read(const std::filesystem::path& Path, const FString& PackageName, TArray<FAssetData>& OutAssets, FString& OutProblem);

// The asset record of AssetName of class ClassPath ("/Script/Engine.StaticMesh") in the package PackageName.
FAssetData MakeAssetData(const FString& PackageName, const FString& AssetName, const FString& ClassPath);
} // namespace PackageFileAssets
