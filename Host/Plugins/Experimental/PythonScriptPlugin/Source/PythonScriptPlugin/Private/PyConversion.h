// Conversion between reflected property values and Python objects, in both directions:
// bool, int and float numbers, str for FString, FName and FText, enum members, struct and object wrappers (None for
// null), Python types for class references, lists for arrays, dicts for maps and sets for sets. A value of the wrong
// type raises TypeError, a number out of the property's range OverflowError, an object that is gone RuntimeError.
#pragma once

#include "PyWrapperTypes.h"

class FProperty;
class UFunction;

// A property's value, or a function's parameter block, constructed on an aligned block of its own for one scope and
// destroyed however the scope ends (a conversion that raises half-way leaves nothing half-written behind).
class FPyScopedValue
{
public:
	explicit FPyScopedValue(const FProperty* Property);
	explicit FPyScopedValue(const UFunction* Function);
	~FPyScopedValue();
	void* Get() const { return Block.Get(); }

private:
	const FProperty* Property = nullptr;
	const UFunction* Function = nullptr;
	FPyAlignedBlock Block;
};

namespace PyConversion
{
// The value at ValuePtr (an element, never a bitfield bool).
py::object ValueToPy(const FProperty* Property, const void* ValuePtr);
// Writes Value to ValuePtr. Context names the value in error messages ("apply_recipe(): argument 'assets'").
void PyToValue(const FProperty* Property, py::handle Value, void* ValuePtr, const FString& Context);

// The same for a member of a struct, object or parameter block (bitfield bools included).
py::object MemberToPy(const FProperty* Property, const void* Container);
void PyToMember(const FProperty* Property, py::handle Value, void* Container, const FString& Context);

// The Python-facing name of what a property takes ("int", "str", "StaticMesh", "list[StaticMesh]").
FString DescribeProperty(const FProperty* Property);
// The type name of a Python value ("str", "NoneType", "TWCollisionRecipe").
FString DescribeValue(py::handle Value);
} // namespace PyConversion
