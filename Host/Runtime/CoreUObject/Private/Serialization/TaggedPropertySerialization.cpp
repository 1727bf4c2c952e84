// UStruct::SerializeTaggedProperties: reflected properties through an archive, as a property document (in binary form
// for undo snapshots).
#include "UObject/Class.h"

#include "PropertyDocument.h"
#include "Serialization/Archive.h"

#include <vector>

namespace
{
// The bytes of the document's large plain arrays, after the document text: a count, then the bytes. Undo snapshots of
// a mesh hold megabytes of mesh description, which as JSON numbers would cost far more than the copy.
bool SerializeBulk(FArchive& Ar, UE::PropertyDocument::FBulkBytes& Bulk)
{
	int64 Size = int64(Bulk.size());
	Ar << Size;
	if (Ar.IsLoading())
	{
		if (Ar.IsError() || Size < 0 || (Ar.TotalSize() > 0 && Size > Ar.TotalSize() - Ar.Tell()))
		{
			Ar.SetError();
			return false;
		}
		Bulk.resize(size_t(Size));
	}
	if (Size > 0)
		Ar.Serialize(Bulk.data(), Size);
	return !Ar.IsError();
}
} // namespace

void UStruct::SerializeTaggedProperties(FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct, const uint8* Defaults) const
{
	if (Ar.SerializeTaggedPropertiesDocument(this, Data, DefaultsStruct, Defaults))
		return;
	// Undo snapshots are read back by this process into the same types: the binary form, which copies large plain
	// arrays instead of formatting them.
	if (Ar.IsTransacting())
	{
		SerializeBin(Ar, Data);
		return;
	}
	// Byte archives carry the document as text, followed by its bulk bytes.
	UE::PropertyDocument::FBulkBytes Bulk;
	UE::PropertyDocument::FContext Ctx;
	Ctx.bPersistent = Ar.IsPersistent();
	Ctx.Where = GetName();
	Ctx.Bulk = &Bulk;
	const bool bDelta = Defaults && DefaultsStruct && IsChildOf(DefaultsStruct) && !Ar.IsTransacting();
	FString Text;
	if (Ar.IsSaving())
		Text = FString(UE::PropertyDocument::WriteStruct(this, Data, bDelta ? Defaults : nullptr, Ctx).dump().c_str());
	Ar << Text;
	if (!SerializeBulk(Ar, Bulk) || !Ar.IsLoading())
		return;
	const nlohmann::json Doc = nlohmann::json::parse(std::string(*Text), nullptr, false);
	if (Doc.is_discarded())
	{
		Ar.SetError();
		return;
	}
	UE::PropertyDocument::ReadStruct(this, Data, Doc, Ctx);
	if (!Ctx.Error.IsEmpty())
		Ar.SetError();
}
