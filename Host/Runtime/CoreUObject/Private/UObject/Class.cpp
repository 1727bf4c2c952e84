/*
 * Implements the reflection data for structs, classes, functions and enums, and the code that
 * builds it. Generated code calls the Construct functions with parameter tables; these create an
 * object through FReflectionRegistry, store it in the caller's slot and then fill in properties,
 * functions and metadata. Built-in classes get theirs on the first StaticClass() call instead.
 * Super types are built on demand, and queries then follow the SuperStruct chain from derived to
 * base. Packages are passed by name to DeferOuter, so an outer may not be set yet while a type is
 * being built.
 */
#include "UObject/Class.h"

#include "ReflectionRegistry.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Interface.h"
#include "UObject/MetaData.h"
#include "UObject/Package.h"
#include "UObjectInternals.h"

#include <cctype>
#include <cstdlib>
#include <new>

// Turns a code name into a label: "bIsActive" with bIsBool set becomes "Is Active", "Mesh_LOD"
// becomes "Mesh LOD" and "Layer2Name" becomes "Layer 2 Name".
FString NameToDisplayString(const FString& InName, bool bIsBool)
{
	FString Name = InName;
	// The capital after 'b' is required, so a bool named "bold" keeps its first letter and becomes
	// "Bold". The cast matters because isupper is undefined for negative char values.
	if (bIsBool && Name.Len() > 1 && Name[0] == 'b' && std::isupper(static_cast<unsigned char>(Name[1])))
		Name = Name.Mid(1);
	FString Out;
	const int32 Len = Name.Len();
	for (int32 I = 0; I < Len; ++I)
	{
		const char C = Name[I];
		if (C == '_')
		{
			// Leading underscores add nothing and repeated ones add a single space.
			if (!Out.IsEmpty() && Out[Out.Len() - 1] != ' ')
				Out += TEXT(" ");
			continue;
		}
		if (I > 0 && !Out.IsEmpty() && Out[Out.Len() - 1] != ' ')
		{
			const char Prev = Name[I - 1];
			const bool bUpper = std::isupper(static_cast<unsigned char>(C));
			const bool bDigit = std::isdigit(static_cast<unsigned char>(C));
			const bool bPrevLower = std::islower(static_cast<unsigned char>(Prev));
			const bool bPrevUpper = std::isupper(static_cast<unsigned char>(Prev));
			const bool bPrevDigit = std::isdigit(static_cast<unsigned char>(Prev));
			const bool bNextLower = I + 1 < Len && std::islower(static_cast<unsigned char>(Name[I + 1]));
			// A capital starts a word after a lower-case letter or digit, or when it ends a run of
			// capitals: in "HTTPServer" the S follows P and precedes e, giving "HTTP Server". A
			// digit starts a word unless it continues a number.
			if ((bUpper && (bPrevLower || bPrevDigit || (bPrevUpper && bNextLower))) || (bDigit && !bPrevDigit))
				Out += TEXT(" ");
		}
		char Ch = C;
		// Tests the output rather than the index, so the first letter after leading underscores is
		// capitalized too.
		if (Out.IsEmpty())
			Ch = char(std::toupper(static_cast<unsigned char>(Ch)));
		Out.AppendChar(Ch);
	}
	return Out;
}

// ---- FField

FField::~FField() = default;
UStruct* FField::GetOwnerStruct() const
{
	return OwnerStruct;
}
bool FField::HasMetaData(const FName& Key) const
{
	return MetaData.Contains(Key);
}
const FString& FField::GetMetaData(const FName& Key) const
{
	// The static string keeps the returned reference valid for a missing key. Callers that must
	// tell missing from empty use FindMetaData.
	static const FString Empty;
	const FString* Value = MetaData.Find(Key);
	return Value ? *Value : Empty;
}
const FString* FField::FindMetaData(const FName& Key) const
{
	return MetaData.Find(Key);
}
void FField::SetMetaData(const FName& Key, const FString& Value)
{
	MetaData.Add(Key, Value);
}
void FField::RemoveMetaData(const FName& Key)
{
	MetaData.Remove(Key);
}
bool FField::GetBoolMetaData(const FName& Key) const
{
	// A key with an empty value counts as true, so a bare tag works as a switch; a missing key or
	// a text such as "1" is false.
	const FString* Value = MetaData.Find(Key);
	return Value && (Value->IsEmpty() || *Value == TEXT("true"));
}
int32 FField::GetIntMetaData(const FName& Key) const
{
	// A missing key or text that does not start with a number gives 0, and "12px" gives 12.
	return std::atoi(*GetMetaData(Key));
}
float FField::GetFloatMetaData(const FName& Key) const
{
	return float(std::strtod(*GetMetaData(Key), nullptr));
}
FText FField::GetDisplayNameText() const
{
	// Presence decides, not content: an empty DisplayName is used as it stands.
	if (const FString* Display = MetaData.Find(TEXT("DisplayName")))
		return FText::FromString(*Display);
	return FText::FromString(NameToDisplayString(GetName(), CastField<FBoolProperty>(this) != nullptr));
}
FText FField::GetToolTipText(bool bShortTooltip) const
{
	// The short tip is used when asked for and present, else the full one. If the chosen text is
	// empty, the label made from the name takes its place.
	FString Tip =
		GetMetaData(bShortTooltip && HasMetaData(TEXT("ShortTooltip")) ? FName(TEXT("ShortTooltip")) : FName(TEXT("ToolTip")));
	return FText::FromString(Tip.IsEmpty() ? NameToDisplayString(GetName(), false) : Tip);
}

// ---- UField / UStruct

const FString& UField::GetMetaData(const FName& Key) const
{
	static const FString Empty;
	const FString* Value = MetaData.Find(Key);
	return Value ? *Value : Empty;
}
bool UField::GetBoolMetaData(const FName& Key) const
{
	const FString* Value = MetaData.Find(Key);
	return Value && (Value->IsEmpty() || *Value == TEXT("true"));
}
FText UField::GetDisplayNameText() const
{
	if (const FString* Display = MetaData.Find(TEXT("DisplayName")))
		return FText::FromString(*Display);
	return FText::FromString(NameToDisplayString(GetName(), false));
}
FText UField::GetToolTipText(bool) const
{
	// Unlike the FField version, this ignores the short form and does not fall back to the name.
	return FText::FromString(GetMetaData(TEXT("ToolTip")));
}

// Each struct deletes the properties added to it and leaves inherited ones to the super struct
// that owns them.
UStruct::~UStruct()
{
	for (FProperty* Property : OwnProperties)
		delete Property;
}

// Compares pointers along the chain. A struct is a child of itself, and a null base gives false.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	for (const UStruct* S = this; S; S = S->SuperStruct)
		if (S == SomeBase)
			return true;
	return false;
}

// Base properties come first, then those of derived structs. Each call builds a new array through
// the whole chain, so keep the result when using it repeatedly.
TArray<FProperty*> UStruct::GetAllProperties() const
{
	TArray<FProperty*> Result = SuperStruct ? SuperStruct->GetAllProperties() : TArray<FProperty*>();
	Result.Append(OwnProperties);
	return Result;
}

// Searches from derived to base, so a derived property hides a base one of the same name.
FProperty* UStruct::FindPropertyByName(FName InName) const
{
	for (const UStruct* S = this; S; S = S->SuperStruct)
		for (FProperty* Property : S->OwnProperties)
			if (Property->GetFName() == InName)
				return Property;
	return nullptr;
}

// Takes ownership: the destructor deletes the property, so it must be heap-allocated and added to
// one struct, once.
void UStruct::AddProperty(FProperty* Property)
{
	Property->OwnerStruct = this;
	OwnProperties.Add(Property);
}

// ---- UScriptStruct

void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	// Dest must be raw memory for ArrayDim elements set Size bytes apart: with a Size of 24,
	// element 2 starts at byte 48. CppStructOps must be set.
	for (int32 I = 0; I < ArrayDim; ++I)
		CppStructOps->Construct(static_cast<uint8*>(Dest) + I * CppStructOps->Size);
}
void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 I = 0; I < ArrayDim; ++I)
		CppStructOps->Destruct(static_cast<uint8*>(Dest) + I * CppStructOps->Size);
}
void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	for (int32 I = 0; I < ArrayDim; ++I)
		CppStructOps->Copy(static_cast<uint8*>(Dest) + I * CppStructOps->Size,
						   static_cast<const uint8*>(Src) + I * CppStructOps->Size);
}
bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
	for (FProperty* Property : GetAllProperties())
		if (!Property->Identical_InContainer(A, B, 0, PortFlags))
			return false;
	// Without reflected properties the loop proves nothing, so the exported texts are compared. If
	// there is no text export either, the values count as equal.
	if (GetAllProperties().IsEmpty() && CppStructOps->ExportTextItem)
	{
		FString TA, TB;
		CppStructOps->ExportTextItem(TA, A);
		CppStructOps->ExportTextItem(TB, B);
		return TA.Equals(TB);
	}
	return true;
}

// ---- UClass

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	// Checked again under the lock, since another thread may have built the object while this one
	// waited. With bCreateIfNeeded false the result can be null.
	if (!ClassDefaultObject && bCreateIfNeeded)
	{
		std::lock_guard Guard(FUObjectInternals::Lock());
		if (!ClassDefaultObject)
		{
			// The super class's default object is requested first, while the lock is held. That
			// call may take the same lock, so the lock has to allow re-entry.
			if (UClass* Super = GetSuperClass())
				Super->GetDefaultObject();
			UObject* Outer = GetOuter() ? GetOuter() : GetTransientPackage();
			// A class named "Actor" gets "Default__Actor". The returned pointer is dropped, so
			// this relies on construction with RF_ClassDefaultObject to set ClassDefaultObject.
			StaticConstructObject_Internal(const_cast<UClass*>(this), Outer, FName(*(FString(TEXT("Default__")) + GetName())),
										   RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject, nullptr);
		}
	}
	return ClassDefaultObject;
}

UFunction* UClass::FindFunctionByName(FName InName, bool bIncludeSuper) const
{
	// Derived classes are searched first, so an override is found before the function it replaces.
	// Without bIncludeSuper the loop ends after this class.
	for (const UClass* C = this; C; C = bIncludeSuper ? C->GetSuperClass() : nullptr)
		for (UFunction* Function : C->Functions)
			if (Function->GetFName() == InName)
				return Function;
	return nullptr;
}

FString UClass::GetConfigName() const
{
	// The nearest class with a config name decides, so a subclass inherits the name until it sets
	// its own.
	for (const UClass* C = this; C; C = C->GetSuperClass())
		if (!C->ConfigName.IsEmpty())
			return C->ConfigName;
	return FString();
}

FString UClass::GetConfigSection() const
{
	// Package and class name, such as "/Script/CoreUObject.Object". The section belongs to this
	// class even when the config name is inherited.
	return (GetOuter() ? GetOuter()->GetName() : FString(TEXT("/Script/Unknown"))) + TEXT(".") + GetName();
}

bool UClass::ImplementsInterface(const UClass* SomeInterface) const
{
	// Interfaces of super classes count, and so does an interface derived from SomeInterface.
	// Class is stored as a function and called here to get the interface's class.
	for (const UClass* C = this; C; C = C->GetSuperClass())
		for (const FImplementedInterface& I : C->Interfaces)
			if (I.Class()->IsChildOf(SomeInterface))
				return true;
	return false;
}

void* UClass::GetInterfaceAddress(UObject* Object, const UClass* InterfaceClass) const
{
	// Takes the first match in the same order as ImplementsInterface and lets its Cast function
	// turn Object into the interface address. Object must be an instance of this class.
	for (const UClass* C = this; C; C = C->GetSuperClass())
		for (const FImplementedInterface& I : C->Interfaces)
			if (I.Class()->IsChildOf(InterfaceClass))
				return I.Cast(Object);
	return nullptr;
}

// ---- UFunction

FProperty* UFunction::GetReturnProperty() const
{
	for (FProperty* Property : GetOwnProperties())
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
			return Property;
	return nullptr;
}
UClass* UFunction::GetOwnerClass() const
{
	// The unchecked cast holds because NewFunction gives each function its owning class as outer.
	return static_cast<UClass*>(GetOuter());
}
void UFunction::Invoke(UObject* Context, void* Parms) const
{
	Func(Context, Parms);
}

// ---- UEnum

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Key : FName();
}
int64 UEnum::GetValueByIndex(int32 Index) const
{
	// The result for a bad index is -1, which an enumerator may also have as its value; check the
	// index first where that matters.
	return Names.IsValidIndex(Index) ? Names[Index].Value : int64(INDEX_NONE);
}
int32 UEnum::GetIndexByValue(int64 Value) const
{
	// When several enumerators share a value, the first one added wins.
	for (int32 I = 0; I < Names.Num(); ++I)
		if (Names[I].Value == Value)
			return I;
	return INDEX_NONE;
}
int32 UEnum::GetIndexByName(FName Name) const
{
	// Accepts the full stored name or the short one without regard to case, so both "EColor::Red"
	// and "red" find "EColor::Red".
	for (int32 I = 0; I < Names.Num(); ++I)
		if (Names[I].Key == Name || GetNameStringByIndex(I).Equals(Name.ToString(), ESearchCase::IgnoreCase))
			return I;
	return INDEX_NONE;
}
FName UEnum::GetNameByValue(int64 Value) const
{
	// An unknown value passes INDEX_NONE on, which ends as an empty name.
	return GetNameByIndex(GetIndexByValue(Value));
}
FString UEnum::GetNameStringByIndex(int32 Index) const
{
	if (!Names.IsValidIndex(Index))
		return FString();
	const FString Full = Names[Index].Key.ToString();
	// In "EColor::Red" the colons are at 6, so the text from 8 on, "Red", is returned. Names
	// without colons stay whole.
	const int32 Colons = Full.Find(TEXT("::"));
	return Colons == INDEX_NONE ? Full : Full.Mid(Colons + 2);
}
FString UEnum::GetNameStringByValue(int64 Value) const
{
	return GetNameStringByIndex(GetIndexByValue(Value));
}
int64 UEnum::GetValueByName(FName Name) const
{
	return GetValueByIndex(GetIndexByName(Name));
}
int64 UEnum::GetMaxEnumValue() const
{
	// FinishEnum adds the generated _MAX entry last, so for a finished enum this is one above the
	// largest value, not an enumerator declared in code.
	return Names.IsEmpty() ? 0 : Names.Last().Value;
}
FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
	const FString Display = GetMetaData(TEXT("DisplayName"), Index);
	return FText::FromString(!Display.IsEmpty() ? Display : NameToDisplayString(GetNameStringByIndex(Index), false));
}
FText UEnum::GetDisplayNameTextByValue(int64 Value) const
{
	// INDEX_NONE must not reach the index version, where GetMetaData would take it to mean the
	// enum itself and return the enum's own display name.
	const int32 Index = GetIndexByValue(Value);
	return Index == INDEX_NONE ? FText::GetEmpty() : GetDisplayNameTextByIndex(Index);
}
FText UEnum::GetToolTipTextByIndex(int32 Index) const
{
	return FText::FromString(GetMetaData(TEXT("ToolTip"), Index));
}
bool UEnum::HasMetaData(const TCHAR* Key, int32 Index) const
{
	// INDEX_NONE addresses the metadata of the enum itself; other indices address one enumerator.
	// GetMetaData and SetMetaData follow the same rule.
	if (Index == INDEX_NONE)
		return MetaData.Contains(Key);
	return EnumeratorMetaData.IsValidIndex(Index) && EnumeratorMetaData[Index].Contains(Key);
}
FString UEnum::GetMetaData(const TCHAR* Key, int32 Index) const
{
	const FString* Value = Index == INDEX_NONE
							   ? MetaData.Find(Key)
							   : (EnumeratorMetaData.IsValidIndex(Index) ? EnumeratorMetaData[Index].Find(Key) : nullptr);
	return Value ? *Value : FString();
}
void UEnum::SetMetaData(const TCHAR* Key, const TCHAR* InValue, int32 Index)
{
	// An index outside the enumerators is ignored without a message.
	if (Index == INDEX_NONE)
		MetaData.Add(Key, InValue);
	else if (EnumeratorMetaData.IsValidIndex(Index))
		EnumeratorMetaData[Index].Add(Key, InValue);
}

// ---- Registry

UClass* FReflectionRegistry::NewClass(const char* Name, UClass* Super, int32 Size, int32 Alignment, EClassFlags Flags,
									  UClass::ClassConstructorType Constructor, const char* PackageName)
{
	// The other makers call SetClass at this point. This one does not, as UClass's own class is
	// built here too and could not be asked for yet.
	UClass* Class = new UClass(UObject::FIntrinsicTag{}, FName(Name));
	Class->SuperStruct = Super;
	Class->PropertiesSize = Size;
	Class->MinAlignment = Alignment;
	Class->ClassFlags = Flags | CLASS_Native;
	Class->ClassConstructor = Constructor;
	// A starting value: FillClass and IntrinsicClass replace it with the class's own function.
	Class->ClassAddReferencedObjects = Super ? Super->ClassAddReferencedObjects : &UObject::AddReferencedObjects;
	// Just these three flags are inherited. CLASS_Abstract is not among them, so a subclass of an
	// abstract class can be concrete.
	if (Super)
		Class->ClassFlags |= Super->ClassFlags & (CLASS_Transient | CLASS_Config | CLASS_DefaultToInstanced);
	FUObjectInternals::DeferOuter(Class, PackageName);
	return Class;
}

UScriptStruct* FReflectionRegistry::NewNativeStruct(const char* Name, int32 Size, int32 Alignment,
													UScriptStruct::ICppStructOps* Ops)
{
	UScriptStruct* Struct = new UScriptStruct(UObject::FIntrinsicTag{}, FName(Name));
	FUObjectInternals::SetClass(Struct, UScriptStruct::StaticClass());
	Struct->PropertiesSize = Size;
	Struct->MinAlignment = Alignment;
	Struct->CppStructOps = Ops;
	Struct->StructFlags = STRUCT_Native;
	FUObjectInternals::DeferOuter(Struct, "/Script/CoreUObject");
	return Struct;
}

UFunction* FReflectionRegistry::NewFunction(UClass* Owner, const char* Name, FNativeFuncPtr Func, const FPropertyCppOps& ParmsOps,
											EFunctionFlags Flags)
{
	UFunction* Function = new UFunction(UObject::FIntrinsicTag{}, FName(Name));
	FUObjectInternals::SetClass(Function, UFunction::StaticClass());
	// The owner is set as outer at once rather than deferred, and GetOwnerClass depends on it.
	FUObjectInternals::SetName(Function, FName(Name), Owner);
	Function->Func = Func;
	Function->ParmsOps = ParmsOps;
	// The function's size and alignment are those of its parameter block, not of a native object.
	Function->PropertiesSize = ParmsOps.Size;
	Function->MinAlignment = ParmsOps.Alignment;
	Function->FunctionFlags = Flags;
	Owner->Functions.Add(Function);
	return Function;
}

// The enum is unfinished on return: add the enumerators in order, then call FinishEnum once.
UEnum* FReflectionRegistry::NewEnum(const char* Name, const char* PackageName, UEnum::ECppForm Form, bool bFlags)
{
	UEnum* Enum = new UEnum(UObject::FIntrinsicTag{}, FName(Name));
	FUObjectInternals::SetClass(Enum, UEnum::StaticClass());
	Enum->CppForm = Form;
	Enum->bIsFlags = bFlags;
	Enum->CppType = Form == UEnum::ECppForm::Namespaced ? FString(Name) + TEXT("::Type") : FString(Name);
	FUObjectInternals::DeferOuter(Enum, PackageName);
	return Enum;
}

void FReflectionRegistry::AddEnumerator(UEnum* Enum, const char* Name, int64 Value)
{
	// Names and EnumeratorMetaData grow together, so one index serves both.
	Enum->Names.Add(TPair<FName, int64>(FName(Name, 0), Value));
	Enum->EnumeratorMetaData.AddDefaulted();
}

void FReflectionRegistry::FinishEnum(UEnum* Enum)
{
	// The generated _MAX entry is one above the largest value, and hidden.
	int64 Max = 0;
	// Starting from 0, the values 0, 1 and 5 give 6, and an enum with just negative values gives
	// 0.
	for (const auto& Pair : Enum->Names)
		Max = std::max(Max, Pair.Value + 1);
	const FString Base = Enum->GetName();
	// A regular enum gets "EColor_MAX", the other forms "EColor::EColor_MAX".
	const FString MaxName =
		Enum->CppForm == UEnum::ECppForm::Regular ? Base + TEXT("_MAX") : Base + TEXT("::") + Base + TEXT("_MAX");
	AddEnumerator(Enum, *MaxName, Max);
	Enum->EnumeratorMetaData.Last().Add(TEXT("Hidden"), FString());
}

void FReflectionRegistry::SetEnumeratorMeta(UEnum* Enum, int32 Index, const char* Key, const char* Value)
{
	// The index is not checked, so AddEnumerator must already have run for it.
	Enum->EnumeratorMetaData[Index].Add(FName(Key), FString(Value));
}

namespace
{
template <class T> void ConstructIntrinsic(const FObjectInitializer& Init)
{
	// Constructs in the memory the initializer supplies, which must fit T in size and alignment;
	// nothing is allocated.
	new (Init.GetObj()) T();
}
// Builds the class on first use and returns the stored one afterwards. Slot is tested again inside
// the scope because the class may have been built before the scope was entered. Super() runs
// before NewClass, which reads the super's flags, so scopes can nest. A class that is not
// constructible gets a null constructor.
template <class T>
UClass* IntrinsicClass(UClass*& Slot, const char* Name, UClass* (*Super)(), EClassFlags Flags, bool bConstructible)
{
	if (!Slot)
	{
		FUObjectInternals::FRegistrationScope Scope;
		if (!Slot)
		{
			UClass* SuperClass = Super ? Super() : nullptr;
			Slot = FReflectionRegistry::NewClass(Name, SuperClass, int32(sizeof(T)), int32(alignof(T)), Flags | CLASS_Intrinsic,
												 bConstructible ? &ConstructIntrinsic<T> : nullptr, "/Script/CoreUObject");
			FReflectionRegistry::SetClassReferencer(Slot, &T::AddReferencedObjects);
		}
	}
	return Slot;
}
} // namespace

// Each expansion has its own static Slot, hence one class object per type. Super is passed as a
// function, so a base class is built when first needed and the order of the lines below does not
// matter.
#define TW_INTRINSIC_CLASS(T, Name, Super, Flags, bConstructible)                                                                \
	UClass* T::StaticClass()                                                                                                     \
	{                                                                                                                            \
		static UClass* Slot = nullptr;                                                                                           \
		return IntrinsicClass<T>(Slot, Name, Super, Flags, bConstructible);                                                      \
	}
TW_INTRINSIC_CLASS(UObject, "Object", nullptr, CLASS_None, true)
TW_INTRINSIC_CLASS(UField, "Field", &UObject::StaticClass, CLASS_Abstract, false)
TW_INTRINSIC_CLASS(UStruct, "Struct", &UField::StaticClass, CLASS_None, false)
TW_INTRINSIC_CLASS(UScriptStruct, "ScriptStruct", &UStruct::StaticClass, CLASS_None, false)
TW_INTRINSIC_CLASS(UClass, "Class", &UStruct::StaticClass, CLASS_None, false)
TW_INTRINSIC_CLASS(UFunction, "Function", &UStruct::StaticClass, CLASS_None, false)
TW_INTRINSIC_CLASS(UEnum, "Enum", &UField::StaticClass, CLASS_None, false)
TW_INTRINSIC_CLASS(UPackage, "Package", &UObject::StaticClass, CLASS_None, true)
TW_INTRINSIC_CLASS(UMetaData, "MetaData", &UObject::StaticClass, CLASS_None, true)
TW_INTRINSIC_CLASS(UInterface, "Interface", &UObject::StaticClass, CLASS_Interface | CLASS_Abstract, true)
#undef TW_INTRINSIC_CLASS

UClass* Z_Construct_UClass_UObject_NoRegister()
{
	// Goes through StaticClass(), so the first call may build the class; the three functions below
	// do the same.
	return UObject::StaticClass();
}
UClass* Z_Construct_UClass_UClass_NoRegister()
{
	return UClass::StaticClass();
}
UClass* Z_Construct_UClass_UPackage_NoRegister()
{
	return UPackage::StaticClass();
}
UClass* Z_Construct_UClass_UInterface_NoRegister()
{
	return UInterface::StaticClass();
}

// ---- Generated-code entry points

namespace UE::CodeGen
{
FRegisterCompiledIn::FRegisterCompiledIn(void (*Register)())
{
	// Just records the callback, so constructing this object builds no types.
	FUObjectInternals::Registrants().push_back(Register);
}

void AddProperty(UStruct* Owner, FProperty* Property, const FMetaPair* Meta, int32 NumMeta)
{
	// Metadata is set before the property is handed over; from then on Owner deletes it.
	for (int32 I = 0; I < NumMeta; ++I)
		Property->SetMetaData(FName(Meta[I].Key), FString(Meta[I].Value));
	Owner->AddProperty(Property);
}

UEnum* ConstructEnum(UEnum*& Slot, const FEnumParams& Params)
{
	if (Slot)
		return Slot;
	FUObjectInternals::FRegistrationScope Scope;
	if (Slot)
		return Slot;
	UEnum* Enum = FReflectionRegistry::NewEnum(Params.Name, Params.PackageName, Params.CppForm, Params.bFlags);
	Slot = Enum;
	for (int32 I = 0; I < Params.NumEnumerators; ++I)
	{
		const FEnumeratorParams& E = Params.Enumerators[I];
		FReflectionRegistry::AddEnumerator(Enum, E.Name, E.Value);
		for (int32 M = 0; M < E.NumMeta; ++M)
			FReflectionRegistry::SetEnumeratorMeta(Enum, I, E.Meta[M].Key, E.Meta[M].Value);
	}
	// Comes after the loop so that the maximum covers all enumerators and _MAX takes the last
	// index.
	FReflectionRegistry::FinishEnum(Enum);
	for (int32 M = 0; M < Params.NumMeta; ++M)
		Enum->SetMetaData(Params.Meta[M].Key, Params.Meta[M].Value);
	return Enum;
}

UScriptStruct* ConstructScriptStruct(UScriptStruct*& Slot, const FStructParams& Params)
{
	if (Slot)
		return Slot;
	FUObjectInternals::FRegistrationScope Scope;
	if (Slot)
		return Slot;
	UScriptStruct* Struct = new UScriptStruct(UObject::FIntrinsicTag{}, FName(Params.Name));
	FUObjectInternals::SetClass(Struct, UScriptStruct::StaticClass());
	// Stored before filling, so a property that refers back to this struct finds the object
	// instead of starting to build it again.
	Slot = Struct;
	FReflectionRegistry::FillStruct(Struct, Params);
	FUObjectInternals::DeferOuter(Struct, Params.PackageName);
	return Struct;
}

UClass* ConstructClass(UClass*& Slot, const FClassParams& Params)
{
	if (Slot)
		return Slot;
	FUObjectInternals::FRegistrationScope Scope;
	if (Slot)
		return Slot;
	// Comes first because NewClass copies flags and the reference function from the super class.
	UClass* Super = Params.Super();
	UClass* Class = FReflectionRegistry::NewClass(Params.Name, Super, Params.Size, Params.Alignment,
												  EClassFlags(Params.ClassFlags), Params.Construct, Params.PackageName);
	Slot = Class;
	FReflectionRegistry::FillClass(Class, Params);
	return Class;
}

void AddFunction(UClass* Class, const FFunctionParams& Params)
{
	EFunctionFlags Flags = EFunctionFlags(Params.FunctionFlags);
	UFunction* Function = FReflectionRegistry::NewFunction(Class, Params.Name, Params.Thunk, Params.ParmsOps(), Flags);
	// Adds the parameter properties to the function, which then owns them as any UStruct does.
	Params.AddParams(Function);
	for (int32 M = 0; M < Params.NumMeta; ++M)
		Function->SetMetaData(FName(Params.Meta[M].Key), FString(Params.Meta[M].Value));
}
} // namespace UE::CodeGen

void FReflectionRegistry::FillStruct(UScriptStruct* Struct, const UE::CodeGen::FStructParams& Params)
{
	// Calling Super() builds the base struct if needed. It must be linked for GetAllProperties to
	// include inherited members.
	Struct->SuperStruct = Params.Super ? Params.Super() : nullptr;
	Struct->PropertiesSize = Params.Size;
	Struct->MinAlignment = Params.Alignment;
	Struct->CppStructOps = Params.Ops();
	Struct->StructFlags = EStructFlags(Params.StructFlags) | STRUCT_Native;
	for (int32 M = 0; M < Params.NumMeta; ++M)
		Struct->SetMetaData(FName(Params.Meta[M].Key), FString(Params.Meta[M].Value));
	Params.AddProperties(Struct);
}

void FReflectionRegistry::FillClass(UClass* Class, const UE::CodeGen::FClassParams& Params)
{
	// A null name leaves ConfigName empty, so GetConfigName goes on to the super class.
	if (Params.ConfigName)
		Class->ConfigName = Params.ConfigName;
	Class->ClassAddReferencedObjects = Params.AddReferencedObjects;
	// The Class functions are stored without being called, so filling this class does not build
	// its interfaces.
	for (int32 I = 0; I < Params.NumInterfaces; ++I)
		Class->Interfaces.Add({Params.Interfaces[I].Class, Params.Interfaces[I].Cast});
	for (int32 M = 0; M < Params.NumMeta; ++M)
		Class->SetMetaData(FName(Params.Meta[M].Key), FString(Params.Meta[M].Value));
	Params.AddProperties(Class);
	Params.AddFunctions(Class);
}
