// UPackage and its metadata object. Saving is in PackageSaver.cpp, loading in PackageLoader.cpp.
#include "Misc/PackageName.h"
#include "UObject/MetaData.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/GCObject.h"
#include "UObject/UObjectGlobals.h"

FSavePackageResultStruct UPackage::Save(UPackage* InOuter, UObject* Asset, const TCHAR* Filename,
										const FSavePackageArgs& SaveArgs)
{
	FSavePackageResultStruct Result;
	// SavePackage returns only a bool, so every failure becomes the same Error result.
	Result.Result = SavePackage(InOuter, Asset, Filename, SaveArgs) ? ESavePackageResult::Success : ESavePackageResult::Error;
	return Result;
}

void UPackage::SetDirtyFlag(bool bIsDirty)
{
	bDirty = bIsDirty;
}

// Creates the metadata object on first use, so even a caller that only wants to look adds one to
// the package.
UMetaData* UPackage::GetMetaData()
{
	if (!MetaData)
		MetaData = NewObject<UMetaData>(this, FName(TEXT("PackageMetaData")), RF_Standalone | RF_Transactional);
	return MetaData;
}

// Static, so the package arrives as InThis; reports the MetaData pointer to the garbage collector.
void UPackage::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(static_cast<UPackage*>(InThis)->MetaData, InThis);
}

// ---- Metadata

namespace
{
// The path is taken relative to the object's package. Object must not be null.
FString MetaKey(const UObject* Object)
{
	return Object->GetPathName(Object->GetPackage());
}
} // namespace

const FString& UMetaData::GetValue(const UObject* Object, FName Key) const
{
	// Static so that the returned reference outlives the call. A missing value looks the same as
	// an empty one here; FindValue tells them apart.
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
	// An object whose last value is removed keeps an empty map, so GetMapForObject still returns
	// non-null for it.
	if (TMap<FName, FString>* Map = ObjectMetaDataMap.Find(MetaKey(Object)))
		Map->Remove(Key);
}
const TMap<FName, FString>* UMetaData::GetMapForObject(const UObject* Object) const
{
	return Object ? ObjectMetaDataMap.Find(MetaKey(Object)) : nullptr;
}

void UMetaData::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	// Only transactions carry metadata this way; package files keep it in their "MetaData"
	// section, which FPackageLoader::FinishPackage applies.
	if (!Ar.IsTransacting())
		return;
	int32 NumObjects = ObjectMetaDataMap.Num();
	Ar << NumObjects;
	if (Ar.IsLoading())
	{
		// Each entry takes at least one byte, so a count above the archive's size must be damaged:
		// 50 bytes cannot hold 60 entries.
		if (NumObjects < 0 || (Ar.TotalSize() > 0 && NumObjects > Ar.TotalSize()))
		{
			Ar.SetError();
			return;
		}
		// The snapshot replaces the whole map, so entries added after it was taken disappear.
		ObjectMetaDataMap.Empty();
		// Stopping at an error matters because failed reads yield empty values, which would
		// otherwise be added as entries.
		for (int32 Object = 0; Object < NumObjects && !Ar.IsError(); ++Object)
		{
			FString Path;
			int32 NumValues = 0;
			Ar << Path << NumValues;
			if (NumValues < 0 || (Ar.TotalSize() > 0 && NumValues > Ar.TotalSize()))
			{
				Ar.SetError();
				return;
			}
			TMap<FName, FString>& Values = ObjectMetaDataMap.Add(Path);
			for (int32 Value = 0; Value < NumValues && !Ar.IsError(); ++Value)
			{
				FName Key;
				FString Text;
				Ar << Key << Text;
				Values.Add(Key, Text);
			}
		}
		return;
	}
	// Must match the loading order above: one object with two values is written as 1, path, 2,
	// key, text, key, text.
	for (TPair<FString, TMap<FName, FString>>& Entry : ObjectMetaDataMap)
	{
		int32 NumValues = Entry.Value.Num();
		Ar << Entry.Key << NumValues;
		for (TPair<FName, FString>& Value : Entry.Value)
			Ar << Value.Key << Value.Value;
	}
}
