// FArchive: a byte stream that objects serialize into or out of, with the state flags that custom Serialize
// overrides consult (loading or saving, persistent storage, undo/redo, reference collection).
#pragma once

#include "CoreMinimal.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Internationalization/Text.h"
#include "UObject/NameTypes.h"

class UObject;
class UStruct;
class FProperty;

class CORE_API FArchive
{
public:
	virtual ~FArchive() = default;

	bool IsLoading() const { return bIsLoading; }
	bool IsSaving() const { return bIsSaving; }
	// Reading from or writing to disk (packages), as opposed to memory copies.
	bool IsPersistent() const { return bIsPersistent; }
	// An undo/redo snapshot.
	bool IsTransacting() const { return bIsTransacting; }
	bool IsObjectReferenceCollector() const { return bIsObjectReferenceCollector; }
	bool IsCountingMemory() const { return bIsCountingMemory; }
	bool IsError() const { return bIsError; }
	void SetError() { bIsError = true; }

	// Raw bytes. Reading past the end sets the error flag and zero-fills.
	virtual void Serialize(void* Data, int64 Num) = 0;
	virtual int64 Tell() const { return 0; }
	virtual int64 TotalSize() const { return 0; }

	// Object references. A byte archive has no way to name an object: it sets the error flag (and loads null).
	// Reflected object properties reach a byte archive as a property document (UStruct::SerializeTaggedProperties),
	// which names objects by path.
	virtual FArchive& operator<<(UObject*& Object);
	virtual FArchive& operator<<(FName& Name);
	virtual FArchive& operator<<(FString& String);
	virtual FArchive& operator<<(FText& Text);

	FArchive& operator<<(bool& V);
	FArchive& operator<<(int8& V) { return Raw(V); }
	FArchive& operator<<(uint8& V) { return Raw(V); }
	FArchive& operator<<(int16& V) { return Raw(V); }
	FArchive& operator<<(uint16& V) { return Raw(V); }
	FArchive& operator<<(int32& V) { return Raw(V); }
	FArchive& operator<<(uint32& V) { return Raw(V); }
	FArchive& operator<<(int64& V) { return Raw(V); }
	FArchive& operator<<(uint64& V) { return Raw(V); }
	FArchive& operator<<(float& V) { return Raw(V); }
	FArchive& operator<<(double& V) { return Raw(V); }
	template <typename T> FArchive& operator<<(TArray<T>& Array)
	{
		int32 Num = Array.Num();
		*this << Num;
		if (IsLoading())
		{
			if (Num < 0 || (TotalSize() > 0 && Num > TotalSize()))
			{
				SetError();
				return *this;
			}
			Array.SetNum(Num);
		}
		for (T& Element : Array)
			*this << Element;
		return *this;
	}

	// Tagged property serialization hook: archives that store properties as a document (packages, undo snapshots)
	// take over here and return true; byte archives return false and get the document as text in the stream.
	virtual bool SerializeTaggedPropertiesDocument(const UStruct* Struct, uint8* Data, const UStruct* DefaultsStruct,
												   const uint8* Defaults)
	{
		(void)Struct;
		(void)Data;
		(void)DefaultsStruct;
		(void)Defaults;
		return false;
	}

	// Brackets the reflected properties of Object (UObject::SerializeScriptProperties) and each property value inside
	// them (nested struct fields too), so an archive can tell which bytes belong to which property. No-ops here.
	virtual void MarkScriptSerializationStart(const UObject* Object) { (void)Object; }
	virtual void MarkScriptSerializationEnd(const UObject* Object) { (void)Object; }
	virtual void PushSerializedProperty(FProperty* InProperty, const bool bIsEditorOnlyProperty)
	{
		(void)InProperty;
		(void)bIsEditorOnlyProperty;
	}
	virtual void PopSerializedProperty(FProperty* InProperty, const bool bIsEditorOnlyProperty)
	{
		(void)InProperty;
		(void)bIsEditorOnlyProperty;
	}

protected:
	template <typename T> FArchive& Raw(T& V)
	{
		Serialize(&V, sizeof(T));
		return *this;
	}
	bool bIsLoading = false;
	bool bIsSaving = false;
	bool bIsPersistent = false;
	bool bIsTransacting = false;
	bool bIsObjectReferenceCollector = false;
	bool bIsCountingMemory = false;
	bool bIsError = false;
};
