/*
 * Divides one object's data between two fields of its JSON document. Tagged properties go through
 * the property document functions, while raw bytes pass through the Native buffer. Saving appends
 * to that buffer, and Finish must follow the last write or the bytes never reach the document.
 * Loading decodes the buffer in the constructor, and Serialize then hands the bytes out in the
 * order they were written.
 */
#include "ObjectDocumentArchive.h"

#include <cstring>

FObjectDocumentArchive::FObjectDocumentArchive(nlohmann::json& InDoc, bool bLoading, bool bPersistent, bool bTransacting,
											   UE::PropertyDocument::FBulkBytes* InBulk)
	: Doc(InDoc), Bulk(InBulk)
{
	bIsLoading = bLoading;
	bIsSaving = !bLoading;
	bIsPersistent = bPersistent;
	bIsTransacting = bTransacting;
	if (bLoading && Doc.is_object() && Doc.contains("Native"))
	{
		// Stays set even if decoding fails; Serialize uses it to tell damaged native data from
		// data that was never stored.
		bHasNative = true;
		const nlohmann::json& Field = Doc["Native"];
		if (!Field.is_string() || !DecodeHex(Field.get_ref<const std::string&>(), Native))
		{
			// DecodeHex may have stored some bytes before it met a bad digit.
			Native.clear();
			SetError(TEXT("its native data is not a string of hex digit pairs"));
		}
	}
}

// Each pair of digits gives one byte: "1f" is 1 * 16 + 15 = 31. Upper case is accepted too, though
// Finish writes lower case.
bool FObjectDocumentArchive::DecodeHex(const std::string& Hex, std::vector<uint8>& OutBytes)
{
	auto Digit = [](char C) -> int
	{
		if (C >= '0' && C <= '9')
			return C - '0';
		if (C >= 'a' && C <= 'f')
			return C - 'a' + 10;
		if (C >= 'A' && C <= 'F')
			return C - 'A' + 10;
		return -1;
	};
	if (Hex.size() % 2 != 0)
		return false;
	OutBytes.reserve(Hex.size() / 2);
	for (size_t I = 0; I < Hex.size(); I += 2)
	{
		const int High = Digit(Hex[I]);
		const int Low = Digit(Hex[I + 1]);
		if (High < 0 || Low < 0)
			return false;
		OutBytes.push_back(uint8(High * 16 + Low));
	}
	return true;
}

void FObjectDocumentArchive::SetError(const FString& Reason)
{
	FArchive::SetError();
	// Keeps the first reason, since later errors are often consequences of it.
	if (ErrorMessage.IsEmpty())
		ErrorMessage = Reason;
}

void FObjectDocumentArchive::Finish()
{
	if (IsSaving() && !Native.empty())
	{
		static const char* Digits = "0123456789abcdef";
		std::string Hex;
		for (uint8 B : Native)
		{
			// The high half goes first, as DecodeHex expects: 167 gives 10 and 7, written "a7".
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
	// Comparing with the bytes left avoids an overflow in Offset + Num. With 10 bytes and Offset
	// 8, a Num of 4 exceeds the remaining 2.
	if (Num < 0 || Num > int64(Native.size()) - Offset)
	{
		// An object stored without native data (written by hand, or before its class wrote any) reads zeros;
		// native data that is there but ends early is damaged.
		if (bHasNative || Num < 0)
			SetError(TEXT("its native data ends early"));
		if (Num > 0)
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
	Ctx.bFindReferencesOnly = bFindReferencesOnly;
	const auto Name = Doc.find("Name");
	// Prefers the object's own name from the document and falls back to the struct's name.
	Ctx.Where = Name != Doc.end() && Name->is_string() ? FString(Name->get_ref<const std::string&>().c_str()) : Struct->GetName();
	if (IsSaving())
	{
		const bool bDelta = Defaults && DefaultsStruct && Struct->IsChildOf(DefaultsStruct) && !IsTransacting();
		Doc["Properties"] = UE::PropertyDocument::WriteStruct(Struct, Data, bDelta ? Defaults : nullptr, Ctx);
	}
	else if (Doc.contains("Properties"))
	{
		UE::PropertyDocument::ReadStruct(Struct, Data, Doc["Properties"], Ctx);
		if (!Ctx.Error.IsEmpty())
			SetError(Ctx.Error);
	}
	// True tells UStruct::SerializeTaggedProperties that the properties are dealt with, so it does
	// not also send them as text through Serialize. A document without "Properties" leaves Data as
	// it was.
	return true;
}
