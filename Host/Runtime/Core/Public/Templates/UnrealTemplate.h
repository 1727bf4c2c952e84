// Move, forward, swap and friends under the engine's names.
#pragma once

#include "HAL/Platform.h"

#include <type_traits>
#include <utility>

// Casts to an rvalue; refuses const arguments, where std::move would silently copy.
template <typename T> FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTemp(T&& Obj) noexcept
{
	static_assert(!std::is_const_v<std::remove_reference_t<T>>, "MoveTemp called on a const object");
	static_assert(std::is_lvalue_reference_v<T>, "MoveTemp called on an rvalue");
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

// MoveTemp that accepts anything; a const object is copied.
template <typename T> FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTempIfPossible(T&& Obj) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

template <typename T> FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T> FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>&& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T> FORCEINLINE constexpr void Swap(T& A, T& B) noexcept(std::is_nothrow_move_constructible_v<T>)
{
	T Temp = static_cast<T&&>(A);
	A = static_cast<T&&>(B);
	B = static_cast<T&&>(Temp);
}

// Assigns NewValue to Value and returns the old value.
template <typename T, typename U = T> FORCEINLINE constexpr T Exchange(T& Value, U&& NewValue)
{
	T Old = static_cast<T&&>(Value);
	Value = static_cast<U&&>(NewValue);
	return Old;
}

// Copies its argument into a temporary.
template <typename T> FORCEINLINE constexpr std::decay_t<T> CopyTemp(T&& Value)
{
	return std::decay_t<T>(static_cast<T&&>(Value));
}

template <typename T> FORCEINLINE constexpr const T& AsConst(T& Ref) noexcept
{
	return Ref;
}

// Number of elements of a C array; fails to compile for pointers.
template <typename T, SIZE_T N> char (&UE_ArrayCountHelper(const T (&)[N]))[N + 1];
#define UE_ARRAY_COUNT(Array) (sizeof(UE_ArrayCountHelper(Array)) - 1)

#define UE_NONCOPYABLE(Type)                                                                                                     \
	Type(const Type&) = delete;                                                                                                  \
	Type& operator=(const Type&) = delete;

// Base class that forbids copying.
class FNoncopyable
{
protected:
	FNoncopyable() = default;
	~FNoncopyable() = default;

private:
	FNoncopyable(const FNoncopyable&) = delete;
	FNoncopyable& operator=(const FNoncopyable&) = delete;
};

// Sets a variable for the lifetime of the guard and restores the old value after.
template <typename T> class TGuardValue : private FNoncopyable
{
public:
	TGuardValue(T& InReference, const T& NewValue) : Reference(InReference), OldValue(InReference) { Reference = NewValue; }
	~TGuardValue() { Reference = OldValue; }
	const T& GetOriginalValue() const { return OldValue; }

private:
	T& Reference;
	T OldValue;
};
