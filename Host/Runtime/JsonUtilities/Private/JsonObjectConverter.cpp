/*
 * Converts reflected structs to JSON and back by walking their properties. The struct methods pick
 * the properties by flags and match them to field names; the value methods convert one property by
 * its kind and call themselves for elements, or the struct methods for nested structs, with the
 * same flags. Writing gives null for a kind it does not know, while reading reports failure.
 * Reading writes straight into the caller's memory and undoes nothing, so after a failure the
 * target may be partly changed.
 */
#include "JsonObjectConverter.h"

#include "Serialization/JsonSerializer.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// CheckFlags of 0 lets all properties through; otherwise one shared flag is enough. SkipFlags is
// tested last and wins, so a property with flags from both sets is left out.
bool ShouldVisit(const FProperty* Property, int64 CheckFlags, int64 SkipFlags)
{
	if (CheckFlags && !Property->HasAnyPropertyFlags(EPropertyFlags(CheckFlags)))
		return false;
	return !Property->HasAnyPropertyFlags(EPropertyFlags(SkipFlags));
}

// Tells whether a struct brings its own text form; such a struct is written as one string instead
// of an object with fields.
bool HasNativeText(const FStructProperty* S)
{
	return S->Struct->GetCppStructOps() && S->Struct->GetCppStructOps()->ExportTextItem;
}
} // namespace

FString FJsonObjectConverter::StandardizeCase(const FString& StringIn)
{
	FString Fixed = StringIn;
	// An empty name has no first character to change.
	if (Fixed.IsEmpty())
		return Fixed;
	// MaxVertices becomes maxVertices. The cast matters because tolower is undefined for negative
	// char values.
	Fixed[0] = char(std::tolower(static_cast<unsigned char>(Fixed[0])));
	// ActorID becomes actorId. The first letter is already lower case by now, so a name that is
	// just ID gives iD.
	Fixed.ReplaceInline(TEXT("ID"), TEXT("Id"), ESearchCase::CaseSensitive);
	return Fixed;
}

// The order of the tests matters: some property classes derive from others, so the narrower kind
// must be tested before the wider one.
TSharedPtr<FJsonValue> FJsonObjectConverter::UPropertyToJsonValue(FProperty* Property, const void* Value, int64 CheckFlags,
																  int64 SkipFlags)
{
	if (const FBoolProperty* B = CastField<FBoolProperty>(Property))
		return MakeShared<FJsonValueBoolean>(B->GetPropertyValue(Value));
	// Must come before the numeric test: a byte property with an Enum is numeric as well and would
	// otherwise be written as a number instead of a name.
	if (CastField<FEnumProperty>(Property) || (CastField<FByteProperty>(Property) && CastField<FByteProperty>(Property)->Enum))
	{
		FString Name;
		Property->ExportTextItem_Direct(Name, Value, nullptr, nullptr, PPF_None);
		return MakeShared<FJsonValueString>(Name);
	}
	// Signed and unsigned integers are read through separate accessors, so a large unsigned value
	// does not turn negative. Beyond 2^53 the conversion to double may round.
	if (const FNumericProperty* N = CastField<FNumericProperty>(Property))
		return MakeShared<FJsonValueNumber>(N->IsFloatingPoint() ? N->GetFloatingPointPropertyValue(Value)
											: N->IsSigned()		 ? double(N->GetSignedIntPropertyValue(Value))
																 : double(N->GetUnsignedIntPropertyValue(Value)));
	if (CastField<FStrProperty>(Property))
		return MakeShared<FJsonValueString>(*static_cast<const FString*>(Value));
	if (CastField<FNameProperty>(Property))
		return MakeShared<FJsonValueString>(static_cast<const FName*>(Value)->ToString());
	if (CastField<FTextProperty>(Property))
		return MakeShared<FJsonValueString>(static_cast<const FText*>(Value)->ToString());
	if (const FStructProperty* S = CastField<FStructProperty>(Property))
	{
		if (HasNativeText(S))
		{
			FString Text;
			S->Struct->GetCppStructOps()->ExportTextItem(Text, Value);
			// A native text form may come with its own quotes. They are removed because the JSON
			// text adds its own: "abc" with quotes has length 5, and Mid(1, 3) leaves abc.
			if (Text.StartsWith(TEXT("\"")) && Text.EndsWith(TEXT("\"")))
				Text = Text.Mid(1, Text.Len() - 2);
			return MakeShared<FJsonValueString>(Text);
		}
		return MakeShared<FJsonValueObject>(UStructToJsonObject(S->Struct, Value, CheckFlags, SkipFlags));
	}
	if (const FArrayProperty* A = CastField<FArrayProperty>(Property))
	{
		TArray<TSharedPtr<FJsonValue>> Out;
		FScriptArrayHelper Helper(A, Value);
		for (int32 I = 0; I < Helper.Num(); ++I)
			Out.Add(UPropertyToJsonValue(A->Inner, Helper.GetRawPtr(I), CheckFlags, SkipFlags));
		return MakeShared<FJsonValueArray>(Out);
	}
	if (const FSetProperty* SetProp = CastField<FSetProperty>(Property))
	{
		// JSON has no sets, so the elements go into an array in the order the set is walked.
		TArray<TSharedPtr<FJsonValue>> Out;
		// ForEach takes a non-const pointer; the callback only reads the elements.
		SetProp->SetOps.ForEach(const_cast<void*>(Value), [&](const void* E)
								{ Out.Add(UPropertyToJsonValue(SetProp->ElementProp, E, CheckFlags, SkipFlags)); });
		return MakeShared<FJsonValueArray>(Out);
	}
	if (const FMapProperty* M = CastField<FMapProperty>(Property))
	{
		// Keys become field names in their text form.
		TSharedPtr<FJsonObject> Out = MakeShared<FJsonObject>();
		M->MapOps.ForEach(const_cast<void*>(Value),
						  [&](const void* K, void* V)
						  {
							  // An integer key 7 becomes the field name 7 in text. If two keys had
							  // the same text, the later one would replace the earlier.
							  FString Key;
							  M->KeyProp->ExportTextItem_Direct(Key, K, nullptr, nullptr, PPF_None);
							  Out->SetField(Key, UPropertyToJsonValue(M->ValueProp, V, CheckFlags, SkipFlags));
						  });
		return MakeShared<FJsonValueObject>(Out);
	}
	// Comes before the general object test, since soft references are object properties too. Only
	// the path is written; the object need not be loaded.
	if (CastField<FSoftObjectProperty>(Property))
		return MakeShared<FJsonValueString>(static_cast<const FSoftObjectPtr*>(Value)->ToString());
	if (const FObjectPropertyBase* O = CastField<FObjectPropertyBase>(Property))
	{
		UObject* Object = O->GetObjectPropertyValue(Value);
		// An unset reference is written as null, which JsonValueToUProperty reads back as a null
		// reference.
		return Object ? TSharedPtr<FJsonValue>(MakeShared<FJsonValueString>(Object->GetPathName()))
					  : TSharedPtr<FJsonValue>(MakeShared<FJsonValueNull>());
	}
	// A property of an unsupported kind still gets a field, holding null.
	return MakeShared<FJsonValueNull>();
}

// Adds to the object it is given: other fields stay, and a field of the same name is replaced.
bool FJsonObjectConverter::UStructToJsonObject(const UStruct* StructDefinition, const void* Struct,
											   TSharedRef<FJsonObject> OutJsonObject, int64 CheckFlags, int64 SkipFlags)
{
	for (FProperty* Property : StructDefinition->GetAllProperties())
	{
		if (!ShouldVisit(Property, CheckFlags, SkipFlags))
			continue;
		// The value's address is the struct's address plus the property's place in it, so Struct
		// must really be of type StructDefinition.
		OutJsonObject->SetField(StandardizeCase(Property->GetName()),
								UPropertyToJsonValue(Property, Property->ContainerPtrToValuePtr(Struct), CheckFlags, SkipFlags));
	}
	return true;
}

TSharedPtr<FJsonObject> FJsonObjectConverter::UStructToJsonObject(const UStruct* StructDefinition, const void* Struct,
																  int64 CheckFlags, int64 SkipFlags)
{
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	UStructToJsonObject(StructDefinition, Struct, Object, CheckFlags, SkipFlags);
	return Object;
}

bool FJsonObjectConverter::UStructToJsonObjectString(const UStruct* StructDefinition, const void* Struct, FString& OutJsonString,
													 int64 CheckFlags, int64 SkipFlags, int32, void*, bool bPrettyPrint)
{
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	if (!UStructToJsonObject(StructDefinition, Struct, Object, CheckFlags, SkipFlags))
		return false;
	// Replaces what OutJsonString held; nothing is appended.
	OutJsonString = FJsonSerializer::ToText(Object, bPrettyPrint);
	return true;
}

// Returns false if the JSON type does not fit the property. A null pointer is a failure, unlike a
// JSON null, which object references accept.
bool FJsonObjectConverter::JsonValueToUProperty(const TSharedPtr<FJsonValue>& JsonValue, FProperty* Property, void* OutValue,
												int64 CheckFlags, int64 SkipFlags)
{
	if (!JsonValue.IsValid())
		return false;
	if (const FBoolProperty* B = CastField<FBoolProperty>(Property))
	{
		bool bValue;
		if (!JsonValue->TryGetBool(bValue))
			return false;
		B->SetPropertyValue(OutValue, bValue);
		return true;
	}
	const bool bEnum =
		CastField<FEnumProperty>(Property) || (CastField<FByteProperty>(Property) && CastField<FByteProperty>(Property)->Enum);
	// Enum names are parsed by the property itself. An enum given as a number goes on: an enum
	// property to the next branch, a byte with an Enum to the numeric one.
	if (bEnum && JsonValue->Type == EJson::String)
		return Property->ImportText_Direct(*JsonValue->AsString(), OutValue, nullptr, PPF_None) != nullptr;
	if (const FEnumProperty* E = CastField<FEnumProperty>(Property))
	{
		int64 V;
		// The int64 overload refuses fractions, so 2.5 is no valid enum value here.
		if (!JsonValue->TryGetNumber(V))
			return false;
		E->GetUnderlyingProperty()->SetIntPropertyValue(OutValue, V);
		return true;
	}
	if (const FNumericProperty* N = CastField<FNumericProperty>(Property))
	{
		double D;
		if (!JsonValue->TryGetNumber(D))
		{
			// Numbers written as strings are accepted, as the engine's converter does.
			FString S;
			return JsonValue->TryGetString(S) && N->SetNumericPropertyValueFromString(OutValue, *S);
		}
		// An integer property takes a number with its fraction cut off: 2.9 is stored as 2.
		if (N->IsFloatingPoint())
			N->SetFloatingPointPropertyValue(OutValue, D);
		else
			N->SetIntPropertyValue(OutValue, int64(D));
		return true;
	}
	FString String;
	// Read once for the branches below. String stays empty if the value is not a string, so they
	// must check bIsString to tell that from an empty string.
	const bool bIsString = JsonValue->TryGetString(String);
	if (CastField<FStrProperty>(Property))
	{
		if (!bIsString)
			return false;
		*static_cast<FString*>(OutValue) = String;
		return true;
	}
	if (CastField<FNameProperty>(Property))
	{
		if (!bIsString)
			return false;
		*static_cast<FName*>(OutValue) = FName(*String);
		return true;
	}
	if (CastField<FTextProperty>(Property))
	{
		if (!bIsString)
			return false;
		*static_cast<FText*>(OutValue) = FText::FromString(String);
		return true;
	}
	if (const FStructProperty* S = CastField<FStructProperty>(Property))
	{
		// A struct with its own text form is also accepted as an object; it is then read field by
		// field like other structs.
		if (HasNativeText(S) && bIsString)
			return S->Struct->GetCppStructOps()->ImportTextItem(*String, OutValue) != nullptr;
		const TSharedPtr<FJsonObject>& Object = JsonValue->AsObject();
		return Object.IsValid() && JsonObjectToUStruct(Object.ToSharedRef(), S->Struct, OutValue, CheckFlags, SkipFlags);
	}
	if (const FArrayProperty* A = CastField<FArrayProperty>(Property))
	{
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		if (!JsonValue->TryGetArray(Array))
			return false;
		FScriptArrayHelper Helper(A, OutValue);
		// The array takes the length of the JSON array before any element is read, so a failure
		// below leaves it at the new length with only the earlier elements converted.
		Helper.Resize(Array->Num());
		for (int32 I = 0; I < Array->Num(); ++I)
			if (!JsonValueToUProperty((*Array)[I], A->Inner, Helper.GetRawPtr(I), CheckFlags, SkipFlags))
				return false;
		return true;
	}
	if (const FSetProperty* SetProp = CastField<FSetProperty>(Property))
	{
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		if (!JsonValue->TryGetArray(Array))
			return false;
		// Unlike the array branch, a bad element does not stop the loop: the rest are still read
		// and the result is false at the end.
		bool bOk = true;
		// The old elements are dropped, so the JSON replaces the set instead of adding to it.
		SetProp->SetOps.Empty(OutValue);
		for (const TSharedPtr<FJsonValue>& Element : *Array)
			SetProp->SetOps.Add(OutValue, [&](void* E)
								{ bOk &= JsonValueToUProperty(Element, SetProp->ElementProp, E, CheckFlags, SkipFlags); });
		return bOk;
	}
	if (const FMapProperty* M = CastField<FMapProperty>(Property))
	{
		const TSharedPtr<FJsonObject>& Object = JsonValue->AsObject();
		if (!Object.IsValid())
			return false;
		bool bOk = true;
		M->MapOps.Empty(OutValue);
		for (const auto& Pair : Object->Values)
			M->MapOps.Add(OutValue,
						  [&](void* K, void* V)
						  {
							  // Reverses the export of keys to field names. The value is read even
							  // if the key fails, as &= evaluates its right side in any case.
							  bOk &= M->KeyProp->ImportText_Direct(*Pair.Key, K, nullptr, PPF_None) != nullptr;
							  bOk &= JsonValueToUProperty(Pair.Value, M->ValueProp, V, CheckFlags, SkipFlags);
						  });
		return bOk;
	}
	if (CastField<FSoftObjectProperty>(Property))
	{
		*static_cast<FSoftObjectPtr*>(OutValue) = FSoftObjectPath(bIsString ? String : FString());
		// A value that is not a string has just cleared the reference. That counts as success only
		// for null; a number such as 5 clears it and returns false.
		return bIsString || JsonValue->IsNull();
	}
	if (const FObjectPropertyBase* O = CastField<FObjectPropertyBase>(Property))
	{
		if (JsonValue->IsNull())
		{
			O->SetObjectPropertyValue(OutValue, nullptr);
			return true;
		}
		// The object is loaded at once, and must be of the property's class. If loading fails or
		// the value is not a string, the reference is set to null and the result is false.
		UObject* Object = bIsString ? StaticLoadObject(O->GetPropertyClass(), nullptr, *String, nullptr, LOAD_NoWarn) : nullptr;
		O->SetObjectPropertyValue(OutValue, Object);
		return Object != nullptr;
	}
	return false;
}

// Properties without a field in the JSON keep their values, so OutStruct must be initialised and
// can carry defaults. Fields that match no property are ignored. The first failed property ends
// the read, with earlier ones already written.
bool FJsonObjectConverter::JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, const UStruct* StructDefinition,
											   void* OutStruct, int64 CheckFlags, int64 SkipFlags)
{
	for (FProperty* Property : StructDefinition->GetAllProperties())
	{
		if (!ShouldVisit(Property, CheckFlags, SkipFlags))
			continue;
		// Keys match the property name ignoring case, so both "maxVertices" and "MaxVertices" are read.
		TSharedPtr<FJsonValue> Value;
		// A walk over all fields instead of a map lookup, because the case may differ. If several
		// names match, the first one in field order wins.
		for (const auto& Pair : JsonObject->Values)
			if (Pair.Key.Equals(Property->GetName(), ESearchCase::IgnoreCase) ||
				Pair.Key.Equals(StandardizeCase(Property->GetName()), ESearchCase::IgnoreCase))
			{
				Value = Pair.Value;
				break;
			}
		// Only a missing field or a null pointer is skipped. An explicit JSON null is a valid
		// value and is converted: it clears an object reference but fails for an integer or a
		// string, which ends the whole read.
		if (!Value.IsValid())
			continue;
		if (!JsonValueToUProperty(Value, Property, Property->ContainerPtrToValuePtr(OutStruct), CheckFlags, SkipFlags))
			return false;
	}
	return true;
}

bool FJsonObjectConverter::JsonObjectStringToUStruct(const FString& JsonString, const UStruct* StructDefinition, void* OutStruct,
													 int64 CheckFlags, int64 SkipFlags)
{
	TSharedPtr<FJsonObject> Object;
	// The reader is a temporary, so its error message is lost and the caller learns only that the
	// read failed. OutStruct is not touched if the text is bad or is not an object.
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(JsonString), Object) || !Object.IsValid())
		return false;
	return JsonObjectToUStruct(Object.ToSharedRef(), StructDefinition, OutStruct, CheckFlags, SkipFlags);
}
