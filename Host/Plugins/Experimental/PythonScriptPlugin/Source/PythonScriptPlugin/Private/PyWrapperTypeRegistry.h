// FPyWrapperTypeRegistry: builds the Python types of the `unreal` module from the reflection data and maps between
// them and the reflected types. Every UClass becomes a subclass of unreal.Object named without its prefix, with its
// BlueprintCallable functions as snake_case methods (static functions as static methods) and its
// Blueprint-visible properties as attributes; every UScriptStruct a subclass of unreal.StructBase with its
// properties as attributes; every UEnum an enum.IntEnum with UPPER_SNAKE_CASE members. Game thread, with the
// interpreter's lock held.
#pragma once

#include "PyWrapperTypes.h"

#include <unordered_map>

class UClass;
class UEnum;
class UFunction;
class UStruct;

class TW_PYTHON_INTERNAL FPyWrapperTypeRegistry
{
public:
	static FPyWrapperTypeRegistry& Get();

	// Adds a type for every reflected class, struct and enum to Module, whose unreal.Object and unreal.StructBase
	// bases exist already.
	void GenerateWrappedTypes(py::module_& Module);
	// Drops every Python reference the registry holds; before the interpreter is finalized.
	void Reset();

	// A wrapper of the type of Object's class (its nearest reflected base), or None for null.
	py::object WrapObject(UObject* Object) const;
	// A wrapper holding a copy of the struct value at Data.
	py::object WrapStruct(const UScriptStruct* Struct, const void* Data) const;

	// The reflected type behind a Python type, or of the nearest generated base of a Python subclass; null when the
	// type is not a generated one.
	const UClass* FindClass(py::handle Type) const;
	const UScriptStruct* FindStruct(py::handle Type) const;
	py::object GetClassType(const UClass* Class) const;
	py::object GetEnumType(const UEnum* Enum) const;

	// The object of a wrapper: null for None; raises TypeError for anything but an object wrapper and RuntimeError
	// when the object is gone.
	static UObject* GetObject(py::handle Value, const FString& Context);
	// The struct value of a wrapper, or null when Value is not a struct wrapper.
	static FPyStructValue* GetStructValue(py::handle Value);

	// Calls Function on Self (null for a static function) with Python arguments: positional, then by keyword, then
	// the declared defaults. Returns None, the one result, or a tuple of the return value and the out parameters.
	static py::object CallFunction(const UFunction* Function, UObject* Self, const FString& DisplayName, py::args Args,
								   py::kwargs Kwargs);

private:
	py::object AddClass(py::module_& Module, const UClass* Class);
	void AddStruct(py::module_& Module, const UScriptStruct* Struct);
	void AddEnum(py::module_& Module, const UEnum* Enum);
	// Maps Struct and Type both ways and adds Type to the module under Struct's name when that name is free.
	void RegisterType(py::module_& Module, const UStruct* Struct, const py::object& Type);
	const UStruct* FindType(py::handle Type) const;

	std::unordered_map<const UStruct*, py::object> TypesByStruct;
	std::unordered_map<PyObject*, const UStruct*> StructsByType;
	std::unordered_map<const UEnum*, py::object> EnumTypes;
};
