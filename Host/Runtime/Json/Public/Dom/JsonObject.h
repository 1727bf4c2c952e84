// FJsonObject: a JSON object, fields in insertion order.
#pragma once

#include "Dom/JsonValue.h"
#include "Containers/Map.h"

class JSON_API FJsonObject
{
public:
	// Field names are unique. A value pointer may be null, which the getters treat as absent and
	// the serializer writes as null.
	TMap<FString, TSharedPtr<FJsonValue>> Values;

	// Setting a name that exists replaces its value.
	void SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value) { Values.Add(FieldName, Value); }
	TSharedPtr<FJsonValue> TryGetField(const FString& FieldName) const;
	bool HasField(const FString& FieldName) const { return Values.Contains(FieldName); }
	// Compares the stored type exactly, with no conversion between types.
	bool HasTypedField(EJson Type, const FString& FieldName) const;
	void RemoveField(const FString& FieldName) { Values.Remove(FieldName); }

	void SetStringField(const FString& FieldName, const FString& Value);
	void SetNumberField(const FString& FieldName, double Value);
	void SetBoolField(const FString& FieldName, bool Value);
	void SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Value);
	void SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& Value);

	// Missing fields or fields of another type give empty values.
	FString GetStringField(const FString& FieldName) const;
	// 0 can be a stored zero or a missing field; use TryGetNumberField where that matters.
	double GetNumberField(const FString& FieldName) const;
	int32 GetIntegerField(const FString& FieldName) const;
	bool GetBoolField(const FString& FieldName) const;
	const TArray<TSharedPtr<FJsonValue>>& GetArrayField(const FString& FieldName) const;
	TSharedPtr<FJsonObject> GetObjectField(const FString& FieldName) const;

	bool TryGetStringField(const FString& FieldName, FString& OutString) const;
	bool TryGetNumberField(const FString& FieldName, double& OutNumber) const;
	// Stricter than GetIntegerField: a fraction or a number outside int32 is a failure, not a
	// rounded result.
	bool TryGetNumberField(const FString& FieldName, int32& OutNumber) const;
	bool TryGetBoolField(const FString& FieldName, bool& OutBool) const;
	// OutArray is set to the array inside the stored value, without a copy. Do not keep it across
	// changes to this object.
	bool TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
	bool TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const;
};
