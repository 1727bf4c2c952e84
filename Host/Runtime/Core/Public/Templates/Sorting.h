// Helpers shared by the sorting functions of the containers.
#pragma once

#include "Templates/Less.h"

#include <type_traits>

// Wraps a predicate so that pointer arguments are compared by what they point to, as the engine's Sort and heap
// functions do for arrays of pointers.
template <typename PredicateType> struct TDereferenceWrapper
{
	const PredicateType& Predicate;

	template <typename T> static FORCEINLINE decltype(auto) Deref(T&& Value)
	{
		if constexpr (std::is_pointer_v<std::remove_cvref_t<T>>)
		{
			return *Value;
		}
		else
		{
			return static_cast<T&&>(Value);
		}
	}

	template <typename T, typename U> FORCEINLINE bool operator()(T&& A, U&& B) const
	{
		return Predicate(Deref(static_cast<T&&>(A)), Deref(static_cast<U&&>(B)));
	}
};
