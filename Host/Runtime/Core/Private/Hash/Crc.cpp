#include "Misc/Crc.h"

#include "Misc/AssertionMacros.h"

#include <array>
#include <cstring>

namespace
{
// Slicing-by-4 tables: Tables[0] is the classic byte table, Tables[k] advances a byte k further positions.
using FCrcTables = std::array<std::array<uint32, 256>, 4>;

constexpr FCrcTables MakeTables()
{
	FCrcTables Tables{};
	for (uint32 Byte = 0; Byte < 256; ++Byte)
	{
		uint32 Crc = Byte;
		for (int32 Bit = 0; Bit < 8; ++Bit)
		{
			Crc = (Crc >> 1) ^ ((Crc & 1) ? 0xEDB88320u : 0u);
		}
		Tables[0][Byte] = Crc;
	}
	for (uint32 Byte = 0; Byte < 256; ++Byte)
	{
		for (int32 Slice = 1; Slice < 4; ++Slice)
		{
			const uint32 Previous = Tables[Slice - 1][Byte];
			Tables[Slice][Byte] = (Previous >> 8) ^ Tables[0][Previous & 0xFF];
		}
	}
	return Tables;
}

constexpr FCrcTables CrcTables = MakeTables();
} // namespace

uint32 FCrc::MemCrc32(const void* InData, int32 Length, uint32 CRC)
{
	check(Length >= 0 && (InData || Length == 0));
	const uint8* Data = static_cast<const uint8*>(InData);
	CRC = ~CRC;
	for (; Length >= 4; Length -= 4, Data += 4)
	{
		uint32 Word;
		std::memcpy(&Word, Data, 4);
		// Host byte order is little-endian, so the first byte sits in the low bits.
		CRC ^= Word;
		CRC = CrcTables[3][CRC & 0xFF] ^ CrcTables[2][(CRC >> 8) & 0xFF] ^ CrcTables[1][(CRC >> 16) & 0xFF] ^
			  CrcTables[0][CRC >> 24];
	}
	for (; Length > 0; --Length, ++Data)
	{
		CRC = (CRC >> 8) ^ CrcTables[0][(CRC ^ *Data) & 0xFF];
	}
	return ~CRC;
}
