// What the .gen.cpp files that HeaderTool writes are compiled against: the registration records and the property
// builders. Not for hand-written code.
#pragma once

#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/GCObject.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "UObject/SoftObjectPtr.h"
#include "Templates/SubclassOf.h"
#include "Containers/Set.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace UE::CodeGen
{
// Arrays of these are passed as a pointer and a count, here and in AddProperty, because a bare
// pointer carries no length.
struct FMetaPair
{
	const char* Key;
	const char* Value;
};
struct FEnumeratorParams
{
	const char* Name;
	// Signed 64 bits hold the values of any enum with a narrower underlying type, negative ones
	// included.
	int64 Value;
	const FMetaPair* Meta;
	int32 NumMeta;
};
struct FEnumParams
{
	const char* Name;
	const char* PackageName;
	UEnum::ECppForm CppForm;
	const FEnumeratorParams* Enumerators;
	int32 NumEnumerators;
	const FMetaPair* Meta;
	int32 NumMeta;
	bool bFlags;
};
struct FStructParams
{
	const char* Name;
	const char* PackageName;
	int32 Size;
	int32 Alignment;
	// TCppStructOps<T>::Get has this signature, so its address can be stored here without calling
	// it.
	UScriptStruct::ICppStructOps* (*Ops)();
	// A getter instead of a pointer: the record can be filled in before the base type object
	// exists.
	UScriptStruct* (*Super)();
	uint32 StructFlags;
	void (*AddProperties)(UStruct*);
	const FMetaPair* Meta;
	int32 NumMeta;
};
struct FInterfaceParams
{
	UClass* (*Class)();
	// Converts the object to the address of its interface part. With multiple inheritance that
	// address can differ from the object's own, and a void* can't be adjusted afterwards, so typed
	// code has to do the conversion.
	void* (*Cast)(UObject*);
};
struct FClassParams
{
	const char* Name;
	const char* PackageName;
	int32 Size;
	int32 Alignment;
	UClass* (*Super)();
	uint32 ClassFlags;
	const char* ConfigName;
	void (*Construct)(const FObjectInitializer&);
	// Same signature as the static UObject::AddReferencedObjects. A static function can't be
	// overridden virtually, so the class's version has to be passed by pointer.
	void (*AddReferencedObjects)(UObject*, FReferenceCollector&);
	void (*AddProperties)(UStruct*);
	void (*AddFunctions)(UClass*);
	const FInterfaceParams* Interfaces;
	int32 NumInterfaces;
	const FMetaPair* Meta;
	int32 NumMeta;
};
struct FFunctionParams
{
	const char* Name;
	FNativeFuncPtr Thunk;
	int32 ParmsSize;
	int32 ParmsAlignment;
	// Returns the operations by value, as TParmsOps<T>::Get does; T is then the type whose size,
	// construction and copying describe the block.
	FPropertyCppOps (*ParmsOps)();
	uint32 FunctionFlags;
	void (*AddParams)(UStruct*);
	const FMetaPair* Meta;
	int32 NumMeta;
};

// Each returns the type object in Slot, constructing it on first call.
COREUOBJECT_API UEnum* ConstructEnum(UEnum*& Slot, const FEnumParams& Params);
COREUOBJECT_API UScriptStruct* ConstructScriptStruct(UScriptStruct*& Slot, const FStructParams& Params);
COREUOBJECT_API UClass* ConstructClass(UClass*& Slot, const FClassParams& Params);
COREUOBJECT_API void AddFunction(UClass* Class, const FFunctionParams& Params);
COREUOBJECT_API void AddProperty(UStruct* Owner, FProperty* Property, const FMetaPair* Meta, int32 NumMeta);

// Runs Register once the object system is up (on the first lookup of a type by name or class iteration).
struct COREUOBJECT_API FRegisterCompiledIn
{
	explicit FRegisterCompiledIn(void (*Register)());
};

// Captures the lifetime operations of T behind untyped pointers, so code that knows only an
// address can handle the value. T must be default constructible, copy assignable and destructible.
// For int32 this gives Size 4 and Alignment 4.
template <typename T> FPropertyCppOps MakeCppOps()
{
	FPropertyCppOps Ops;
	Ops.Size = int32(sizeof(T));
	Ops.Alignment = int32(alignof(T));
	// Dest must be raw storage with room and alignment for a T. The parentheses value-initialise,
	// so an int32 starts at 0 instead of being indeterminate.
	Ops.Construct = [](void* Dest) { new (Dest) T(); };
	Ops.Destruct = [](void* Dest) { static_cast<T*>(Dest)->~T(); };
	// This is assignment, not construction: Dest must already hold a live T, otherwise a type such
	// as FString would try to release garbage as its old contents.
	Ops.Copy = [](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); };
	return Ops;
}

template <typename T> struct TCppStructOps
{
	static UScriptStruct::ICppStructOps* Get()
	{
		// The static is filled once, on the first call, and outlives it, so the returned pointer
		// stays valid.
		static UScriptStruct::ICppStructOps Ops = []
		{
			const FPropertyCppOps Cpp = MakeCppOps<T>();
			UScriptStruct::ICppStructOps Result;
			Result.Size = Cpp.Size;
			Result.Alignment = Cpp.Alignment;
			Result.Construct = Cpp.Construct;
			Result.Destruct = Cpp.Destruct;
			Result.Copy = Cpp.Copy;
			return Result;
		}();
		return &Ops;
	}
};

template <typename T> struct TParmsOps
{
	static FPropertyCppOps Get() { return MakeCppOps<T>(); }
};

// Chooses the property class from T at compile time. Types must match exactly, and only the chosen
// branch is instantiated, so later branches may name members that other types lack. A type that
// fits no earlier test is treated as a struct described by TBaseStructure<T>.
template <typename T> FProperty* NewLeaf(const char* Name, int32 Offset, uint64 Flags)
{
	const FName N(Name);
	const EPropertyFlags F = EPropertyFlags(Flags);
	const FPropertyCppOps Ops = MakeCppOps<T>();
	// An enum property also gets a numeric property for its underlying type, built by a recursive
	// call. An enum over uint8 at offset 12 yields an FEnumProperty at 12 holding an FByteProperty
	// at 0, since the number starts where the enum does.
	if constexpr (std::is_same_v<T, bool>)
		return new FBoolProperty(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, int8>)
		return new FInt8Property(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, uint8>)
		return new FByteProperty(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, int16>)
		return new FInt16Property(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, uint16>)
		return new FUInt16Property(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, int32>)
		return new FIntProperty(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, uint32>)
		return new FUInt32Property(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, int64>)
		return new FInt64Property(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, uint64>)
		return new FUInt64Property(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, float>)
		return new FFloatProperty(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, double>)
		return new FDoubleProperty(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, FString>)
		return new FStrProperty(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, FName>)
		return new FNameProperty(N, Offset, F, Ops);
	else if constexpr (std::is_same_v<T, FText>)
		return new FTextProperty(N, Offset, F, Ops);
	else if constexpr (requires { typename T::EnumType; } && sizeof(T) == 1)
		return new FByteProperty(N, Offset, F, Ops, StaticEnum<typename T::EnumType>()); // TEnumAsByte<E>
	else if constexpr (std::is_enum_v<T>)
		return new FEnumProperty(N, Offset, F, Ops, StaticEnum<T>(),
								 static_cast<FNumericProperty*>(NewLeaf<std::underlying_type_t<T>>(Name, 0, Flags)));
	else if constexpr (requires { T::StaticStruct(); })
		return new FStructProperty(N, Offset, F, Ops, T::StaticStruct());
	else
		return new FStructProperty(N, Offset, F, Ops, TBaseStructure<T>::Get());
}

// Inner describes one element and must be built first. The lambdas restore the concrete array type
// from an untyped address, which must therefore point to a TArrayType.
template <typename TArrayType> FProperty* NewArray(const char* Name, int32 Offset, uint64 Flags, FProperty* Inner)
{
	FScriptArrayOps ArrayOps;
	ArrayOps.Num = [](const void* A) { return static_cast<const TArrayType*>(A)->Num(); };
	// Resizing can move the elements, so a pointer obtained from GetData must be fetched again
	// afterwards.
	ArrayOps.Resize = [](void* A, int32 NewNum) { static_cast<TArrayType*>(A)->SetNum(NewNum); };
	ArrayOps.GetData = [](void* A) -> void* { return static_cast<TArrayType*>(A)->GetData(); };
	return new FArrayProperty(FName(Name), Offset, EPropertyFlags(Flags), MakeCppOps<TArrayType>(), ArrayOps, Inner);
}

template <typename TMapType> FProperty* NewMap(const char* Name, int32 Offset, uint64 Flags, FProperty* Key, FProperty* Value)
{
	using K = typename TMapType::KeyType;
	using V = typename TMapType::ValueType;
	FScriptMapOps MapOps;
	MapOps.Num = [](const void* M) { return static_cast<const TMapType*>(M)->Num(); };
	MapOps.Empty = [](void* M) { static_cast<TMapType*>(M)->Empty(); };
	// The visitor gets the key as const, because changing it in place would leave the entry filed
	// under its old hash; the value may be edited.
	MapOps.ForEach = [](void* M, TFunctionRef<void(const void*, void*)> Visit)
	{
		for (auto& Pair : *static_cast<TMapType*>(M))
			Visit(&Pair.Key, &Pair.Value);
	};
	// Key and value are completed in locals before insertion, so the map hashes the finished key.
	// Both start value-initialised, so whatever Fill leaves alone has a defined value.
	MapOps.Add = [](void* M, TFunctionRef<void(void*, void*)> Fill)
	{
		K Key{};
		V Val{};
		Fill(&Key, &Val);
		static_cast<TMapType*>(M)->Add(MoveTemp(Key), MoveTemp(Val));
	};
	// The result points into the map's own storage, so adding entries can invalidate it.
	MapOps.Find = [](void* M, const void* Key) -> void* { return static_cast<TMapType*>(M)->Find(*static_cast<const K*>(Key)); };
	return new FMapProperty(FName(Name), Offset, EPropertyFlags(Flags), MakeCppOps<TMapType>(), MapOps, Key, Value);
}

template <typename TSetType> FProperty* NewSet(const char* Name, int32 Offset, uint64 Flags, FProperty* Element)
{
	using E = typename TSetType::ElementType;
	FScriptSetOps SetOps;
	SetOps.Num = [](const void* S) { return static_cast<const TSetType*>(S)->Num(); };
	SetOps.Empty = [](void* S) { static_cast<TSetType*>(S)->Empty(); };
	// Elements are visited as const since each one is its own key.
	SetOps.ForEach = [](void* S, TFunctionRef<void(const void*)> Visit)
	{
		for (const E& Element : *static_cast<TSetType*>(S))
			Visit(&Element);
	};
	// As with maps, the element is filled before it is inserted, so it is hashed in its final
	// state.
	SetOps.Add = [](void* S, TFunctionRef<void(void*)> Fill)
	{
		E Element{};
		Fill(&Element);
		static_cast<TSetType*>(S)->Add(MoveTemp(Element));
	};
	SetOps.Contains = [](const void* S, const void* Element)
	{ return static_cast<const TSetType*>(S)->Contains(*static_cast<const E*>(Element)); };
	return new FSetProperty(FName(Name), Offset, EPropertyFlags(Flags), MakeCppOps<TSetType>(), SetOps, Element);
}

enum class EObjectRefKind
{
	Object,
	WeakObject,
	SoftObject,
	Class,
	SoftClass
};

// T supplies only the value operations; Kind alone selects the property class, so the caller must
// keep the two in agreement. ClassGetter is handed on uncalled, so this function doesn't need the
// referenced class to exist yet, which matters when two classes refer to each other.
template <typename T>
FProperty* NewObjectRef(EObjectRefKind Kind, const char* Name, int32 Offset, uint64 Flags, UClass* (*ClassGetter)())
{
	const FName N(Name);
	const EPropertyFlags F = EPropertyFlags(Flags);
	const FPropertyCppOps Ops = MakeCppOps<T>();
	switch (Kind)
	{
		case EObjectRefKind::Object:
			return new FObjectProperty(N, Offset, F, Ops, ClassGetter);
		case EObjectRefKind::WeakObject:
			return new FWeakObjectProperty(N, Offset, F, Ops, ClassGetter);
		case EObjectRefKind::SoftObject:
			return new FSoftObjectProperty(N, Offset, F, Ops, ClassGetter);
		case EObjectRefKind::Class:
			return new FClassProperty(N, Offset, F, Ops, ClassGetter);
		case EObjectRefKind::SoftClass:
			return new FSoftClassProperty(N, Offset, F, Ops, ClassGetter);
	}
	// Reached only when Kind holds a value outside the enumerators.
	return nullptr;
}

// A bit-field has no address and no byte offset, so access goes through two functions in place of
// the Offset and Ops that NewLeaf<bool> passes.
inline FProperty* NewBitfieldBool(const char* Name, bool (*Get)(const void*), void (*Set)(void*, bool), uint64 Flags)
{
	return new FBoolProperty(FName(Name), Get, Set, EPropertyFlags(Flags));
}
} // namespace UE::CodeGen

// The class objects of the intrinsic CoreUObject types, for generated references.
COREUOBJECT_API UClass* Z_Construct_UClass_UObject_NoRegister();
// These getters have the signature of NewObjectRef's ClassGetter and of FClassParams::Super, so
// they can be passed there by name.
COREUOBJECT_API UClass* Z_Construct_UClass_UClass_NoRegister();
COREUOBJECT_API UClass* Z_Construct_UClass_UPackage_NoRegister();
COREUOBJECT_API UClass* Z_Construct_UClass_UInterface_NoRegister();
