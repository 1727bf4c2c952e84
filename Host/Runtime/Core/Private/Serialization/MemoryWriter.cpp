#include "Serialization/MemoryWriter.h"

#include <cstring>
#include <limits>

FMemoryWriter::FMemoryWriter(TArray<uint8>& InBytes, bool bInIsPersistent) : Bytes(InBytes)
{
	bIsSaving = true;
	bIsPersistent = bInIsPersistent;
}

void FMemoryWriter::Serialize(void* Data, int64 Num)
{
	// A byte array holds at most 2^31 - 1 bytes; what does not fit is an error, never a wrapped size.
	if (IsError() || Num < 0 || Num > int64(std::numeric_limits<int32>::max()) - Offset)
	{
		SetError();
		return;
	}
	if (Offset + Num > Bytes.Num())
		Bytes.SetNumUninitialized(int32(Offset + Num), EAllowShrinking::No);
	std::memcpy(Bytes.GetData() + Offset, Data, size_t(Num));
	Offset += Num;
}
