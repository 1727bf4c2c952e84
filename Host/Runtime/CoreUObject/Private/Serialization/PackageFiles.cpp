// UPackage and its metadata object. Saving is in PackageSaver.cpp, loading in PackageLoader.cpp.
#include "Misc/PackageName.h"
#include "UObject/MetaData.h"
#include "UObject/Package.h"
#include "UObject/GCObject.h"
#include "UObject/UObjectGlobals.h"

FSavePackageResultStruct UPackage::Save(UPackage* InOuter, UObject* Asset, const TCHAR* Filename,
										const FSavePackageArgs& SaveArgs)
{
	FSavePackageResultStruct Result;
	Result.Result = SavePackage(InOuter, Asset, Filename, SaveArgs) ? ESavePackageResult::Success : ESavePackageResult::Error;
	return Result;
}

void UPackage::SetDirtyFlag(bool bIsDirty)
{
	bDirty = bIsDirty;
}

UMetaData* UPackage::GetMetaData()
{
	if (!MetaData)
		MetaData = NewObject<UMetaData>(this, FName(TEXT("PackageMetaData")), RF_Standalone);
	return MetaData;
}

void UPackage::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(static_cast<UPackage*>(InThis)->MetaData, InThis);
}

// ---- Metadata

namespace
{
FString MetaKey(const UObject* Object)
{
	return Object->GetPathName(Object->GetPackage());
}
} // namespace

const FString& UMetaData::GetValue(const UObject* Object, FName Key) const
{
	static const FString Empty;
	const FString* Value = FindValue(Object, Key);
	return Value ? *Value : Empty;
}
const FString* UMetaData::FindValue(const UObject* Object, FName Key) const
{
	const TMap<FName, FString>* Map = GetMapForObject(Object);
	return Map ? Map->Find(Key) : nullptr;
}
void UMetaData::SetValue(const UObject* Object, FName Key, const FString& Value)
{
	check(Object);
	ObjectMetaDataMap.FindOrAdd(MetaKey(Object)).Add(Key, Value);
}
void UMetaData::RemoveValue(const UObject* Object, FName Key)
{
	if (TMap<FName, FString>* Map = ObjectMetaDataMap.Find(MetaKey(Object)))
		Map->Remove(Key);
}
const TMap<FName, FString>* UMetaData::GetMapForObject(const UObject* Object) const
{
	return Object ? ObjectMetaDataMap.Find(MetaKey(Object)) : nullptr;
}
