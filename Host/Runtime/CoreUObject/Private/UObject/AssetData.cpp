/*
 * Links asset records to objects through path strings: asking whether an asset is loaded just
 * searches memory, while getting it may load it.
 */
#include "AssetRegistry/AssetData.h"

#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

// Null gives two empty names; an object without an outer has an empty package name.
FTopLevelAssetPath::FTopLevelAssetPath(const UObject* Object)
	: PackageName(Object && Object->GetOuter() ? Object->GetOuter()->GetFName() : FName()),
	  AssetName(Object ? Object->GetFName() : FName())
{
}

bool FAssetData::IsAssetLoaded() const
{
	return StaticFindObject(nullptr, nullptr, *GetObjectPathString()) != nullptr;
}
UObject* FAssetData::GetAsset() const
{
	return StaticLoadObject(UObject::StaticClass(), nullptr, *GetObjectPathString(), nullptr, LOAD_NoWarn);
}
UClass* FAssetData::GetClass() const
{
	return FindObject<UClass>(nullptr, *AssetClassPath.ToString());
}
