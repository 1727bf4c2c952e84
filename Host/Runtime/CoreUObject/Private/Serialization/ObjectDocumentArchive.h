// The archive of one object inside a document (a package file or an undo snapshot): tagged properties go to
// Doc["Properties"], bytes a custom Serialize writes go to Doc["Native"] (hex), object references to paths.
#pragma once

#include "PropertyDocument.h"
#include "Serialization/Archive.h"

class FObjectDocumentArchive : public FArchive
{
public:
	FObjectDocumentArchive(nlohmann::json& InDoc, bool bLoading, bool bPersistent, bool bTransacting, std::vector<uint8>* InBulk);
	// Writes the collected native bytes into the document (saving only).
	void Finish();

	void Serialize(void* Data, int64 Num) override;
	int64 Tell() const override { return Offset; }
	int64 TotalSize() const override { return int64(Native.size()); }
	bool SerializeTaggedPropertiesDocument(const UStruct* Struct, uint8* Data, const UStruct* DefaultsStruct,
										   const uint8* Defaults) override;

private:
	nlohmann::json& Doc;
	std::vector<uint8>* Bulk;
	std::vector<uint8> Native;
	int64 Offset = 0;
};
