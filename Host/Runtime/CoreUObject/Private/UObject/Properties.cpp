/*
 * Gives the property types their value handling: comparing, writing as text, reading back from
 * text and reporting object references to the collector. Importers return the position after the
 * value, or null on failure, and the containers and structs pass that null upwards. Structs,
 * arrays, maps and sets recurse into their member or element properties with PPF_Delimited added,
 * so nested strings are quoted and can be split at commas again. Enum and container properties own
 * their inner properties and delete them. The edit chain at the end supplies the nodes that tell
 * an object which property is being changed.
 */
#include "UObject/UnrealType.h"

#include "PropertyText.h"
#include "UObject/GeneratedCppIncludes.h"
#include "Misc/OutputDevice.h"
#include "UObject/Class.h"
#include "UObject/GCObject.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UObjectGlobals.h"
#include "Internationalization/Internationalization.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace UE::PropertyText;

namespace
{
// Members of structs and elements of containers are always delimited, so "A,B" strings survive.
constexpr int32 PPF_ElementFlags = PPF_Delimited;

// Colons count as part of a name, so "EKind::Value" is read in one piece. The cast matters because
// isalnum is undefined for negative char values.
bool IsIdentChar(char C)
{
	return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == ':';
}

// May return an empty name, having moved past whitespace only; callers have to test for that.
// Digits are accepted at the start too, so "3" also comes back as a name.
const TCHAR* ReadIdentifier(const TCHAR* Buffer, FString& Out)
{
	Buffer = SkipWhitespace(Buffer);
	Out.Empty();
	while (*Buffer && IsIdentChar(*Buffer))
		Out.AppendChar(*Buffer++);
	return Buffer;
}

// A quoted or a bare value of a string-like property.
const TCHAR* ReadStringValue(const TCHAR* Buffer, FString& Out, int32 PortFlags)
{
	// A leading quote is honoured in both modes. Unquoted text ends at a delimiter when
	// PPF_Delimited is set; otherwise everything left in the buffer, commas included, is the
	// value.
	Buffer = SkipWhitespace(Buffer);
	if (*Buffer == '"')
		return ReadQuoted(Buffer, Out);
	if (PortFlags & PPF_Delimited)
		return ReadValueText(Buffer, Out);
	Out = Buffer;
	return Buffer + Out.Len();
}
} // namespace

// ---- FProperty

FProperty::FProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps)
	: FField(InName), PropertyFlags(InFlags), Offset(InOffset), Ops(InOps)
{
}

void FProperty::ExportText_InContainer(int32 Index, FString& ValueStr, const void* Data, const void* Delta, UObject* Parent,
									   int32 PortFlags, UObject* ExportRootScope) const
{
	// A null Delta must stay null: adding the property's offset to it would produce a pointer that
	// looks like real defaults.
	ExportTextItem_Direct(ValueStr, ContainerPtrToValuePtr(Data, Index), Delta ? ContainerPtrToValuePtr(Delta, Index) : nullptr,
						  Parent, PortFlags, ExportRootScope);
}

bool FProperty::ShouldSerializeValue(bool bPersistent) const
{
	// CPF_SkipSerialization excludes the property everywhere, CPF_Transient only from persistent
	// data.
	if (HasAnyPropertyFlags(CPF_SkipSerialization))
		return false;
	return !bPersistent || !HasAnyPropertyFlags(CPF_Transient);
}

// ---- Numbers

FString FNumericProperty::GetNumericPropertyValueToString(const void* Data) const
{
	// The value arrives widened to double; the size of 4 tells the formatter that it was stored as
	// a float.
	if (IsFloatingPoint())
		return FormatFloat(GetFloatingPointPropertyValue(Data), GetElementSize() == 4);
	return IsSigned() ? FString(std::to_string(GetSignedIntPropertyValue(Data)).c_str())
					  : FString(std::to_string(GetUnsignedIntPropertyValue(Data)).c_str());
}

// Text is refused unless the whole of it is one number that the property's type holds: integers in its range,
// floating-point values finite (NaN, infinity and values that overflow to infinity are refused).
bool FNumericProperty::SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const
{
	const TCHAR* Start = SkipWhitespace(Value);
	char* End = nullptr;
	// The strto functions set errno on a range error but do not clear it on success, so an old
	// ERANGE would reject a good number.
	errno = 0;
	// The width decides the accepted range. Data is written only after the checks have passed, so
	// refused text leaves the old value in place.
	const int32 Bits = 8 * GetElementSize();
	if (IsFloatingPoint())
	{
		// For a 4-byte property the double is also held against the largest float: "1e39" is
		// finite as a double but would become infinity when narrowed.
		const double V = std::strtod(Start, &End);
		if (End == Start || errno == ERANGE || !std::isfinite(V) ||
			(Bits == 32 && std::abs(V) > double(std::numeric_limits<float>::max())))
			return false;
		if (*SkipWhitespace(End) != 0)
			return false;
		SetFloatingPointPropertyValue(Data, V);
	}
	else if (IsSigned())
	{
		const long long V = std::strtoll(Start, &End, 10);
		if (End == Start || errno == ERANGE || *SkipWhitespace(End) != 0)
			return false;
		// For 8 bits the bounds are -(1 << 7) = -128 and (1 << 7) - 1 = 127. At 64 bits the shift
		// would overflow, and strtoll has already reported values out of range through ERANGE.
		if (Bits < 64 && (V < -(1LL << (Bits - 1)) || V > (1LL << (Bits - 1)) - 1))
			return false;
		SetIntPropertyValue(Data, int64(V));
	}
	else
	{
		// strtoull accepts a minus sign and wraps the value round, so "-1" would turn into the
		// largest number.
		if (*Start == '-')
			return false;
		const unsigned long long V = std::strtoull(Start, &End, 10);
		if (End == Start || errno == ERANGE || *SkipWhitespace(End) != 0)
			return false;
		// For 8 bits the limit is (1 << 8) - 1 = 255. Shifting by the full 64 bits would be
		// undefined, hence the guard.
		if (Bits < 64 && V > (1ULL << Bits) - 1)
			return false;
		SetIntPropertyValue(Data, uint64(V));
	}
	return true;
}

bool FNumericProperty::Identical(const void* A, const void* B, uint32) const
{
	// Floating-point values are compared by value: 0.0 equals -0.0, and NaN differs even from
	// itself. Integers, signed ones included, are compared through the unsigned read, which is
	// enough for equality.
	if (IsFloatingPoint())
		return GetFloatingPointPropertyValue(A) == GetFloatingPointPropertyValue(B);
	return GetUnsignedIntPropertyValue(A) == GetUnsignedIntPropertyValue(B);
}

void FNumericProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32,
											 UObject*) const
{
	ValueStr += GetNumericPropertyValueToString(PropertyValue);
}

const TCHAR* FNumericProperty::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject*, int32, FOutputDevice* ErrorText) const
{
	FString Token;
	// The token is cut out first and then has to be a number as a whole, so "12abc" fails instead
	// of being read as 12.
	const TCHAR* End = ReadValueText(Buffer, Token);
	if (!End || !SetNumericPropertyValueFromString(Data, *Token))
	{
		ReportError(ErrorText, FString::Printf(TEXT("Invalid number '%s' for %s"), *Token, *GetName()));
		return nullptr;
	}
	return End;
}

FString FByteProperty::GetCPPType() const
{
	return Enum ? FString::Printf(TEXT("TEnumAsByte<%s>"), *Enum->CppType) : FString(TEXT("uint8"));
}

void FByteProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
										  int32 PortFlags, UObject* ExportRootScope) const
{
	// A value that the enum does not know is written as a number, which ImportText_Direct can read
	// back.
	if (Enum && Enum->IsValidEnumValue(*static_cast<const uint8*>(PropertyValue)))
		ValueStr += Enum->GetNameStringByValue(*static_cast<const uint8*>(PropertyValue));
	else
		FNumericProperty::ExportTextItem_Direct(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FByteProperty::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
											  FOutputDevice* ErrorText) const
{
	if (Enum)
	{
		FString Name;
		const TCHAR* End = ReadIdentifier(Buffer, Name);
		// INDEX_NONE stands for an unknown name. Control then falls through to the number parser,
		// which starts again at Buffer, so "3" is tried as a name first and then read as 3.
		const int64 Value = Name.IsEmpty() ? int64(INDEX_NONE) : Enum->GetValueByNameString(Name);
		if (Value != INDEX_NONE)
		{
			*static_cast<uint8*>(Data) = uint8(Value);
			return End;
		}
	}
	return FNumericProperty::ImportText_Direct(Buffer, Data, OwnerObject, PortFlags, ErrorText);
}

// ---- Bool

FBoolProperty::FBoolProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps)
	: FProperty(InName, InOffset, InFlags, InOps)
{
}

namespace
{
// A bitfield has no address of its own and its bits belong to the containing object, so there is
// nothing to construct or destroy and the size is 0. Its value is reached through the accessors.
FPropertyCppOps BitfieldOps()
{
	FPropertyCppOps Ops;
	Ops.Size = 0;
	Ops.Construct = [](void*) {};
	Ops.Destruct = [](void*) {};
	Ops.Copy = [](void*, const void*) {};
	return Ops;
}
} // namespace

FBoolProperty::FBoolProperty(FName InName, FAccessorGet InGet, FAccessorSet InSet, EPropertyFlags InFlags)
	: FProperty(InName, 0, InFlags, BitfieldOps()), Get(InGet), Set(InSet)
{
}

// For a bitfield the "value pointer" is the container itself (offset 0), so the accessors receive the container.
bool FBoolProperty::GetPropertyValue(const void* Data) const
{
	// Without an accessor Data must point at a real bool; with one it is the container that is
	// passed through.
	return Get ? Get(Data) : *static_cast<const bool*>(Data);
}
void FBoolProperty::SetPropertyValue(void* Data, bool bValue) const
{
	if (Set)
		Set(Data, bValue);
	else
		*static_cast<bool*>(Data) = bValue;
}
bool FBoolProperty::GetPropertyValue_InContainer(const void* Container) const
{
	return GetPropertyValue(ContainerPtrToValuePtr(Container));
}
void FBoolProperty::SetPropertyValue_InContainer(void* Container, bool bValue) const
{
	SetPropertyValue(ContainerPtrToValuePtr(Container), bValue);
}
bool FBoolProperty::Identical(const void* A, const void* B, uint32) const
{
	return GetPropertyValue(A) == GetPropertyValue(B);
}
void FBoolProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32,
										  UObject*) const
{
	ValueStr += GetPropertyValue(PropertyValue) ? TEXT("True") : TEXT("False");
}
const TCHAR* FBoolProperty::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject*, int32, FOutputDevice* ErrorText) const
{
	FString Token;
	const TCHAR* End = ReadValueText(Buffer, Token);
	// The words are accepted in any case. A null End, meaning that no token could be read, fails
	// both conditions and ends in the error branch, with the stored value unchanged.
	if (End && (Token.Equals(TEXT("True"), ESearchCase::IgnoreCase) || Token.Equals(TEXT("Yes"), ESearchCase::IgnoreCase) ||
				Token == TEXT("1")))
		SetPropertyValue(Data, true);
	else if (End && (Token.Equals(TEXT("False"), ESearchCase::IgnoreCase) || Token.Equals(TEXT("No"), ESearchCase::IgnoreCase) ||
					 Token == TEXT("0")))
		SetPropertyValue(Data, false);
	else
	{
		ReportError(ErrorText, FString::Printf(TEXT("Invalid bool '%s' for %s"), *Token, *GetName()));
		return nullptr;
	}
	return End;
}

// ---- Strings, names, texts

bool FStrProperty::Identical(const void* A, const void* B, uint32) const
{
	// Case is compared explicitly, so changing "rock" to "Rock" counts as a change.
	return static_cast<const FString*>(A)->Equals(*static_cast<const FString*>(B), ESearchCase::CaseSensitive);
}
void FStrProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags,
										 UObject*) const
{
	const FString& Value = *static_cast<const FString*>(PropertyValue);
	// Quotes are added only inside a list or struct. At top level the plain text is written, and
	// ReadStringValue then takes the whole buffer back.
	ValueStr += (PortFlags & PPF_Delimited) ? Quote(Value) : Value;
}
const TCHAR* FStrProperty::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags,
											 FOutputDevice* ErrorText) const
{
	FString Value;
	// Read into a local first, so an unterminated string leaves the property as it was.
	const TCHAR* End = ReadStringValue(Buffer, Value, PortFlags);
	if (!End)
	{
		ReportError(ErrorText, FString::Printf(TEXT("Unterminated string for %s"), *GetName()));
		return nullptr;
	}
	*static_cast<FString*>(Data) = Value;
	return End;
}

bool FNameProperty::Identical(const void* A, const void* B, uint32) const
{
	return *static_cast<const FName*>(A) == *static_cast<const FName*>(B);
}
void FNameProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags,
										  UObject*) const
{
	const FString Value = static_cast<const FName*>(PropertyValue)->ToString();
	ValueStr += (PortFlags & PPF_Delimited) ? Quote(Value) : Value;
}
const TCHAR* FNameProperty::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags,
											  FOutputDevice* ErrorText) const
{
	FString Value;
	// The same reading rules as for strings: quoted, delimited or the rest of the buffer. The name
	// is assigned only on success.
	const TCHAR* End = ReadStringValue(Buffer, Value, PortFlags);
	if (!End)
	{
		ReportError(ErrorText, FString::Printf(TEXT("Unterminated name for %s"), *GetName()));
		return nullptr;
	}
	*static_cast<FName*>(Data) = FName(*Value);
	return End;
}

bool FTextProperty::Identical(const void* A, const void* B, uint32) const
{
	// Only the displayed strings count. Two texts that read the same but have different namespaces
	// or keys are identical here.
	return static_cast<const FText*>(A)->ToString().Equals(static_cast<const FText*>(B)->ToString(), ESearchCase::CaseSensitive);
}
void FTextProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags,
										  UObject*) const
{
	const FText& Text = *static_cast<const FText*>(PropertyValue);
	const TOptional<FString> Namespace = FTextInspector::GetNamespace(Text);
	const TOptional<FString> Key = FTextInspector::GetKey(Text);
	// A text with an identity keeps it by being written as a literal with namespace, key and
	// string, in the order in which ImportText_Direct reads its arguments. Both literal forms are
	// used regardless of PPF_Delimited; just the plain form depends on it.
	if (Namespace.IsSet() && Key.IsSet() && Text.ShouldGatherForLocalization())
		ValueStr += FString::Printf(TEXT("NSLOCTEXT(%s, %s, %s)"), *Quote(Namespace.GetValue()), *Quote(Key.GetValue()),
									*Quote(Text.ToString()));
	else if (Text.IsCultureInvariant())
		ValueStr += TEXT("INVTEXT(") + Quote(Text.ToString()) + TEXT(")");
	else
		ValueStr += (PortFlags & PPF_Delimited) ? Quote(Text.ToString()) : Text.ToString();
}
const TCHAR* FTextProperty::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags,
											  FOutputDevice* ErrorText) const
{
	const TCHAR* P = SkipWhitespace(Buffer);
	FText& Text = *static_cast<FText*>(Data);
	const FString Rest(P);
	if (Rest.StartsWith(TEXT("NSLOCTEXT(")) || Rest.StartsWith(TEXT("INVTEXT(")) || Rest.StartsWith(TEXT("LOCTEXT(")))
	{
		const bool bInvariant = Rest.StartsWith(TEXT("INVTEXT("));
		// The prefix test above guarantees that a parenthesis is present, so the search cannot
		// return null.
		P = FCString::Strchr(P, '(') + 1;
		TArray<FString> Args;
		for (;;)
		{
			FString Arg;
			// After a comma P stands directly behind it, and the exporter writes a space there, so
			// skipping that space is left to ReadQuoted.
			P = ReadQuoted(P, Arg);
			if (!P)
				break;
			Args.Add(Arg);
			P = SkipWhitespace(P);
			if (*P == ',')
				++P;
			else
				break;
		}
		// Covers an unterminated argument, a missing closing parenthesis and an empty list. Text
		// has not been assigned at this point.
		if (!P || *P != ')' || Args.IsEmpty())
		{
			ReportError(ErrorText, FString::Printf(TEXT("Malformed text literal for %s"), *GetName()));
			return nullptr;
		}
		// The literal function takes the string first, then namespace and key, hence the order 2,
		// 0, 1. Other argument counts, such as the key and string of LOCTEXT, keep only the last
		// argument as plain text.
		if (bInvariant)
			Text = FText::AsCultureInvariant(Args[0]);
		else if (Args.Num() == 3)
			Text = FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(*Args[2], *Args[0], *Args[1]);
		else
			Text = FText::FromString(Args.Last());
		return P + 1;
	}
	FString Value;
	const TCHAR* End = ReadStringValue(P, Value, PortFlags);
	if (!End)
	{
		ReportError(ErrorText, FString::Printf(TEXT("Unterminated text for %s"), *GetName()));
		return nullptr;
	}
	Text = FText::FromString(Value);
	return End;
}

// ---- Enums

FEnumProperty::FEnumProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps, UEnum* InEnum,
							 FNumericProperty* InUnderlying)
	: FProperty(InName, InOffset, InFlags, InOps), Enum(InEnum), UnderlyingProp(InUnderlying)
{
	// Takes ownership: the underlying property must come from new, may not be null, and is deleted
	// by the destructor.
	UnderlyingProp->SetOwnerField(this);
}
FEnumProperty::~FEnumProperty()
{
	delete UnderlyingProp;
}
FString FEnumProperty::GetCPPType() const
{
	return Enum->CppType;
}
bool FEnumProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// Enum values are compared as the numbers stored, so values without a name are covered as
	// well.
	return UnderlyingProp->Identical(A, B, PortFlags);
}
void FEnumProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
										  int32 PortFlags, UObject* ExportRootScope) const
{
	const int64 Value = UnderlyingProp->GetSignedIntPropertyValue(PropertyValue);
	// Unnamed values fall back to the number, so they are not lost on export.
	if (Enum->IsValidEnumValue(Value))
		ValueStr += Enum->GetNameStringByValue(Value);
	else
		UnderlyingProp->ExportTextItem_Direct(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}
const TCHAR* FEnumProperty::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
											  FOutputDevice* ErrorText) const
{
	FString Name;
	const TCHAR* End = ReadIdentifier(SkipWhitespace(Buffer), Name);
	// Text that begins with a digit, or with a sign as in "-1" where the name comes back empty,
	// goes to the underlying number. Anything else has to be a known name; unlike FByteProperty,
	// an unknown one is an error straight away.
	if (!Name.IsEmpty() && !std::isdigit(static_cast<unsigned char>(Name[0])))
	{
		const int32 Index = Enum->GetIndexByName(FName(*Name));
		if (Index == INDEX_NONE)
		{
			ReportError(ErrorText,
						FString::Printf(TEXT("Unknown value '%s' of enum %s for %s"), *Name, *Enum->GetName(), *GetName()));
			return nullptr;
		}
		// Index is a position in the enum's list, not the value, so it has to be translated first.
		UnderlyingProp->SetIntPropertyValue(Data, Enum->GetValueByIndex(Index));
		return End;
	}
	return UnderlyingProp->ImportText_Direct(Buffer, Data, OwnerObject, PortFlags, ErrorText);
}

// ---- Structs

FStructProperty::FStructProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps,
								 UScriptStruct* InStruct)
	: FProperty(InName, InOffset, InFlags, InOps), Struct(InStruct)
{
}
FString FStructProperty::GetCPPType() const
{
	return Struct->GetStructCPPName();
}
bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return Struct->CompareScriptStruct(A, B, PortFlags);
}
void FStructProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
											UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	Struct->ExportText(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}
const TCHAR* FStructProperty::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
												FOutputDevice* ErrorText) const
{
	return Struct->ImportText(Buffer, Data, OwnerObject, PortFlags, ErrorText, Struct->GetName());
}
bool FStructProperty::ContainsObjectReference() const
{
	// A nested struct property answers by the same method, so references are found at any depth.
	// The first hit settles it.
	for (FProperty* Property : Struct->GetAllProperties())
		if (Property->ContainsObjectReference())
			return true;
	return false;
}
void FStructProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector) const
{
	Collector.AddPropertyReferences(Struct, Value);
}

void UScriptStruct::ExportText(FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject, int32 PortFlags,
							   UObject* ExportRootScope, bool bAllowNativeOverride) const
{
	// A native exporter comes first and replaces the generic form if it returns true; otherwise
	// the members are written out one by one.
	if (bAllowNativeOverride && CppStructOps && CppStructOps->ExportTextItem && CppStructOps->ExportTextItem(ValueStr, Value))
		return;
	ValueStr += TEXT("(");
	bool bFirst = true;
	for (FProperty* Property : GetAllProperties())
	{
		// Members equal to the defaults are left out. With X=1, Y=2 against defaults X=1, Y=0 the
		// text is "(Y=2)", and with nothing different it is "()". The reader must therefore start
		// from the same defaults.
		if (Property->HasAnyPropertyFlags(CPF_TextExportTransient) ||
			(Defaults && Property->Identical_InContainer(Value, Defaults)))
			continue;
		if (!bFirst)
			ValueStr += TEXT(",");
		bFirst = false;
		ValueStr += Property->GetName() + TEXT("=");
		// Defaults are passed down as well, so a nested struct is also reduced to its differences.
		Property->ExportText_InContainer(0, ValueStr, Value, Defaults, OwnerObject, PortFlags | PPF_ElementFlags,
										 ExportRootScope);
	}
	ValueStr += TEXT(")");
}

const TCHAR* UScriptStruct::ImportText(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags,
									   FOutputDevice* ErrorText, const FString& StructName, bool bAllowNativeOverride) const
{
	if (bAllowNativeOverride && CppStructOps && CppStructOps->ImportTextItem)
		if (const TCHAR* End = CppStructOps->ImportTextItem(SkipWhitespace(Buffer), Value))
			return End;
	const TCHAR* P = SkipWhitespace(Buffer);
	if (*P != '(')
	{
		ReportError(ErrorText, FString::Printf(TEXT("Missing opening parenthesis in %s"), *StructName));
		return nullptr;
	}
	P = SkipWhitespace(P + 1);
	// Only members named in the text are written; the others keep their value. Members are stored
	// as they are read, so a later error leaves the earlier ones changed. If the text ends early,
	// the name is empty and the loop stops with an error.
	while (*P != ')')
	{
		FString Name;
		P = ReadIdentifier(P, Name);
		P = SkipWhitespace(P);
		if (Name.IsEmpty() || *P != '=')
		{
			ReportError(ErrorText, FString::Printf(TEXT("Expected Name=Value in %s"), *StructName));
			return nullptr;
		}
		++P;
		FProperty* Property = FindPropertyByName(FName(*Name));
		if (!Property)
		{
			// An unknown member (from a newer or older build) is skipped, like an unknown tagged property.
			ReportError(ErrorText, FString::Printf(TEXT("Unknown member %s of %s ignored"), *Name, *StructName));
			FString Ignored;
			// The value still has to be read in order to find where the next member begins.
			P = ReadValueText(P, Ignored);
		}
		else
			P = Property->ImportText_InContainer(P, Value, OwnerObject, PortFlags | PPF_ElementFlags, ErrorText);
		if (!P)
			return nullptr;
		P = SkipWhitespace(P);
		// A comma directly before the closing parenthesis is accepted, since the loop condition
		// then sees ')'.
		if (*P == ',')
			P = SkipWhitespace(P + 1);
		else if (*P != ')')
		{
			ReportError(ErrorText, FString::Printf(TEXT("Expected ',' or ')' in %s"), *StructName));
			return nullptr;
		}
	}
	return P + 1;
}

// ---- Containers

namespace
{
// Reads "(item,item,...)" calling ReadItem for each; ReadItem returns the position after the item or null.
template <typename F> const TCHAR* ImportList(const TCHAR* Buffer, FOutputDevice* ErrorText, const FString& What, F&& ReadItem)
{
	// Follows the same pattern as the member loop in UScriptStruct::ImportText: "()" is an empty
	// list and a trailing comma is allowed. The loop ends even on truncated text, because the end
	// of the string is neither ',' nor ')' and leads to the error.
	const TCHAR* P = SkipWhitespace(Buffer);
	if (*P != '(')
	{
		ReportError(ErrorText, FString::Printf(TEXT("Missing opening parenthesis in %s"), *What));
		return nullptr;
	}
	P = SkipWhitespace(P + 1);
	while (*P != ')')
	{
		P = ReadItem(P);
		// The item reader reports its own errors; here the failure is just passed on.
		if (!P)
			return nullptr;
		P = SkipWhitespace(P);
		if (*P == ',')
			P = SkipWhitespace(P + 1);
		else if (*P != ')')
		{
			ReportError(ErrorText, FString::Printf(TEXT("Expected ',' or ')' in %s"), *What));
			return nullptr;
		}
	}
	return P + 1;
}
} // namespace

FArrayProperty::FArrayProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps,
							   const FScriptArrayOps& InArrayOps, FProperty* InInner)
	: FProperty(InName, InOffset, InFlags, InOps), Inner(InInner), ArrayOps(InArrayOps)
{
	// The array property owns Inner, which must have been allocated with new, and deletes it in
	// its destructor.
	Inner->SetOwnerField(this);
}
FArrayProperty::~FArrayProperty()
{
	delete Inner;
}
FString FArrayProperty::GetCPPType() const
{
	return TEXT("TArray<") + Inner->GetCPPType() + TEXT(">");
}
bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptArrayHelper HA(this, A), HB(this, B);
	// Length and order both matter: elements are compared in pairs by position.
	if (HA.Num() != HB.Num())
		return false;
	for (int32 I = 0; I < HA.Num(); ++I)
		if (!Inner->Identical(HA.GetRawPtr(I), HB.GetRawPtr(I), PortFlags))
			return false;
	return true;
}
void FArrayProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent,
										   int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptArrayHelper Helper(this, PropertyValue);
	ValueStr += TEXT("(");
	for (int32 I = 0; I < Helper.Num(); ++I)
	{
		if (I)
			ValueStr += TEXT(",");
		// Elements get no defaults, so structs in an array are written in full. This fits the
		// import, which fills newly added elements and has no earlier values to build on.
		Inner->ExportTextItem_Direct(ValueStr, Helper.GetRawPtr(I), nullptr, Parent, PortFlags | PPF_ElementFlags,
									 ExportRootScope);
	}
	ValueStr += TEXT(")");
}
const TCHAR* FArrayProperty::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
											   FOutputDevice* ErrorText) const
{
	FScriptArrayHelper Helper(this, Data);
	// Import replaces the contents and does not append. The old elements are gone even if reading
	// fails, and the array then keeps those added so far, including the one being read.
	Helper.EmptyValues();
	return ImportList(Buffer, ErrorText, GetName(),
					  [&](const TCHAR* P)
					  {
						  // The element is added first and its address taken afterwards, because
						  // adding may move the storage.
						  const int32 Index = Helper.AddValue();
						  return Inner->ImportText_Direct(P, Helper.GetRawPtr(Index), OwnerObject, PortFlags | PPF_ElementFlags,
														  ErrorText);
					  });
}
void FArrayProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector) const
{
	FScriptArrayHelper Helper(this, Value);
	// Each element is passed by its address in the array, so the inner property works on the
	// stored reference itself.
	for (int32 I = 0; I < Helper.Num(); ++I)
		Inner->AddReferencedObjects(Helper.GetRawPtr(I), Collector);
}

FMapProperty::FMapProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps,
						   const FScriptMapOps& InMapOps, FProperty* InKey, FProperty* InValue)
	: FProperty(InName, InOffset, InFlags, InOps), KeyProp(InKey), ValueProp(InValue), MapOps(InMapOps)
{
	// Both properties are owned by the map property and deleted with it, so one instance cannot
	// serve as both key and value.
	KeyProp->SetOwnerField(this);
	ValueProp->SetOwnerField(this);
}
FMapProperty::~FMapProperty()
{
	delete KeyProp;
	delete ValueProp;
}
FString FMapProperty::GetCPPType() const
{
	return TEXT("TMap<") + KeyProp->GetCPPType() + TEXT(", ") + ValueProp->GetCPPType() + TEXT(">");
}
bool FMapProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// The map operations take non-const pointers; nothing is changed here.
	void* MA = const_cast<void*>(A);
	void* MB = const_cast<void*>(B);
	// Needed because the loop below visits only the keys of A, so additional keys in B would go
	// unnoticed. With equal counts, finding each key of A in B is sufficient, and the order of
	// entries does not matter.
	if (MapOps.Num(MA) != MapOps.Num(MB))
		return false;
	bool bSame = true;
	MapOps.ForEach(MA,
				   [&](const void* Key, void* Value)
				   {
					   // The callback cannot stop the iteration. After the first difference Other
					   // stays null, which skips further lookups and keeps the result false.
					   const void* Other = bSame ? MapOps.Find(MB, Key) : nullptr;
					   bSame = Other && ValueProp->Identical(Value, Other, PortFlags);
				   });
	return bSame;
}
void FMapProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent,
										 int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += TEXT("(");
	bool bFirst = true;
	MapOps.ForEach(
		const_cast<void*>(PropertyValue),
		[&](const void* Key, void* Value)
		{
			// Each entry has parentheses of its own inside the outer pair: a map from "a" to 1 and
			// "b" to 2 is written as (("a",1),("b",2)).
			ValueStr += bFirst ? TEXT("(") : TEXT(",(");
			bFirst = false;
			KeyProp->ExportTextItem_Direct(ValueStr, Key, nullptr, Parent, PortFlags | PPF_ElementFlags, ExportRootScope);
			ValueStr += TEXT(",");
			ValueProp->ExportTextItem_Direct(ValueStr, Value, nullptr, Parent, PortFlags | PPF_ElementFlags, ExportRootScope);
			ValueStr += TEXT(")");
		});
	ValueStr += TEXT(")");
}
const TCHAR* FMapProperty::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
											 FOutputDevice* ErrorText) const
{
	// The old entries are dropped before parsing, so a failed import does not bring them back.
	MapOps.Empty(Data);
	return ImportList(
		Buffer, ErrorText, GetName(),
		[&](const TCHAR* P) -> const TCHAR*
		{
			P = SkipWhitespace(P);
			if (*P != '(')
				return nullptr;
			// Stays null unless key, comma, value and closing parenthesis have all been read, so
			// leaving the callback early at any point counts as failure.
			const TCHAR* Result = nullptr;
			MapOps.Add(Data,
					   [&](void* Key, void* Value)
					   {
						   const TCHAR* Q =
							   KeyProp->ImportText_Direct(P + 1, Key, OwnerObject, PortFlags | PPF_ElementFlags, ErrorText);
						   // Null must not reach SkipWhitespace, which would read through it.
						   Q = Q ? SkipWhitespace(Q) : nullptr;
						   if (!Q || *Q != ',')
							   return;
						   Q = ValueProp->ImportText_Direct(Q + 1, Value, OwnerObject, PortFlags | PPF_ElementFlags, ErrorText);
						   Q = Q ? SkipWhitespace(Q) : nullptr;
						   if (Q && *Q == ')')
							   Result = Q + 1;
					   });
			// Adds which map was affected to what the key or value importer may already have
			// reported.
			if (!Result)
				ReportError(ErrorText, FString::Printf(TEXT("Malformed map entry in %s"), *GetName()));
			return Result;
		});
}
void FMapProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector) const
{
	MapOps.ForEach(Value,
				   [&](const void* Key, void* Val)
				   {
					   // Keys cannot be cleared in place; they are reported as they are.
					   KeyProp->AddReferencedObjects(const_cast<void*>(Key), Collector);
					   ValueProp->AddReferencedObjects(Val, Collector);
				   });
}

FSetProperty::FSetProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps,
						   const FScriptSetOps& InSetOps, FProperty* InElement)
	: FProperty(InName, InOffset, InFlags, InOps), ElementProp(InElement), SetOps(InSetOps)
{
	// The element property is owned and deleted by this property, as in the other containers.
	ElementProp->SetOwnerField(this);
}
FSetProperty::~FSetProperty()
{
	delete ElementProp;
}
FString FSetProperty::GetCPPType() const
{
	return TEXT("TSet<") + ElementProp->GetCPPType() + TEXT(">");
}
bool FSetProperty::Identical(const void* A, const void* B, uint32) const
{
	// As with maps, equal counts make a one-way test sufficient. Membership is decided by the
	// set's own operations, and order plays no part.
	if (SetOps.Num(A) != SetOps.Num(B))
		return false;
	bool bSame = true;
	// Once bSame is false the short circuit spares the remaining lookups, though the iteration
	// itself runs on.
	SetOps.ForEach(const_cast<void*>(A), [&](const void* Element) { bSame = bSame && SetOps.Contains(B, Element); });
	return bSame;
}
void FSetProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent,
										 int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += TEXT("(");
	bool bFirst = true;
	SetOps.ForEach(const_cast<void*>(PropertyValue),
				   [&](const void* Element)
				   {
					   if (!bFirst)
						   ValueStr += TEXT(",");
					   bFirst = false;
					   // No defaults are passed, because a set's elements have no fixed position
					   // at which to compare them.
					   ElementProp->ExportTextItem_Direct(ValueStr, Element, nullptr, Parent, PortFlags | PPF_ElementFlags,
														  ExportRootScope);
				   });
	ValueStr += TEXT(")");
}
const TCHAR* FSetProperty::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
											 FOutputDevice* ErrorText) const
{
	// The set is emptied first, so the text gives the complete new contents.
	SetOps.Empty(Data);
	return ImportList(Buffer, ErrorText, GetName(),
					  [&](const TCHAR* P)
					  {
						  // The add operation calls back to fill the new element, so the end
						  // position is carried out through this variable. A failed element leaves
						  // it null and ends the list.
						  const TCHAR* Result = nullptr;
						  SetOps.Add(Data,
									 [&](void* Element) {
										 Result = ElementProp->ImportText_Direct(P, Element, OwnerObject,
																				 PortFlags | PPF_ElementFlags, ErrorText);
									 });
						  return Result;
					  });
}
void FSetProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector) const
{
	SetOps.ForEach(Value, [&](const void* Element) { ElementProp->AddReferencedObjects(const_cast<void*>(Element), Collector); });
}

// ---- Object references

FObjectPropertyBase::FObjectPropertyBase(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps,
										 FClassGetter InClass)
	: FProperty(InName, InOffset, InFlags, InOps), ClassGetter(InClass)
{
}
UClass* FObjectPropertyBase::GetPropertyClass() const
{
	// The class is fetched on first use and then kept, so building the property does not require
	// the class. Without a getter the property accepts any UObject.
	if (!PropertyClass)
		PropertyClass = ClassGetter ? ClassGetter() : UObject::StaticClass();
	return PropertyClass;
}
FString FObjectPropertyBase::GetCPPType() const
{
	return TEXT("TObjectPtr<U") + GetPropertyClass()->GetName() + TEXT(">");
}
bool FObjectPropertyBase::Identical(const void* A, const void* B, uint32) const
{
	// Compares identity, not contents. For weak references the resolved objects are compared, so
	// two whose objects are gone both read as null and are equal.
	return GetObjectPropertyValue(A) == GetObjectPropertyValue(B);
}
void FObjectPropertyBase::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32,
												UObject*) const
{
	UObject* Object = GetObjectPropertyValue(PropertyValue);
	if (!Object)
	{
		ValueStr += TEXT("None");
		return;
	}
	// Writes the class path followed by the quoted object path. The importer drops the class part
	// and goes by the path alone.
	ValueStr += Object->GetClass()->GetPathName() + TEXT("'") + Object->GetPathName() + TEXT("'");
}
const TCHAR* FObjectPropertyBase::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject*, int32,
													FOutputDevice* ErrorText) const
{
	FString Token;
	const TCHAR* End = ReadValueText(Buffer, Token);
	if (!End)
		return nullptr;
	// "None" in any case, or an empty token, is a valid value that clears the reference; it is not
	// an error.
	if (Token.Equals(TEXT("None"), ESearchCase::IgnoreCase) || Token.IsEmpty())
	{
		SetObjectPropertyValue(Data, nullptr);
		return End;
	}
	FString Path = Token;
	// Two layers may surround the path: double quotes and then the Class'Path' form. Both are
	// removed in that order, because StaticLoadObject loads only paths that start with '/'.
	if (Path.StartsWith(TEXT("\"")) && Path.EndsWith(TEXT("\"")))
		Path = Path.Mid(1, Path.Len() - 2);
	const int32 Quote = Path.Find(TEXT("'"));
	if (Quote != INDEX_NONE && Path.EndsWith(TEXT("'")))
		Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
	// Memory is searched first and loading is the second attempt. LOAD_NoWarn suppresses the log
	// line there, since a failure is reported below with the property's name.
	UObject* Object = StaticFindObject(GetPropertyClass(), nullptr, *Path);
	if (!Object)
		Object = StaticLoadObject(GetPropertyClass(), nullptr, *Path, nullptr, LOAD_NoWarn);
	if (!Object)
	{
		ReportError(ErrorText,
					FString::Printf(TEXT("No %s named '%s' for %s"), *GetPropertyClass()->GetName(), *Path, *GetName()));
		return nullptr;
	}
	SetObjectPropertyValue(Data, Object);
	return End;
}

UObject* FObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	return *static_cast<UObject* const*>(PropertyValueAddress);
}
// An object of the wrong class is stored as null without a message, so a slot filled through here
// holds either null or an instance of the property class.
void FObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<UObject**>(PropertyValueAddress) = Value && Value->IsA(GetPropertyClass()) ? Value : nullptr;
}
void FObjectProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector) const
{
	// Passes the slot itself and not a copy, so the collector can clear the reference in place.
	Collector.AddReferencedObject(*static_cast<UObject**>(Value));
}

// The stored value is itself a class object, so the property class is UClass. The metaclass is
// kept separately and says which family of classes is meant.
FClassProperty::FClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps,
							   FClassGetter InMetaClass)
	: FObjectProperty(InName, InOffset, InFlags, InOps, &Z_Construct_UClass_UClass_NoRegister), MetaClassGetter(InMetaClass)
{
}
UClass* FClassProperty::GetMetaClass() const
{
	// Fetched on each call and not cached, unlike the property class. Without a getter the
	// metaclass is UObject.
	return MetaClassGetter ? MetaClassGetter() : UObject::StaticClass();
}
FString FClassProperty::GetCPPType() const
{
	return TEXT("TSubclassOf<U") + GetMetaClass()->GetName() + TEXT(">");
}

FString FWeakObjectProperty::GetCPPType() const
{
	return TEXT("TWeakObjectPtr<U") + GetPropertyClass()->GetName() + TEXT(">");
}
UObject* FWeakObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	// Resolved through the weak pointer, so an object that has begun destruction reads as null.
	return static_cast<const FWeakObjectPtr*>(PropertyValueAddress)->Get();
}
// Applies the same class test as FObjectProperty: a mismatch stores a null reference.
void FWeakObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<FWeakObjectPtr*>(PropertyValueAddress) = Value && Value->IsA(GetPropertyClass()) ? Value : nullptr;
}

FString FSoftObjectProperty::GetCPPType() const
{
	return TEXT("TSoftObjectPtr<U") + GetPropertyClass()->GetName() + TEXT(">");
}
UObject* FSoftObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	return static_cast<const FSoftObjectPtr*>(PropertyValueAddress)->Get();
}
void FSoftObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<FSoftObjectPtr*>(PropertyValueAddress) = Value;
}
bool FSoftObjectProperty::Identical(const void* A, const void* B, uint32) const
{
	// Compares the soft references themselves. The inherited version compares resolved objects and
	// would take two different references for equal as long as both resolve to null.
	return *static_cast<const FSoftObjectPtr*>(A) == *static_cast<const FSoftObjectPtr*>(B);
}
void FSoftObjectProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32,
												UObject*) const
{
	const FString Path = static_cast<const FSoftObjectPtr*>(PropertyValue)->ToString();
	// The path is written, not the object, so a reference whose object is not in memory survives
	// the export.
	ValueStr += Path.IsEmpty() ? FString(TEXT("None")) : Quote(Path);
}
const TCHAR* FSoftObjectProperty::ImportText_Direct(const TCHAR* Buffer, void* Data, UObject*, int32,
													FOutputDevice* ErrorText) const
{
	FString Path;
	const TCHAR* P = SkipWhitespace(Buffer);
	// The path is stored without looking for the object, so unlike the hard reference this import
	// succeeds for an object that does not exist.
	const TCHAR* End = *P == '"' ? ReadQuoted(P, Path) : ReadValueText(P, Path);
	if (!End)
	{
		ReportError(ErrorText, FString::Printf(TEXT("Malformed object path for %s"), *GetName()));
		return nullptr;
	}
	// "None" is what the exporter writes for an empty reference, so it is turned back into an
	// empty path.
	if (Path.Equals(TEXT("None"), ESearchCase::IgnoreCase))
		Path.Empty();
	*static_cast<FSoftObjectPtr*>(Data) = FSoftObjectPath(Path);
	return End;
}

// As with FClassProperty, the target is a class object, and the metaclass only describes which
// classes are meant.
FSoftClassProperty::FSoftClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyCppOps& InOps,
									   FClassGetter InMetaClass)
	: FSoftObjectProperty(InName, InOffset, InFlags, InOps, &Z_Construct_UClass_UClass_NoRegister), MetaClassGetter(InMetaClass)
{
}
UClass* FSoftClassProperty::GetMetaClass() const
{
	return MetaClassGetter ? MetaClassGetter() : UObject::StaticClass();
}
FString FSoftClassProperty::GetCPPType() const
{
	return TEXT("TSoftClassPtr<U") + GetMetaClass()->GetName() + TEXT(">");
}

FName FPropertyChangedEvent::GetPropertyName() const
{
	// Without a property the result is the empty name, so callers can compare names without
	// testing for null.
	return Property ? Property->GetFName() : FName();
}
FName FPropertyChangedEvent::GetMemberPropertyName() const
{
	return MemberProperty ? MemberProperty->GetFName() : FName();
}

void FEditPropertyChain::AddHead(FProperty* Property)
{
	// Nodes owns each node through its own allocation, so the raw pointers in Head, Tail and the
	// links stay valid when the array grows. The order of Nodes is the order of insertion, not
	// that of the chain.
	FNode* Node = Nodes.Add_GetRef(MakeUnique<FNode>()).Get();
	Node->Value = Property;
	Node->Next = Head;
	// In an empty chain the new node is also the tail; otherwise the old head must point back to
	// it.
	if (Head)
		Head->Prev = Node;
	else
		Tail = Node;
	Head = Node;
}
void FEditPropertyChain::AddTail(FProperty* Property)
{
	FNode* Node = Nodes.Add_GetRef(MakeUnique<FNode>()).Get();
	Node->Value = Property;
	// Mirror image of AddHead: the node is linked behind the present tail, and in an empty chain
	// it becomes the head as well.
	Node->Prev = Tail;
	if (Tail)
		Tail->Next = Node;
	else
		Head = Node;
	Tail = Node;
}
FEditPropertyChain::FNode* FEditPropertyChain::FindNode(FProperty* Property) const
{
	// Searches from the head, so if a property occurs twice the node nearer the head is returned.
	for (FNode* Node = Head; Node; Node = Node->Next)
		if (Node->Value == Property)
			return Node;
	return nullptr;
}
bool FEditPropertyChain::SetActivePropertyNode(FProperty* Property)
{
	FNode* Node = FindNode(Property);
	// A property that is not in the chain leaves the active node as it was; the false result is
	// the only sign.
	if (Node)
		ActiveNode = Node;
	return Node != nullptr;
}
bool FEditPropertyChain::SetActiveMemberPropertyNode(FProperty* Property)
{
	// This node is the one UObject::PreEditChange reads to find the member being edited, so it
	// should be set before the chain is handed to an object.
	FNode* Node = FindNode(Property);
	if (Node)
		ActiveMemberNode = Node;
	return Node != nullptr;
}
