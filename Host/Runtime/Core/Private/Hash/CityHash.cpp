/*
 * Hashes byte buffers to 64 bits, with the seed setting the starting state; the unseeded and
 * 32-bit forms both go through CityHash64WithSeed. Words are read in host byte order.
 */
#include "Hash/CityHash.h"

#include <cstring>

namespace
{
constexpr uint64 MulA = 0x9E3779B97F4A7C15ull;
constexpr uint64 MulB = 0xC2B2AE3D27D4EB4Full;

// The splitmix64 finalizer: every input bit affects every output bit.
constexpr uint64 Avalanche(uint64 Value)
{
	Value ^= Value >> 30;
	Value *= 0xBF58476D1CE4E5B9ull;
	Value ^= Value >> 27;
	Value *= 0x94D049BB133111EBull;
	Value ^= Value >> 31;
	return Value;
}

constexpr uint64 RotateLeft(uint64 Value, int Shift)
{
	return (Value << Shift) | (Value >> (64 - Shift));
}
} // namespace

uint64 CityHash64WithSeed(const char* Buffer, uint32 Length, uint64 Seed)
{
	// Word-at-a-time multiply-rotate over 8-byte lanes, the tail zero-padded, the length folded in last.
	uint64 Hash = Avalanche(Seed ^ MulA);
	uint32 Offset = 0;
	for (; Offset + 8 <= Length; Offset += 8)
	{
		uint64 Word;
		// memcpy because Buffer need not be 8-byte aligned.
		std::memcpy(&Word, Buffer + Offset, 8);
		Hash = RotateLeft(Hash ^ (Word * MulB), 31) * MulA;
	}
	if (Offset < Length)
	{
		uint64 Word = 0;
		std::memcpy(&Word, Buffer + Offset, Length - Offset);
		Hash = RotateLeft(Hash ^ (Word * MulB), 31) * MulA;
	}
	// Zero padding makes "a" and "a\0" the same word; the length, 1 or 2, tells them apart.
	return Avalanche(Hash ^ Length);
}

uint64 CityHash64(const char* Buffer, uint32 Length)
{
	return CityHash64WithSeed(Buffer, Length, 0);
}

uint32 CityHash32(const char* Buffer, uint32 Length)
{
	const uint64 Hash = CityHash64(Buffer, Length);
	// Folds the high half into the low one so both contribute.
	return static_cast<uint32>(Hash ^ (Hash >> 32));
}
