// Interlocked operations on plain integers and pointers; every operation is sequentially consistent.
#pragma once

#include "HAL/Platform.h"

#include <type_traits>

// Wraps the compiler's __atomic builtins so that threads can share plain variables without a lock.
// The functions hold no state: each acts once on the address passed in, which must be valid and is
// not checked. Read-modify-write calls hand back a value from that same atomic step, so callers
// should use it rather than read the variable again.
struct FPlatformAtomics
{
	// Each returns the new value (Increment/Decrement) or the previous value (all others), as in the engine.
	template <typename T> static FORCEINLINE T InterlockedIncrement(volatile T* Value)
	{
		// Rejects pointers, which the builtin would advance by one byte instead of one element.
		static_assert(std::is_integral_v<T>);
		return __atomic_add_fetch(Value, 1, __ATOMIC_SEQ_CST);
	}
	template <typename T> static FORCEINLINE T InterlockedDecrement(volatile T* Value)
	{
		static_assert(std::is_integral_v<T>);
		return __atomic_sub_fetch(Value, 1, __ATOMIC_SEQ_CST);
	}
	template <typename T> static FORCEINLINE T InterlockedAdd(volatile T* Value, T Amount)
	{
		static_assert(std::is_integral_v<T>);
		// Adding 5 to 10 stores 15 and returns 10.
		return __atomic_fetch_add(Value, Amount, __ATOMIC_SEQ_CST);
	}
	template <typename T> static FORCEINLINE T InterlockedExchange(volatile T* Value, T Exchange)
	{
		return __atomic_exchange_n(Value, Exchange, __ATOMIC_SEQ_CST);
	}
	template <typename T> static FORCEINLINE T InterlockedCompareExchange(volatile T* Dest, T Exchange, T Comparand)
	{
		// On a mismatch the builtin copies the value found into the local Comparand; on a match
		// Comparand already equals it. With 5 stored, Comparand 3 changes nothing and returns 5.
		// The false asks for the strong form, which cannot fail spuriously and so look like a
		// success.
		__atomic_compare_exchange_n(Dest, &Comparand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
		return Comparand;
	}
	template <typename T> static FORCEINLINE T InterlockedAnd(volatile T* Value, T AndValue)
	{
		return __atomic_fetch_and(Value, AndValue, __ATOMIC_SEQ_CST);
	}
	template <typename T> static FORCEINLINE T InterlockedOr(volatile T* Value, T OrValue)
	{
		return __atomic_fetch_or(Value, OrValue, __ATOMIC_SEQ_CST);
	}
	template <typename T> static FORCEINLINE T InterlockedXor(volatile T* Value, T XorValue)
	{
		return __atomic_fetch_xor(Value, XorValue, __ATOMIC_SEQ_CST);
	}
	static FORCEINLINE void* InterlockedExchangePtr(void* volatile* Dest, void* Exchange)
	{
		return __atomic_exchange_n(Dest, Exchange, __ATOMIC_SEQ_CST);
	}
	static FORCEINLINE void* InterlockedCompareExchangePointer(void* volatile* Dest, void* Exchange, void* Comparand)
	{
		// Compares the addresses themselves, not what they point to; the exchange happened exactly
		// when the result equals the Comparand passed in.
		__atomic_compare_exchange_n(Dest, &Comparand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
		return Comparand;
	}
	template <typename T> static FORCEINLINE T AtomicRead(volatile const T* Src)
	{
		return __atomic_load_n(Src, __ATOMIC_SEQ_CST);
	}
	template <typename T> static FORCEINLINE void AtomicStore(volatile T* Dest, T Value)
	{
		__atomic_store_n(Dest, Value, __ATOMIC_SEQ_CST);
	}
};
