// TWeakObjectPtr<T>: the typed FWeakObjectPtr.
#pragma once

#include "UObject/WeakObjectPtr.h"
#include "UObject/ObjectPtr.h"

// Typed front for FWeakObjectPtr, inherited privately so its untyped interface stays hidden except
// for the names re-exported by using. Construction and assignment hand the address to the base,
// which keeps slot and serial number, and access resolves them again through Get. The casts
// reinterpret the address, so T's UObject part must sit at the start of the object.
template <typename T> class TWeakObjectPtr : private FWeakObjectPtr
{
public:
	using ElementType = T;
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	TWeakObjectPtr(const T* Object) : FWeakObjectPtr(reinterpret_cast<const UObject*>(Object)) {}
	TWeakObjectPtr(const TObjectPtr<T>& Object) : TWeakObjectPtr(Object.Get()) {}
	// Copies slot and serial without resolving them, so a stale pointer stays stale.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : FWeakObjectPtr(Other.GetWeakPtr())
	{
	}
	TWeakObjectPtr& operator=(const T* Object)
	{
		FWeakObjectPtr::operator=(reinterpret_cast<const UObject*>(Object));
		return *this;
	}
	TWeakObjectPtr& operator=(const TObjectPtr<T>& Object) { return *this = Object.Get(); }
	T* Get(bool bEvenIfGarbage = false) const { return reinterpret_cast<T*>(FWeakObjectPtr::Get(bEvenIfGarbage)); }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return Get() != nullptr; }
	using FWeakObjectPtr::IsExplicitlyNull;
	using FWeakObjectPtr::IsStale;
	using FWeakObjectPtr::IsValid;
	using FWeakObjectPtr::Reset;
	bool operator==(const TWeakObjectPtr& Other) const { return GetWeakPtr() == Other.GetWeakPtr(); }
	bool operator!=(const TWeakObjectPtr& Other) const { return !(*this == Other); }
	// Compares the resolved object, so a stale pointer equals a null T*.
	bool operator==(const T* Other) const { return Get() == Other; }
	const FWeakObjectPtr& GetWeakPtr() const { return *this; }
	friend uint32 GetTypeHash(const TWeakObjectPtr& P) { return GetTypeHash(P.GetWeakPtr()); }
};
