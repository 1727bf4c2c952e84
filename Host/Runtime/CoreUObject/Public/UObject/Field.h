// FField: the base of the reflected members of a struct (properties), with a name, flags and metadata.
#pragma once

#include "CoreMinimal.h"
#include "UObject/NameTypes.h"
#include "Containers/UnrealString.h"
#include "Containers/Map.h"

class UStruct;
class UObject;

// One bit per field class; a class's flags are its own bit and those of every class it derives from, so a cast is a
// mask test and needs no run-time type information.
enum EClassCastFlags : uint64
{
	CASTCLASS_None = 0,
	CASTCLASS_FInt8Property = 1ull << 0,
	CASTCLASS_FByteProperty = 1ull << 1,
	CASTCLASS_FIntProperty = 1ull << 2,
	CASTCLASS_FFloatProperty = 1ull << 3,
	CASTCLASS_FUInt64Property = 1ull << 4,
	CASTCLASS_FUInt32Property = 1ull << 5,
	CASTCLASS_FNameProperty = 1ull << 6,
	CASTCLASS_FStrProperty = 1ull << 7,
	CASTCLASS_FProperty = 1ull << 8,
	CASTCLASS_FObjectProperty = 1ull << 9,
	CASTCLASS_FBoolProperty = 1ull << 10,
	CASTCLASS_FUInt16Property = 1ull << 11,
	CASTCLASS_FStructProperty = 1ull << 12,
	CASTCLASS_FArrayProperty = 1ull << 13,
	CASTCLASS_FInt64Property = 1ull << 14,
	CASTCLASS_FNumericProperty = 1ull << 15,
	CASTCLASS_FObjectPropertyBase = 1ull << 16,
	CASTCLASS_FWeakObjectProperty = 1ull << 17,
	CASTCLASS_FSoftObjectProperty = 1ull << 18,
	CASTCLASS_FTextProperty = 1ull << 19,
	CASTCLASS_FInt16Property = 1ull << 20,
	CASTCLASS_FDoubleProperty = 1ull << 21,
	CASTCLASS_FSoftClassProperty = 1ull << 22,
	CASTCLASS_FMapProperty = 1ull << 23,
	CASTCLASS_FSetProperty = 1ull << 24,
	CASTCLASS_FEnumProperty = 1ull << 25,
	CASTCLASS_FClassProperty = 1ull << 26,
};

// Gives a field class its cast flags: its own bit joined to those of its base.
#define DECLARE_FIELD(TClass, TSuperClass, TStaticFlags)                                                                         \
public:                                                                                                                          \
	using Super = TSuperClass;                                                                                                   \
	using ThisClass = TClass;                                                                                                    \
	static constexpr EClassCastFlags StaticClassCastFlagsPrivate()                                                               \
	{                                                                                                                            \
		return EClassCastFlags(uint64(TStaticFlags) | uint64(TSuperClass::StaticClassCastFlagsPrivate()));                       \
	}                                                                                                                            \
	EClassCastFlags GetCastFlags() const override { return StaticClassCastFlagsPrivate(); }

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
	static constexpr EClassCastFlags StaticClassCastFlagsPrivate() { return CASTCLASS_None; }
	virtual EClassCastFlags GetCastFlags() const { return CASTCLASS_None; }
	// Whether the field's class is T or derives from it.
	template <typename T> bool IsA() const
	{
		const uint64 Wanted = uint64(T::StaticClassCastFlagsPrivate());
		return (uint64(GetCastFlags()) & Wanted) == Wanted;
	}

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

// Casts between field classes by their cast flags; null when the field is not of that class.
template <typename T> T* CastField(FField* Field)
{
	return Field && Field->IsA<T>() ? static_cast<T*>(Field) : nullptr;
}
template <typename T> const T* CastField(const FField* Field)
{
	return Field && Field->IsA<T>() ? static_cast<const T*>(Field) : nullptr;
}
template <typename T> T* CastFieldChecked(FField* Field)
{
	T* Result = CastField<T>(Field);
	check(Result);
	return Result;
}
template <typename T> const T* CastFieldChecked(const FField* Field)
{
	const T* Result = CastField<T>(Field);
	check(Result);
	return Result;
}
