// Reference-counted smart pointers under the engine's names and rules:
// - TSharedRef<T>: never null; TSharedPtr<T>: may be null; TWeakPtr<T>: does not keep the object alive, Pin() gives
//   a TSharedPtr that is null once the last shared reference went.
// - MakeShared<T>(Args...) allocates the object and its counts in one block; MakeShareable(new T) adopts a raw
//   pointer (optionally with a deleter).
// - A class deriving from TSharedFromThis<T> can get a shared reference to itself (AsShared, SharedThis) once a
//   shared pointer owns it.
// Counts are atomic in both modes, so references may be copied and dropped on any thread; the pointed-to object
// itself is not made thread safe. The object is destroyed when the last shared reference goes; the count block
// when the last weak reference goes as well.
#pragma once

#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <atomic>
#include <new>
#include <type_traits>

// Object lifetime is tracked by a heap count block that shared and weak pointers refer to next to
// their own object pointer. A strong pointer made from a raw pointer creates the block through
// NewControllerFor, while MakeShared builds the object inside it; both then call
// EnableSharedFromThis so that a class derived from TSharedFromThis learns its owner. Copies add
// to a count and destructors release it. The object pointer and the block are independent, so
// casts and aliasing pointers can change the address or type while sharing the same counts. Weak
// pointers reach the object only through Pin, which adds a shared reference before handing out a
// TSharedPtr.
enum class ESPMode : uint8
{
	// Pointers of the two modes are unrelated types; no constructor here converts one into the
	// other.
	NotThreadSafe = 0,
	ThreadSafe = 1
};

// The default mode is given on these declarations because a default template argument may appear
// only once; the definitions below must not repeat it.
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedRef;
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedPtr;
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TWeakPtr;
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedFromThis;

namespace SharedPointerInternals
{
// The shared and weak counts of one object. The shared references together hold one weak reference, so the block
// outlives the object until the last TWeakPtr lets go.
class FReferenceControllerBase
{
public:
	FReferenceControllerBase() = default;
	// A block is identified by its address, which each pointer stores, so copying one would split
	// the counts.
	FReferenceControllerBase(const FReferenceControllerBase&) = delete;
	FReferenceControllerBase& operator=(const FReferenceControllerBase&) = delete;

	// A relaxed snapshot: other threads may change the count before the caller uses the result.
	int32 GetSharedReferenceCount() const { return SharedReferenceCount.load(std::memory_order_relaxed); }
	bool IsUnique() const { return GetSharedReferenceCount() == 1; }
	// Relaxed order is enough because the caller already holds a reference, so the count cannot
	// reach zero meanwhile. Calling this on a count of zero would not bring the object back; use
	// ConditionallyAddSharedReference for that case.
	void AddSharedReference() { SharedReferenceCount.fetch_add(1, std::memory_order_relaxed); }
	// Adds a shared reference unless the object is already gone; used by TWeakPtr::Pin.
	bool ConditionallyAddSharedReference()
	{
		int32 Count = SharedReferenceCount.load(std::memory_order_relaxed);
		// A plain increment could raise the count from 0 to 1 after destruction began. The
		// exchange succeeds only if the count is still the value read. A failed exchange reloads
		// Count: if it read 2 and another thread dropped it to 1, the next round tries 1 to 2, and
		// on 0 the loop ends.
		while (Count != 0)
		{
			if (SharedReferenceCount.compare_exchange_weak(Count, Count + 1, std::memory_order_acquire,
														   std::memory_order_relaxed))
			{
				return true;
			}
		}
		return false;
	}
	void ReleaseSharedReference()
	{
		// fetch_sub returns the value before the subtraction, so 1 means this was the last shared
		// reference. The acquire-release order makes writes that other threads did before dropping
		// their references visible to the destructor.
		if (SharedReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		{
			DestroyObject();
			// Must follow DestroyObject. The weak reference held for the shared side keeps the
			// block alive while the object's destructor runs, even if that destructor drops the
			// last TWeakPtr, as the WeakThis of a TSharedFromThis object does.
			ReleaseWeakReference();
		}
	}
	void AddWeakReference() { WeakReferenceCount.fetch_add(1, std::memory_order_relaxed); }
	void ReleaseWeakReference()
	{
		if (WeakReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		{
			// Nothing may touch the block after this. For a MakeShared object this is also when
			// the object's memory is returned.
			delete this;
		}
	}

protected:
	// Protected, so code outside the hierarchy cannot delete a block directly; virtual, so that
	// delete this runs the derived destructor and frees the full block.
	virtual ~FReferenceControllerBase() = default;
	// Ends the object's life but must leave the block itself usable, since weak references may
	// still read the counts.
	virtual void DestroyObject() = 0;

private:
	// Starts at 1 for the pointer that creates the block, which therefore adopts it without adding
	// a reference.
	std::atomic<int32> SharedReferenceCount{1};
	// Starts at 1 on behalf of all shared references together. With three TSharedPtr and two
	// TWeakPtr the counts are 3 shared and 3 weak.
	std::atomic<int32> WeakReferenceCount{1};
};

// Instantiated with the type of the raw pointer that was passed in, not the type of the smart
// pointer, so a derived object held as a base is deleted through its own type.
template <typename ObjectType> struct DefaultDeleter
{
	void operator()(ObjectType* Object) const
	{
		// Deleting an incomplete type could skip its destructor, so this is turned into a compile
		// error.
		static_assert(sizeof(ObjectType) > 0, "A shared pointer must be made where the object type is complete");
		delete Object;
	}
};

// Count block for an object allocated elsewhere. It keeps the original pointer, so an aliasing or
// converted smart pointer still destroys the right address.
template <typename ObjectType, typename DeleterType> class TReferenceControllerWithDeleter final : public FReferenceControllerBase
{
public:
	TReferenceControllerWithDeleter(ObjectType* InObject, DeleterType&& InDeleter)
		: Object(InObject), Deleter(MoveTemp(InDeleter))
	{
	}

protected:
	// The deleter is responsible for the memory as well as the destructor; the block does nothing
	// more with Object.
	void DestroyObject() override { Deleter(Object); }

private:
	ObjectType* Object;
	DeleterType Deleter;
};

// Count block with the object stored inline (MakeShared).
template <typename ObjectType> class TIntrusiveReferenceController final : public FReferenceControllerBase
{
public:
	template <typename... ArgTypes> explicit TIntrusiveReferenceController(ArgTypes&&... Args)
	{
		// If the count block is at address P, the object is built in Storage within it, so no
		// second allocation is made.
		new (static_cast<void*>(Storage)) ObjectType(Forward<ArgTypes>(Args)...);
	}
	// The launder is needed because Storage is an array of bytes, and a pointer to it does not by
	// itself count as a pointer to the object built there.
	ObjectType* GetObjectPtr() { return std::launder(reinterpret_cast<ObjectType*>(Storage)); }

protected:
	// Runs the destructor only. The bytes belong to the block, so a remaining TWeakPtr keeps the
	// object's memory allocated though the object is gone.
	void DestroyObject() override { GetObjectPtr()->~ObjectType(); }

private:
	// Raw bytes rather than an ObjectType member, so the object's life can end before the block's.
	alignas(ObjectType) unsigned char Storage[sizeof(ObjectType)];
};

// Carries a raw pointer from MakeShareable to the smart pointer constructor. It owns nothing:
// convert it exactly once, since a second conversion would make a second count block for the same
// object.
template <typename ObjectType> struct TRawPtrProxy
{
	ObjectType* Object;
};

// As TRawPtrProxy, but with the deleter stored by value until the smart pointer moves it out.
template <typename ObjectType, typename DeleterType> struct TRawPtrProxyWithDeleter
{
	ObjectType* Object;
	DeleterType Deleter;
};

// Gives no block for a null object, so an empty TSharedPtr costs no allocation and its deleter is
// never called. The deleter type is decayed so that the block stores a value and not a reference.
template <typename ObjectType, typename DeleterType>
FReferenceControllerBase* NewControllerFor(ObjectType* Object, DeleterType&& Deleter)
{
	return Object
			   ? new TReferenceControllerWithDeleter<ObjectType, std::decay_t<DeleterType>>(Object, Forward<DeleterType>(Deleter))
			   : nullptr;
}

// Tag of the private constructors that take an object and a count block whose reference was already added.
struct FAdoptTag
{
};

// Tests the pointer conversion, so derived to base, adding const and conversion to void are
// accepted, while base to derived is not.
template <typename From, typename To> inline constexpr bool TPointerConvertible = std::is_convertible_v<From*, To*>;

// Gives an object derived from TSharedFromThis its weak self-reference when a shared pointer first owns it.
template <typename SharedType, typename ObjectType, typename BaseType, ESPMode Mode>
void EnableSharedFromThis(const SharedType* Owner, const ObjectType* Object, const TSharedFromThis<BaseType, Mode>* Base)
{
	// Base is null when the owned object is null, in which case there is nothing to record.
	if (Base)
	{
		// ObjectType is deduced without const, so an object first owned through a pointer to const
		// can still record itself.
		Base->UpdateWeakReferenceInternal(Owner, const_cast<ObjectType*>(Object));
	}
}
// Chosen when the object has no TSharedFromThis base, because deduction of the template above then
// fails. An ellipsis ranks last in overload resolution, so it never wins over the template.
inline void EnableSharedFromThis(...) {}
} // namespace SharedPointerInternals

// Always holds a count block, which is why its members use Controller without a null test. Keep
// that true in any new constructor.
template <typename ObjectType, ESPMode Mode> class TSharedRef
{
	template <typename, ESPMode> friend class TSharedRef;
	template <typename, ESPMode> friend class TSharedPtr;
	template <typename, ESPMode> friend class TWeakPtr;
	using FController = SharedPointerInternals::FReferenceControllerBase;

public:
	using ElementType = ObjectType;

	// Takes ownership of a new object; null is a fatal check.
	template <typename OtherType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType>
	explicit TSharedRef(OtherType* InObject)
		: Object(InObject),
		  Controller(SharedPointerInternals::NewControllerFor(InObject, SharedPointerInternals::DefaultDeleter<OtherType>()))
	{
		// Runs after both members are set, since recording the weak self-reference reads them
		// through this.
		Init(InObject);
	}
	template <typename OtherType, typename DeleterType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType> TSharedRef(OtherType* InObject,
																						   DeleterType&& InDeleter)
		: Object(InObject), Controller(SharedPointerInternals::NewControllerFor(InObject, Forward<DeleterType>(InDeleter)))
	{
		Init(InObject);
	}
	// Implicit on purpose, unlike the raw pointer constructor, so the result of MakeShareable can
	// be assigned or returned directly.
	template <typename OtherType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType>
	TSharedRef(const SharedPointerInternals::TRawPtrProxy<OtherType>& Proxy) : TSharedRef(Proxy.Object)
	{
	}
	// Takes only an rvalue proxy because the deleter is moved out of it.
	template <typename OtherType, typename DeleterType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType>
	TSharedRef(SharedPointerInternals::TRawPtrProxyWithDeleter<OtherType, DeleterType>&& Proxy)
		: TSharedRef(Proxy.Object, MoveTemp(Proxy.Deleter))
	{
	}
	TSharedRef(const TSharedRef& Other) : Object(Other.Object), Controller(Other.Controller) { Controller->AddSharedReference(); }
	// A shared reference is never null, so a move copies.
	TSharedRef(TSharedRef&& Other) : TSharedRef(static_cast<const TSharedRef&>(Other)) {}
	// Converts between related types; both references share one block, so the object is destroyed
	// as its original type.
	template <typename OtherType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		Controller->AddSharedReference();
	}
	// Aliasing: shares Owner's counts but points at InObject (a member or base of the owned object).
	template <typename OtherType>
	TSharedRef(const TSharedRef<OtherType, Mode>& Owner, ObjectType* InObject) : Object(InObject), Controller(Owner.Controller)
	{
		// Only the address needs checking; Owner always has a block.
		check(InObject);
		Controller->AddSharedReference();
	}
	~TSharedRef() { Controller->ReleaseSharedReference(); }

	TSharedRef& operator=(const TSharedRef& Other)
	{
		// Copy first, then swap: the new reference is counted before the old one is released at
		// the end of the scope. Assigning a reference to itself is therefore harmless, and an old
		// object's destructor already sees the new value here.
		TSharedRef Copy(Other);
		::Swap(Object, Copy.Object);
		::Swap(Controller, Copy.Controller);
		return *this;
	}
	// Goes through the copy assignment, so Other stays valid and keeps its own reference.
	TSharedRef& operator=(TSharedRef&& Other) { return *this = static_cast<const TSharedRef&>(Other); }

	// The constraint keeps TSharedRef<void> usable, since a reference to void cannot be formed.
	// The extra parameter U delays the test until the call.
	template <typename U = ObjectType>
	requires(!std::is_void_v<U>) U& Get() const { return *Object; }
	template <typename U = ObjectType>
	requires(!std::is_void_v<U>) U& operator*() const { return *Object; }
	ObjectType* operator->() const { return Object; }
	// Always true; present so generic code can treat refs and pointers alike.
	bool IsValid() const { return true; }
	int32 GetSharedReferenceCount() const { return Controller->GetSharedReferenceCount(); }
	bool IsUnique() const { return Controller->IsUnique(); }
	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }

	// Compares addresses, not count blocks: an alias to a member differs from a reference to the
	// whole object even though they share counts.
	template <typename OtherType> bool operator==(const TSharedRef<OtherType, Mode>& Other) const
	{
		return Object == Other.Object;
	}

	// Internal: adopts a count block whose shared reference was already added.
	TSharedRef(ObjectType* InObject, FController* InController, SharedPointerInternals::FAdoptTag)
		: Object(InObject), Controller(InController)
	{
	}

private:
	template <typename OtherType> void Init(OtherType* InObject)
	{
		// For a null object the initializer list has left Controller null, so the check must come
		// before anything uses it.
		checkf(InObject, "A TSharedRef cannot be made from a null pointer");
		// InObject is passed twice: once as the object's own type and once so that a
		// TSharedFromThis base can be deduced from it.
		SharedPointerInternals::EnableSharedFromThis(this, InObject, InObject);
	}

	ObjectType* Object;
	FController* Controller;
};

// May be empty, so count changes go through AddRef and Release, which test Controller. Moves hand
// the reference over and leave the source empty.
template <typename ObjectType, ESPMode Mode> class TSharedPtr
{
	template <typename, ESPMode> friend class TSharedRef;
	template <typename, ESPMode> friend class TSharedPtr;
	template <typename, ESPMode> friend class TWeakPtr;
	using FController = SharedPointerInternals::FReferenceControllerBase;

public:
	using ElementType = ObjectType;

	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}
	template <typename OtherType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType>
	explicit TSharedPtr(OtherType* InObject)
		: Object(InObject),
		  Controller(SharedPointerInternals::NewControllerFor(InObject, SharedPointerInternals::DefaultDeleter<OtherType>()))
	{
		// Needs no null test here, because a null InObject converts to a null base pointer, which
		// EnableSharedFromThis skips.
		SharedPointerInternals::EnableSharedFromThis(this, InObject, InObject);
	}
	template <typename OtherType, typename DeleterType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType> TSharedPtr(OtherType* InObject,
																						   DeleterType&& InDeleter)
		: Object(InObject), Controller(SharedPointerInternals::NewControllerFor(InObject, Forward<DeleterType>(InDeleter)))
	{
		SharedPointerInternals::EnableSharedFromThis(this, InObject, InObject);
	}
	template <typename OtherType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType>
	TSharedPtr(const SharedPointerInternals::TRawPtrProxy<OtherType>& Proxy) : TSharedPtr(Proxy.Object)
	{
	}
	template <typename OtherType, typename DeleterType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType>
	TSharedPtr(SharedPointerInternals::TRawPtrProxyWithDeleter<OtherType, DeleterType>&& Proxy)
		: TSharedPtr(Proxy.Object, MoveTemp(Proxy.Deleter))
	{
	}
	TSharedPtr(const TSharedPtr& Other) : Object(Other.Object), Controller(Other.Controller) { AddRef(); }
	// The reference changes hands without touching the count. The source is nulled so that its
	// destructor releases nothing.
	TSharedPtr(TSharedPtr&& Other) noexcept
		: Object(Exchange(Other.Object, nullptr)), Controller(Exchange(Other.Controller, nullptr))
	{
	}
	template <typename OtherType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		AddRef();
	}
	template <typename OtherType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType> TSharedPtr(TSharedPtr<OtherType, Mode>&& Other)
	noexcept : Object(Exchange(Other.Object, nullptr)), Controller(Exchange(Other.Controller, nullptr)) {}
	// The way from TSharedRef to TSharedPtr is implicit because it cannot fail; the way back needs
	// ToSharedRef.
	template <typename OtherType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		AddRef();
	}
	// Aliasing: shares Owner's counts but points at InObject.
	template <typename OtherType>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Owner, ObjectType* InObject) : Object(InObject), Controller(Owner.Controller)
	{
		// A null InObject with a non-empty Owner gives a pointer that reads as null yet still
		// holds a shared reference to Owner's object.
		AddRef();
	}
	template <typename OtherType>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Owner, ObjectType* InObject) : Object(InObject), Controller(Owner.Controller)
	{
		AddRef();
	}
	~TSharedPtr() { Release(); }

	TSharedPtr& operator=(const TSharedPtr& Other)
	{
		TSharedPtr Copy(Other);
		SwapWith(Copy);
		return *this;
	}
	TSharedPtr& operator=(TSharedPtr&& Other) noexcept
	{
		// Taking Other's content into a local first makes a self-move keep its value: Moved holds
		// it, this is briefly empty, and the swap puts it back. The previous object is released
		// when Moved is destroyed.
		TSharedPtr Moved(MoveTemp(Other));
		SwapWith(Moved);
		return *this;
	}
	TSharedPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}
	template <typename OtherType> TSharedPtr& operator=(const SharedPointerInternals::TRawPtrProxy<OtherType>& Proxy)
	{
		// The new block is made before the old reference is dropped, so the swap leaves the old
		// object to be released last.
		TSharedPtr Adopted(Proxy);
		SwapWith(Adopted);
		return *this;
	}

	ObjectType* Get() const { return Object; }
	bool IsValid() const { return Object != nullptr; }
	// Explicit, so a TSharedPtr does not turn silently into a number or compare through bool.
	explicit operator bool() const { return Object != nullptr; }
	template <typename U = ObjectType>
	requires(!std::is_void_v<U>) U& operator*() const
	{
		check(IsValid());
		return *Object;
	}
	ObjectType* operator->() const
	{
		check(IsValid());
		return Object;
	}
	// Fatal check when null.
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		checkf(IsValid(), "ToSharedRef called on a null TSharedPtr");
		// The adopting constructor does not count, so the reference must be added first. A count
		// of 1 becomes 2: one for this pointer and one for the returned reference.
		Controller->AddSharedReference();
		return TSharedRef<ObjectType, Mode>(Object, Controller, SharedPointerInternals::FAdoptTag());
	}
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }
	void Reset()
	{
		Release();
		Object = nullptr;
		// Without this the destructor would release the same reference a second time.
		Controller = nullptr;
	}
	// An empty pointer reports 0, so IsUnique is false for it.
	int32 GetSharedReferenceCount() const { return Controller ? Controller->GetSharedReferenceCount() : 0; }
	bool IsUnique() const { return GetSharedReferenceCount() == 1; }

	// Two null pointers compare equal, whatever blocks they hold.
	template <typename OtherType> bool operator==(const TSharedPtr<OtherType, Mode>& Other) const
	{
		return Object == Other.Object;
	}
	template <typename OtherType> bool operator==(const TSharedRef<OtherType, Mode>& Other) const
	{
		return Object == Other.Object;
	}
	bool operator==(std::nullptr_t) const { return Object == nullptr; }

	// Internal: adopts a count block whose shared reference was already added.
	TSharedPtr(ObjectType* InObject, FController* InController, SharedPointerInternals::FAdoptTag)
		: Object(InObject), Controller(InController)
	{
	}

private:
	void AddRef()
	{
		if (Controller)
		{
			Controller->AddSharedReference();
		}
	}
	void Release()
	{
		if (Controller)
		{
			Controller->ReleaseSharedReference();
		}
	}
	// Exchanges ownership without changing any count; the assignments rely on it to pass the old
	// reference to a local.
	void SwapWith(TSharedPtr& Other)
	{
		::Swap(Object, Other.Object);
		::Swap(Controller, Other.Controller);
	}

	ObjectType* Object = nullptr;
	FController* Controller = nullptr;
};

// Holds a weak reference on the block, so the counts stay readable after the object is destroyed.
// Object may dangle then and must not be followed without a successful Pin.
template <typename ObjectType, ESPMode Mode> class TWeakPtr
{
	template <typename, ESPMode> friend class TWeakPtr;
	using FController = SharedPointerInternals::FReferenceControllerBase;

public:
	using ElementType = ObjectType;

	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}
	template <typename OtherType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType>
	TWeakPtr(const TSharedRef<OtherType, Mode>& Shared) : Object(Shared.Object), Controller(Shared.Controller)
	{
		AddRef();
	}
	template <typename OtherType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType>
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared) : Object(Shared.Object), Controller(Shared.Controller)
	{
		AddRef();
	}
	TWeakPtr(const TWeakPtr& Other) : Object(Other.Object), Controller(Other.Controller) { AddRef(); }
	// The weak count stays the same, since the reference is moved and not added.
	TWeakPtr(TWeakPtr&& Other) noexcept : Object(Exchange(Other.Object, nullptr)), Controller(Exchange(Other.Controller, nullptr))
	{
	}
	template <typename OtherType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType> TWeakPtr(const TWeakPtr<OtherType, Mode>& Other)
		: Object(Other.Object), Controller(Other.Controller)
	{
		AddRef();
	}
	template <typename OtherType>
	requires SharedPointerInternals::TPointerConvertible<OtherType, ObjectType> TWeakPtr(TWeakPtr<OtherType, Mode>&& Other)
	noexcept : Object(Exchange(Other.Object, nullptr)), Controller(Exchange(Other.Controller, nullptr)) {}
	~TWeakPtr() { Release(); }

	TWeakPtr& operator=(const TWeakPtr& Other)
	{
		TWeakPtr Copy(Other);
		SwapWith(Copy);
		return *this;
	}
	TWeakPtr& operator=(TWeakPtr&& Other) noexcept
	{
		TWeakPtr Moved(MoveTemp(Other));
		SwapWith(Moved);
		return *this;
	}
	template <typename OtherType> TWeakPtr& operator=(const TSharedRef<OtherType, Mode>& Shared)
	{
		// Counts the new weak reference before the old one is released by Copy's destructor.
		TWeakPtr Copy(Shared);
		SwapWith(Copy);
		return *this;
	}
	template <typename OtherType> TWeakPtr& operator=(const TSharedPtr<OtherType, Mode>& Shared)
	{
		TWeakPtr Copy(Shared);
		SwapWith(Copy);
		return *this;
	}
	TWeakPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	// A shared pointer to the object, or null once it was destroyed. Safe against the last reference going away
	// on another thread at the same time.
	TSharedPtr<ObjectType, Mode> Pin() const
	{
		// On success the count already includes the returned pointer, hence the adopting
		// constructor; counting again would keep the object alive forever.
		if (Controller && Controller->ConditionallyAddSharedReference())
		{
			return TSharedPtr<ObjectType, Mode>(Object, Controller, SharedPointerInternals::FAdoptTag());
		}
		return TSharedPtr<ObjectType, Mode>();
	}
	// True only for the moment of the call, as another thread may drop the last reference straight
	// after. Call Pin and test its result when the object is to be used.
	bool IsValid() const { return Object != nullptr && Controller && Controller->GetSharedReferenceCount() > 0; }
	void Reset()
	{
		Release();
		Object = nullptr;
		Controller = nullptr;
	}
	// An expired or empty pointer pins to null, so it matches only a null Other.
	bool HasSameObject(const void* Other) const { return Pin().Get() == Other; }
	// The address the pointer was made from, valid or not; only for hashing and identity.
	const void* GetRawAddress() const { return Object; }

	// Both sides are pinned, so expired and empty pointers all count as null and equal one
	// another.
	template <typename OtherType> bool operator==(const TWeakPtr<OtherType, Mode>& Other) const
	{
		return Pin().Get() == Other.Pin().Get();
	}
	bool operator==(std::nullptr_t) const { return !IsValid(); }

private:
	template <typename, ESPMode> friend class TSharedPtr;

	void AddRef()
	{
		if (Controller)
		{
			Controller->AddWeakReference();
		}
	}
	// May free the count block, when the object is already gone and this was the last weak
	// reference.
	void Release()
	{
		if (Controller)
		{
			Controller->ReleaseWeakReference();
		}
	}
	void SwapWith(TWeakPtr& Other)
	{
		::Swap(Object, Other.Object);
		::Swap(Controller, Other.Controller);
	}

	ObjectType* Object = nullptr;
	FController* Controller = nullptr;
};

// Base of classes that hand out shared references to themselves. Valid only once a shared pointer owns the object
// (not in its constructor); AsShared is a fatal check otherwise.
template <typename ObjectType, ESPMode Mode> class TSharedFromThis
{
public:
	TSharedRef<ObjectType, Mode> AsShared()
	{
		// Holding the pinned pointer keeps the object alive up to the return. A count of 1 goes to
		// 2 here, to 3 in ToSharedRef and back to 2 when Shared is destroyed.
		TSharedPtr<ObjectType, Mode> Shared = WeakThis.Pin();
		// An unowned object pins to null, which never equals this, so one comparison covers both
		// cases.
		checkf(Shared.Get() == this, "AsShared called on an object that no shared pointer owns");
		return Shared.ToSharedRef();
	}
	TSharedRef<const ObjectType, Mode> AsShared() const
	{
		TSharedPtr<const ObjectType, Mode> Shared = WeakThis.Pin();
		checkf(Shared.Get() == this, "AsShared called on an object that no shared pointer owns");
		return Shared.ToSharedRef();
	}
	// Makes no check, unlike AsShared: before any shared pointer owns the object the result is
	// simply empty.
	TWeakPtr<ObjectType, Mode> AsWeak() { return WeakThis; }
	TWeakPtr<const ObjectType, Mode> AsWeak() const { return WeakThis; }
	bool DoesSharedInstanceExist() const { return WeakThis.IsValid(); }

	// Called by the shared pointers when they first take ownership.
	template <typename SharedType, typename OtherType>
	void UpdateWeakReferenceInternal(const SharedType* Owner, OtherType* InObject) const
	{
		// The first owner is kept, so a later owner with its own block does not replace it while
		// the first still has shared references.
		if (!WeakThis.IsValid())
		{
			// Uses the aliasing constructor because Owner may point to a base or to void, which
			// cannot convert to ObjectType; only its block is needed. The temporary raises the
			// shared count from 1 to 2 and back to 1, and WeakThis is left with a weak reference.
			WeakThis = TSharedPtr<ObjectType, Mode>(*Owner, static_cast<ObjectType*>(InObject));
		}
	}

protected:
	TSharedFromThis() = default;
	// Copies are new objects: they are owned by no shared pointer yet.
	TSharedFromThis(const TSharedFromThis&) {}
	// Leaves WeakThis alone, because assigning an object's value does not change who owns it.
	TSharedFromThis& operator=(const TSharedFromThis&) { return *this; }
	// Protected and not virtual: objects cannot be deleted through this base.
	~TSharedFromThis() = default;

	template <typename OtherType> static TSharedRef<OtherType, Mode> SharedThis(OtherType* ThisPtr)
	{
		// AsShared refers to the class named in TSharedFromThis, so the aliasing constructor pairs
		// its block with ThisPtr to keep the more derived type without a downcast.
		return TSharedRef<OtherType, Mode>(ThisPtr->AsShared(), ThisPtr);
	}
	template <typename OtherType> static TSharedRef<const OtherType, Mode> SharedThis(const OtherType* ThisPtr)
	{
		return TSharedRef<const OtherType, Mode>(ThisPtr->AsShared(), ThisPtr);
	}

private:
	// Weak, because a shared reference to itself would keep the object from ever being destroyed.
	// Mutable, because ownership is recorded through a const method.
	mutable TWeakPtr<ObjectType, Mode> WeakThis;
};

template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe, typename... ArgTypes>
[[nodiscard]] TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	auto* Controller = new SharedPointerInternals::TIntrusiveReferenceController<ObjectType>(Forward<ArgTypes>(Args)...);
	ObjectType* Object = Controller->GetObjectPtr();
	// Adopts the count of 1 that the new block starts with.
	TSharedRef<ObjectType, Mode> Result(Object, Controller, SharedPointerInternals::FAdoptTag());
	// Happens after the object's constructor has finished, so that constructor cannot use
	// AsShared.
	SharedPointerInternals::EnableSharedFromThis(&Result, Object, Object);
	return Result;
}

// Does not take ownership by itself; the object gets its count block only when the proxy is
// converted to a TSharedRef or TSharedPtr.
template <typename ObjectType> [[nodiscard]] SharedPointerInternals::TRawPtrProxy<ObjectType> MakeShareable(ObjectType* Object)
{
	return {Object};
}

template <typename ObjectType, typename DeleterType>
[[nodiscard]] SharedPointerInternals::TRawPtrProxyWithDeleter<ObjectType, std::decay_t<DeleterType>>
MakeShareable(ObjectType* Object, DeleterType&& Deleter)
{
	return {Object, Forward<DeleterType>(Deleter)};
}

// The cast is not checked at run time, so the caller must know that the object really is a ToType.
// The result shares the counts of Ref.
template <typename ToType, typename FromType, ESPMode Mode>
TSharedRef<ToType, Mode> StaticCastSharedRef(const TSharedRef<FromType, Mode>& Ref)
{
	return TSharedRef<ToType, Mode>(Ref, static_cast<ToType*>(Ref.operator->()));
}

template <typename ToType, typename FromType, ESPMode Mode>
TSharedPtr<ToType, Mode> StaticCastSharedPtr(const TSharedPtr<FromType, Mode>& Ptr)
{
	// A null Ptr gives an empty result that holds no count block.
	return Ptr ? TSharedPtr<ToType, Mode>(Ptr, static_cast<ToType*>(Ptr.Get())) : TSharedPtr<ToType, Mode>();
}

template <typename ToType, typename FromType, ESPMode Mode>
TSharedRef<ToType, Mode> ConstCastSharedRef(const TSharedRef<FromType, Mode>& Ref)
{
	return TSharedRef<ToType, Mode>(Ref, const_cast<ToType*>(Ref.operator->()));
}

template <typename ToType, typename FromType, ESPMode Mode>
TSharedPtr<ToType, Mode> ConstCastSharedPtr(const TSharedPtr<FromType, Mode>& Ptr)
{
	return Ptr ? TSharedPtr<ToType, Mode>(Ptr, const_cast<ToType*>(Ptr.Get())) : TSharedPtr<ToType, Mode>();
}

template <typename ToType, typename FromType, ESPMode Mode>
TWeakPtr<ToType, Mode> StaticCastWeakPtr(const TWeakPtr<FromType, Mode>& Weak)
{
	// Pinning keeps the object alive during the cast. An expired Weak gives an empty pointer, and
	// the temporary shared reference is dropped on return.
	return TWeakPtr<ToType, Mode>(StaticCastSharedPtr<ToType>(Weak.Pin()));
}

template <typename ObjectType, ESPMode Mode> uint32 GetTypeHash(const TSharedRef<ObjectType, Mode>& Ref)
{
	// Hashes the address, matching operator==, so changes to the object's content do not move it
	// within a hash table.
	return PointerHash(Ref.operator->());
}
template <typename ObjectType, ESPMode Mode> uint32 GetTypeHash(const TSharedPtr<ObjectType, Mode>& Ptr)
{
	return PointerHash(Ptr.Get());
}
template <typename ObjectType, ESPMode Mode> uint32 GetTypeHash(const TWeakPtr<ObjectType, Mode>& Weak)
{
	// Uses the stored address instead of Pin, so the hash stays the same after the object is
	// destroyed.
	return PointerHash(Weak.GetRawAddress());
}
