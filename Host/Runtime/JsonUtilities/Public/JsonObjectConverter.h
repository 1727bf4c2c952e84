// FJsonObjectConverter: reflected structs to and from JSON. Keys follow the engine's casing rule (StandardizeCase:
// first letter lower case, "ID" becomes "Id"); reading matches keys to properties ignoring case, leaves properties
// without a key unchanged and fails on a value that does not fit its property.
#pragma once

#include "Dom/JsonObject.h"
#include "UObject/Class.h"

class JSONUTILITIES_API FJsonObjectConverter
{
public:
	static FString StandardizeCase(const FString& StringIn);

	// CheckFlags: only properties with any of these flags (0: all); SkipFlags: leave these out.
	static bool UStructToJsonObject(const UStruct* StructDefinition, const void* Struct, TSharedRef<FJsonObject> OutJsonObject,
									int64 CheckFlags = 0, int64 SkipFlags = 0);
	static TSharedPtr<FJsonObject> UStructToJsonObject(const UStruct* StructDefinition, const void* Struct, int64 CheckFlags = 0,
													   int64 SkipFlags = 0);
	static bool UStructToJsonObjectString(const UStruct* StructDefinition, const void* Struct, FString& OutJsonString,
										  int64 CheckFlags = 0, int64 SkipFlags = 0, int32 Indent = 0, void* ExportCb = nullptr,
										  bool bPrettyPrint = true);
	template <typename T>
	static bool UStructToJsonObjectString(const T& InStruct, FString& OutJsonString, int64 CheckFlags = 0, int64 SkipFlags = 0,
										  int32 Indent = 0, void* ExportCb = nullptr, bool bPrettyPrint = true)
	{
		return UStructToJsonObjectString(T::StaticStruct(), &InStruct, OutJsonString, CheckFlags, SkipFlags, Indent, ExportCb,
										 bPrettyPrint);
	}

	static bool JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, const UStruct* StructDefinition, void* OutStruct,
									int64 CheckFlags = 0, int64 SkipFlags = 0);
	template <typename T>
	static bool JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, T* OutStruct, int64 CheckFlags = 0,
									int64 SkipFlags = 0)
	{
		return JsonObjectToUStruct(JsonObject, T::StaticStruct(), OutStruct, CheckFlags, SkipFlags);
	}
	template <typename T>
	static bool JsonObjectStringToUStruct(const FString& JsonString, T* OutStruct, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		return JsonObjectStringToUStruct(JsonString, T::StaticStruct(), OutStruct, CheckFlags, SkipFlags);
	}
	static bool JsonObjectStringToUStruct(const FString& JsonString, const UStruct* StructDefinition, void* OutStruct,
										  int64 CheckFlags = 0, int64 SkipFlags = 0);

	static TSharedPtr<FJsonValue> UPropertyToJsonValue(FProperty* Property, const void* Value, int64 CheckFlags = 0,
													   int64 SkipFlags = 0);
	static bool JsonValueToUProperty(const TSharedPtr<FJsonValue>& JsonValue, FProperty* Property, void* OutValue,
									 int64 CheckFlags = 0, int64 SkipFlags = 0);
};
