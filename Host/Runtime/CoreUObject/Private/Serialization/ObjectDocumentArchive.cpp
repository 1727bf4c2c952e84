#include "ObjectDocumentArchive.h"

#include <cstring>

FObjectDocumentArchive::FObjectDocumentArchive(nlohmann::json& InDoc, bool bLoading, bool bPersistent, bool bTransacting,
											   std::vector<uint8>* InBulk)
	: Doc(InDoc), Bulk(InBulk)
{
	bIsLoading = bLoading;
	bIsSaving = !bLoading;
	bIsPersistent = bPersistent;
	bIsTransacting = bTransacting;
	if (bLoading && Doc.contains("Native") && Doc["Native"].is_string())
	{
		const std::string Hex = Doc["Native"].get<std::string>();
		for (size_t I = 0; I + 1 < Hex.size(); I += 2)
			Native.push_back(uint8(std::stoi(Hex.substr(I, 2), nullptr, 16)));
	}
}

void FObjectDocumentArchive::Finish()
{
	if (IsSaving() && !Native.empty())
	{
		static const char* Digits = "0123456789abcdef";
		std::string Hex;
		for (uint8 B : Native)
		{
			Hex += Digits[B >> 4];
			Hex += Digits[B & 15];
		}
		Doc["Native"] = Hex;
	}
}

void FObjectDocumentArchive::Serialize(void* Data, int64 Num)
{
	if (IsSaving())
	{
		const uint8* Bytes = static_cast<const uint8*>(Data);
		Native.insert(Native.end(), Bytes, Bytes + Num);
		return;
	}
	if (Offset + Num > int64(Native.size()))
	{
		SetError();
		std::memset(Data, 0, size_t(Num));
		return;
	}
	std::memcpy(Data, Native.data() + Offset, size_t(Num));
	Offset += Num;
}

bool FObjectDocumentArchive::SerializeTaggedPropertiesDocument(const UStruct* Struct, uint8* Data, const UStruct* DefaultsStruct,
															   const uint8* Defaults)
{
	UE::PropertyDocument::FContext Ctx;
	Ctx.Bulk = Bulk;
	Ctx.bPersistent = IsPersistent();
	Ctx.Where = Doc.value("Name", std::string(*Struct->GetName())).c_str();
	if (IsSaving())
	{
		const bool bDelta = Defaults && DefaultsStruct && Struct->IsChildOf(DefaultsStruct) && !IsTransacting();
		Doc["Properties"] = UE::PropertyDocument::WriteStruct(Struct, Data, bDelta ? Defaults : nullptr, Ctx);
	}
	else if (Doc.contains("Properties"))
		UE::PropertyDocument::ReadStruct(Struct, Data, Doc["Properties"], Ctx);
	return true;
}
