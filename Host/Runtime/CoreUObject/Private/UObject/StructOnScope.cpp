/*
 * Owns one heap block holding an instance of a struct type chosen at run time. Initialize
 * allocates and constructs it, Reset destroys and frees it, and the constructors and destructor go
 * through these two.
 */
#include "UObject/StructOnScope.h"

#include <new>

FStructOnScope::FStructOnScope(const UStruct* InScriptStruct)
{
	Initialize(InScriptStruct);
}

FStructOnScope::FStructOnScope(const UStruct* InScriptStruct, const uint8* InData)
{
	Initialize(InScriptStruct);
	if (const UScriptStruct* Script = Cast<UScriptStruct>(const_cast<UStruct*>(Struct)))
		Script->CopyScriptStruct(Memory, InData);
}

FStructOnScope::~FStructOnScope()
{
	Reset();
}

void FStructOnScope::Initialize(const UStruct* InScriptStruct)
{
	Reset();
	Struct = InScriptStruct;
	if (!Struct)
		return;
	const size_t Align = size_t(std::max(Struct->GetMinAlignment(), 1));
	// Size and alignment are raised to at least 1. The aligned delete in Reset must pass the same
	// alignment, so Struct has to stay set until the block is freed.
	Memory = static_cast<uint8*>(::operator new(size_t(std::max(Struct->GetPropertiesSize(), 1)), std::align_val_t(Align)));
	if (const UScriptStruct* Script = Cast<UScriptStruct>(const_cast<UStruct*>(Struct)))
		Script->InitializeStruct(Memory);
}

void FStructOnScope::Reset()
{
	if (Memory)
	{
		if (const UScriptStruct* Script = Cast<UScriptStruct>(const_cast<UStruct*>(Struct)))
			Script->DestroyStruct(Memory);
		::operator delete(Memory, std::align_val_t(size_t(std::max(Struct->GetMinAlignment(), 1))));
	}
	Memory = nullptr;
	Struct = nullptr;
}
