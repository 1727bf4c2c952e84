// UStruct::SerializeTaggedProperties: reflected properties through an archive, as a property document.
#include "UObject/Class.h"

#include "PropertyDocument.h"
#include "Serialization/Archive.h"

void UStruct::SerializeTaggedProperties(FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct, const uint8* Defaults) const
{
	if (Ar.SerializeTaggedPropertiesDocument(this, Data, DefaultsStruct, Defaults))
		return;
	// Byte archives carry the document as text.
	UE::PropertyDocument::FContext Ctx;
	Ctx.bPersistent = Ar.IsPersistent();
	Ctx.Where = GetName();
	const bool bDelta = Defaults && DefaultsStruct && IsChildOf(DefaultsStruct) && !Ar.IsTransacting();
	FString Text;
	if (Ar.IsSaving())
		Text = FString(UE::PropertyDocument::WriteStruct(this, Data, bDelta ? Defaults : nullptr, Ctx).dump().c_str());
	Ar << Text;
	if (Ar.IsLoading() && !Ar.IsError())
	{
		const nlohmann::json Doc = nlohmann::json::parse(std::string(*Text), nullptr, false);
		if (Doc.is_discarded())
			Ar.SetError();
		else
			UE::PropertyDocument::ReadStruct(this, Data, Doc, Ctx);
	}
}
