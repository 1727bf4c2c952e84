// The engine allocator. Every block is at least 16-byte aligned; Free accepts null.
#pragma once

#include "HAL/Platform.h"

#include <cstring>

// Declares the allocation calls and wraps the C byte routines inline, with a zero Count handled
// before the library is reached. An omitted alignment is passed as 0.
enum
{
	DEFAULT_ALIGNMENT = 0,
	MIN_ALIGNMENT = 16
};

struct CORE_API FMemory
{
	static void* Malloc(SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
	static void* Realloc(void* Original, SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
	static void Free(void* Original);
	static SIZE_T GetAllocSize(void* Original);

	// The Count test lets an empty buffer pass null pointers, which std::memcpy does not allow
	// even for zero bytes.
	static FORCEINLINE void* Memcpy(void* Dest, const void* Src, SIZE_T Count) { return Count ? std::memcpy(Dest, Src, Count) : Dest; }
	static FORCEINLINE void* Memmove(void* Dest, const void* Src, SIZE_T Count) { return Count ? std::memmove(Dest, Src, Count) : Dest; }
	static FORCEINLINE void* Memset(void* Dest, uint8 Char, SIZE_T Count) { return Count ? std::memset(Dest, Char, Count) : Dest; }
	static FORCEINLINE void* Memzero(void* Dest, SIZE_T Count) { return Memset(Dest, 0, Count); }
	static FORCEINLINE int32 Memcmp(const void* A, const void* B, SIZE_T Count) { return Count ? std::memcmp(A, B, Count) : 0; }
	// Given a pointer alone, this overload clears the pointer variable, not the object it points
	// to.
	template <typename T>
	static FORCEINLINE void Memzero(T& Value)
	{
		Memzero(&Value, sizeof(T));
	}
};
