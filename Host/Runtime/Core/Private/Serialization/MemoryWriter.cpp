#include "Serialization/MemoryWriter.h"

#include <cstring>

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
