/*
 * Turns engine values into bytes and back, with the same operators serving both directions. Names,
 * texts and object references are first reduced to an FString, which becomes a length and its
 * characters and ends in the archive's Serialize. FMemoryWriter and FMemoryReader supply that step
 * over a byte array, moving Offset as they go. A failed read sets the archive's error, so callers
 * test IsError after reading rather than after each value.
 */
#include "Serialization/Archive.h"

#include "PropertyDocument.h"
#include "Serialization/MemoryWriter.h"
#include "UObject/UObjectGlobals.h"

#include <cstring>

FArchive& FArchive::operator<<(bool& V)
{
	// Stored as a full 32-bit word; on loading, any nonzero word counts as true.
	uint32 Word = V ? 1 : 0;
	*this << Word;
	V = Word != 0;
	return *this;
}

FArchive& FArchive::operator<<(FString& String)
{
	// When loading, this initial value is overwritten by the stored length.
	int32 Len = String.Len();
	*this << Len;
	if (IsLoading())
	{
		// Rejects a damaged length before the buffer is allocated. With 10 bytes in total and 4
		// already read, a Len of 7 exceeds the 6 left and fails. A TotalSize of 0 skips the upper
		// check.
		if (Len < 0 || (TotalSize() > 0 && Len > TotalSize() - Tell()))
		{
			SetError();
			String.Empty();
			return *this;
		}
		std::string Bytes(size_t(Len), '\0');
		Serialize(Bytes.data(), Len);
		String = FString(Bytes.c_str());
	}
	else
		Serialize(const_cast<TCHAR*>(*String), Len);
	return *this;
}

FArchive& FArchive::operator<<(FName& Name)
{
	// Stored as text because a table index means nothing in another run.
	FString Text = Name.ToString();
	*this << Text;
	if (IsLoading())
		Name = FName(*Text);
	return *this;
}

FArchive& FArchive::operator<<(FText& Text)
{
	FString String = Text.ToString();
	*this << String;
	if (IsLoading())
		Text = FText::FromString(String);
	return *this;
}

// Byte archives store an object reference as its path.
FArchive& FArchive::operator<<(UObject*& Object)
{
	FString Path = Object ? Object->GetPathName() : FString();
	*this << Path;
	if (IsLoading())
		Object = Path.IsEmpty() ? nullptr : StaticFindObject(nullptr, nullptr, *Path);
	return *this;
}

FMemoryWriter::FMemoryWriter(TArray<uint8>& InBytes, bool bInIsPersistent) : Bytes(InBytes)
{
	bIsSaving = true;
	bIsPersistent = bInIsPersistent;
}

void FMemoryWriter::Serialize(void* Data, int64 Num)
{
	if (Offset + Num > Bytes.Num())
		Bytes.SetNum(int32(Offset + Num));
	std::memcpy(Bytes.GetData() + Offset, Data, size_t(Num));
	Offset += Num;
}

FMemoryReader::FMemoryReader(const TArray<uint8>& InBytes, bool bInIsPersistent) : Bytes(InBytes)
{
	bIsLoading = true;
	bIsPersistent = bInIsPersistent;
}

void FMemoryReader::Serialize(void* Data, int64 Num)
{
	// A failed read fills Data with zeros and leaves Offset alone, so the caller never continues
	// with uninitialized values.
	if (Num < 0 || Offset + Num > Bytes.Num())
	{
		SetError();
		std::memset(Data, 0, size_t(std::max<int64>(Num, 0)));
		return;
	}
	std::memcpy(Data, Bytes.GetData() + Offset, size_t(Num));
	Offset += Num;
}

void UStruct::SerializeTaggedProperties(FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct, const uint8* Defaults) const
{
	if (Ar.SerializeTaggedPropertiesDocument(this, Data, DefaultsStruct, Defaults))
		return;
	// Byte archives carry the document as text.
	UE::PropertyDocument::FContext Ctx;
	Ctx.bPersistent = Ar.IsPersistent();
	Ctx.Where = GetName();
	// Defaults belong to DefaultsStruct, so they are passed on only if this struct is that one or
	// derives from it. A transacting archive writes without them.
	const bool bDelta = Defaults && DefaultsStruct && IsChildOf(DefaultsStruct) && !Ar.IsTransacting();
	FString Text;
	if (Ar.IsSaving())
		Text = FString(UE::PropertyDocument::WriteStruct(this, Data, bDelta ? Defaults : nullptr, Ctx).dump().c_str());
	Ar << Text;
	if (Ar.IsLoading() && !Ar.IsError())
	{
		// The last argument turns exceptions off: malformed text gives a discarded value, which
		// becomes an archive error.
		const nlohmann::json Doc = nlohmann::json::parse(std::string(*Text), nullptr, false);
		if (Doc.is_discarded())
			Ar.SetError();
		else
			UE::PropertyDocument::ReadStruct(this, Data, Doc, Ctx);
	}
}
