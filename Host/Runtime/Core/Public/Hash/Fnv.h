// 64-bit FNV-1a: for each byte, xor it into the hash, then multiply by the FNV prime (mod 2^64). The start value
// is the caller's choice; FNV's standard offset basis is the default.
#pragma once

#include "HAL/Platform.h"

class FFnv1a64
{
public:
	static constexpr uint64 OffsetBasis = 0xcbf29ce484222325ull;
	static constexpr uint64 Prime = 0x100000001b3ull;

	explicit constexpr FFnv1a64(uint64 InStart = OffsetBasis) : Hash(InStart) {}

	constexpr void Update(const void* Data, SIZE_T Size)
	{
		const uint8* Bytes = static_cast<const uint8*>(Data);
		for (SIZE_T Index = 0; Index < Size; ++Index)
		{
			Hash = (Hash ^ Bytes[Index]) * Prime;
		}
	}
	// The bytes of Value as they lie in memory (little-endian on every supported platform).
	template <typename T> void UpdateValue(const T& Value) { Update(&Value, sizeof(T)); }

	constexpr uint64 GetHash() const { return Hash; }

private:
	uint64 Hash;
};
