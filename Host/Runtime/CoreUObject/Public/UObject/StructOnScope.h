// FStructOnScope: an owned instance of a reflected struct, constructed with the struct's defaults.
#pragma once

#include "UObject/Class.h"
#include "Templates/Casts.h"

class COREUOBJECT_API FStructOnScope
{
public:
	FStructOnScope() = default;
	explicit FStructOnScope(const UStruct* InScriptStruct);
	// A copy of the struct value at InData.
	FStructOnScope(const UStruct* InScriptStruct, const uint8* InData);
	~FStructOnScope();
	FStructOnScope(const FStructOnScope&) = delete;
	FStructOnScope& operator=(const FStructOnScope&) = delete;

	uint8* GetStructMemory() { return Memory; }
	const uint8* GetStructMemory() const { return Memory; }
	const UStruct* GetStruct() const { return Struct; }
	bool IsValid() const { return Struct && Memory; }
	void Initialize(const UStruct* InScriptStruct);
	void Reset();

private:
	const UStruct* Struct = nullptr;
	uint8* Memory = nullptr;
};
