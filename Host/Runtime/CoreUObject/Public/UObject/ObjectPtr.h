// TObjectPtr<T>: a strong reflected reference to an object; one pointer wide, convertible to and from T*.
#pragma once

#include "CoreTypes.h"
#include <cstddef>
#include <type_traits>

// Wraps one raw pointer that starts as null and hands it out unchanged, so wrapped and plain
// pointers can be mixed; neither dereference operator tests for null.
template <typename T> class TObjectPtr
{
public:
	using ElementType = T;
	TObjectPtr() = default;
	TObjectPtr(std::nullptr_t) {}
	TObjectPtr(T* InPtr) : Ptr(InPtr) {}
	// Takes part only where U* converts to T*, so a derived reference becomes a base one and
	// unrelated types do not compile.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr(const TObjectPtr<U>& Other) : Ptr(Other.Get())
	{
	}

	T* Get() const { return Ptr; }
	operator T*() const { return Ptr; }
	T* operator->() const { return Ptr; }
	T& operator*() const { return *Ptr; }
	explicit operator bool() const { return Ptr != nullptr; }
	TObjectPtr& operator=(T* InPtr)
	{
		Ptr = InPtr;
		return *this;
	}
	friend bool operator==(const TObjectPtr& A, const TObjectPtr& B) { return A.Ptr == B.Ptr; }
	friend bool operator==(const TObjectPtr& A, const T* B) { return A.Ptr == B; }
	friend bool operator==(const TObjectPtr& A, std::nullptr_t) { return A.Ptr == nullptr; }
	// Drops the low four bits, so address 0x1230 hashes to 0x123; equal pointers give equal
	// hashes.
	friend uint32 GetTypeHash(const TObjectPtr& P) { return uint32(reinterpret_cast<UPTRINT>(P.Ptr) >> 4); }

private:
	T* Ptr = nullptr;
};

template <typename T> T* ToRawPtr(const TObjectPtr<T>& Ptr)
{
	return Ptr.Get();
}
template <typename T> T* ToRawPtr(T* Ptr)
{
	return Ptr;
}
