/*
 * Builds a Python type for the reflected enums, structs and classes, wraps native values in those
 * types and carries Python calls to reflected functions. GenerateWrappedTypes binds the helpers,
 * runs the script with the base types and then walks the reflection data; two maps link each
 * struct or class to its Python type and back. A wrapper keeps its native half in the slot `_h`:
 * an FPyObjectRef for objects, or an FPyStructValue that owns a copy of the struct. Both register
 * with FPyReferenceCollector, so it must exist before the first wrapper is made.
 */
#include "PyWrapperTypeRegistry.h"

#include "CoreGlobals.h"
#include "PyConversion.h"
#include "PyGenUtil.h"
#include "PyReferenceCollector.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogPythonTypes, Log, All);

using PyUtil::ToStd;

namespace
{
// The Python bases of every generated type. `_h` holds the native half; the helpers they call are bound below.
const char* const WrapperBasesScript = R"PY(
class _PropertyAccess:
    __slots__ = ()

    def get_editor_property(self, name):
        return _get_editor_property(self, name)

    def set_editor_property(self, name, value):
        _set_editor_property(self, name, value)


class Object(_PropertyAccess):
    """Base of every reflected class. Object(outer=None, name=None) creates a new object of the class, in the
    transient package unless an outer is given."""
    __slots__ = ("_h",)

    def __init__(self, outer=None, name=None):
        _init_object(self, outer, name)

    def __repr__(self):
        return "<Object '%s' (%s)>" % (_object_path(self), type(self).__name__)

    def __eq__(self, other):
        return isinstance(other, Object) and _object_id(self) == _object_id(other)

    def __hash__(self):
        return _object_id(self)

    def get_name(self):
        return _object_name(self)

    def get_path_name(self):
        return _object_path(self)

    def get_outer(self):
        return _object_outer(self)

    def get_class(self):
        """The class of the object, as an unreal.Class object."""
        return _object_class(self)

    @classmethod
    def static_class(cls):
        """The reflected class behind this Python type."""
        return _static_class(cls)


def _enum_str(self):
    return "%s.%s" % (type(self).__name__, self.name)


def _enum_format(self, spec):
    return format(_enum_str(self), spec)


class StructBase(_PropertyAccess):
    """Base of every reflected struct. Struct(*values, **fields) sets fields in declaration order, then by name."""
    __slots__ = ("_h",)
    __hash__ = None

    def __init__(self, *args, **kwargs):
        _init_struct(self, args, kwargs)

    def __repr__(self):
        return "%s(%s)" % (type(self).__name__, ", ".join("%s=%r" % (n, getattr(self, n)) for n in _struct_fields(self)))

    def __eq__(self, other):
        return _struct_equal(self, other)

    def copy(self):
        return _struct_copy(self)
)PY";

FString TypeNameOf(py::handle Self)
{
	return FString(Py_TYPE(Self.ptr())->tp_name);
}

// The value of a struct wrapper; raises TypeError for one made through __new__ without __init__.
FPyStructValue& RequireStructValue(py::handle Self)
{
	// The type may be right and the value still missing: __new__ alone leaves the slot `_h` unset.
	FPyStructValue* Value = FPyWrapperTypeRegistry::GetStructValue(Self);
	if (!Value)
		throw py::type_error(ToStd(TypeNameOf(Self) + TEXT(" has no struct value: it was not initialized")));
	return *Value;
}

// The memory that holds the properties of a wrapper: the object itself or the struct value.
void* GetContainer(py::handle Self, const FString& Context, UObject** OutObject)
{
	*OutObject = nullptr;
	// Structs are tried first because GetStructValue answers null for anything else, while
	// GetObject raises. OutObject stays null for a struct, which is how callers tell the two cases
	// apart.
	if (FPyStructValue* Struct = FPyWrapperTypeRegistry::GetStructValue(Self))
		return Struct->GetData();
	*OutObject = FPyWrapperTypeRegistry::GetObject(Self, Context);
	// GetObject returns null only for None, so this error covers None; other wrong values have
	// raised inside it.
	if (!*OutObject)
		throw py::type_error(ToStd(Context + TEXT(": expected an object or a struct")));
	return *OutObject;
}

// Object is the one GetContainer gave. When it is null, GetContainer has already proved that Self
// holds a struct value, so the pointer is used without a check; do not call this before it.
const UStruct* GetOwnerStruct(py::handle Self, UObject* Object)
{
	return Object ? static_cast<const UStruct*>(Object->GetClass())
				  : static_cast<const UStruct*>(FPyWrapperTypeRegistry::GetStructValue(Self)->GetStruct());
}

// The properties reachable by get_editor_property: every one a details panel or Blueprint can see.
FProperty* FindEditorProperty(const UStruct* Owner, const FString& Name)
{
	// Both spellings work: a boolean bDryRun is found as "dry_run" and as "bDryRun". Inherited
	// properties are included, and the first match wins.
	for (FProperty* Property : Owner->GetAllProperties())
		if (Property->HasAnyPropertyFlags(CPF_Edit | CPF_BlueprintVisible) &&
			(PyGenUtil::PythonizePropertyName(Property) == Name || Property->GetName() == Name))
			return Property;
	return nullptr;
}

void SetMember(py::handle Self, FProperty* Property, py::handle Value, const FString& Context)
{
	UObject* Object = nullptr;
	void* Container = GetContainer(Self, Context, &Object);
	// Objects are told before and after the write so that they can react to it as to an edit in
	// the editor. A struct value belongs to its wrapper alone and has no one to tell.
	if (Object)
		Object->PreEditChange(Property);
	PyConversion::PyToMember(Property, Value, Container, Context);
	if (Object)
	{
		// Names the changed property, so that the object can update just what depends on it.
		FPropertyChangedEvent Event(Property, EPropertyChangeType::ValueSet);
		Object->PostEditChangeProperty(Event);
	}
}

py::object MakeAttribute(FProperty* Property, const FString& TypeName)
{
	const FString Name = PyGenUtil::PythonizePropertyName(Property);
	const FString Context = TypeName + TEXT(".") + Name;
	// The lambda keeps the property and the ready-made error context, so an access does no lookup
	// by name. The same getter serves objects and structs, since GetContainer resolves either.
	py::cpp_function Getter(
		[Property, Context](py::handle Self)
		{
			UObject* Object = nullptr;
			return PyConversion::MemberToPy(Property, GetContainer(Self, Context, &Object));
		});
	py::object Setter = py::none();
	// Without a setter Python itself raises AttributeError on assignment. This is stricter than
	// set_editor_property, which refuses only CPF_EditConst: a property that is read-only to
	// Blueprint can still be set by that route.
	if (!Property->HasAnyPropertyFlags(CPF_BlueprintReadOnly | CPF_EditConst))
		Setter = py::cpp_function([Property, Context](py::handle Self, py::handle Value)
								  { SetMember(Self, Property, Value, Context); });
	const FString Doc = PyConversion::DescribeProperty(Property) + TEXT(": ") + Property->GetToolTipText().ToString();
	return py::module_::import("builtins").attr("property")(Getter, Setter, py::none(), py::str(ToStd(Doc)));
}

// A subclass of Base named after Struct, with its Blueprint-visible properties as attributes.
py::object MakeType(const UStruct* Struct, const py::object& Base)
{
	const FString Name = Struct->GetName();
	py::dict Members;
	// Empty slots give instances no dictionary, so assigning to a misspelled attribute raises an
	// error instead of silently creating it. The slot `_h` is inherited from the Python base.
	Members["__slots__"] = py::tuple();
	Members["__module__"] = "unreal";
	Members["__doc__"] = ToStd(Struct->GetToolTipText().ToString());
	// Only the struct's own properties are added; those of its parents come through Python
	// inheritance from Base.
	for (FProperty* Property : Struct->GetOwnProperties())
		if (Property->HasAnyPropertyFlags(CPF_BlueprintVisible))
			Members[py::str(ToStd(PyGenUtil::PythonizePropertyName(Property)))] = MakeAttribute(Property, Name);
	// Calls type(name, bases, members), which is what a class statement does.
	return py::module_::import("builtins").attr("type")(ToStd(Name), py::make_tuple(Base), Members);
}

FString DescribeSignature(const UFunction* Function, const FString& PyName)
{
	FString Args;
	for (const FProperty* Param : PyGenUtil::GetInputParams(Function))
	{
		// The separator depends on Args being empty so far, which puts commas only between the
		// parameters.
		Args += (Args.IsEmpty() ? TEXT("") : TEXT(", ")) + PyGenUtil::PythonizePropertyName(Param);
		// The same metadata key supplies the default in CallFunction, so the documentation shows
		// what a call will use. An empty default means a default-constructed value and is shown as
		// the type followed by "()".
		if (const FString* Default = Function->FindMetaData(FName(*(TEXT("CPP_Default_") + Param->GetName()))))
			Args += TEXT("=") + (Default->IsEmpty() ? PyConversion::DescribeProperty(Param) + TEXT("()") : *Default);
	}
	FString Results;
	const TArray<FProperty*> Outputs = PyGenUtil::GetOutputParams(Function);
	for (const FProperty* Output : Outputs)
		Results += (Results.IsEmpty() ? TEXT("") : TEXT(", ")) + PyConversion::DescribeProperty(Output);
	// Several results come back as a tuple, so they are shown in parentheses; a single one is
	// shown bare, and none as None.
	if (Outputs.Num() > 1)
		Results = TEXT("(") + Results + TEXT(")");
	return PyName + TEXT("(") + Args + TEXT(") -> ") + (Results.IsEmpty() ? FString(TEXT("None")) : Results) + TEXT("\n\n") +
		   Function->GetToolTipText().ToString();
}

// A declared default in the header tool's text form ("false", "0", "Convex", "None"); an empty text keeps the
// default-constructed value.
void ApplyDefault(const FProperty* Param, const FString& Text, void* Parms, const FString& Context)
{
	// The parameter block is already constructed, so returning on an empty text leaves a usable
	// default value in place.
	void* Value = Param->ContainerPtrToValuePtr(Parms);
	if (Text.IsEmpty())
		return;
	// The string types take the text literally, because text import could read quotes or escapes
	// in it as syntax. A bool is true only for "true" in any case, and other types use the
	// engine's own text import.
	if (CastField<FStrProperty>(Param))
		*static_cast<FString*>(Value) = Text;
	else if (CastField<FNameProperty>(Param))
		*static_cast<FName*>(Value) = FName(*Text);
	else if (CastField<FTextProperty>(Param))
		*static_cast<FText*>(Value) = FText::FromString(Text);
	else if (const FBoolProperty* Bool = CastField<FBoolProperty>(Param))
		Bool->SetPropertyValue(Value, Text.Equals(TEXT("true"), ESearchCase::IgnoreCase));
	else if (!Param->ImportText_Direct(*Text, Value, nullptr, PPF_None))
		throw py::value_error(ToStd(FString::Printf(TEXT("%s: the default value '%s' cannot be read"), *Context, *Text)));
}
} // namespace

FPyObjectRef::FPyObjectRef(UObject* InObject) : Object(InObject), Weak(InObject)
{
	// Counts this wrapper as a holder, so the garbage collector keeps the object while Python can
	// reach it. The destructor passes the same raw pointer, which keeps the counts in balance.
	FPyReferenceCollector::Get().AddObject(Object);
}

FPyObjectRef::~FPyObjectRef()
{
	FPyReferenceCollector::Get().RemoveObject(Object);
}

FPyStructValue::FPyStructValue(const UScriptStruct* InStruct, const void* Source)
	: Struct(InStruct), Block(Struct->GetPropertiesSize(), Struct->GetMinAlignment())
{
	// The memory is initialized before the copy, since copying assigns to members that must
	// already be constructed. It is registered last, so the collector never walks unconstructed
	// memory.
	Struct->InitializeStruct(Block.Get());
	if (Source)
		Struct->CopyScriptStruct(Block.Get(), Source);
	FPyReferenceCollector::Get().AddStruct(Struct, Block.Get());
}

FPyStructValue::~FPyStructValue()
{
	// Unregistered before it is destroyed, the reverse of construction, so the collector cannot
	// follow references in a dead value.
	FPyReferenceCollector::Get().RemoveStruct(Block.Get());
	Struct->DestroyStruct(Block.Get());
}

FPyWrapperTypeRegistry& FPyWrapperTypeRegistry::Get()
{
	// The registry outlives the interpreter as a static, so Reset must drop its Python references
	// while they can still be released.
	static FPyWrapperTypeRegistry Registry;
	return Registry;
}

void FPyWrapperTypeRegistry::GenerateWrappedTypes(py::module_& Module)
{
	// Both native halves must be known to pybind11 before a wrapper can store one in `_h`. They
	// have no constructor, so only native code can make them.
	py::class_<FPyObjectRef>(Module, "_ObjectRef");
	py::class_<FPyStructValue>(Module, "_StructValue");
	Module.def("_init_object",
			   [](py::handle Self, py::handle Outer, py::handle Name)
			   {
				   // FindClass walks the base types, so a Python subclass of a reflected class
				   // creates an object of its nearest reflected base.
				   const UClass* Class = Get().FindClass(py::type::handle_of(Self));
				   check(Class);
				   // Type objects and packages come from the reflection and package systems, never from a script.
				   if (Class->HasAnyClassFlags(CLASS_Abstract) || Class->IsChildOf(UField::StaticClass()) ||
					   Class->IsChildOf(UPackage::StaticClass()))
					   throw py::type_error(ToStd(TEXT("objects of the class ") + Class->GetName() + TEXT(" cannot be created")));
				   UObject* OuterObject = Outer.is_none() ? GetTransientPackage() : GetObject(Outer, TEXT("outer"));
				   const FName ObjectName = Name.is_none() ? FName(NAME_None) : FName(Name.cast<std::string>().c_str());
				   // A given name must be free within its outer; a clash raises before anything is
				   // created. With no name, the check is skipped and NewObject picks a unique one.
				   if (!ObjectName.IsNone() && StaticFindObjectFast(nullptr, OuterObject, ObjectName))
					   throw py::value_error(ToStd(FString::Printf(TEXT("an object named '%s' exists already in '%s'"),
																   *ObjectName.ToString(), *OuterObject->GetPathName())));
				   UObject* Object = NewObject<UObject>(OuterObject, const_cast<UClass*>(Class), ObjectName);
				   // From here the reference protects the new object from garbage collection.
				   // Python owns the reference and releases it with the wrapper.
				   Self.attr("_h") = py::cast(new FPyObjectRef(Object), py::return_value_policy::take_ownership);
			   });
	Module.def("_object_name", [](py::handle Self) { return ToStd(GetObject(Self, TEXT("get_name()"))->GetName()); });
	Module.def("_object_path", [](py::handle Self) { return ToStd(GetObject(Self, TEXT("get_path_name()"))->GetPathName()); });
	Module.def("_object_outer",
			   [](py::handle Self) { return Get().WrapObject(GetObject(Self, TEXT("get_outer()"))->GetOuter()); });
	Module.def("_object_class",
			   [](py::handle Self)
			   { return Get().WrapObject(const_cast<UClass*>(GetObject(Self, TEXT("get_class()"))->GetClass())); });
	Module.def("_static_class",
			   [](py::handle Type)
			   {
				   const UClass* Class = Get().FindClass(Type);
				   if (!Class)
					   throw py::type_error("static_class(): not a reflected class");
				   return Get().WrapObject(const_cast<UClass*>(Class));
			   });
	// The object's address serves both __eq__ and __hash__. Two wrappers of one object are
	// therefore equal and share a dictionary key, although they are different Python objects.
	Module.def("_object_id", [](py::handle Self) { return reinterpret_cast<uintptr_t>(GetObject(Self, TEXT("__hash__"))); });
	Module.def(
		"_init_struct",
		[](py::handle Self, py::tuple Args, py::dict Kwargs)
		{
			const UScriptStruct* Struct = Get().FindStruct(py::type::handle_of(Self));
			if (!Struct)
				throw py::type_error(ToStd(TypeNameOf(Self) + TEXT(" is not a reflected struct type")));
			FPyStructValue* Value = new FPyStructValue(Struct, nullptr);
			// The value is handed to Python before any field is set, so it is freed with the
			// wrapper if a conversion below raises.
			Self.attr("_h") = py::cast(Value, py::return_value_policy::take_ownership);
			const TArray<FProperty*> Fields = Struct->GetAllProperties();
			// Positional values follow the order of GetAllProperties, so too many of them cannot
			// be matched to fields and raise before any is written.
			if (Args.size() > size_t(Fields.Num()))
				throw py::type_error(ToStd(FString::Printf(TEXT("%s() takes at most %d values (%d given)"), *Struct->GetName(),
														   Fields.Num(), int32(Args.size()))));
			for (size_t Index = 0; Index < Args.size(); ++Index)
				PyConversion::PyToMember(Fields[int32(Index)], Args[Index], Value->GetData(),
										 Struct->GetName() + TEXT(".") + PyGenUtil::PythonizePropertyName(Fields[int32(Index)]));
			// Keywords are applied after the positional values, so a field given both ways ends
			// with the keyword's value. Unlike positions, they reach only the properties that
			// FindEditorProperty accepts.
			for (auto Item : Kwargs)
			{
				const FString Name(Item.first.cast<std::string>().c_str());
				FProperty* Field = FindEditorProperty(Struct, Name);
				if (!Field)
					throw py::type_error(ToStd(FString::Printf(TEXT("%s() has no field '%s'"), *Struct->GetName(), *Name)));
				PyConversion::PyToMember(Field, Item.second, Value->GetData(), Struct->GetName() + TEXT(".") + Name);
			}
		});
	Module.def("_struct_fields",
			   [](py::handle Self)
			   {
				   py::list Names;
				   // Lists only Blueprint-visible fields, because __repr__ reads each with getattr
				   // and MakeType creates attributes for just those.
				   for (const FProperty* Field : RequireStructValue(Self).GetStruct()->GetAllProperties())
					   if (Field->HasAnyPropertyFlags(CPF_BlueprintVisible))
						   Names.append(py::str(ToStd(PyGenUtil::PythonizePropertyName(Field))));
				   return Names;
			   });
	Module.def("_struct_equal",
			   [](py::handle Self, py::handle Other)
			   {
				   const FPyStructValue* A = GetStructValue(Self);
				   const FPyStructValue* B = GetStructValue(Other);
				   // Anything that is no struct value gives a null pointer and compares unequal
				   // instead of raising. The types must match exactly before memory is compared,
				   // since the comparison reads both blocks by the layout of one.
				   return A && B && A->GetStruct() == B->GetStruct() &&
						  A->GetStruct()->CompareScriptStruct(A->GetData(), B->GetData());
			   });
	Module.def("_struct_copy",
			   [](py::handle Self)
			   {
				   const FPyStructValue& Value = RequireStructValue(Self);
				   // WrapStruct copies the data into a block of its own, so changing the copy
				   // leaves the original alone.
				   return Get().WrapStruct(Value.GetStruct(), Value.GetData());
			   });
	Module.def("_get_editor_property",
			   [](py::handle Self, const std::string& Name)
			   {
				   UObject* Object = nullptr;
				   const void* Container = GetContainer(Self, TEXT("get_editor_property()"), &Object);
				   const FProperty* Property = FindEditorProperty(GetOwnerStruct(Self, Object), FString(Name.c_str()));
				   if (!Property)
					   throw py::attribute_error(
						   ToStd(FString::Printf(TEXT("%s has no property '%s'"), *TypeNameOf(Self), *FString(Name.c_str()))));
				   return PyConversion::MemberToPy(Property, Container);
			   });
	Module.def("_set_editor_property",
			   [](py::handle Self, const std::string& Name, py::handle Value)
			   {
				   UObject* Object = nullptr;
				   // Called for its type check and for Object; the memory it returns is not
				   // needed, because SetMember fetches it again.
				   GetContainer(Self, TEXT("set_editor_property()"), &Object);
				   FProperty* Property = FindEditorProperty(GetOwnerStruct(Self, Object), FString(Name.c_str()));
				   const FString Context = TypeNameOf(Self) + TEXT(".") + FString(Name.c_str());
				   if (!Property)
					   throw py::attribute_error(ToStd(Context + TEXT(": no such property")));
				   if (Property->HasAnyPropertyFlags(CPF_EditConst))
					   throw py::attribute_error(ToStd(Context + TEXT(" is read-only")));
				   SetMember(Self, Property, Value, Context);
			   });
	// The base types must exist before the code below reads Object from the module and before
	// AddStruct and AddEnum use StructBase and the enum helpers.
	py::exec(WrapperBasesScript, Module.attr("__dict__"));

	const py::object ObjectType = Module.attr("Object");
	// UObject is entered by hand with the scripted type. This also ends the recursion of AddClass,
	// which climbs the superclasses until it meets a registered one.
	TypesByStruct[UObject::StaticClass()] = ObjectType;
	StructsByType[ObjectType.ptr()] = UObject::StaticClass();
	// The first type to take a module name keeps it, so the order matters: enums win over structs,
	// and structs over classes.
	for (TObjectIterator<UEnum> It; It; ++It)
		AddEnum(Module, *It);
	for (TObjectIterator<UScriptStruct> It; It; ++It)
		AddStruct(Module, *It);
	for (TObjectIterator<UClass> It; It; ++It)
		AddClass(Module, *It);
}

void FPyWrapperTypeRegistry::Reset()
{
	// The type objects are released here, so this belongs before the interpreter is finalized.
	// StructsByType holds bare pointers to the same types and must be cleared along with them.
	TypesByStruct.clear();
	StructsByType.clear();
	EnumTypes.clear();
}

py::object FPyWrapperTypeRegistry::AddClass(py::module_& Module, const UClass* Class)
{
	// A class may have been added already as the superclass of an earlier one, because the
	// iterator promises no parent-first order.
	if (auto Found = TypesByStruct.find(Class); Found != TypesByStruct.end())
		return Found->second;
	const FString Name = Class->GetName();
	// The superclass is built first, recursively, since a Python type needs its base when it is
	// created.
	py::object Type = MakeType(Class, AddClass(Module, Class->GetSuperClass()));
	for (const UFunction* Function : Class->GetOwnFunctions())
	{
		if (!Function->HasAnyFunctionFlags(FUNC_BlueprintCallable))
			continue;
		const FString PyName = PyGenUtil::PythonizeName(Function->GetName());
		const std::string StdName = ToStd(PyName);
		// hasattr also sees inherited members and properties, so a function cannot hide an
		// attribute of a base type. Of two functions whose names become the same in Python, the
		// first one is kept.
		if (py::hasattr(Type, StdName.c_str()))
		{
			UE_LOG(LogPythonTypes, Warning, TEXT("%s.%s exists already; the function %s is not exposed."), *Name, *PyName,
				   *Function->GetName());
			continue;
		}
		const FString DisplayName = Name + TEXT(".") + PyName;
		const std::string Doc = ToStd(DescribeSignature(Function, PyName));
		if (Function->HasAnyFunctionFlags(FUNC_Static))
		{
			// A static function has no self: the null object is passed on and staticmethod keeps
			// Python from binding an instance to it.
			py::cpp_function Call([Function, DisplayName](py::args Args, py::kwargs Kwargs)
								  { return CallFunction(Function, nullptr, DisplayName, Args, Kwargs); },
								  py::name(StdName.c_str()), py::doc(Doc.c_str()));
			Type.attr(StdName.c_str()) = py::staticmethod(Call);
		}
		else
		{
			// Self is resolved on each call, not when the method is bound, so a wrapper whose
			// object has gone raises an error instead of reaching the function.
			Type.attr(StdName.c_str()) = py::cpp_function(
				[Function, DisplayName](py::handle Self, py::args Args, py::kwargs Kwargs)
				{ return CallFunction(Function, GetObject(Self, DisplayName + TEXT("()")), DisplayName, Args, Kwargs); },
				py::name(StdName.c_str()), py::is_method(Type), py::doc(Doc.c_str()));
		}
	}
	// Registered last, once the methods are in place. The type is returned because a subclass
	// being built may be waiting for it as its base.
	RegisterType(Module, Class, Type);
	return Type;
}

void FPyWrapperTypeRegistry::AddStruct(py::module_& Module, const UScriptStruct* Struct)
{
	if (TypesByStruct.count(Struct))
		return;
	const UScriptStruct* Super = static_cast<const UScriptStruct*>(Struct->GetSuperStruct());
	if (Super)
		AddStruct(Module, Super);
	// Super was registered just above, so the lookup finds it. A struct without a parent derives
	// from StructBase, which brings the constructor, comparison and copy.
	RegisterType(Module, Struct, MakeType(Struct, Super ? TypesByStruct[Super] : Module.attr("StructBase")));
}

void FPyWrapperTypeRegistry::RegisterType(py::module_& Module, const UStruct* Struct, const py::object& Type)
{
	// The maps are filled even when the module name is taken, so values of the type can still be
	// wrapped and recognized. Only the name in the module is given up.
	TypesByStruct[Struct] = Type;
	StructsByType[Type.ptr()] = Struct;
	const std::string Name = ToStd(Struct->GetName());
	if (py::hasattr(Module, Name.c_str()))
		UE_LOG(LogPythonTypes, Warning, TEXT("unreal.%s exists already; %s is reachable only through its values."),
			   *Struct->GetName(), *Struct->GetPathName());
	else
		Module.attr(Name.c_str()) = Type;
}

void FPyWrapperTypeRegistry::AddEnum(py::module_& Module, const UEnum* Enum)
{
	const FString Name = PyGenUtil::GetEnumPythonName(Enum);
	py::list Entries;
	TSet<FString> Seen;
	for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
	{
		const FString Entry = Enum->GetNameStringByIndex(Index);
		// Skips the closing _MAX entry, which is a count and not a value to choose. An entry with
		// that ending anywhere else is kept.
		if (Index == Enum->NumEnums() - 1 && Entry.EndsWith(TEXT("_MAX")))
			continue;
		const FString PyEntry = PyGenUtil::PythonizeEnumEntryName(Entry);
		// Different entries can become one Python name, and IntEnum refuses duplicates, so the
		// first is kept.
		if (Seen.Contains(PyEntry))
			continue;
		Seen.Add(PyEntry);
		Entries.append(py::make_tuple(ToStd(PyEntry), Enum->GetValueByIndex(Index)));
	}
	// No type is recorded for an enum without entries or with a taken name; GetEnumType then
	// returns an empty object for it.
	if (Entries.empty() || py::hasattr(Module, ToStd(Name).c_str()))
		return;
	// The functional form of IntEnum takes name and value pairs. Members are also ints, so they
	// keep their native values, and the module argument makes them appear to come from unreal.
	py::object Type = py::module_::import("enum").attr("IntEnum")(ToStd(Name), Entries, py::arg("module") = "unreal");
	// Values print by name (TWHullType.BOX), as the editor's enums do, not as the number an IntEnum prints.
	Type.attr("__str__") = Module.attr("_enum_str");
	// Set separately because f-strings and format() call __format__ and do not go through __str__
	// for an IntEnum.
	Type.attr("__format__") = Module.attr("_enum_format");
	EnumTypes[Enum] = Type;
	Module.attr(ToStd(Name).c_str()) = Type;
}

py::object FPyWrapperTypeRegistry::WrapObject(UObject* Object) const
{
	if (!Object)
		return py::none();
	const UClass* Class = Object->GetClass();
	// An object's class may have no Python type of its own. The climb then finds its nearest
	// registered superclass, so the wrapper still has all members known for that base.
	auto Found = TypesByStruct.find(Class);
	while (Found == TypesByStruct.end() && Class)
	{
		Class = Class->GetSuperClass();
		Found = TypesByStruct.find(Class);
	}
	// Objects outside the reflected classes (the type objects themselves) are plain unreal.Object wrappers.
	if (Found == TypesByStruct.end())
		Found = TypesByStruct.find(UObject::StaticClass());
	// Calls __new__ alone, since running __init__ would create a new object. The native half is
	// put into the slot by hand instead.
	py::object Wrapper = Found->second.attr("__new__")(Found->second);
	Wrapper.attr("_h") = py::cast(new FPyObjectRef(Object), py::return_value_policy::take_ownership);
	return Wrapper;
}

py::object FPyWrapperTypeRegistry::WrapStruct(const UScriptStruct* Struct, const void* Data) const
{
	// Falls back to the nearest parent type, as WrapObject does. The value is still made with
	// Struct itself, so the whole data is copied even when Python shows only the parent's fields.
	const UStruct* Type = Struct;
	auto Found = TypesByStruct.find(Type);
	while (Found == TypesByStruct.end() && Type->GetSuperStruct())
	{
		Type = Type->GetSuperStruct();
		Found = TypesByStruct.find(Type);
	}
	if (Found == TypesByStruct.end())
		throw py::type_error(ToStd(TEXT("the struct ") + Struct->GetName() + TEXT(" has no Python type")));
	py::object Wrapper = Found->second.attr("__new__")(Found->second);
	Wrapper.attr("_h") = py::cast(new FPyStructValue(Struct, Data), py::return_value_policy::take_ownership);
	return Wrapper;
}

const UStruct* FPyWrapperTypeRegistry::FindType(py::handle Type) const
{
	// Values that are not types give null instead of an error, which leaves the message to the
	// caller.
	if (!PyType_Check(Type.ptr()))
		return nullptr;
	const py::tuple Mro = Type.attr("__mro__");
	// The method resolution order starts with the type itself, so an exact match wins and a
	// script's subclass resolves to its nearest reflected base.
	for (py::handle Entry : Mro)
		if (auto Found = StructsByType.find(Entry.ptr()); Found != StructsByType.end())
			return Found->second;
	return nullptr;
}

const UClass* FPyWrapperTypeRegistry::FindClass(py::handle Type) const
{
	const UStruct* Struct = FindType(Type);
	// Both classes and structs come out of FindType, so the kind is tested before the cast. A
	// struct type therefore gives null here.
	return Struct && Struct->IsA(UClass::StaticClass()) ? static_cast<const UClass*>(Struct) : nullptr;
}

const UScriptStruct* FPyWrapperTypeRegistry::FindStruct(py::handle Type) const
{
	const UStruct* Struct = FindType(Type);
	return Struct && Struct->IsA(UScriptStruct::StaticClass()) ? static_cast<const UScriptStruct*>(Struct) : nullptr;
}

py::object FPyWrapperTypeRegistry::GetClassType(const UClass* Class) const
{
	auto Found = TypesByStruct.find(Class);
	// An unknown class gives None, whereas GetEnumType gives an empty object holding no Python
	// value, which its callers must test for before using it.
	return Found == TypesByStruct.end() ? py::none() : Found->second;
}

py::object FPyWrapperTypeRegistry::GetEnumType(const UEnum* Enum) const
{
	auto Found = EnumTypes.find(Enum);
	return Found == EnumTypes.end() ? py::object() : Found->second;
}

UObject* FPyWrapperTypeRegistry::GetObject(py::handle Value, const FString& Context)
{
	if (Value.is_none())
		return nullptr;
	const auto& Types = Get().TypesByStruct;
	const auto ObjectType = Types.find(UObject::StaticClass());
	// Tested against the base type Object, so struct wrappers are refused although they have a
	// slot `_h` as well.
	if (ObjectType == Types.end() || !py::isinstance(Value, ObjectType->second))
		throw py::type_error(
			ToStd(FString::Printf(TEXT("%s: expected an object, got %s"), *Context, *PyConversion::DescribeValue(Value))));
	// The default covers a wrapper made through __new__ without __init__, whose slot is unset. It
	// ends in the same error as an object that has gone.
	const py::object Handle = py::getattr(Value, "_h", py::none());
	UObject* Object = Handle.is_none() ? nullptr : Handle.cast<FPyObjectRef*>()->Get();
	if (!Object)
		throw std::runtime_error(ToStd(Context + TEXT(": the object is no longer valid")));
	return Object;
}

FPyStructValue* FPyWrapperTypeRegistry::GetStructValue(py::handle Value)
{
	// Object wrappers have `_h` too, so the type must also resolve to a reflected struct. The
	// attribute test comes first and turns away ordinary Python values early.
	if (!PyObject_HasAttrString(Value.ptr(), "_h") || !Get().FindStruct(py::type::handle_of(Value)))
		return nullptr;
	const py::object Handle = Value.attr("_h");
	return py::isinstance<FPyStructValue>(Handle) ? Handle.cast<FPyStructValue*>() : nullptr;
}

py::object FPyWrapperTypeRegistry::CallFunction(const UFunction* Function, UObject* Self, const FString& DisplayName,
												py::args Args, py::kwargs Kwargs)
{
	if (!IsInGameThread())
		throw std::runtime_error(ToStd(DisplayName + TEXT("() can only be called on the game thread")));
	// Pure out parameters are not counted here, so a script neither passes them nor sees them in
	// the argument limit.
	const TArray<FProperty*> Inputs = PyGenUtil::GetInputParams(Function);
	if (Args.size() > size_t(Inputs.Num()))
		throw py::type_error(ToStd(
			FString::Printf(TEXT("%s() takes at most %d arguments (%d given)"), *DisplayName, Inputs.Num(), int32(Args.size()))));
	// Unknown keywords are refused before the parameter block is built, so a misspelled name is
	// reported as such and not as a missing argument.
	for (auto Item : Kwargs)
	{
		const FString Key(py::str(Item.first).cast<std::string>().c_str());
		if (!Inputs.ContainsByPredicate([&Key](const FProperty* P) { return PyGenUtil::PythonizePropertyName(P) == Key; }))
			throw py::type_error(
				ToStd(FString::Printf(TEXT("%s() got an unexpected keyword argument '%s'"), *DisplayName, *Key)));
	}
	// One block serves the whole call: the inputs are written into it, the function reads it and
	// writes its results there, and the outputs are read back from it.
	FPyScopedValue Parms(Function);
	for (int32 Index = 0; Index < Inputs.Num(); ++Index)
	{
		const FProperty* Param = Inputs[Index];
		const FString Name = PyGenUtil::PythonizePropertyName(Param);
		const std::string StdName = ToStd(Name);
		const FString Context = FString::Printf(TEXT("%s(): argument '%s'"), *DisplayName, *Name);
		const bool bByKeyword = Kwargs.contains(StdName);
		// A position comes first, then a keyword, then the declared default. For inputs a, b and
		// c, the call f(1, c=3) takes a from the position and c from the keyword; b needs a
		// default, or the error names it with "(pos 2)".
		if (size_t(Index) < Args.size())
		{
			if (bByKeyword)
				throw py::type_error(
					ToStd(FString::Printf(TEXT("%s() got multiple values for argument '%s'"), *DisplayName, *Name)));
			PyConversion::PyToMember(Param, Args[size_t(Index)], Parms.Get(), Context);
		}
		else if (bByKeyword)
			PyConversion::PyToMember(Param, Kwargs[StdName.c_str()], Parms.Get(), Context);
		else if (const FString* Default = Function->FindMetaData(FName(*(TEXT("CPP_Default_") + Param->GetName()))))
			ApplyDefault(Param, *Default, Parms.Get(), Context);
		else
			throw py::type_error(
				ToStd(FString::Printf(TEXT("%s() missing required argument '%s' (pos %d)"), *DisplayName, *Name, Index + 1)));
	}
	// Reached only when each input has a value, so a bad argument raises before the function has
	// had any effect.
	Function->Invoke(Function->HasAnyFunctionFlags(FUNC_Static) ? nullptr : Self, Parms.Get());

	const TArray<FProperty*> Outputs = PyGenUtil::GetOutputParams(Function);
	// The shape of the result depends on the count: None for no outputs, the bare value for one,
	// and a tuple for more. A function that returns a bool and has one out parameter gives (bool,
	// value), with the return value first.
	if (Outputs.Num() == 0)
		return py::none();
	if (Outputs.Num() == 1)
		return PyConversion::MemberToPy(Outputs[0], Parms.Get());
	py::tuple Result(size_t(Outputs.Num()));
	for (int32 Index = 0; Index < Outputs.Num(); ++Index)
		Result[size_t(Index)] = PyConversion::MemberToPy(Outputs[Index], Parms.Get());
	return Result;
}
