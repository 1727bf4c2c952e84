// Tagged property values as JSON documents: the storage form of packages, undo snapshots and byte archives.
// Structs are objects keyed by property name; a key that names no property is skipped with a warning and a
// property missing from the document keeps its current value.
#pragma once

#include "HAL/UnrealMemory.h"
#include "UObject/Class.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace UE::PropertyDocument
{
// Bulk bytes live in the engine allocator's memory: a dense mesh's bulk data is hundreds of megabytes, and blocks of
// that size get huge pages there, so filling them costs a small part of the page faults.
template <typename T> struct TBulkAllocator
{
	using value_type = T;
	TBulkAllocator() = default;
	template <typename U> TBulkAllocator(const TBulkAllocator<U>&) {}
	T* allocate(size_t Count) { return static_cast<T*>(FMemory::Malloc(Count * sizeof(T), alignof(T))); }
	void deallocate(T* Block, size_t) { FMemory::Free(Block); }
	template <typename U> bool operator==(const TBulkAllocator<U>&) const { return true; }
};
using FBulkBytes = std::vector<uint8, TBulkAllocator<uint8>>;

struct FContext
{
	// Arrays of plain numbers or number structs at least this large go to Bulk when it is set.
	static constexpr int64 BulkThresholdBytes = 4096;
	FBulkBytes* Bulk = nullptr;
	bool bPersistent = true;
	// Set while a package loads: object references are only looked up, never loaded, so a reference into a
	// package of the same load (or a missing object of it) cannot start that load again.
	bool bFindReferencesOnly = false;
	FString Where; // for warnings: the object or struct being read
	// The first reason the document could not be read into the value (damaged bulk references); empty while reading
	// succeeds. Wrong value types are warnings instead and leave the value as it was.
	FString Error;
};

nlohmann::json WriteStruct(const UStruct* Struct, const void* Data, const void* Defaults, FContext& Ctx);
void ReadStruct(const UStruct* Struct, void* Data, const nlohmann::json& Doc, FContext& Ctx);
nlohmann::json WriteValue(const FProperty* Property, const void* Value, const void* Default, FContext& Ctx);
void ReadValue(const FProperty* Property, void* Value, const nlohmann::json& Doc, FContext& Ctx);
// Appends the path of every object reference that ReadStruct would resolve from Doc (hard object references only).
void CollectReferences(const UStruct* Struct, const nlohmann::json& Doc, std::vector<std::string>& OutPaths);
} // namespace UE::PropertyDocument
