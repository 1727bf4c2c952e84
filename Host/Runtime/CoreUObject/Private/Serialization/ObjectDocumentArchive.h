// The archive of one object inside a document (a package file or an undo snapshot): tagged properties go to
// Doc["Properties"], bytes a custom Serialize writes go to Doc["Native"] (hex), object references to paths.
#pragma once

#include "PropertyDocument.h"
#include "Serialization/Archive.h"

class FObjectDocumentArchive : public FArchive
{
public:
	FObjectDocumentArchive(nlohmann::json& InDoc, bool bLoading, bool bPersistent, bool bTransacting,
						   UE::PropertyDocument::FBulkBytes* InBulk);
	// Writes the collected native bytes into the document (saving only).
	void Finish();
	// Loading only: object references are looked up and never loaded (see UE::PropertyDocument::FContext).
	void SetFindReferencesOnly(bool bValue) { bFindReferencesOnly = bValue; }
	// Why IsError() is set, when this archive knows (damaged native data or bulk references); empty otherwise.
	const FString& GetErrorMessage() const { return ErrorMessage; }

	using FArchive::SetError;
	void Serialize(void* Data, int64 Num) override;
	int64 Tell() const override { return Offset; }
	int64 TotalSize() const override { return int64(Native.size()); }
	bool SerializeTaggedPropertiesDocument(const UStruct* Struct, uint8* Data, const UStruct* DefaultsStruct,
										   const uint8* Defaults) override;

private:
	static bool DecodeHex(const std::string& Hex, std::vector<uint8>& OutBytes);
	void SetError(const FString& Reason);

	nlohmann::json& Doc;
	UE::PropertyDocument::FBulkBytes* Bulk;
	std::vector<uint8> Native;
	int64 Offset = 0;
	bool bFindReferencesOnly = false;
	bool bHasNative = false;
	FString ErrorMessage;
};
