/*
 * Loads archive data by copying from a byte array at an advancing offset.
 */
#include "Serialization/MemoryReader.h"

#include <algorithm>
#include <cstring>

FMemoryReader::FMemoryReader(const TArray<uint8>& InBytes, bool bInIsPersistent) : Bytes(InBytes)
{
	bIsLoading = true;
	bIsPersistent = bInIsPersistent;
}

void FMemoryReader::Serialize(void* Data, int64 Num)
{
	// On failure the destination is zeroed and the offset stays put.
	if (Num < 0 || Offset + Num > Bytes.Num())
	{
		SetError();
		std::memset(Data, 0, size_t(std::max<int64>(Num, 0)));
		return;
	}
	std::memcpy(Data, Bytes.GetData() + Offset, size_t(Num));
	Offset += Num;
}
