/*
 * Translates between reflected property values and Python objects by testing the property's kind
 * in a chain of casts and recursing into the elements of arrays, sets and maps. Reads go from
 * MemberToPy to ValueToPy and writes from PyToMember to PyToValue; the member forms deal with
 * bitfield bools themselves. A container is first converted into an FPyScopedValue and copied to
 * its destination last, so an exception leaves the old container in place. Python types and
 * wrappers come from the shared FPyWrapperTypeRegistry. The calling thread must hold the Python
 * interpreter lock throughout.
 */
#include "PyConversion.h"

#include "PyGenUtil.h"
#include "PyWrapperTypeRegistry.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <limits>

// Block is sized through the Property member, not the parameter, so Property must stay declared
// before Block in the class: members are initialised in declaration order.
FPyScopedValue::FPyScopedValue(const FProperty* InProperty)
	: Property(InProperty), Block(Property->GetElementSize(), Property->GetMinAlignment())
{
	// The block starts as raw memory; the value has to be constructed before a conversion may
	// assign to it or the destructor destroy it.
	Property->InitializeValue(Block.Get());
}

// Holds all parameters of one call in a single block, so members are reached by their offsets, as
// MemberToPy and PyToMember do.
FPyScopedValue::FPyScopedValue(const UFunction* InFunction)
	: Function(InFunction), Block(Function->ParmsSize(), Function->GetMinAlignment())
{
	Function->InitializeParms(Block.Get());
}

FPyScopedValue::~FPyScopedValue()
{
	// Each constructor sets just one of the two pointers, so a null Property means that the block
	// holds a function's parameters.
	if (Property)
		Property->DestroyValue(Block.Get());
	else
		Function->DestroyParms(Block.Get());
}

namespace PyConversion
{
using PyUtil::ToFString;
using PyUtil::ToStd;

namespace
{
// Builds messages such as "f(): argument 'n': expected int, got str". Being noreturn, it lets a
// function that returns a value end with this call.
[[noreturn]] void ThrowWrongType(const FProperty* Property, py::handle Value, const FString& Context)
{
	throw py::type_error(
		ToStd(FString::Printf(TEXT("%s: expected %s, got %s"), *Context, *DescribeProperty(Property), *DescribeValue(Value))));
}

// Python's bool is a subclass of int, so True and False pass this test too; callers that must
// refuse them check PyBool_Check as well.
bool IsInteger(py::handle Value)
{
	return PyLong_Check(Value.ptr()) != 0;
}

// Accepts a member of the enum's own Python type, or a plain int that is one of the enum's values.
// A member of another Python enum that is not an int ends in the TypeError.
int64 EnumValueOf(const UEnum* Enum, py::handle Value, const FProperty* Property, const FString& Context)
{
	const py::object EnumType = FPyWrapperTypeRegistry::Get().GetEnumType(Enum);
	if (EnumType && py::isinstance(Value, EnumType))
		return Value.attr("value").cast<int64>();
	// Without the bool test, True would be taken as the enum value 1.
	if (IsInteger(Value) && !PyBool_Check(Value.ptr()))
	{
		const int64 Number = Value.cast<int64>();
		if (Enum->IsValidEnumValue(Number))
			return Number;
		throw py::value_error(ToStd(
			FString::Printf(TEXT("%s: %lld is not a value of %s"), *Context, (long long)Number, *DescribeProperty(Property))));
	}
	ThrowWrongType(Property, Value, Context);
}

py::object EnumToPy(const UEnum* Enum, int64 Number)
{
	const py::object EnumType = FPyWrapperTypeRegistry::Get().GetEnumType(Enum);
	// A number that is no valid member, such as a combination of flags, would make the Python
	// enum's constructor raise, so it is returned as a plain int. The same happens when the enum
	// has no Python type.
	if (EnumType && Enum->IsValidEnumValue(Number))
		return EnumType(Number);
	return py::int_(Number);
}

// Writes a number to a property that is not an enum. Integers are range-checked against the
// property's width before the write, because a narrower store would otherwise silently drop the
// high bits.
void NumberToValue(const FNumericProperty* Numeric, py::handle Value, void* ValuePtr, const FString& Context)
{
	if (Numeric->IsFloatingPoint())
	{
		// An int is welcome where a float is expected: 3 is stored as 3.0. The reverse is refused
		// below, so 3.0 never reaches an integer property.
		if (!PyFloat_Check(Value.ptr()) && !IsInteger(Value))
			ThrowWrongType(Numeric, Value, Context);
		Numeric->SetFloatingPointPropertyValue(ValuePtr, Value.cast<double>());
		return;
	}
	if (!IsInteger(Value))
		ThrowWrongType(Numeric, Value, Context);
	const int Bits = Numeric->GetElementSize() * 8;
	int Overflow = 0;
	if (Numeric->IsSigned())
	{
		// This call reports an int too large for 64 bits through Overflow and leaves no Python
		// exception pending, so nothing needs clearing.
		const long long Number = PyLong_AsLongLongAndOverflow(Value.ptr(), &Overflow);
		// For an 8-bit property, Limit is (1 << 7) - 1 = 127 and the accepted range is -128 to
		// 127. The 64-bit case is separate because its shift would overflow.
		const long long Limit = Bits >= 64 ? std::numeric_limits<long long>::max() : (1ll << (Bits - 1)) - 1;
		if (Overflow == 0 && Number <= Limit && Number >= -Limit - 1)
		{
			Numeric->SetIntPropertyValue(ValuePtr, int64(Number));
			return;
		}
	}
	else
	{
		const unsigned long long Number = PyLong_AsUnsignedLongLong(Value.ptr());
		// The largest 64-bit value equals the error result -1, so only a pending exception tells
		// them apart. Negative ints and ints above 64 bits both fail here.
		const bool bFailed = Number == (unsigned long long)-1 && PyErr_Occurred();
		// The pending exception must go before more Python calls are made, as the error message
		// below calls str() on the value.
		if (bFailed)
			PyErr_Clear();
		// For 16 bits, Limit is (1 << 16) - 1 = 65535. Shifting a 64-bit one by 64 is undefined,
		// hence the separate case.
		const unsigned long long Limit = Bits >= 64 ? std::numeric_limits<unsigned long long>::max() : (1ull << Bits) - 1;
		if (!bFailed && Number <= Limit)
		{
			Numeric->SetIntPropertyValue(ValuePtr, uint64(Number));
			return;
		}
	}
	throw py::value_error(ToStd(
		FString::Printf(TEXT("%s: %s is out of range for %s"), *Context, *ToFString(py::str(Value)), *Numeric->GetCPPType())));
}

// Resolves a Python type to its UClass. None gives null without a MetaClass check; a value that is
// not a type, a type the registry does not know and a class outside MetaClass all raise TypeError.
UClass* ClassOfType(py::handle Value, const UClass* MetaClass, const FProperty* Property, const FString& Context)
{
	if (Value.is_none())
		return nullptr;
	const UClass* Class = PyType_Check(Value.ptr()) ? FPyWrapperTypeRegistry::Get().FindClass(Value) : nullptr;
	if (!Class || (MetaClass && !Class->IsChildOf(MetaClass)))
		ThrowWrongType(Property, Value, Context);
	return const_cast<UClass*>(Class);
}
} // namespace

FString DescribeValue(py::handle Value)
{
	return FString(Py_TYPE(Value.ptr())->tp_name);
}

// Recurses into containers, so an array of maps from FString to int32 reads "list[dict[str,
// int]]". The class and soft reference tests must precede FObjectPropertyBase, their common base,
// or they would be described as plain objects.
FString DescribeProperty(const FProperty* Property)
{
	if (CastField<FBoolProperty>(Property))
		return TEXT("bool");
	if (const FEnumProperty* EnumProp = CastField<FEnumProperty>(Property))
		return PyGenUtil::GetEnumPythonName(EnumProp->GetEnum());
	if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		if (Numeric->GetIntPropertyEnum())
			return PyGenUtil::GetEnumPythonName(Numeric->GetIntPropertyEnum());
		return Numeric->IsFloatingPoint() ? TEXT("float") : TEXT("int");
	}
	if (CastField<FStrProperty>(Property) || CastField<FNameProperty>(Property) || CastField<FTextProperty>(Property))
		return TEXT("str");
	if (const FStructProperty* StructProp = CastField<FStructProperty>(Property))
		return StructProp->Struct->GetName();
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		return TEXT("list[") + DescribeProperty(Array->Inner) + TEXT("]");
	if (const FSetProperty* Set = CastField<FSetProperty>(Property))
		return TEXT("set[") + DescribeProperty(Set->ElementProp) + TEXT("]");
	if (const FMapProperty* Map = CastField<FMapProperty>(Property))
		return TEXT("dict[") + DescribeProperty(Map->KeyProp) + TEXT(", ") + DescribeProperty(Map->ValueProp) + TEXT("]");
	if (const FClassProperty* ClassProp = CastField<FClassProperty>(Property))
		return TEXT("type[") + ClassProp->GetMetaClass()->GetName() + TEXT("]");
	if (const FSoftClassProperty* SoftClass = CastField<FSoftClassProperty>(Property))
		return TEXT("type[") + SoftClass->GetMetaClass()->GetName() + TEXT("]");
	if (const FSoftObjectProperty* Soft = CastField<FSoftObjectProperty>(Property))
		return Soft->GetPropertyClass()->GetName() + TEXT(" or str");
	if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
		return Object->GetPropertyClass()->GetName();
	return Property->GetCPPType();
}

// Converts one value to a Python object, recursing for containers. The lists, sets and dicts are
// newly built, so adding an entry to one in Python does not change the property.
py::object ValueToPy(const FProperty* Property, const void* ValuePtr)
{
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
		return py::bool_(Bool->GetPropertyValue(ValuePtr));
	if (const FEnumProperty* EnumProp = CastField<FEnumProperty>(Property))
		return EnumToPy(EnumProp->GetEnum(), EnumProp->GetUnderlyingProperty()->GetSignedIntPropertyValue(ValuePtr));
	if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		if (const UEnum* Enum = Numeric->GetIntPropertyEnum())
			return EnumToPy(Enum, int64(Numeric->GetUnsignedIntPropertyValue(ValuePtr)));
		if (Numeric->IsFloatingPoint())
			return py::float_(Numeric->GetFloatingPointPropertyValue(ValuePtr));
		if (Numeric->IsSigned())
			return py::int_(Numeric->GetSignedIntPropertyValue(ValuePtr));
		return py::int_(Numeric->GetUnsignedIntPropertyValue(ValuePtr));
	}
	if (CastField<FStrProperty>(Property))
		return py::str(ToStd(*static_cast<const FString*>(ValuePtr)));
	if (CastField<FNameProperty>(Property))
		return py::str(ToStd(static_cast<const FName*>(ValuePtr)->ToString()));
	if (CastField<FTextProperty>(Property))
		return py::str(ToStd(static_cast<const FText*>(ValuePtr)->ToString()));
	if (const FStructProperty* StructProp = CastField<FStructProperty>(Property))
		return FPyWrapperTypeRegistry::Get().WrapStruct(StructProp->Struct, ValuePtr);
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		FScriptArrayHelper Helper(Array, ValuePtr);
		py::list List;
		for (int32 Index = 0; Index < Helper.Num(); ++Index)
			List.append(ValueToPy(Array->Inner, Helper.GetRawPtr(Index)));
		return List;
	}
	if (const FSetProperty* Set = CastField<FSetProperty>(Property))
	{
		py::set Result;
		// ForEach takes a non-const container, but the callback only reads the elements, so the
		// const_cast changes nothing. The map branch does the same.
		Set->SetOps.ForEach(const_cast<void*>(ValuePtr),
							[&](const void* Element) { Result.add(ValueToPy(Set->ElementProp, Element)); });
		return Result;
	}
	if (const FMapProperty* Map = CastField<FMapProperty>(Property))
	{
		py::dict Result;
		Map->MapOps.ForEach(const_cast<void*>(ValuePtr), [&](const void* Key, void* Value)
							{ Result[ValueToPy(Map->KeyProp, Key)] = ValueToPy(Map->ValueProp, Value); });
		return Result;
	}
	// This has to come before the FObjectPropertyBase branch, which would also match and wrap the
	// class as an ordinary object instead of returning its Python type.
	if (CastField<FClassProperty>(Property))
	{
		const UObject* Class = CastField<FClassProperty>(Property)->GetObjectPropertyValue(ValuePtr);
		return Class ? FPyWrapperTypeRegistry::Get().GetClassType(static_cast<const UClass*>(Class)) : py::none();
	}
	if (const FSoftObjectProperty* Soft = CastField<FSoftObjectProperty>(Property))
	{
		// Soft references stay paths: reading one never loads its object.
		FString Text;
		Soft->ExportTextItem_Direct(Text, ValuePtr, nullptr, nullptr, PPF_None);
		// Strips one pair of enclosing quotes, so "/Game/A.A" in quotes becomes the bare path. The
		// length test keeps a lone quote character from counting as both ends.
		if (Text.Len() >= 2 && Text.StartsWith(TEXT("\"")) && Text.EndsWith(TEXT("\"")))
			Text = Text.Mid(1, Text.Len() - 2);
		return Text.IsEmpty() || Text == TEXT("None") ? py::none() : py::object(py::str(ToStd(Text)));
	}
	if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
		return FPyWrapperTypeRegistry::Get().WrapObject(Object->GetObjectPropertyValue(ValuePtr));
	throw py::type_error(ToStd(TEXT("values of type ") + Property->GetCPPType() + TEXT(" are not available in Python")));
}

// Checks the Python value's type before writing and raises rather than converting loosely.
// ValuePtr must already hold a constructed value, since the branches assign to it. Context is
// extended at each nested level so that the message points at the failing element.
void PyToValue(const FProperty* Property, py::handle Value, void* ValuePtr, const FString& Context)
{
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		if (!PyBool_Check(Value.ptr()) && !IsInteger(Value))
			ThrowWrongType(Property, Value, Context);
		// Any int is accepted by its truth value, so 2 stores true; None and strings were refused
		// above.
		Bool->SetPropertyValue(ValuePtr, PyObject_IsTrue(Value.ptr()) == 1);
		return;
	}
	if (const FEnumProperty* EnumProp = CastField<FEnumProperty>(Property))
	{
		EnumProp->GetUnderlyingProperty()->SetIntPropertyValue(ValuePtr,
															   EnumValueOf(EnumProp->GetEnum(), Value, Property, Context));
		return;
	}
	if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		if (const UEnum* Enum = Numeric->GetIntPropertyEnum())
			Numeric->SetIntPropertyValue(ValuePtr, EnumValueOf(Enum, Value, Property, Context));
		else
			NumberToValue(Numeric, Value, ValuePtr, Context);
		return;
	}
	if (CastField<FStrProperty>(Property) || CastField<FNameProperty>(Property) || CastField<FTextProperty>(Property))
	{
		if (!PyUnicode_Check(Value.ptr()))
			ThrowWrongType(Property, Value, Context);
		const FString Text = ToFString(Value);
		if (CastField<FStrProperty>(Property))
			*static_cast<FString*>(ValuePtr) = Text;
		else if (CastField<FNameProperty>(Property))
			*static_cast<FName*>(ValuePtr) = FName(*Text);
		else
			*static_cast<FText*>(ValuePtr) = FText::FromString(Text);
		return;
	}
	if (const FStructProperty* StructProp = CastField<FStructProperty>(Property))
	{
		const FPyStructValue* Struct = FPyWrapperTypeRegistry::GetStructValue(Value);
		// A struct derived from the expected one is accepted. The copy below runs with the
		// property's own struct type, so only the base part is taken over.
		if (!Struct || !Struct->GetStruct()->IsChildOf(StructProp->Struct))
			ThrowWrongType(Property, Value, Context);
		StructProp->Struct->CopyScriptStruct(ValuePtr, Struct->GetData());
		return;
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		// A str is itself a sequence and would otherwise turn "abc" into three one-letter
		// elements.
		if (PyUnicode_Check(Value.ptr()) || !PySequence_Check(Value.ptr()))
			ThrowWrongType(Property, Value, Context);
		const py::sequence Items = py::reinterpret_borrow<py::sequence>(Value);
		FPyScopedValue Converted(Property);
		FScriptArrayHelper Helper(Array, Converted.Get());
		// All elements are constructed up front; the size then stays fixed, so the raw element
		// pointers remain valid while the loop fills them.
		Helper.Resize(int32(py::len(Items)));
		// The index is added to the context: the third element of "f(): argument 'a'" is reported
		// as "f(): argument 'a'[2]", and nested lists add further indices.
		for (int32 Index = 0; Index < Helper.Num(); ++Index)
			PyToValue(Array->Inner, Items[size_t(Index)], Helper.GetRawPtr(Index),
					  FString::Printf(TEXT("%s[%d]"), *Context, Index));
		Property->CopyCompleteValue(ValuePtr, Converted.Get());
		return;
	}
	if (const FSetProperty* Set = CastField<FSetProperty>(Property))
	{
		// Iterating a dict yields only its keys, so it is refused rather than losing its values
		// without notice. Other iterables, such as lists and tuples, are accepted.
		if (PyUnicode_Check(Value.ptr()) || !py::isinstance<py::iterable>(Value) || PyDict_Check(Value.ptr()))
			ThrowWrongType(Property, Value, Context);
		FPyScopedValue Converted(Property);
		for (py::handle Item : Value)
		{
			// Each element is converted in a scratch value of its own and added only when
			// complete, so an entry that raises never reaches the set.
			FPyScopedValue Element(Set->ElementProp);
			PyToValue(Set->ElementProp, Item, Element.Get(), Context + TEXT(" element"));
			Set->SetOps.Add(Converted.Get(), [&](void* Dest) { Set->ElementProp->CopyCompleteValue(Dest, Element.Get()); });
		}
		Property->CopyCompleteValue(ValuePtr, Converted.Get());
		return;
	}
	if (const FMapProperty* Map = CastField<FMapProperty>(Property))
	{
		if (!PyDict_Check(Value.ptr()))
			ThrowWrongType(Property, Value, Context);
		FPyScopedValue Converted(Property);
		for (auto Item : py::reinterpret_borrow<py::dict>(Value))
		{
			// Key and value are both converted before the map is touched; if the value raises, no
			// entry with a finished key and an empty value is left behind.
			FPyScopedValue Key(Map->KeyProp);
			FPyScopedValue MapValue(Map->ValueProp);
			PyToValue(Map->KeyProp, Item.first, Key.Get(), Context + TEXT(" key"));
			PyToValue(Map->ValueProp, Item.second, MapValue.Get(), Context + TEXT(" value"));
			Map->MapOps.Add(Converted.Get(),
							[&](void* DestKey, void* DestValue)
							{
								Map->KeyProp->CopyCompleteValue(DestKey, Key.Get());
								Map->ValueProp->CopyCompleteValue(DestValue, MapValue.Get());
							});
		}
		Property->CopyCompleteValue(ValuePtr, Converted.Get());
		return;
	}
	// Class references are taken before the object branch, which expects a wrapped object instance
	// and would not turn a Python type into its UClass.
	if (const FClassProperty* ClassProp = CastField<FClassProperty>(Property))
	{
		ClassProp->SetObjectPropertyValue(ValuePtr, ClassOfType(Value, ClassProp->GetMetaClass(), Property, Context));
		return;
	}
	if (const FSoftObjectProperty* Soft = CastField<FSoftObjectProperty>(Property))
	{
		// A string is imported as a path. Other values fall through: a soft class takes a Python
		// type or None here, and a soft object continues to the object branch below.
		if (PyUnicode_Check(Value.ptr()))
		{
			const FString Path = ToFString(Value);
			// The quotes, together with PPF_Delimited, make the importer read the whole path as
			// one delimited token.
			if (!Soft->ImportText_Direct(*(TEXT("\"") + Path + TEXT("\"")), ValuePtr, nullptr, PPF_Delimited))
				throw py::value_error(ToStd(FString::Printf(TEXT("%s: '%s' is not an object path"), *Context, *Path)));
			return;
		}
		if (const FSoftClassProperty* SoftClass = CastField<FSoftClassProperty>(Property))
		{
			Soft->SetObjectPropertyValue(ValuePtr, ClassOfType(Value, SoftClass->GetMetaClass(), Property, Context));
			return;
		}
	}
	if (const FObjectPropertyBase* ObjectProp = CastField<FObjectPropertyBase>(Property))
	{
		// Tests for a UObject wrapper first, so that a wrong kind of value gets the usual
		// "expected, got" message before GetObject is asked for the object.
		if (!Value.is_none() && !py::isinstance(Value, FPyWrapperTypeRegistry::Get().GetClassType(UObject::StaticClass())))
			ThrowWrongType(Property, Value, Context);
		UObject* Object = FPyWrapperTypeRegistry::GetObject(Value, Context);
		// The isinstance test proves only that this is some UObject; the property's own class is
		// checked here. Null skips the check and clears the reference.
		if (Object && !Object->IsA(ObjectProp->GetPropertyClass()))
			ThrowWrongType(Property, Value, Context);
		ObjectProp->SetObjectPropertyValue(ValuePtr, Object);
		return;
	}
	throw py::type_error(
		ToStd(Context + TEXT(": values of type ") + Property->GetCPPType() + TEXT(" cannot be set from Python")));
}

py::object MemberToPy(const FProperty* Property, const void* Container)
{
	// A bitfield bool shares its byte with other flags, so a pointer to the value cannot single it
	// out; it is read through the container with the property's mask.
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property); Bool && Bool->IsBitfield())
		return py::bool_(Bool->GetPropertyValue_InContainer(Container));
	return ValueToPy(Property, Property->ContainerPtrToValuePtr(Container));
}

void PyToMember(const FProperty* Property, py::handle Value, void* Container, const FString& Context)
{
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property); Bool && Bool->IsBitfield())
	{
		if (!PyBool_Check(Value.ptr()) && !IsInteger(Value))
			ThrowWrongType(Property, Value, Context);
		// Writes only this flag's bit and leaves its neighbours in the same byte as they were. The
		// type rule is that of PyToValue: bools and ints only.
		Bool->SetPropertyValue_InContainer(Container, PyObject_IsTrue(Value.ptr()) == 1);
		return;
	}
	PyToValue(Property, Value, Property->ContainerPtrToValuePtr(Container), Context);
}
} // namespace PyConversion
