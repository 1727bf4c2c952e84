// UMetaData: per-package key/value strings attached to the package's objects (editor-only data saved with it).
#pragma once

#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "Containers/Map.h"

class COREUOBJECT_API UMetaData : public UObject
{
public:
	using Super = UObject;
	using ThisClass = UMetaData;
	static UClass* StaticClass();
	using UObject::UObject;

	const FString& GetValue(const UObject* Object, FName Key) const; // empty when missing
	const FString* FindValue(const UObject* Object, FName Key) const;
	bool HasValue(const UObject* Object, FName Key) const { return FindValue(Object, Key) != nullptr; }
	void SetValue(const UObject* Object, FName Key, const FString& Value);
	void SetValue(const UObject* Object, const TCHAR* Key, const TCHAR* Value) { SetValue(Object, FName(Key), FString(Value)); }
	void RemoveValue(const UObject* Object, FName Key);
	const TMap<FName, FString>* GetMapForObject(const UObject* Object) const;

	// An undo transaction records the whole map, so undo and redo restore the values set while it was open (call
	// Modify first, on a transactional object). Packages save the map themselves.
	void Serialize(FArchive& Ar) override;

private:
	friend class FPackageLoader;
	friend class FPackageSaver;
	// Keyed by the object's path inside the package, so the map survives saving and loading.
	TMap<FString, TMap<FName, FString>> ObjectMetaDataMap;
};
