#include "PropertyDocument.h"

#include "UObject/SoftObjectPtr.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"
#include "Logging/LogMacros.h"

#include <cstring>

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
	if (CastField<FNumericProperty>(Inner))
		return true;
	const FStructProperty* StructProp = CastField<FStructProperty>(Inner);
	if (!StructProp || StructProp->Struct->GetCppStructOps()->ExportTextItem)
		return false;
	const TArray<FProperty*> Props = StructProp->Struct->GetAllProperties();
	if (Props.IsEmpty())
		return false;
	for (FProperty* P : Props)
		if (!IsBulkable(P))
			return false;
	return true;
}

void Warn(FContext& Ctx, const FString& Message)
{
	UE_LOG(LogSerialization, Warning, TEXT("%s: %s"), *Ctx.Where, *Message);
}

UObject* ResolvePath(const FObjectPropertyBase* Prop, const std::string& Path)
{
	UObject* Object = StaticFindObject(Prop->GetPropertyClass(), nullptr, Path.c_str());
	return Object ? Object : StaticLoadObject(Prop->GetPropertyClass(), nullptr, Path.c_str(), nullptr, LOAD_NoWarn);
}
} // namespace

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
		if (Ctx.Bulk && Bytes >= FContext::BulkThresholdBytes && IsBulkable(A->Inner))
		{
			const size_t Offset = Ctx.Bulk->size();
			Ctx.Bulk->resize(Offset + size_t(Bytes));
			std::memcpy(Ctx.Bulk->data() + Offset, Helper.GetRawPtr(0), size_t(Bytes));
			return json{{"BulkOffset", Offset}, {"BulkSize", Bytes}, {"Count", Helper.Num()}};
		}
		json Out = json::array();
		for (int32 I = 0; I < Helper.Num(); ++I)
			Out.push_back(WriteValue(A->Inner, Helper.GetRawPtr(I), nullptr, Ctx));
		return Out;
	}
	if (const FMapProperty* M = CastField<FMapProperty>(Property))
	{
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
	return nullptr;
}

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
		if (!Doc.is_number())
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
		if (Doc.is_object() && Doc.contains("BulkOffset"))
		{
			const size_t Offset = Doc.value("BulkOffset", size_t(0));
			const int64 Bytes = Doc.value("BulkSize", int64(0));
			const int32 Count = Doc.value("Count", 0);
			if (!Ctx.Bulk || Bytes != int64(Count) * A->Inner->GetElementSize() || Offset + size_t(Bytes) > Ctx.Bulk->size())
			{
				Warn(Ctx,
					 FString::Printf(TEXT("bulk data of %s is missing or truncated; the array is left empty"), *A->GetName()));
				Helper.EmptyValues();
				return;
			}
			Helper.Resize(Count);
			std::memcpy(Helper.GetRawPtr(0), Ctx.Bulk->data() + Offset, size_t(Bytes));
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
		UObject* Object = ResolvePath(O, Doc.get<std::string>());
		if (!Object)
			Warn(Ctx, FString::Printf(TEXT("%s refers to missing object '%s'"), *O->GetName(), Doc.get<std::string>().c_str()));
		O->SetObjectPropertyValue(Value, Object);
	}
}

nlohmann::json WriteStruct(const UStruct* Struct, const void* Data, const void* Defaults, FContext& Ctx)
{
	nlohmann::json Out = nlohmann::json::object();
	for (FProperty* Property : Struct->GetAllProperties())
	{
		if (!Property->ShouldSerializeValue(Ctx.bPersistent))
			continue;
		if (Defaults && Property->Identical_InContainer(Data, Defaults))
			continue;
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
} // namespace UE::PropertyDocument
