// IAssetRegistry: finds assets by path and class, among the assets in memory (public standalone objects in a
// package under a mounted root) and the package files in the mounted content folders.
#pragma once

#include "AssetRegistry/AssetData.h"
#include "Containers/Array.h"

class ASSETREGISTRY_API IAssetRegistry
{
public:
	virtual ~IAssetRegistry() = default;
	static IAssetRegistry* Get();
	static IAssetRegistry& GetChecked();

	// Results are sorted by object path. A package in memory hides its file.
	virtual bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData, bool bRecursive = false) const = 0;
	virtual bool GetAssetsByClass(FTopLevelAssetPath ClassPathName, TArray<FAssetData>& OutAssetData,
								  bool bSearchSubClasses = false) const = 0;
	virtual bool GetAssetsByPackageName(FName PackageName, TArray<FAssetData>& OutAssetData) const = 0;
	virtual FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath) const = 0;
	virtual bool GetAllAssets(TArray<FAssetData>& OutAssetData) const = 0;
	// The host scans on every query, so scanning is immediate.
	virtual void ScanPathsSynchronous(const TArray<FString>& InPaths, bool bForceRescan = false) const = 0;
};
