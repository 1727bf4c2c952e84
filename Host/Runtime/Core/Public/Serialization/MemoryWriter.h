// FMemoryWriter: an FArchive that writes into a byte array in memory, growing it as needed.
#pragma once

#include "Serialization/Archive.h"

class CORE_API FMemoryWriter : public FArchive
{
public:
	explicit FMemoryWriter(TArray<uint8>& InBytes, bool bInIsPersistent = false);
	void Serialize(void* Data, int64 Num) override;
	int64 Tell() const override { return Offset; }
	int64 TotalSize() const override { return Bytes.Num(); }

private:
	TArray<uint8>& Bytes;
	int64 Offset = 0;
};
