// Tagged property values as JSON documents: the storage form of packages, undo snapshots and byte archives.
// Structs are objects keyed by property name; a key that names no property is skipped with a warning and a
// property missing from the document keeps its current value.
#pragma once

#include "UObject/Class.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace UE::PropertyDocument
{
struct FContext
{
	// Arrays of plain numbers or number structs at least this large go to Bulk when it is set.
	static constexpr int64 BulkThresholdBytes = 4096;
	std::vector<uint8>* Bulk = nullptr;
	bool bPersistent = true;
	FString Where; // for warnings: the object or struct being read
};

nlohmann::json WriteStruct(const UStruct* Struct, const void* Data, const void* Defaults, FContext& Ctx);
void ReadStruct(const UStruct* Struct, void* Data, const nlohmann::json& Doc, FContext& Ctx);
nlohmann::json WriteValue(const FProperty* Property, const void* Value, const void* Default, FContext& Ctx);
void ReadValue(const FProperty* Property, void* Value, const nlohmann::json& Doc, FContext& Ctx);
} // namespace UE::PropertyDocument
