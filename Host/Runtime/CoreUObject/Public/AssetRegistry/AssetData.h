// FAssetData: what the asset registry knows about one asset without loading it.
#pragma once

#include "UObject/NameTypes.h"
#include "UObject/SoftObjectPath.h"

class UClass;
class UObject;

// "/Script/Engine.StaticMesh": a package and an object directly inside it.
struct COREUOBJECT_API FTopLevelAssetPath
{
	FTopLevelAssetPath() = default;
	FTopLevelAssetPath(FName InPackageName, FName InAssetName) : PackageName(InPackageName), AssetName(InAssetName) {}
	explicit FTopLevelAssetPath(const UObject* Object);
	FName GetPackageName() const { return PackageName; }
	FName GetAssetName() const { return AssetName; }
	FString ToString() const { return PackageName.ToString() + TEXT(".") + AssetName.ToString(); }
	bool IsValid() const { return !AssetName.IsNone(); }
	bool operator==(const FTopLevelAssetPath& Other) const
	{
		return PackageName == Other.PackageName && AssetName == Other.AssetName;
	}

private:
	FName PackageName;
	FName AssetName;
};

struct COREUOBJECT_API FAssetData
{
	FName PackageName; // "/Game/Meshes/Rock"
	FName PackagePath; // "/Game/Meshes"
	FName AssetName;   // "Rock"
	FTopLevelAssetPath AssetClassPath;

	bool IsValid() const { return !AssetName.IsNone(); }
	FString GetObjectPathString() const { return PackageName.ToString() + TEXT(".") + AssetName.ToString(); }
	FSoftObjectPath GetSoftObjectPath() const { return FSoftObjectPath(GetObjectPathString()); }
	bool IsAssetLoaded() const;
	// Finds or loads the asset; null when it cannot be loaded.
	UObject* GetAsset() const;
	UClass* GetClass() const;
	bool operator==(const FAssetData& Other) const { return PackageName == Other.PackageName && AssetName == Other.AssetName; }
};
