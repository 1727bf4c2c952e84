// CRC-32 checksums.
#pragma once

#include "HAL/Platform.h"

struct CORE_API FCrc
{
	// The standard reflected CRC-32 (polynomial 0xEDB88320, as zlib's crc32): "123456789" gives 0xCBF43926.
	// CRC is the result over the preceding bytes, so a buffer may be checksummed in pieces; 0 starts afresh.
	static uint32 MemCrc32(const void* Data, int32 Length, uint32 CRC = 0);
};
