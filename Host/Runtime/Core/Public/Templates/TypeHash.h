// GetTypeHash for the built-in types and the hash combiners. Hash values are stable within one build and are not
// persisted; containers rely only on equal keys hashing equally. Types of other modules add GetTypeHash overloads
// beside their declarations (found by argument-dependent lookup).
#pragma once

#include "HAL/Platform.h"

#include <bit>
#include <type_traits>

// Bob Jenkins' 96-bit mix reduced to two inputs: good avalanche, order dependent.
FORCEINLINE constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9;
	A += B;
	// clang-format off
	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);
	// clang-format on
	return C;
}

// Cheaper combiner (the golden-ratio shift-add form); fine where the inputs are already well mixed.
FORCEINLINE constexpr uint32 HashCombineFast(uint32 A, uint32 B)
{
	return A ^ (B + 0x9e3779b9 + (A << 6) + (A >> 2));
}

template <typename T>
requires(std::is_integral_v<T> && sizeof(T) <= 4) FORCEINLINE constexpr uint32 GetTypeHash(T Value)
{
	return static_cast<uint32>(Value);
}

template <typename T>
requires(std::is_integral_v<T> && sizeof(T) == 8) FORCEINLINE constexpr uint32 GetTypeHash(T Value)
{
	const uint64 Bits = static_cast<uint64>(Value);
	return static_cast<uint32>(Bits) + static_cast<uint32>(Bits >> 32) * 23;
}

template <typename T>
requires std::is_enum_v<T> FORCEINLINE constexpr uint32 GetTypeHash(T Value)
{
	return GetTypeHash(static_cast<std::underlying_type_t<T>>(Value));
}

FORCEINLINE uint32 GetTypeHash(float Value)
{
	return std::bit_cast<uint32>(Value);
}

FORCEINLINE uint32 GetTypeHash(double Value)
{
	return GetTypeHash(std::bit_cast<uint64>(Value));
}

// Pointer hash: drops the alignment bits, then applies the MurmurHash3 finalizer so nearby addresses spread.
FORCEINLINE uint32 PointerHash(const void* Key)
{
	const UPTRINT Bits = reinterpret_cast<UPTRINT>(Key) >> 4;
	uint32 Hash = GetTypeHash(Bits);
	Hash ^= Hash >> 16;
	Hash *= 0x85ebca6bu;
	Hash ^= Hash >> 13;
	Hash *= 0xc2b2ae35u;
	Hash ^= Hash >> 16;
	return Hash;
}

FORCEINLINE uint32 PointerHash(const void* Key, uint32 C)
{
	return HashCombineFast(PointerHash(Key), C);
}

template <typename T> FORCEINLINE uint32 GetTypeHash(T* Value)
{
	return PointerHash(Value);
}

FORCEINLINE uint32 GetTypeHash(std::nullptr_t)
{
	return PointerHash(nullptr);
}
