// FMemoryReader: an FArchive that reads from a byte array in memory. Reading past the end sets the error flag and
// zero-fills.
#pragma once

#include "Serialization/Archive.h"

class CORE_API FMemoryReader : public FArchive
{
public:
	explicit FMemoryReader(const TArray<uint8>& InBytes, bool bInIsPersistent = false);
	void Serialize(void* Data, int64 Num) override;
	int64 Tell() const override { return Offset; }
	int64 TotalSize() const override { return Bytes.Num(); }

private:
	const TArray<uint8>& Bytes;
	int64 Offset = 0;
};
