// The default ordering predicates of sorting and heaps.
#pragma once

#include "HAL/Platform.h"

// Comparators used as the default predicates of Sort and the heap functions.
template <typename T = void> struct TLess
{
	FORCEINLINE constexpr bool operator()(const T& A, const T& B) const { return A < B; }
};

template <> struct TLess<void>
{
	template <typename T, typename U> FORCEINLINE constexpr bool operator()(T&& A, U&& B) const
	{
		return static_cast<T&&>(A) < static_cast<U&&>(B);
	}
};

template <typename T = void> struct TGreater
{
	FORCEINLINE constexpr bool operator()(const T& A, const T& B) const { return B < A; }
};

template <> struct TGreater<void>
{
	template <typename T, typename U> FORCEINLINE constexpr bool operator()(T&& A, U&& B) const
	{
		return static_cast<U&&>(B) < static_cast<T&&>(A);
	}
};
