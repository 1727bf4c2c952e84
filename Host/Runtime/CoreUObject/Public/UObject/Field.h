// FField: the base of the reflected members of a struct (properties), with a name, flags and metadata.
#pragma once

#include "CoreMinimal.h"
#include "UObject/NameTypes.h"
#include "Containers/UnrealString.h"
#include "Containers/Map.h"

class UStruct;
class UObject;

class COREUOBJECT_API FField
{
public:
	FField(FName InName) : NamePrivate(InName) {}
	virtual ~FField();
	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	// The struct (class, struct or function) that declares the field; null for the inner property of a container.
	UStruct* GetOwnerStruct() const;
	// The field that owns this one: a container property for its inner properties.
	FField* GetOwnerField() const { return OwnerField; }
	void SetOwnerField(FField* InOwner) { OwnerField = InOwner; }
	// Class name of the field type, e.g. "IntProperty".
	virtual const TCHAR* GetClassName() const = 0;

	// Metadata written in the header (meta=(...), Category, tooltips from comments).
	bool HasMetaData(const FName& Key) const;
	const FString& GetMetaData(const FName& Key) const; // empty when missing
	const FString* FindMetaData(const FName& Key) const;
	void SetMetaData(const FName& Key, const FString& Value);
	void RemoveMetaData(const FName& Key);
	bool GetBoolMetaData(const FName& Key) const;
	int32 GetIntMetaData(const FName& Key) const;
	float GetFloatMetaData(const FName& Key) const;
	const TMap<FName, FString>* GetMetaDataMap() const { return &MetaData; }
	// The display name the editor shows: DisplayName metadata, else the name with spaces by the engine's rule.
	FText GetDisplayNameText() const;
	FText GetToolTipText(bool bShortTooltip = false) const;

private:
	friend class UStruct;
	friend class FFieldInternals;
	FName NamePrivate;
	UStruct* OwnerStruct = nullptr;
	FField* OwnerField = nullptr;
	TMap<FName, FString> MetaData;
};

// dynamic_cast for fields.
template <typename T> T* CastField(FField* Field)
{
	return dynamic_cast<T*>(Field);
}
template <typename T> const T* CastField(const FField* Field)
{
	return dynamic_cast<const T*>(Field);
}
template <typename T> T* CastFieldChecked(FField* Field)
{
	T* Result = dynamic_cast<T*>(Field);
	check(Result);
	return Result;
}
template <typename T> const T* CastFieldChecked(const FField* Field)
{
	const T* Result = dynamic_cast<const T*>(Field);
	check(Result);
	return Result;
}
