// FProperty::SerializeItem and UStruct::SerializeBin: the binary form of reflected values, for archives that the same
// build reads back into the same types (undo snapshots). Nothing is named or checked against a schema; a count read
// back is still bounded by the bytes that remain, so a damaged stream sets the archive's error instead of allocating.
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include "Internationalization/Text.h"
#include "Serialization/Archive.h"
#include "UObject/SoftObjectPtr.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace
{
// Declared ahead because the two checks call each other: a struct is plain when its fields are,
// and a field may itself be a struct. The recursion ends because a struct cannot contain itself by
// value.
bool IsPlainDataStruct(const UScriptStruct* Struct);

// A value whose bytes are its whole state: numbers, enums and structs made only of those.
bool IsPlainDataValue(const FProperty* Property)
{
	// A fixed-size array field counts as not plain, so a struct holding one is written field by
	// field through SerializeBin.
	if (Property->ArrayDim != 1)
		return false;
	if (CastField<FNumericProperty>(Property) || CastField<FEnumProperty>(Property))
		return true;
	const FStructProperty* Struct = CastField<FStructProperty>(Property);
	return Struct && IsPlainDataStruct(Struct->Struct);
}

// Every field is plain data and the fields leave no gap that could hold a member the reflection does not see (a
// pointer or a container needs at least 8 bytes; smaller gaps are alignment padding).
bool ComputePlainDataStruct(const UScriptStruct* Struct)
{
	TArray<FProperty*> Properties = Struct->GetAllProperties();
	// With no reflected fields there is nothing to judge the contents by, so the struct is not
	// treated as plain bytes.
	if (Properties.IsEmpty())
		return false;
	for (const FProperty* Property : Properties)
		if (!IsPlainDataValue(Property))
			return false;
	// The gap scan below moves forward through memory, so it needs the fields in offset order
	// rather than in the order they are listed.
	Properties.Sort([](const FProperty& A, const FProperty& B) { return A.GetOffset_ForInternal() < B.GetOffset_ForInternal(); });
	constexpr int32 LargestPadding = 7;
	int32 End = 0;
	for (const FProperty* Property : Properties)
	{
		// An int32 at 0 and a double at 8 leave a gap of 8 - 4 = 4 and pass; with an unreflected
		// pointer at 8 and the double at 16 the gap is 12 and the struct is refused.
		if (Property->GetOffset_ForInternal() - End > LargestPadding)
			return false;
		// The maximum keeps End from moving back when a field lies inside the range of an earlier
		// one.
		End = FMath::Max(End, Property->GetOffset_ForInternal() + Property->GetSize());
	}
	// The space behind the last field gets the same test, since an unreflected member can sit
	// there too.
	return Struct->GetPropertiesSize() - End <= LargestPadding;
}

bool IsPlainDataStruct(const UScriptStruct* Struct)
{
	// The answer is worked out once per struct and kept. The lock is released during the
	// computation because nested structs come back into this function and the mutex is not
	// recursive; two threads may compute the same struct, but they store the same result.
	static std::mutex Mutex;
	static std::unordered_map<const UScriptStruct*, bool> Known;
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (const auto Found = Known.find(Struct); Found != Known.end())
			return Found->second;
	}
	const bool bPlain = ComputePlainDataStruct(Struct);
	std::lock_guard<std::mutex> Lock(Mutex);
	Known[Struct] = bPlain;
	return bPlain;
}

// An element count read back: negative, or more elements than the remaining bytes could hold, is damage.
bool SerializeCount(FArchive& Ar, int32& Count, int64 SmallestElementBytes)
{
	Ar << Count;
	if (!Ar.IsLoading())
		return true;
	// An archive that reports no total size cannot bound the count; then only a negative count or
	// an earlier error is refused.
	const int64 Remaining = Ar.TotalSize() > 0 ? Ar.TotalSize() - Ar.Tell() : 0;
	// With 100 bytes left and elements of 12 bytes, a count of 8 (96 bytes) passes and 9 (108
	// bytes) fails. The product is taken in 64 bits so that a huge count cannot wrap around.
	if (Ar.IsError() || Count < 0 ||
		(Ar.TotalSize() > 0 && int64(Count) * FMath::Max<int64>(SmallestElementBytes, 1) > Remaining))
	{
		Ar.SetError();
		Count = 0;
		return false;
	}
	return true;
}

// Text values keep their localization identity through the property's own text form.
void SerializeAsText(FArchive& Ar, const FProperty* Property, void* Value)
{
	FString Text;
	if (Ar.IsSaving())
		Property->ExportTextItem_Direct(Text, Value, nullptr, nullptr, PPF_Delimited);
	Ar << Text;
	// Text that arrived intact but that the property cannot parse also counts as a damaged stream.
	if (Ar.IsLoading() && !Ar.IsError() && !Property->ImportText_Direct(*Text, Value, nullptr, PPF_Delimited))
		Ar.SetError();
}
} // namespace

void FNumericProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	Ar.Serialize(Value, GetElementSize());
}

void FBoolProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	bool bValue = GetPropertyValue(Value);
	Ar << bValue;
	if (Ar.IsLoading())
		SetPropertyValue(Value, bValue);
}

void FStrProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	Ar << *static_cast<FString*>(Value);
}

void FNameProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	Ar << *static_cast<FName*>(Value);
}

void FTextProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	SerializeAsText(Ar, this, Value);
}

void FEnumProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	Ar.Serialize(Value, UnderlyingProp->GetElementSize());
}

void FStructProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	if (IsPlainDataStruct(Struct))
	{
		// Copies the whole struct in one piece, padding included, so writer and reader must share
		// the same layout.
		Ar.Serialize(Value, Struct->GetPropertiesSize());
		return;
	}
	// SerializeBin walks reflected fields and would write nothing for such a struct, so its own
	// text form carries the state instead.
	if (Struct->GetCppStructOps()->HasExportTextItem() && Struct->GetAllProperties().IsEmpty())
	{
		SerializeAsText(Ar, this, Value);
		return;
	}
	Struct->SerializeBin(Ar, Value);
}

void FArrayProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	FScriptArrayHelper Helper(this, Value);
	const int64 ElementSize = Inner->GetElementSize();
	const bool bPlain = IsPlainDataValue(Inner);
	int32 Count = Helper.Num();
	// Plain elements take exactly ElementSize bytes each, which gives a tight bound; for others
	// the stored size is unknown, so one byte each is assumed.
	if (!SerializeCount(Ar, Count, bPlain ? ElementSize : 1))
	{
		Helper.EmptyValues();
		return;
	}
	if (Ar.IsLoading())
		Helper.Resize(Count);
	if (bPlain)
	{
		if (Count > 0)
			Ar.Serialize(Helper.GetRawPtr(0), int64(Count) * ElementSize);
		return;
	}
	// Stops at the first error; the elements after it keep the values Resize left them with.
	for (int32 Index = 0; Index < Count && !Ar.IsError(); ++Index)
		Inner->SerializeItem(Ar, Helper.GetRawPtr(Index));
}

void FMapProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	int32 Count = MapOps.Num(Value);
	if (!SerializeCount(Ar, Count, 1))
	{
		MapOps.Empty(Value);
		return;
	}
	if (Ar.IsSaving())
	{
		// Key then value for each pair, the order the loading branch reads them in. The cast is
		// needed because SerializeItem takes a mutable pointer for both directions.
		MapOps.ForEach(Value,
					   [&](const void* Key, void* PairValue)
					   {
						   KeyProp->SerializeItem(Ar, const_cast<void*>(Key));
						   ValueProp->SerializeItem(Ar, PairValue);
					   });
		return;
	}
	// Loading replaces the contents, so entries present before must not survive beside those read
	// back.
	MapOps.Empty(Value);
	for (int32 Index = 0; Index < Count && !Ar.IsError(); ++Index)
		MapOps.Add(Value,
				   [&](void* Key, void* PairValue)
				   {
					   KeyProp->SerializeItem(Ar, Key);
					   ValueProp->SerializeItem(Ar, PairValue);
				   });
}

void FSetProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	int32 Count = SetOps.Num(Value);
	if (!SerializeCount(Ar, Count, 1))
	{
		SetOps.Empty(Value);
		return;
	}
	if (Ar.IsSaving())
	{
		SetOps.ForEach(Value, [&](const void* Element) { ElementProp->SerializeItem(Ar, const_cast<void*>(Element)); });
		return;
	}
	SetOps.Empty(Value);
	for (int32 Index = 0; Index < Count && !Ar.IsError(); ++Index)
		SetOps.Add(Value, [&](void* Element) { ElementProp->SerializeItem(Ar, Element); });
}

void FObjectPropertyBase::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	UObject* Object = GetObjectPropertyValue(Value);
	// Goes through a local pointer, so how a reference is stored is left to the archive and how
	// the value holds it to the property's getter and setter.
	Ar << Object;
	if (Ar.IsLoading())
		SetObjectPropertyValue(Value, Object);
}

void FWeakObjectProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	FObjectPropertyBase::SerializeItem(Ar, Value, Defaults);
}

void FSoftObjectProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	// Stored as path text, so the reference is kept by name; when loading, the string made here is
	// overwritten by the one read.
	FString Path = static_cast<const FSoftObjectPtr*>(Value)->ToString();
	Ar << Path;
	if (Ar.IsLoading())
		*static_cast<FSoftObjectPtr*>(Value) = FSoftObjectPath(Path);
}

void UStruct::SerializeBin(FArchive& Ar, void* Data) const
{
	for (FProperty* Property : GetAllProperties())
	{
		// Skipped fields leave no mark in the stream, so saving and loading must agree on
		// IsTransacting or every later field is read from the wrong place.
		if (Ar.IsTransacting() && Property->HasAnyPropertyFlags(CPF_NonTransactional))
			continue;
		const bool bEditorOnly = Property->HasAnyPropertyFlags(CPF_EditorOnly);
		// Paired with the pop after the loop; an error ends the loop but still reaches the pop, so
		// the archive's property stack stays balanced.
		Ar.PushSerializedProperty(Property, bEditorOnly);
		const FBoolProperty* Bool = CastField<FBoolProperty>(Property);
		for (int32 Index = 0; Index < Property->ArrayDim && !Ar.IsError(); ++Index)
		{
			// A bitfield shares its byte with other fields, so it is read and set through the
			// container instead of through a pointer to a value of its own.
			if (Bool && Bool->IsBitfield())
			{
				bool bValue = Bool->GetPropertyValue_InContainer(Data);
				Ar << bValue;
				if (Ar.IsLoading())
					Bool->SetPropertyValue_InContainer(Data, bValue);
			}
			else
			{
				Property->SerializeItem(Ar, Property->ContainerPtrToValuePtr(Data, Index));
			}
		}
		Ar.PopSerializedProperty(Property, bEditorOnly);
	}
}
