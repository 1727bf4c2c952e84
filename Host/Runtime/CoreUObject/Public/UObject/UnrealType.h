// The reflected property types. A property describes one member of a struct, class or parameter block: its name,
// offset, flags, metadata and C++ type, and knows how to construct, copy, compare, export and import values of it.
#pragma once

#include "UObject/Field.h"
#include "UObject/Object.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"

class UEnum;
class UScriptStruct;
class FReferenceCollector;

// Size, alignment and lifetime of a property's C++ value type; built per type by the generated code.
struct FPropertyCppOps
{
	int32 Size = 0;
	int32 Alignment = 1;
	void (*Construct)(void* Dest) = nullptr;
	void (*Destruct)(void* Dest) = nullptr;
	void (*Copy)(void* Dest, const void* Src) = nullptr;
};

class COREUOBJECT_API FProperty : public FField
{
	DECLARE_FIELD(FProperty, FField, CASTCLASS_FProperty)

public:
	FProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps);

	EPropertyFlags PropertyFlags;
	int32 ArrayDim = 1;

	bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }
	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	int32 GetOffset_ForInternal() const { return Offset; }
	int32 GetOffset_ForUFunction() const { return Offset; }
	int32 GetElementSize() const { return Ops.Size; }
	int32 GetSize() const { return Ops.Size * ArrayDim; }
	int32 GetMinAlignment() const { return Ops.Alignment; }
	const FPropertyCppOps& GetCppOps() const { return Ops; }

	template <typename T = void> T* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<T*>(static_cast<uint8*>(Container) + Offset + ArrayIndex * Ops.Size);
	}
	template <typename T = void> const T* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<const T*>(static_cast<const uint8*>(Container) + Offset + ArrayIndex * Ops.Size);
	}

	void InitializeValue(void* Dest) const { Ops.Construct(Dest); }
	void DestroyValue(void* Dest) const { Ops.Destruct(Dest); }
	void CopySingleValue(void* Dest, const void* Src) const { Ops.Copy(Dest, Src); }
	void CopyCompleteValue(void* Dest, const void* Src) const { Ops.Copy(Dest, Src); }
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
	{
		CopyCompleteValue(ContainerPtrToValuePtr(Dest), ContainerPtrToValuePtr(Src));
	}

	// Value equality; structs compare every reflected field.
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const = 0;
	bool Identical_InContainer(const void* A, const void* B, int32 ArrayIndex = 0, uint32 PortFlags = 0) const
	{
		return Identical(ContainerPtrToValuePtr(A, ArrayIndex), ContainerPtrToValuePtr(B, ArrayIndex), PortFlags);
	}

	// The engine's text form of one value: 0.5, True, "Text", Convex, (X=1.0,Y=2.0,Z=3.0), (1,2,3).
	// DefaultValue (may be null) lets structs leave out members equal to their defaults.
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
									   int32 PortFlags, UObject* ExportRootScope = nullptr) const = 0;
	// Parses one value from Buffer into Data. Returns the position after the value, or null (with a message to
	// ErrorText when given) when the text does not parse; Data is unchanged then for scalar types.
	virtual const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
										   FOutputDevice* ErrorText = nullptr) const = 0;
	void ExportText_InContainer(int32 Index, FString& ValueStr, const void* Data, const void* Delta, UObject* Parent,
								int32 PortFlags, UObject* ExportRootScope = nullptr) const;
	const TCHAR* ImportText_InContainer(const TCHAR* Buffer, void* Container, UObject* OwnerObject, int32 PortFlags,
										FOutputDevice* ErrorText = nullptr) const
	{
		return ImportText_Direct(Buffer, ContainerPtrToValuePtr(Container), OwnerObject, PortFlags, ErrorText);
	}

	// The C++ type as written in a header, e.g. "int32", "TArray<FName>".
	virtual FString GetCPPType() const = 0;
	// One value in the archive's binary form (undo snapshots), read back into the same type in the same process:
	// numbers as their bytes, arrays of plain numbers and plain structs as one copy, strings and names as text, object
	// references through the archive's object operator. Defaults may be null and is not used for the binary form.
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const = 0;
	// Strong object references held by the value, for garbage collection and reference collection.
	virtual bool ContainsObjectReference() const { return false; }
	virtual void AddReferencedObjects(void* Value, FReferenceCollector& Collector) const
	{
		(void)Value;
		(void)Collector;
	}
	// Properties saved by persistent serialization (not Transient, not SkipSerialization).
	bool ShouldSerializeValue(bool bPersistent) const;

private:
	int32 Offset;
	FPropertyCppOps Ops;
};

class COREUOBJECT_API FNumericProperty : public FProperty
{
	DECLARE_FIELD(FNumericProperty, FProperty, CASTCLASS_FNumericProperty)

public:
	using FProperty::FProperty;
	virtual bool IsFloatingPoint() const = 0;
	virtual bool IsInteger() const { return !IsFloatingPoint(); }
	virtual bool IsSigned() const = 0;
	// The enum of a TEnumAsByte (FByteProperty) or null.
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	FString GetNumericPropertyValueToString(const void* Data) const;
	// Parses a number ("12", "-3", "0.25", "1e-6"); false (Data unchanged) when the text is not one.
	bool SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;
};

template <typename T> class TProperty_Numeric : public FNumericProperty
{
public:
	using TCppType = T;
	using FNumericProperty::FNumericProperty;
	bool IsFloatingPoint() const override { return std::is_floating_point_v<T>; }
	bool IsSigned() const override { return std::is_signed_v<T>; }
	int64 GetSignedIntPropertyValue(const void* Data) const override { return int64(*static_cast<const T*>(Data)); }
	uint64 GetUnsignedIntPropertyValue(const void* Data) const override { return uint64(*static_cast<const T*>(Data)); }
	double GetFloatingPointPropertyValue(const void* Data) const override { return double(*static_cast<const T*>(Data)); }
	void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<T*>(Data) = T(Value); }
	void SetIntPropertyValue(void* Data, uint64 Value) const override { *static_cast<T*>(Data) = T(Value); }
	void SetFloatingPointPropertyValue(void* Data, double Value) const override { *static_cast<T*>(Data) = T(Value); }
	static T GetPropertyValue(const void* Data) { return *static_cast<const T*>(Data); }
	static void SetPropertyValue(void* Data, T Value) { *static_cast<T*>(Data) = Value; }
	T GetPropertyValue_InContainer(const void* Container) const { return *ContainerPtrToValuePtr<T>(Container); }
	void SetPropertyValue_InContainer(void* Container, T Value) const { *ContainerPtrToValuePtr<T>(Container) = Value; }
};

#define TW_DECLARE_NUMERIC_PROPERTY(ClassName, CppType, TypeName)                                                                \
	class COREUOBJECT_API ClassName : public TProperty_Numeric<CppType>                                                          \
	{                                                                                                                            \
	public:                                                                                                                      \
		DECLARE_FIELD(ClassName, TProperty_Numeric<CppType>, CASTCLASS_##ClassName)                                              \
		using TProperty_Numeric<CppType>::TProperty_Numeric;                                                                     \
		const TCHAR* GetClassName() const override { return TEXT(#ClassName) + 1; }                                              \
		FString GetCPPType() const override { return TEXT(TypeName); }                                                           \
	};
TW_DECLARE_NUMERIC_PROPERTY(FInt8Property, int8, "int8")
TW_DECLARE_NUMERIC_PROPERTY(FInt16Property, int16, "int16")
TW_DECLARE_NUMERIC_PROPERTY(FUInt16Property, uint16, "uint16")
TW_DECLARE_NUMERIC_PROPERTY(FIntProperty, int32, "int32")
TW_DECLARE_NUMERIC_PROPERTY(FUInt32Property, uint32, "uint32")
TW_DECLARE_NUMERIC_PROPERTY(FInt64Property, int64, "int64")
TW_DECLARE_NUMERIC_PROPERTY(FUInt64Property, uint64, "uint64")
TW_DECLARE_NUMERIC_PROPERTY(FFloatProperty, float, "float")
TW_DECLARE_NUMERIC_PROPERTY(FDoubleProperty, double, "double")
#undef TW_DECLARE_NUMERIC_PROPERTY

// uint8, or TEnumAsByte<E> when Enum is set.
class COREUOBJECT_API FByteProperty : public TProperty_Numeric<uint8>
{
	DECLARE_FIELD(FByteProperty, TProperty_Numeric<uint8>, CASTCLASS_FByteProperty)

public:
	FByteProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps, UEnum* InEnum = nullptr)
		: TProperty_Numeric<uint8>(InName, InOffset, InFlags, InOps), Enum(InEnum)
	{
	}
	UEnum* Enum;
	const TCHAR* GetClassName() const override { return TEXT("ByteProperty"); }
	FString GetCPPType() const override;
	UEnum* GetIntPropertyEnum() const override { return Enum; }
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;
};

// A plain bool, or a one-bit bitfield reached through accessors.
class COREUOBJECT_API FBoolProperty : public FProperty
{
	DECLARE_FIELD(FBoolProperty, FProperty, CASTCLASS_FBoolProperty)

public:
	using FAccessorGet = bool (*)(const void* Container);
	using FAccessorSet = void (*)(void* Container, bool bValue);
	FBoolProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps);
	FBoolProperty(FName InName, FAccessorGet InGet, FAccessorSet InSet, EPropertyFlags InFlags);
	const TCHAR* GetClassName() const override { return TEXT("BoolProperty"); }
	FString GetCPPType() const override { return TEXT("bool"); }
	// Bitfield bools have no address; read and write them through the container.
	bool IsBitfield() const { return Get != nullptr; }
	bool GetPropertyValue(const void* Data) const;
	void SetPropertyValue(void* Data, bool bValue) const;
	bool GetPropertyValue_InContainer(const void* Container) const;
	void SetPropertyValue_InContainer(void* Container, bool bValue) const;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;

private:
	FAccessorGet Get = nullptr;
	FAccessorSet Set = nullptr;
};

class COREUOBJECT_API FStrProperty : public FProperty
{
	DECLARE_FIELD(FStrProperty, FProperty, CASTCLASS_FStrProperty)

public:
	using FProperty::FProperty;
	const TCHAR* GetClassName() const override { return TEXT("StrProperty"); }
	FString GetCPPType() const override { return TEXT("FString"); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;
};

class COREUOBJECT_API FNameProperty : public FProperty
{
	DECLARE_FIELD(FNameProperty, FProperty, CASTCLASS_FNameProperty)

public:
	using FProperty::FProperty;
	const TCHAR* GetClassName() const override { return TEXT("NameProperty"); }
	FString GetCPPType() const override { return TEXT("FName"); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;
};

class COREUOBJECT_API FTextProperty : public FProperty
{
	DECLARE_FIELD(FTextProperty, FProperty, CASTCLASS_FTextProperty)

public:
	using FProperty::FProperty;
	const TCHAR* GetClassName() const override { return TEXT("TextProperty"); }
	FString GetCPPType() const override { return TEXT("FText"); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	// NSLOCTEXT("Namespace", "Key", "Source") for localized text, INVTEXT("...") for culture-invariant text and a
	// quoted string otherwise; import reads all three.
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;
};

// An enum class (or plain enum) member: the value is stored in UnderlyingProp's integer type.
class COREUOBJECT_API FEnumProperty : public FProperty
{
	DECLARE_FIELD(FEnumProperty, FProperty, CASTCLASS_FEnumProperty)

public:
	FEnumProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps, UEnum* InEnum,
				  FNumericProperty* InUnderlying);
	~FEnumProperty() override;
	const TCHAR* GetClassName() const override { return TEXT("EnumProperty"); }
	FString GetCPPType() const override;
	UEnum* GetEnum() const { return Enum; }
	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	// The enumerator's short name ("Convex"); import also takes "ETWHullType::Convex" and plain numbers.
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;

private:
	UEnum* Enum;
	FNumericProperty* UnderlyingProp;
};

class COREUOBJECT_API FStructProperty : public FProperty
{
	DECLARE_FIELD(FStructProperty, FProperty, CASTCLASS_FStructProperty)

public:
	FStructProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps, UScriptStruct* InStruct);
	UScriptStruct* Struct;
	const TCHAR* GetClassName() const override { return TEXT("StructProperty"); }
	FString GetCPPType() const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;
	bool ContainsObjectReference() const override;
	void AddReferencedObjects(void* Value, FReferenceCollector& Collector) const override;
};

// Type-erased access to a TArray/TMap/TSet of a known element type, built by the generated code.
struct FScriptArrayOps
{
	int32 (*Num)(const void* Array) = nullptr;
	void (*Resize)(void* Array, int32 NewNum) = nullptr; // new elements are default-constructed
	void* (*GetData)(void* Array) = nullptr;			 // contiguous elements
};
struct FScriptMapOps
{
	int32 (*Num)(const void* Map) = nullptr;
	void (*Empty)(void* Map) = nullptr;
	// Visits every pair in iteration order; the value may be changed, the key not.
	void (*ForEach)(void* Map, TFunctionRef<void(const void* Key, void* Value)> Visit) = nullptr;
	// Adds (or replaces) a pair whose key and value Fill writes into default-constructed temporaries.
	void (*Add)(void* Map, TFunctionRef<void(void* Key, void* Value)> Fill) = nullptr;
	void* (*Find)(void* Map, const void* Key) = nullptr;
};
struct FScriptSetOps
{
	int32 (*Num)(const void* Set) = nullptr;
	void (*Empty)(void* Set) = nullptr;
	void (*ForEach)(void* Set, TFunctionRef<void(const void* Element)> Visit) = nullptr;
	void (*Add)(void* Set, TFunctionRef<void(void* Element)> Fill) = nullptr;
	bool (*Contains)(const void* Set, const void* Element) = nullptr;
};

class COREUOBJECT_API FArrayProperty : public FProperty
{
	DECLARE_FIELD(FArrayProperty, FProperty, CASTCLASS_FArrayProperty)

public:
	FArrayProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps,
				   const FScriptArrayOps& InArrayOps, FProperty* InInner);
	~FArrayProperty() override;
	FProperty* Inner;
	const FScriptArrayOps ArrayOps;
	const TCHAR* GetClassName() const override { return TEXT("ArrayProperty"); }
	FString GetCPPType() const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;
	bool ContainsObjectReference() const override { return Inner->ContainsObjectReference(); }
	void AddReferencedObjects(void* Value, FReferenceCollector& Collector) const override;
};

class COREUOBJECT_API FMapProperty : public FProperty
{
	DECLARE_FIELD(FMapProperty, FProperty, CASTCLASS_FMapProperty)

public:
	FMapProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps,
				 const FScriptMapOps& InMapOps, FProperty* InKey, FProperty* InValue);
	~FMapProperty() override;
	FProperty* KeyProp;
	FProperty* ValueProp;
	const FScriptMapOps MapOps;
	const TCHAR* GetClassName() const override { return TEXT("MapProperty"); }
	FString GetCPPType() const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	// ((Key,Value),(Key,Value))
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;
	bool ContainsObjectReference() const override
	{
		return KeyProp->ContainsObjectReference() || ValueProp->ContainsObjectReference();
	}
	void AddReferencedObjects(void* Value, FReferenceCollector& Collector) const override;
};

class COREUOBJECT_API FSetProperty : public FProperty
{
	DECLARE_FIELD(FSetProperty, FProperty, CASTCLASS_FSetProperty)

public:
	FSetProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps,
				 const FScriptSetOps& InSetOps, FProperty* InElement);
	~FSetProperty() override;
	FProperty* ElementProp;
	const FScriptSetOps SetOps;
	const TCHAR* GetClassName() const override { return TEXT("SetProperty"); }
	FString GetCPPType() const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;
	bool ContainsObjectReference() const override { return ElementProp->ContainsObjectReference(); }
	void AddReferencedObjects(void* Value, FReferenceCollector& Collector) const override;
};

// Object references. The referenced class is resolved on first use, so properties may name classes whose
// registration has not run yet.
class COREUOBJECT_API FObjectPropertyBase : public FProperty
{
	DECLARE_FIELD(FObjectPropertyBase, FProperty, CASTCLASS_FObjectPropertyBase)

public:
	using FClassGetter = UClass* (*)();
	FObjectPropertyBase(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps, FClassGetter InClass);
	UClass* GetPropertyClass() const;
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const = 0;
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const = 0;
	UObject* GetObjectPropertyValue_InContainer(const void* Container) const
	{
		return GetObjectPropertyValue(ContainerPtrToValuePtr(Container));
	}
	void SetObjectPropertyValue_InContainer(void* Container, UObject* Value) const
	{
		SetObjectPropertyValue(ContainerPtrToValuePtr(Container), Value);
	}
	FString GetCPPType() const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	// Class'Path' (e.g. /Script/Engine.StaticMesh'/Game/Rock.Rock') or None; import also takes a bare path.
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;

private:
	FClassGetter ClassGetter;
	mutable UClass* PropertyClass = nullptr;
};

// UObject*, TObjectPtr<T>: a strong reference.
class COREUOBJECT_API FObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FObjectProperty, FObjectPropertyBase, CASTCLASS_FObjectProperty)

public:
	using FObjectPropertyBase::FObjectPropertyBase;
	const TCHAR* GetClassName() const override { return TEXT("ObjectProperty"); }
	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	bool ContainsObjectReference() const override { return true; }
	void AddReferencedObjects(void* Value, FReferenceCollector& Collector) const override;
};

// UClass*, TSubclassOf<T>: a strong reference to a class derived from MetaClass.
class COREUOBJECT_API FClassProperty : public FObjectProperty
{
	DECLARE_FIELD(FClassProperty, FObjectProperty, CASTCLASS_FClassProperty)

public:
	FClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps, FClassGetter InMetaClass);
	UClass* GetMetaClass() const;
	const TCHAR* GetClassName() const override { return TEXT("ClassProperty"); }
	FString GetCPPType() const override;

private:
	FClassGetter MetaClassGetter;
};

class COREUOBJECT_API FWeakObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FWeakObjectProperty, FObjectPropertyBase, CASTCLASS_FWeakObjectProperty)

public:
	using FObjectPropertyBase::FObjectPropertyBase;
	const TCHAR* GetClassName() const override { return TEXT("WeakObjectProperty"); }
	FString GetCPPType() const override;
	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
};

// TSoftObjectPtr<T> / FSoftObjectPath-backed: a path, loaded on demand. Text form is the quoted path.
class COREUOBJECT_API FSoftObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FSoftObjectProperty, FObjectPropertyBase, CASTCLASS_FSoftObjectProperty)

public:
	using FObjectPropertyBase::FObjectPropertyBase;
	const TCHAR* GetClassName() const override { return TEXT("SoftObjectProperty"); }
	FString GetCPPType() const override;
	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
							   int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
								   FOutputDevice* ErrorText = nullptr) const override;
};

class COREUOBJECT_API FSoftClassProperty : public FSoftObjectProperty
{
	DECLARE_FIELD(FSoftClassProperty, FSoftObjectProperty, CASTCLASS_FSoftClassProperty)

public:
	FSoftClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps,
					   FClassGetter InMetaClass);
	UClass* GetMetaClass() const;
	const TCHAR* GetClassName() const override { return TEXT("SoftClassProperty"); }
	FString GetCPPType() const override;

private:
	FClassGetter MetaClassGetter;
};

// Element access to a reflected array, the engine's helper shape.
class COREUOBJECT_API FScriptArrayHelper
{
public:
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
		: Property(InProperty), Array(const_cast<void*>(InArray))
	{
	}
	int32 Num() const { return Property->ArrayOps.Num(Array); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	uint8* GetRawPtr(int32 Index = 0) const
	{
		return static_cast<uint8*>(Property->ArrayOps.GetData(Array)) + Index * Property->Inner->GetElementSize();
	}
	void Resize(int32 NewNum) const { Property->ArrayOps.Resize(Array, NewNum); }
	void EmptyValues() const { Resize(0); }
	int32 AddValue() const
	{
		const int32 Index = Num();
		Resize(Index + 1);
		return Index;
	}

private:
	const FArrayProperty* Property;
	void* Array;
};

// What changed in a PostEditChangeProperty notification.
namespace EPropertyChangeType
{
enum Type : uint32
{
	Unspecified = 1 << 0,
	ArrayAdd = 1 << 1,
	ArrayRemove = 1 << 2,
	ArrayClear = 1 << 3,
	ValueSet = 1 << 4,
	Duplicate = 1 << 5,
	Interactive = 1 << 6, // a drag in progress; a final ValueSet follows
	Redirected = 1 << 7,
	ArrayMove = 1 << 8,
};
}

struct COREUOBJECT_API FPropertyChangedEvent
{
	explicit FPropertyChangedEvent(FProperty* InProperty, uint32 InChangeType = EPropertyChangeType::Unspecified,
								   const TArray<const UObject*>* InObjects = nullptr)
		: Property(InProperty), MemberProperty(InProperty), ChangeType(InChangeType)
	{
		if (InObjects)
			Objects = *InObjects;
	}
	FName GetPropertyName() const;
	FName GetMemberPropertyName() const;
	int32 GetNumObjectsBeingEdited() const { return Objects.Num(); }
	const UObject* GetObjectBeingEdited(int32 Index) const { return Objects.IsValidIndex(Index) ? Objects[Index] : nullptr; }

	// The innermost property that changed, and the member of the edited object that contains it.
	FProperty* Property;
	FProperty* MemberProperty;
	uint32 ChangeType;

private:
	TArray<const UObject*> Objects;
};

// The properties from a member of the edited object down to the property that changes, for edits of nested
// values: the head is the member of the object, the tail the innermost property. Nodes stay valid while the chain
// lives.
class COREUOBJECT_API FEditPropertyChain
{
public:
	class FNode
	{
	public:
		FProperty* GetValue() const { return Value; }
		FNode* GetNextNode() const { return Next; }
		FNode* GetPrevNode() const { return Prev; }

	private:
		friend class FEditPropertyChain;
		FProperty* Value = nullptr;
		FNode* Next = nullptr;
		FNode* Prev = nullptr;
	};

	FEditPropertyChain() = default;
	FEditPropertyChain(const FEditPropertyChain&) = delete;
	FEditPropertyChain& operator=(const FEditPropertyChain&) = delete;

	void AddHead(FProperty* Property);
	void AddTail(FProperty* Property);
	int32 Num() const { return Nodes.Num(); }
	FNode* GetHead() const { return Head; }
	FNode* GetTail() const { return Tail; }
	// The property that changes (the tail unless set) and the member of the object containing it (the head unless set).
	FNode* GetActiveNode() const { return ActiveNode ? ActiveNode : Tail; }
	FNode* GetActiveMemberNode() const { return ActiveMemberNode ? ActiveMemberNode : Head; }
	// Marks the node holding Property; false (and nothing changed) when the chain does not hold it.
	bool SetActivePropertyNode(FProperty* Property);
	bool SetActiveMemberPropertyNode(FProperty* Property);

private:
	FNode* FindNode(FProperty* Property) const;
	TArray<TUniquePtr<FNode>> Nodes;
	FNode* Head = nullptr;
	FNode* Tail = nullptr;
	FNode* ActiveNode = nullptr;
	FNode* ActiveMemberNode = nullptr;
};

// A change event that also carries the chain of properties from the edited object's member to the changed property.
struct COREUOBJECT_API FPropertyChangedChainEvent : public FPropertyChangedEvent
{
	FPropertyChangedChainEvent(FEditPropertyChain& InPropertyChain, const FPropertyChangedEvent& Source)
		: FPropertyChangedEvent(Source), PropertyChain(InPropertyChain)
	{
	}
	FEditPropertyChain& PropertyChain;
};

// Finds a property of Struct (or its bases) by name.
template <typename T = FProperty> T* FindFProperty(const UStruct* Owner, FName FieldName);
