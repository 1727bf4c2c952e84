/*
 * Converts reflected property values to JSON and back, and lists the object paths a document
 * holds. WriteStruct and ReadStruct go through a struct's properties or a document's keys and hand
 * each value to WriteValue or ReadValue, which pick a branch by property kind and recurse into
 * structs and containers. Writing and reading share an FContext with the bulk buffer, the mode
 * flags and the first error. Large plain arrays go to the bulk buffer and the JSON keeps their
 * position, so a reader needs the same bytes in Ctx.Bulk.
 */
#include "PropertyDocument.h"

#include "UObject/SoftObjectPtr.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"
#include "Logging/LogMacros.h"

#include <cmath>
#include <cstring>
#include <limits>

DEFINE_LOG_CATEGORY_STATIC(LogSerialization, Log, All);

namespace UE::PropertyDocument
{
namespace
{
std::string Std(const FString& S)
{
	return std::string(*S);
}
FString Ue(const std::string& S)
{
	return FString(S.c_str());
}

// Plain data whose bytes can go to the bulk file as they are.
bool IsBulkable(const FProperty* Inner)
{
	// Numbers end the recursion. Bool, string and object properties fail both casts, so a single
	// string member keeps an array of structs in JSON.
	if (CastField<FNumericProperty>(Inner))
		return true;
	const FStructProperty* StructProp = CastField<FStructProperty>(Inner);
	if (!StructProp || StructProp->Struct->GetCppStructOps()->ExportTextItem)
		return false;
	const TArray<FProperty*> Props = StructProp->Struct->GetAllProperties();
	// With no reflected properties nothing shows that the bytes are plain, and the loop below
	// would accept an empty list.
	if (Props.IsEmpty())
		return false;
	for (FProperty* P : Props)
		if (!IsBulkable(P))
			return false;
	return true;
}

// Leaves Ctx.Error alone, so reading counts as successful; Fail is the one that marks the document
// as unreadable.
void Warn(FContext& Ctx, const FString& Message)
{
	UE_LOG(LogSerialization, Warning, TEXT("%s: %s"), *Ctx.Where, *Message);
}

UObject* ResolvePath(const FObjectPropertyBase* Prop, const std::string& Path, const FContext& Ctx)
{
	// The lookup is limited to the property's class, so an object of another class at this path
	// gives null too; ReadValue searches again without a class to tell the cases apart.
	UObject* Object = StaticFindObject(Prop->GetPropertyClass(), nullptr, Path.c_str());
	if (Object || Ctx.bFindReferencesOnly)
		return Object;
	return StaticLoadObject(Prop->GetPropertyClass(), nullptr, Path.c_str(), nullptr, LOAD_NoWarn);
}

// Whether a JSON number can become the property's value unchanged in kind: integers (never floats, which may be far
// outside any integer range) within the property's range, and floats within the range of a 32-bit float property.
bool FitsNumericProperty(const FNumericProperty* Property, const nlohmann::json& Doc)
{
	// Doc must already be known to be a number, because get<double>() throws on other kinds. A
	// 32-bit float refuses 1e39 but takes 0.1, although that gets rounded.
	const int32 Bits = 8 * Property->GetElementSize();
	if (Property->IsFloatingPoint())
		return Bits != 32 || !(std::abs(Doc.get<double>()) > double(std::numeric_limits<float>::max()));
	if (!Doc.is_number_integer())
		return false;
	if (Doc.is_number_unsigned())
	{
		const uint64 V = Doc.get<uint64>();
		// For 8 bits this gives 127 signed and 255 unsigned. A 64-bit unsigned property takes ~0,
		// since shifting a 64-bit value by 64 is undefined.
		const uint64 Max =
			Property->IsSigned() ? (uint64(1) << (Bits - 1)) - 1 : (Bits == 64 ? ~uint64(0) : (uint64(1) << Bits) - 1);
		return V <= Max;
	}
	const int64 V = Doc.get<int64>();
	if (!Property->IsSigned())
		return V >= 0 && (Bits == 64 || uint64(V) <= (uint64(1) << Bits) - 1);
	return Bits == 64 || (V >= -(int64(1) << (Bits - 1)) && V <= (int64(1) << (Bits - 1)) - 1);
}

void Fail(FContext& Ctx, const FString& Message)
{
	if (Ctx.Error.IsEmpty())
		Ctx.Error = Message;
}

// A JSON integer that fits int64, read without the wrap-around of a plain get<int64>().
bool GetInt64(const nlohmann::json& Doc, const char* Key, int64& Out)
{
	// A missing key, a float or a value above the int64 maximum returns false and leaves Out
	// untouched.
	const auto It = Doc.find(Key);
	if (It == Doc.end() || !It->is_number_integer())
		return false;
	if (It->is_number_unsigned() && It->get<uint64>() > uint64(std::numeric_limits<int64>::max()))
		return false;
	Out = It->get<int64>();
	return true;
}

// Reads a bulk reference {"BulkOffset", "BulkSize", "Count"} into the array. Every field is checked, and the range
// with arithmetic that cannot wrap, before a byte is copied.
void ReadBulkArray(const FArrayProperty* A, FScriptArrayHelper& Helper, const nlohmann::json& Doc, FContext& Ctx)
{
	int64 Offset = 0, Bytes = 0, Count = 0;
	const int64 ElementSize = A->Inner->GetElementSize();
	const bool bFields = GetInt64(Doc, "BulkOffset", Offset) && GetInt64(Doc, "BulkSize", Bytes) && GetInt64(Doc, "Count", Count);
	// Count is capped before the product is formed, so Count * ElementSize cannot overflow int64.
	// With 12-byte elements, a Count of 1024 demands a BulkSize of exactly 12288.
	const bool bShape =
		bFields && Offset >= 0 && Count >= 0 && Count <= std::numeric_limits<int32>::max() && Bytes == Count * ElementSize;
	const int64 Available = Ctx.Bulk ? int64(Ctx.Bulk->size()) : 0;
	// Offset is tested first, so the subtraction cannot go negative. With 10000 bytes available
	// and an Offset of 4096, 5904 remain and a BulkSize of 8192 is refused.
	if (!bShape || !Ctx.Bulk || Offset > Available || Bytes > Available - Offset)
	{
		Fail(Ctx, FString::Printf(TEXT("bulk data of %s is missing, truncated or out of range"), *A->GetName()));
		// A damaged reference leaves the array empty, while a wrong JSON type keeps the old
		// elements.
		Helper.EmptyValues();
		return;
	}
	Helper.Resize(int32(Count));
	if (Bytes > 0)
		std::memcpy(Helper.GetRawPtr(0), Ctx.Bulk->data() + Offset, size_t(Bytes));
}
} // namespace

// Special kinds come before general ones: an enum byte would otherwise be taken as a plain number,
// and a soft reference as a hard one. Default matters just for structs, where it lets WriteStruct
// leave out unchanged members.
nlohmann::json WriteValue(const FProperty* Property, const void* Value, const void* Default, FContext& Ctx)
{
	using nlohmann::json;
	if (const FBoolProperty* B = CastField<FBoolProperty>(Property))
		return B->GetPropertyValue(Value);
	if (const FEnumProperty* E = CastField<FEnumProperty>(Property))
	{
		const int64 V = E->GetUnderlyingProperty()->GetSignedIntPropertyValue(Value);
		return E->GetEnum()->IsValidEnumValue(V) ? json(Std(E->GetEnum()->GetNameStringByValue(V))) : json(V);
	}
	if (const FByteProperty* By = CastField<FByteProperty>(Property); By && By->Enum)
	{
		const uint8 V = *static_cast<const uint8*>(Value);
		return By->Enum->IsValidEnumValue(V) ? json(Std(By->Enum->GetNameStringByValue(V))) : json(V);
	}
	if (const FNumericProperty* N = CastField<FNumericProperty>(Property))
	{
		if (N->IsFloatingPoint())
			return N->GetFloatingPointPropertyValue(Value);
		if (N->IsSigned())
			return N->GetSignedIntPropertyValue(Value);
		return N->GetUnsignedIntPropertyValue(Value);
	}
	if (CastField<FStrProperty>(Property))
		return Std(*static_cast<const FString*>(Value));
	if (CastField<FNameProperty>(Property))
		return Std(static_cast<const FName*>(Value)->ToString());
	if (const FStructProperty* S = CastField<FStructProperty>(Property))
	{
		// ReadValue decides by ImportTextItem instead, so a struct needs both functions or neither
		// for its value to survive the round trip.
		if (S->Struct->GetCppStructOps()->ExportTextItem)
		{
			FString Text;
			S->Struct->GetCppStructOps()->ExportTextItem(Text, Value);
			return Std(Text);
		}
		return WriteStruct(S->Struct, Value, Default, Ctx);
	}
	if (const FArrayProperty* A = CastField<FArrayProperty>(Property))
	{
		FScriptArrayHelper Helper(A, Value);
		const int64 Bytes = int64(Helper.Num()) * A->Inner->GetElementSize();
		// 1024 floats make 4096 bytes and go to bulk; 1023 make 4092 and stay JSON numbers.
		// Elements are copied whole, so the reader must use the same element layout.
		if (Ctx.Bulk && Bytes >= FContext::BulkThresholdBytes && IsBulkable(A->Inner))
		{
			const size_t Offset = Ctx.Bulk->size();
			const uint8* First = static_cast<const uint8*>(Helper.GetRawPtr(0));
			Ctx.Bulk->insert(Ctx.Bulk->end(), First, First + Bytes);
			return json{{"BulkOffset", Offset}, {"BulkSize", Bytes}, {"Count", Helper.Num()}};
		}
		// Elements have no matching default, so structs among them are written in full.
		json Out = json::array();
		for (int32 I = 0; I < Helper.Num(); ++I)
			Out.push_back(WriteValue(A->Inner, Helper.GetRawPtr(I), nullptr, Ctx));
		return Out;
	}
	if (const FMapProperty* M = CastField<FMapProperty>(Property))
	{
		// Pairs are stored as two-element arrays because JSON object keys must be strings, while a
		// map key can be a number or a struct.
		json Out = json::array();
		M->MapOps.ForEach(
			const_cast<void*>(Value),
			[&](const void* K, void* V) {
				Out.push_back(json::array({WriteValue(M->KeyProp, K, nullptr, Ctx), WriteValue(M->ValueProp, V, nullptr, Ctx)}));
			});
		return Out;
	}
	if (const FSetProperty* SetProp = CastField<FSetProperty>(Property))
	{
		json Out = json::array();
		SetProp->SetOps.ForEach(const_cast<void*>(Value),
								[&](const void* E) { Out.push_back(WriteValue(SetProp->ElementProp, E, nullptr, Ctx)); });
		return Out;
	}
	if (CastField<FSoftObjectProperty>(Property))
	{
		const FString Path = static_cast<const FSoftObjectPtr*>(Value)->ToString();
		return Path.IsEmpty() ? json(nullptr) : json(Std(Path));
	}
	if (const FObjectPropertyBase* O = CastField<FObjectPropertyBase>(Property))
	{
		UObject* Object = O->GetObjectPropertyValue(Value);
		return Object ? json(Std(Object->GetPathName())) : json(nullptr);
	}
	if (CastField<FTextProperty>(Property))
	{
		FString Text;
		Property->ExportTextItem_Direct(Text, Value, nullptr, nullptr, PPF_Delimited);
		return Std(Text);
	}
	// Other property kinds become null, and ReadValue has no branch for them, so their values are
	// not carried over.
	return nullptr;
}

// Value must point at a constructed value, which is changed in place. Branches keep the
// special-before-general order of WriteValue, and type checks come before get<>(), which throws on
// the wrong kind.
void ReadValue(const FProperty* Property, void* Value, const nlohmann::json& Doc, FContext& Ctx)
{
	auto Mismatch = [&]()
	{ Warn(Ctx, FString::Printf(TEXT("value of %s has the wrong type and was ignored"), *Property->GetName())); };
	if (const FBoolProperty* B = CastField<FBoolProperty>(Property))
	{
		if (!Doc.is_boolean())
			return Mismatch();
		B->SetPropertyValue(Value, Doc.get<bool>());
		return;
	}
	if (CastField<FEnumProperty>(Property) || (CastField<FByteProperty>(Property) && CastField<FByteProperty>(Property)->Enum))
	{
		// A string is handled as an enumerator name. A number falls through: for FEnumProperty to
		// the next branch, for an enum byte to the numeric branch with its range check.
		if (Doc.is_string())
		{
			if (!Property->ImportText_Direct(Doc.get<std::string>().c_str(), Value, nullptr, PPF_None))
				Warn(Ctx, FString::Printf(TEXT("unknown enumerator '%s' for %s ignored"), Doc.get<std::string>().c_str(),
										  *Property->GetName()));
			return;
		}
	}
	if (const FEnumProperty* E = CastField<FEnumProperty>(Property))
	{
		if (!Doc.is_number_integer())
			return Mismatch();
		E->GetUnderlyingProperty()->SetIntPropertyValue(Value, Doc.get<int64>());
		return;
	}
	if (const FNumericProperty* N = CastField<FNumericProperty>(Property))
	{
		if (!Doc.is_number() || !FitsNumericProperty(N, Doc))
			return Mismatch();
		if (N->IsFloatingPoint())
			N->SetFloatingPointPropertyValue(Value, Doc.get<double>());
		else if (Doc.is_number_unsigned())
			N->SetIntPropertyValue(Value, Doc.get<uint64>());
		else
			N->SetIntPropertyValue(Value, Doc.get<int64>());
		return;
	}
	if (CastField<FStrProperty>(Property) || CastField<FNameProperty>(Property))
	{
		if (!Doc.is_string())
			return Mismatch();
		if (CastField<FStrProperty>(Property))
			*static_cast<FString*>(Value) = Ue(Doc.get<std::string>());
		else
			*static_cast<FName*>(Value) = FName(Doc.get<std::string>().c_str());
		return;
	}
	if (CastField<FTextProperty>(Property))
	{
		if (!Doc.is_string() || !Property->ImportText_Direct(Doc.get<std::string>().c_str(), Value, nullptr, PPF_Delimited))
			Mismatch();
		return;
	}
	if (const FStructProperty* S = CastField<FStructProperty>(Property))
	{
		if (S->Struct->GetCppStructOps()->ImportTextItem)
		{
			if (!Doc.is_string() || !S->Struct->GetCppStructOps()->ImportTextItem(Doc.get<std::string>().c_str(), Value))
				Mismatch();
			return;
		}
		if (!Doc.is_object())
			return Mismatch();
		ReadStruct(S->Struct, Value, Doc, Ctx);
		return;
	}
	if (const FArrayProperty* A = CastField<FArrayProperty>(Property))
	{
		FScriptArrayHelper Helper(A, Value);
		// An object with this key is a bulk reference, so reading it fails when Ctx.Bulk is null;
		// an inline array is a JSON array.
		if (Doc.is_object() && Doc.contains("BulkOffset"))
		{
			ReadBulkArray(A, Helper, Doc, Ctx);
			return;
		}
		if (!Doc.is_array())
			return Mismatch();
		Helper.Resize(int32(Doc.size()));
		for (int32 I = 0; I < int32(Doc.size()); ++I)
			ReadValue(A->Inner, Helper.GetRawPtr(I), Doc[size_t(I)], Ctx);
		return;
	}
	if (const FMapProperty* M = CastField<FMapProperty>(Property))
	{
		if (!Doc.is_array())
			return Mismatch();
		// Emptying after the type check lets a wrong type keep the old entries, and emptying
		// before the loop prevents a merge. Entries that are not pairs are skipped without a
		// warning.
		M->MapOps.Empty(Value);
		for (const nlohmann::json& Pair : Doc)
			if (Pair.is_array() && Pair.size() == 2)
				M->MapOps.Add(Value,
							  [&](void* K, void* V)
							  {
								  ReadValue(M->KeyProp, K, Pair[0], Ctx);
								  ReadValue(M->ValueProp, V, Pair[1], Ctx);
							  });
		return;
	}
	if (const FSetProperty* SetProp = CastField<FSetProperty>(Property))
	{
		if (!Doc.is_array())
			return Mismatch();
		SetProp->SetOps.Empty(Value);
		for (const nlohmann::json& Element : Doc)
			SetProp->SetOps.Add(Value, [&](void* E) { ReadValue(SetProp->ElementProp, E, Element, Ctx); });
		return;
	}
	// Any non-string clears the reference without a warning, which covers the null written for an
	// empty path.
	if (CastField<FSoftObjectProperty>(Property))
	{
		*static_cast<FSoftObjectPtr*>(Value) = FSoftObjectPath(Doc.is_string() ? Ue(Doc.get<std::string>()) : FString());
		return;
	}
	if (const FObjectPropertyBase* O = CastField<FObjectPropertyBase>(Property))
	{
		if (Doc.is_null())
		{
			O->SetObjectPropertyValue(Value, nullptr);
			return;
		}
		if (!Doc.is_string())
			return Mismatch();
		const std::string& Path = Doc.get_ref<const std::string&>();
		UObject* Object = ResolvePath(O, Path, Ctx);
		if (!Object)
		{
			// The search without a class just chooses the warning text; in both cases null is
			// stored below.
			if (const UObject* Other = StaticFindObject(nullptr, nullptr, Path.c_str()))
				Warn(Ctx, FString::Printf(TEXT("%s refers to '%s', which is a %s and not a %s; the reference is cleared"),
										  *O->GetName(), Path.c_str(), *Other->GetClass()->GetName(),
										  *O->GetPropertyClass()->GetName()));
			else
				Warn(Ctx, FString::Printf(TEXT("%s refers to missing object '%s'; the reference is cleared"), *O->GetName(),
										  Path.c_str()));
		}
		O->SetObjectPropertyValue(Value, Object);
	}
}

// Leaves out members equal to Defaults, also inside nested structs, so a delta restores the full
// value just when read over those same defaults. Null Defaults writes every serialized member.
nlohmann::json WriteStruct(const UStruct* Struct, const void* Data, const void* Defaults, FContext& Ctx)
{
	nlohmann::json Out = nlohmann::json::object();
	for (FProperty* Property : Struct->GetAllProperties())
	{
		// ReadStruct applies the same filter; if the two disagreed, written keys would be reported
		// as unknown.
		if (!Property->ShouldSerializeValue(Ctx.bPersistent))
			continue;
		if (Defaults && Property->Identical_InContainer(Data, Defaults))
			continue;
		// A bitfield bool has no address of its own, so it is accessed through its container, here
		// and in ReadStruct.
		const FBoolProperty* Bool = CastField<FBoolProperty>(Property);
		if (Bool && Bool->IsBitfield())
			Out[Std(Property->GetName())] = Bool->GetPropertyValue_InContainer(Data);
		else
			Out[Std(Property->GetName())] = WriteValue(Property, Property->ContainerPtrToValuePtr(Data),
													   Defaults ? Property->ContainerPtrToValuePtr(Defaults) : nullptr, Ctx);
	}
	return Out;
}

void ReadStruct(const UStruct* Struct, void* Data, const nlohmann::json& Doc, FContext& Ctx)
{
	if (!Doc.is_object())
		return;
	for (auto It = Doc.begin(); It != Doc.end(); ++It)
	{
		FProperty* Property = Struct->FindPropertyByName(FName(It.key().c_str()));
		if (!Property || !Property->ShouldSerializeValue(Ctx.bPersistent))
		{
			Warn(Ctx, FString::Printf(TEXT("unknown property '%s' of %s ignored"), It.key().c_str(), *Struct->GetName()));
			continue;
		}
		const FBoolProperty* Bool = CastField<FBoolProperty>(Property);
		if (Bool && Bool->IsBitfield())
		{
			if (It.value().is_boolean())
				Bool->SetPropertyValue_InContainer(Data, It.value().get<bool>());
			continue;
		}
		ReadValue(Property, Property->ContainerPtrToValuePtr(Data), It.value(), Ctx);
	}
}
namespace
{
// Needs just types and the document, no target value. Paths are appended as they are found,
// duplicates included.
void CollectValueReferences(const FProperty* Property, const nlohmann::json& Doc, std::vector<std::string>& OutPaths)
{
	if (const FStructProperty* S = CastField<FStructProperty>(Property))
	{
		if (!S->Struct->GetCppStructOps()->ImportTextItem)
			CollectReferences(S->Struct, Doc, OutPaths);
	}
	else if (const FArrayProperty* A = CastField<FArrayProperty>(Property))
	{
		// A bulk reference is a JSON object, so it is passed over here.
		if (Doc.is_array())
			for (const nlohmann::json& Element : Doc)
				CollectValueReferences(A->Inner, Element, OutPaths);
	}
	else if (const FMapProperty* M = CastField<FMapProperty>(Property))
	{
		if (Doc.is_array())
			for (const nlohmann::json& Pair : Doc)
				if (Pair.is_array() && Pair.size() == 2)
				{
					CollectValueReferences(M->KeyProp, Pair[0], OutPaths);
					CollectValueReferences(M->ValueProp, Pair[1], OutPaths);
				}
	}
	else if (const FSetProperty* SetProp = CastField<FSetProperty>(Property))
	{
		if (Doc.is_array())
			for (const nlohmann::json& Element : Doc)
				CollectValueReferences(SetProp->ElementProp, Element, OutPaths);
	}
	else if (CastField<FObjectPropertyBase>(Property) && !CastField<FSoftObjectProperty>(Property) && Doc.is_string())
		OutPaths.push_back(Doc.get<std::string>());
}
} // namespace

void CollectReferences(const UStruct* Struct, const nlohmann::json& Doc, std::vector<std::string>& OutPaths)
{
	if (!Doc.is_object())
		return;
	for (auto It = Doc.begin(); It != Doc.end(); ++It)
		if (const FProperty* Property = Struct->FindPropertyByName(FName(It.key().c_str())))
			CollectValueReferences(Property, It.value(), OutPaths);
}
} // namespace UE::PropertyDocument
