// FSoftObjectPath: the path of an object that may not be loaded ("/Game/Profiles/Rig.Rig", an optional ":Sub"
// subobject path). Resolving finds the object in memory; TryLoad loads its package first.
#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

class UObject;

struct COREUOBJECT_API FSoftObjectPath
{
	FSoftObjectPath() = default;
	FSoftObjectPath(const FString& Path) { SetPath(Path); }
	FSoftObjectPath(const TCHAR* Path) { SetPath(FString(Path)); }
	FSoftObjectPath(const UObject* Object);

	void SetPath(const FString& Path);
	FString ToString() const { return AssetPath; }
	FString GetAssetPathString() const;
	FString GetLongPackageName() const;
	FString GetAssetName() const;
	FString GetSubPathString() const;
	bool IsValid() const { return !AssetPath.IsEmpty(); }
	bool IsNull() const { return AssetPath.IsEmpty(); }
	void Reset() { AssetPath.Empty(); }
	UObject* ResolveObject() const;
	UObject* TryLoad() const;
	bool operator==(const FSoftObjectPath& Other) const { return AssetPath.Equals(Other.AssetPath, ESearchCase::IgnoreCase); }
	bool operator!=(const FSoftObjectPath& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FSoftObjectPath& P) { return GetTypeHash(P.AssetPath.ToLower()); }

private:
	FString AssetPath; // the whole path, empty when null
};

using FSoftClassPath = FSoftObjectPath;
