// The reflected type objects: UStruct (a property list), UScriptStruct (a USTRUCT), UClass (a UCLASS with its
// class default object), UFunction (a UFUNCTION with its parameter block) and UEnum (a UENUM).
#pragma once

#include "UObject/Object.h"
#include "UObject/UnrealType.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Internationalization/Text.h"
#include "Math/MathFwd.h"
#include "Misc/Guid.h"

class FObjectInitializer;

// Metadata holder shared by the type objects.
class COREUOBJECT_API UField : public UObject
{
public:
	using Super = UObject;
	using ThisClass = UField;
	static UClass* StaticClass();

	bool HasMetaData(const FName& Key) const { return MetaData.Contains(Key); }
	const FString& GetMetaData(const FName& Key) const; // empty when missing
	const FString* FindMetaData(const FName& Key) const { return MetaData.Find(Key); }
	void SetMetaData(const FName& Key, const FString& Value) { MetaData.Add(Key, Value); }
	bool GetBoolMetaData(const FName& Key) const;
	FText GetDisplayNameText() const;
	FText GetToolTipText(bool bShortTooltip = false) const;

protected:
	using UObject::UObject;
	TMap<FName, FString> MetaData;
};

class COREUOBJECT_API UStruct : public UField
{
public:
	using Super = UField;
	using ThisClass = UStruct;
	static UClass* StaticClass();
	~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	bool IsChildOf(const UStruct* SomeBase) const;
	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }

	// Properties declared by this struct only, in declaration order.
	const TArray<FProperty*>& GetOwnProperties() const { return OwnProperties; }
	// Properties of the bases first, then this struct's, in declaration order.
	TArray<FProperty*> GetAllProperties() const;
	FProperty* FindPropertyByName(FName InName) const;
	// Takes ownership.
	void AddProperty(FProperty* Property);

	// Tagged serialization by name: the value of every property that differs from Defaults (all of them when
	// Defaults is null or the archive is transacting) is written under its name; reading matches saved names to
	// properties, leaves properties missing from the data untouched and skips unknown names with a warning.
	void SerializeTaggedProperties(FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct, const uint8* Defaults) const;
	// Every property's value in declaration order in the archive's binary form (FProperty::SerializeItem), without
	// names: for archives read back by the same build, such as undo snapshots. A transacting archive skips
	// NonTransactional properties. Each value is bracketed by the archive's Push/PopSerializedProperty.
	void SerializeBin(FArchive& Ar, void* Data) const;

protected:
	using UField::UField;
	friend class FReflectionRegistry;
	UStruct* SuperStruct = nullptr;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;
	TArray<FProperty*> OwnProperties;
};

// Iterates the properties of a struct, bases first.
template <class T> class TFieldIterator
{
public:
	explicit TFieldIterator(const UStruct* Struct) : Fields(Struct ? Struct->GetAllProperties() : TArray<FProperty*>())
	{
		Skip();
	}
	explicit operator bool() const { return Index < Fields.Num(); }
	TFieldIterator& operator++()
	{
		++Index;
		Skip();
		return *this;
	}
	T* operator*() const { return static_cast<T*>(Fields[Index]); }
	T* operator->() const { return static_cast<T*>(Fields[Index]); }

private:
	void Skip()
	{
		while (Index < Fields.Num() && !CastField<T>(Fields[Index]))
			++Index;
	}
	TArray<FProperty*> Fields;
	int32 Index = 0;
};

class COREUOBJECT_API UScriptStruct : public UStruct
{
public:
	using Super = UStruct;
	using ThisClass = UScriptStruct;
	static UClass* StaticClass();

	// Lifetime of the native C++ type, plus optional native text and comparison overrides for engine structs.
	struct ICppStructOps
	{
		int32 Size = 0;
		int32 Alignment = 1;
		void (*Construct)(void* Dest) = nullptr;
		void (*Destruct)(void* Dest) = nullptr;
		void (*Copy)(void* Dest, const void* Src) = nullptr;
		// Optional: the struct's own text form (FGuid as 32 hex digits).
		bool (*ExportTextItem)(FString& ValueStr, const void* Value) = nullptr;
		const TCHAR* (*ImportTextItem)(const TCHAR* Buffer, void* Value) = nullptr;
		bool HasExportTextItem() const { return ExportTextItem != nullptr; }
		bool HasImportTextItem() const { return ImportTextItem != nullptr; }
	};
	ICppStructOps* GetCppStructOps() const { return CppStructOps; }
	EStructFlags StructFlags = STRUCT_NoFlags;

	void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;
	void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
	// Reflected equality of every field (also of the bases').
	bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags = 0) const;
	// (Name=Value,...) of the fields; with Defaults, fields equal to their default are left out.
	void ExportText(FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject, int32 PortFlags,
					UObject* ExportRootScope, bool bAllowNativeOverride = true) const;
	// Reads (Name=Value,...) into Value; fields not named keep their value. Returns the position after the closing
	// parenthesis, or null with a message to ErrorText on malformed text or an unknown field.
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText,
							const FString& StructName, bool bAllowNativeOverride = true) const;
	// The struct's C++ name ("FTWHullDef").
	FString GetStructCPPName() const { return TEXT("F") + GetName(); }

protected:
	using UStruct::UStruct;
	friend class FReflectionRegistry;
	ICppStructOps* CppStructOps = nullptr;
};

// The reflected type of engine structs that are not declared with USTRUCT (FVector, FTransform, FGuid, ...).
template <typename T> struct TBaseStructure;
struct FSoftObjectPath;
#define TW_DECLARE_BASE_STRUCTURE(Type)                                                                                          \
	template <> struct COREUOBJECT_API TBaseStructure<Type>                                                                      \
	{                                                                                                                            \
		static UScriptStruct* Get();                                                                                             \
	};
TW_DECLARE_BASE_STRUCTURE(FVector)
TW_DECLARE_BASE_STRUCTURE(FVector3f)
TW_DECLARE_BASE_STRUCTURE(FVector2D)
TW_DECLARE_BASE_STRUCTURE(FVector4)
TW_DECLARE_BASE_STRUCTURE(FIntPoint)
TW_DECLARE_BASE_STRUCTURE(FIntVector)
TW_DECLARE_BASE_STRUCTURE(FRotator)
TW_DECLARE_BASE_STRUCTURE(FQuat)
TW_DECLARE_BASE_STRUCTURE(FTransform)
TW_DECLARE_BASE_STRUCTURE(FLinearColor)
TW_DECLARE_BASE_STRUCTURE(FColor)
TW_DECLARE_BASE_STRUCTURE(FGuid)
TW_DECLARE_BASE_STRUCTURE(FBox)
TW_DECLARE_BASE_STRUCTURE(FBox2D)
TW_DECLARE_BASE_STRUCTURE(FSoftObjectPath)
#undef TW_DECLARE_BASE_STRUCTURE

// The native function behind a UFUNCTION: reads its arguments from and writes its results into Parms.
using FNativeFuncPtr = void (*)(UObject* Context, void* Parms);

class COREUOBJECT_API UFunction : public UStruct
{
public:
	using Super = UStruct;
	using ThisClass = UFunction;
	static UClass* StaticClass();

	EFunctionFlags FunctionFlags = FUNC_None;
	bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != 0; }
	uint8 NumParms() const { return uint8(GetOwnProperties().Num()); }
	int32 ParmsSize() const { return GetPropertiesSize(); }
	FProperty* GetReturnProperty() const;
	UClass* GetOwnerClass() const;
	// Constructs, copies and destroys parameter blocks.
	void InitializeParms(void* Parms) const { ParmsOps.Construct(Parms); }
	void DestroyParms(void* Parms) const { ParmsOps.Destruct(Parms); }
	// Runs the native function on Context (null for static functions).
	void Invoke(UObject* Context, void* Parms) const;

protected:
	using UStruct::UStruct;
	friend class FReflectionRegistry;
	FNativeFuncPtr Func = nullptr;
	FPropertyCppOps ParmsOps;
};

class COREUOBJECT_API UClass : public UStruct
{
public:
	using Super = UStruct;
	using ThisClass = UClass;
	static UClass* StaticClass();

	using ClassConstructorType = void (*)(const FObjectInitializer&);
	using ClassAddReferencedObjectsType = void (*)(UObject*, FReferenceCollector&);

	EClassFlags ClassFlags = CLASS_None;
	ClassConstructorType ClassConstructor = nullptr;
	ClassAddReferencedObjectsType ClassAddReferencedObjects = nullptr;

	bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != 0; }
	bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
	UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
	bool IsChildOf(const UClass* SomeBase) const { return UStruct::IsChildOf(SomeBase); }
	template <class T> bool IsChildOf() const { return IsChildOf(T::StaticClass()); }
	bool ImplementsInterface(const UClass* SomeInterface) const;

	// The class default object, created on first request (its constructor runs, then config is loaded and
	// PostInitProperties is called). Null for abstract classes only when bCreateIfNeeded is false.
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <class T> T* GetDefaultObject() const { return static_cast<T*>(GetDefaultObject()); }

	// Reflected functions of this class and its bases.
	UFunction* FindFunctionByName(FName InName, bool bIncludeSuper = true) const;
	const TArray<UFunction*>& GetOwnFunctions() const { return Functions; }

	// Name of the config file ("EditorPerProjectUserSettings"), inherited from the nearest base that has one;
	// empty when the class is not a config class.
	FString GetConfigName() const;
	// The ini section of the class: /Script/<Module>.<ClassName>.
	FString GetConfigSection() const;

	// The address of the IInterface base of Object for an interface class it implements, else null.
	void* GetInterfaceAddress(UObject* Object, const UClass* InterfaceClass) const;

	struct FImplementedInterface
	{
		UClass* (*Class)() = nullptr;
		void* (*Cast)(UObject* Object) = nullptr;
	};

protected:
	using UStruct::UStruct;
	friend class FReflectionRegistry;
	friend class FUObjectInternals;
	TArray<UFunction*> Functions;
	TArray<FImplementedInterface> Interfaces;
	FString ConfigName;
	mutable UObject* ClassDefaultObject = nullptr;
};

// A reflected enum. Names are stored as the engine does: "ETWHullType::Convex" for enum classes and namespaced
// enums, "Convex" for plain ones; the last entry is the generated "<Enum>_MAX" (one above the largest value).
class COREUOBJECT_API UEnum : public UField
{
public:
	using Super = UField;
	using ThisClass = UEnum;
	static UClass* StaticClass();

	enum class ECppForm : uint8
	{
		Regular,
		Namespaced,
		EnumClass
	};
	ECppForm GetCppForm() const { return CppForm; }
	bool HasAnyEnumFlags(bool bFlags) const { return bFlags == bIsFlags; }
	bool IsFlags() const { return bIsFlags; }

	// Number of entries including the _MAX entry.
	int32 NumEnums() const { return Names.Num(); }
	FName GetNameByIndex(int32 Index) const;
	int64 GetValueByIndex(int32 Index) const;
	int32 GetIndexByValue(int64 Value) const;
	int32 GetIndexByName(FName Name) const; // takes the full or the short name
	FName GetNameByValue(int64 Value) const;
	// The enumerator without its "Enum::" prefix ("Convex"); empty for an unknown value.
	FString GetNameStringByIndex(int32 Index) const;
	FString GetNameStringByValue(int64 Value) const;
	FString GetAuthoredNameStringByValue(int64 Value) const { return GetNameStringByValue(Value); }
	// The value of a full or short name, INDEX_NONE when unknown.
	int64 GetValueByName(FName Name) const;
	int64 GetValueByNameString(const FString& Name) const { return GetValueByName(FName(*Name)); }
	int64 GetMaxEnumValue() const;
	bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }

	// DisplayName metadata, or the short name with spaces by the engine's rule ("AutoDecompose" -> "Auto Decompose").
	FText GetDisplayNameTextByIndex(int32 Index) const;
	FText GetDisplayNameTextByValue(int64 Value) const;
	FText GetToolTipTextByIndex(int32 Index) const;
	// Metadata of one enumerator (Index >= 0) or of the enum (Index == INDEX_NONE).
	bool HasMetaData(const TCHAR* Key, int32 Index = INDEX_NONE) const;
	FString GetMetaData(const TCHAR* Key, int32 Index = INDEX_NONE) const;
	void SetMetaData(const TCHAR* Key, const TCHAR* InValue, int32 Index = INDEX_NONE);
	// The C++ type name ("ETWHullType", or "ECollisionEnabled::Type").
	FString CppType;

protected:
	using UField::UField;
	friend class FReflectionRegistry;
	ECppForm CppForm = ECppForm::EnumClass;
	bool bIsFlags = false;
	TArray<TPair<FName, int64>> Names;
	TArray<TMap<FName, FString>> EnumeratorMetaData;
};

template <typename T> T* FindFProperty(const UStruct* Owner, FName FieldName)
{
	return Owner ? CastField<T>(Owner->FindPropertyByName(FieldName)) : nullptr;
}

// Display text of an enum value through the enum's reflection.
template <typename TEnum> FText UEnumDisplayText(TEnum Value)
{
	return StaticEnum<TEnum>()->GetDisplayNameTextByValue(int64(Value));
}
