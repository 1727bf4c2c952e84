// FJsonValue: one JSON value (string, number, boolean, array, object or null).
#pragma once

#include "CoreMinimal.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"

// Only declared, since JsonObject.h includes this header; the values here hold objects through
// shared pointers.
class FJsonObject;

enum class EJson
{
	// The type of a plain FJsonValue that no derived class has set; IsNull counts it as null.
	None,
	Null,
	String,
	Number,
	Boolean,
	Array,
	Object
};

// A derived class sets Type in its constructor and overrides the one TryGet* that fits its data.
// The others keep the base version, which returns false and leaves Out untouched; the As*
// accessors rely on both.
class JSON_API FJsonValue
{
public:
	virtual ~FJsonValue() = default;
	EJson Type = EJson::None;

	// The As* accessors return empty values (0, false, "", empty array, null object) for a value of another type.
	virtual bool TryGetString(FString& Out) const
	{
		(void)Out;
		return false;
	}
	virtual bool TryGetNumber(double& Out) const
	{
		(void)Out;
		return false;
	}
	virtual bool TryGetBool(bool& Out) const
	{
		(void)Out;
		return false;
	}
	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& Out) const
	{
		(void)Out;
		return false;
	}
	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& Out) const
	{
		(void)Out;
		return false;
	}
	// The integer overloads are not virtual: they call the double one and check its result. The
	// override in FJsonValueNumber hides them by name, so call them through an FJsonValue.
	bool TryGetNumber(int32& Out) const;
	bool TryGetNumber(int64& Out) const;
	FString AsString() const;
	double AsNumber() const;
	bool AsBool() const;
	const TArray<TSharedPtr<FJsonValue>>& AsArray() const;
	const TSharedPtr<FJsonObject>& AsObject() const;
	// True for a null value only; an empty string, 0 or an object value holding a null pointer is
	// not null.
	bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }
};

class JSON_API FJsonValueString : public FJsonValue
{
public:
	explicit FJsonValueString(const FString& InValue) : Value(InValue) { Type = EJson::String; }
	bool TryGetString(FString& Out) const override
	{
		Out = Value;
		return true;
	}
	FString Value;
};

class JSON_API FJsonValueNumber : public FJsonValue
{
public:
	explicit FJsonValueNumber(double InValue) : Value(InValue) { Type = EJson::Number; }
	bool TryGetNumber(double& Out) const override
	{
		Out = Value;
		return true;
	}
	// Integers are held as double too, so they are exact only up to 2^53.
	double Value;
};

class JSON_API FJsonValueBoolean : public FJsonValue
{
public:
	explicit FJsonValueBoolean(bool InValue) : Value(InValue) { Type = EJson::Boolean; }
	bool TryGetBool(bool& Out) const override
	{
		Out = Value;
		return true;
	}
	bool Value;
};

class JSON_API FJsonValueArray : public FJsonValue
{
public:
	// Copies the array but not its elements: both arrays then share the same value objects.
	explicit FJsonValueArray(const TArray<TSharedPtr<FJsonValue>>& InValue) : Value(InValue) { Type = EJson::Array; }
	bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& Out) const override
	{
		// Points into this value, so the pointer is good only while the value lives and Value is
		// not changed.
		Out = &Value;
		return true;
	}
	TArray<TSharedPtr<FJsonValue>> Value;
};

class JSON_API FJsonValueObject : public FJsonValue
{
public:
	// A null pointer is accepted. Type is still Object and TryGetObject still succeeds, so readers
	// must check the inner pointer.
	explicit FJsonValueObject(const TSharedPtr<FJsonObject>& InValue) : Value(InValue) { Type = EJson::Object; }
	bool TryGetObject(const TSharedPtr<FJsonObject>*& Out) const override
	{
		Out = &Value;
		return true;
	}
	TSharedPtr<FJsonObject> Value;
};

class JSON_API FJsonValueNull : public FJsonValue
{
public:
	FJsonValueNull() { Type = EJson::Null; }
};
