// FRefCountBase / TRefCountPtr: intrusive reference counting. An object derived from FRefCountBase is deleted when
// the last TRefCountPtr to it goes; the count is atomic, so pointers may be copied and released on any thread.
#pragma once

#include "CoreMinimal.h"

#include <atomic>
#include <type_traits>
#include <utility>

// Keeps the count inside the object, so a raw pointer to a live object can be wrapped again
// without starting a second count. TRefCountPtr calls AddRef when it takes a reference and Release
// when it drops one, and the Release that reaches zero deletes the object. Counted objects must
// therefore come from new.
class FRefCountBase
{
public:
	FRefCountBase() = default;
	FRefCountBase(const FRefCountBase&) = delete;
	FRefCountBase& operator=(const FRefCountBase&) = delete;
	virtual ~FRefCountBase() = default;

	uint32 AddRef() const { return ++RefCount; }
	uint32 Release() const
	{
		// The decrement's own result is kept because another thread may delete the object right
		// afterwards, so RefCount must not be read again.
		const uint32 Remaining = --RefCount;
		if (Remaining == 0)
			delete this;
		return Remaining;
	}
	uint32 GetRefCount() const { return RefCount.load(); }

private:
	// Starts at 0, so the first TRefCountPtr raises it to 1. Mutable lets const objects be
	// counted.
	mutable std::atomic<uint32> RefCount{0};
};

template <typename ReferencedType> class TRefCountPtr
{
public:
	TRefCountPtr() = default;
	TRefCountPtr(std::nullptr_t) {}
	TRefCountPtr(ReferencedType* InReference) : Reference(InReference)
	{
		if (Reference)
			Reference->AddRef();
	}
	TRefCountPtr(const TRefCountPtr& Other) : TRefCountPtr(Other.Reference) {}
	TRefCountPtr(TRefCountPtr&& Other) noexcept : Reference(std::exchange(Other.Reference, nullptr)) {}
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, ReferencedType*> TRefCountPtr(const TRefCountPtr<OtherType>& Other)
		: TRefCountPtr(Other.GetReference())
	{
	}
	~TRefCountPtr()
	{
		if (Reference)
			Reference->Release();
	}
	// Other arrives by value with its own reference. After the swap it carries the old pointer and
	// releases it on return, so self-assignment cannot drop the count to zero.
	TRefCountPtr& operator=(TRefCountPtr Other) noexcept
	{
		std::swap(Reference, Other.Reference);
		return *this;
	}

	ReferencedType* GetReference() const { return Reference; }
	ReferencedType* Get() const { return Reference; }
	ReferencedType* operator->() const { return Reference; }
	ReferencedType& operator*() const { return *Reference; }
	bool IsValid() const { return Reference != nullptr; }
	explicit operator bool() const { return Reference != nullptr; }
	void SafeRelease() { *this = nullptr; }

	template <typename OtherType> bool operator==(const TRefCountPtr<OtherType>& Other) const
	{
		return Reference == Other.GetReference();
	}
	bool operator==(std::nullptr_t) const { return Reference == nullptr; }

private:
	// A plain pointer: only the count is atomic, so threads sharing one TRefCountPtr variable need
	// a lock.
	ReferencedType* Reference = nullptr;
};
