// TUniquePtr: sole ownership of a heap object (or array), destroyed with delete (delete[]) or a custom deleter.
#pragma once

#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <type_traits>

// TUniquePtr derives from its deleter, so a stateless one such as this normally adds nothing to
// the pointer's size.
template <typename T> struct TDefaultDelete
{
	TDefaultDelete() = default;
	// Used when a TUniquePtr<U> is moved into a TUniquePtr<T>. The object is then deleted through
	// T*, so a T that differs from U needs a virtual destructor.
	template <typename U>
	requires std::is_convertible_v<U*, T*> TDefaultDelete(const TDefaultDelete<U>&) {}
	void operator()(T* Ptr) const
	{
		// Checked only where the call operator is instantiated, so a TUniquePtr member may name a
		// type that is only forward declared.
		static_assert(sizeof(T) > 0, "TUniquePtr of an incomplete type must be destroyed where the type is complete");
		delete Ptr;
	}
};

template <typename T> struct TDefaultDelete<T[]>
{
	void operator()(T* Ptr) const { delete[] Ptr; }
};

template <typename T, typename Deleter = TDefaultDelete<T>> class TUniquePtr : private Deleter
{
	// The converting moves below read and clear Other.Ptr, which is private to a different
	// instantiation.
	template <typename, typename> friend class TUniquePtr;

public:
	using ElementType = T;

	TUniquePtr() = default;
	TUniquePtr(std::nullptr_t) {}
	explicit TUniquePtr(T* InPtr) : Ptr(InPtr) {}
	TUniquePtr(T* InPtr, const Deleter& InDeleter) : Deleter(InDeleter), Ptr(InPtr) {}
	// Exchange leaves Other null, so its destructor has nothing to delete and the object keeps a
	// single owner.
	TUniquePtr(TUniquePtr&& Other) noexcept : Deleter(MoveTemp(Other.GetDeleter())), Ptr(Exchange(Other.Ptr, nullptr)) {}
	// Array sources are refused because they must be freed with delete[], while this form frees a
	// single object.
	template <typename U, typename OtherDeleter>
	requires(std::is_convertible_v<U*, T*> && !std::is_array_v<U>) TUniquePtr(TUniquePtr<U, OtherDeleter>&& Other)
		: Deleter(MoveTemp(Other.GetDeleter())), Ptr(Exchange(Other.Ptr, nullptr))
	{
	}
	TUniquePtr(const TUniquePtr&) = delete;
	TUniquePtr& operator=(const TUniquePtr&) = delete;
	TUniquePtr& operator=(TUniquePtr&& Other) noexcept
	{
		// Keeps the deleter from being moved onto itself.
		if (this != &Other)
		{
			// Reset comes first so that the old object is destroyed by the deleter it was stored
			// with; the next line replaces that deleter.
			Reset(Exchange(Other.Ptr, nullptr));
			GetDeleter() = MoveTemp(Other.GetDeleter());
		}
		return *this;
	}
	template <typename U, typename OtherDeleter>
	requires(std::is_convertible_v<U*, T*> && !std::is_array_v<U>) TUniquePtr& operator=(TUniquePtr<U, OtherDeleter>&& Other)
	{
		Reset(Exchange(Other.Ptr, nullptr));
		GetDeleter() = MoveTemp(Other.GetDeleter());
		return *this;
	}
	TUniquePtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}
	~TUniquePtr() { Reset(); }

	bool IsValid() const { return Ptr != nullptr; }
	explicit operator bool() const { return Ptr != nullptr; }
	T* Get() const { return Ptr; }
	T* operator->() const
	{
		check(Ptr);
		return Ptr;
	}
	T& operator*() const
	{
		check(Ptr);
		return *Ptr;
	}
	// Gives up ownership without destroying; the caller now owns the object.
	[[nodiscard]] T* Release() { return Exchange(Ptr, nullptr); }
	// Ptr takes its new value before the old object is destroyed, so a destructor that reaches
	// back to this pointer does not see the dying object. InPtr must not be the pointer already
	// held, since that object is deleted here.
	void Reset(T* InPtr = nullptr)
	{
		T* Old = Exchange(Ptr, InPtr);
		if (Old)
		{
			GetDeleter()(Old);
		}
	}
	Deleter& GetDeleter() { return *this; }
	const Deleter& GetDeleter() const { return *this; }

	template <typename U, typename D> bool operator==(const TUniquePtr<U, D>& Other) const { return Ptr == Other.Get(); }
	bool operator==(std::nullptr_t) const { return Ptr == nullptr; }

private:
	T* Ptr = nullptr;
};

// Array form: elements are reached by index instead of -> and *. There are no converting moves,
// because an array of a derived type can be neither indexed nor deleted through a base pointer.
template <typename T, typename Deleter> class TUniquePtr<T[], Deleter> : private Deleter
{
public:
	using ElementType = T;

	TUniquePtr() = default;
	TUniquePtr(std::nullptr_t) {}
	explicit TUniquePtr(T* InPtr) : Ptr(InPtr) {}
	TUniquePtr(TUniquePtr&& Other) noexcept : Ptr(Exchange(Other.Ptr, nullptr)) {}
	TUniquePtr(const TUniquePtr&) = delete;
	TUniquePtr& operator=(const TUniquePtr&) = delete;
	TUniquePtr& operator=(TUniquePtr&& Other) noexcept
	{
		if (this != &Other)
		{
			Reset(Exchange(Other.Ptr, nullptr));
		}
		return *this;
	}
	~TUniquePtr() { Reset(); }

	bool IsValid() const { return Ptr != nullptr; }
	explicit operator bool() const { return Ptr != nullptr; }
	T* Get() const { return Ptr; }
	// The length is not stored, so the caller must hold an array and keep Index below its size.
	T& operator[](SIZE_T Index) const { return Ptr[Index]; }
	[[nodiscard]] T* Release() { return Exchange(Ptr, nullptr); }
	void Reset(T* InPtr = nullptr)
	{
		T* Old = Exchange(Ptr, InPtr);
		if (Old)
		{
			static_cast<Deleter&> (*this)(Old);
		}
	}
	bool operator==(std::nullptr_t) const { return Ptr == nullptr; }

private:
	T* Ptr = nullptr;
};

// Arrays are excluded here so that MakeUnique<T[]>(Size) resolves to the overload below.
template <typename T, typename... ArgTypes>
requires(!std::is_array_v<T>) [[nodiscard]] TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(Forward<ArgTypes>(Args)...));
}

// Array of Size value-initialized elements.
template <typename T>
requires std::is_unbounded_array_v<T>
[[nodiscard]] TUniquePtr<T> MakeUnique(SIZE_T Size)
{
	return TUniquePtr<T>(new std::remove_extent_t<T>[Size]());
}

// Hashes the address, not the object, in line with operator==, which also compares addresses.
template <typename T, typename D> uint32 GetTypeHash(const TUniquePtr<T, D>& Ptr)
{
	return GetTypeHash(Ptr.Get());
}
