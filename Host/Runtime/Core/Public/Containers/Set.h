// TSet: a hashed set over GetTypeHash and operator== (or custom KeyFuncs), stored the engine's way: elements sit in
// a sparse array, so iteration visits them in the order they were added, and a removal leaves a hole that the
// next addition fills (the most recently freed slot first). Iteration order after removals is therefore not pure
// insertion order; CompactStable() closes the holes keeping the order. Adding an element equal to one already in
// the set replaces it in place. Element ids (FSetElementId) stay valid until that element is removed or the set
// is compacted, sorted or emptied. Element pointers stay valid until the set grows.
#pragma once

#include "Containers/Array.h"
#include "Containers/ContainersFwd.h"
#include "Templates/TypeHash.h"

#include <new>

class FDefaultSetAllocator
{
};
// Tag only: the host keeps set elements on the heap.
template <int32 NumInlineElements> class TInlineSetAllocator
{
};

// Handle of one element of a TSet or TMap.
class FSetElementId
{
public:
	FSetElementId() = default;
	bool IsValidId() const { return Index != INDEX_NONE; }
	int32 AsInteger() const { return Index; }
	static FSetElementId FromInteger(int32 Integer) { return FSetElementId(Integer); }
	bool operator==(const FSetElementId& Other) const { return Index == Other.Index; }

private:
	explicit FSetElementId(int32 InIndex) : Index(InIndex) {}
	int32 Index = INDEX_NONE;
};

// How a set gets the key of an element and hashes and compares keys.
template <typename ElementType, typename InKeyType, bool bInAllowDuplicateKeys = false> struct BaseKeyFuncs
{
	using KeyType = InKeyType;
	using KeyInitType = const InKeyType&;
	using ElementInitType = const ElementType&;
	static constexpr bool bAllowDuplicateKeys = bInAllowDuplicateKeys;
};

template <typename ElementType, bool bInAllowDuplicateKeys>
struct DefaultKeyFuncs : BaseKeyFuncs<ElementType, ElementType, bInAllowDuplicateKeys>
{
	static const ElementType& GetSetKey(const ElementType& Element) { return Element; }
	static bool Matches(const ElementType& A, const ElementType& B) { return A == B; }
	static uint32 GetKeyHash(const ElementType& Key) { return GetTypeHash(Key); }
};

template <typename InElementType, typename KeyFuncs, typename Allocator> class TSet
{
	using FKey = typename KeyFuncs::KeyType;
	using KeyInitType = typename KeyFuncs::KeyInitType;

	// One slot of the sparse element array. HashNext links elements of one bucket, or free slots when the slot is
	// not allocated.
	struct FSlot
	{
		alignas(InElementType) unsigned char Storage[sizeof(InElementType)];
		int32 HashNext = INDEX_NONE;
		uint32 KeyHash = 0;
		bool bAllocated = false;

		FSlot() = default;
		FSlot(FSlot&& Other) : HashNext(Other.HashNext), KeyHash(Other.KeyHash), bAllocated(Other.bAllocated)
		{
			if (bAllocated)
			{
				new (Storage) InElementType(MoveTemp(Other.Get()));
			}
		}
		FSlot(const FSlot& Other) : HashNext(Other.HashNext), KeyHash(Other.KeyHash), bAllocated(Other.bAllocated)
		{
			if (bAllocated)
			{
				new (Storage) InElementType(Other.Get());
			}
		}
		FSlot& operator=(const FSlot&) = delete;
		~FSlot() { Destroy(); }

		InElementType& Get() { return *std::launder(reinterpret_cast<InElementType*>(Storage)); }
		const InElementType& Get() const { return *std::launder(reinterpret_cast<const InElementType*>(Storage)); }
		void Destroy()
		{
			if (bAllocated)
			{
				Get().~InElementType();
				bAllocated = false;
			}
		}
	};

	template <bool bConst> class TBaseIterator
	{
		using SetType = std::conditional_t<bConst, const TSet, TSet>;
		using ItElementType = std::conditional_t<bConst, const InElementType, InElementType>;

	public:
		TBaseIterator(SetType& InSet, int32 StartIndex) : Set(&InSet), Index(StartIndex) { SkipFree(); }

		TBaseIterator& operator++()
		{
			++Index;
			SkipFree();
			return *this;
		}
		explicit operator bool() const { return Index < Set->Slots.Num(); }
		ItElementType& operator*() const { return Set->Slots[Index].Get(); }
		ItElementType* operator->() const { return &Set->Slots[Index].Get(); }
		FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }
		bool operator==(const TBaseIterator& Other) const { return Index == Other.Index; }
		// Removes the current element; the next ++ moves on to the element after it.
		void RemoveCurrent() requires(!bConst) { Set->Remove(GetId()); }

	private:
		void SkipFree()
		{
			while (Index < Set->Slots.Num() && !Set->Slots[Index].bAllocated)
			{
				++Index;
			}
		}

		SetType* Set;
		int32 Index;
	};

public:
	using ElementType = InElementType;
	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;

	TSet() = default;
	TSet(std::initializer_list<ElementType> List) { Append(List); }
	explicit TSet(TArrayView<const ElementType> Elements) { Append(Elements); }
	template <typename ArrayAllocator> explicit TSet(const TArray<ElementType, ArrayAllocator>& Elements) { Append(Elements); }
	TSet(const TSet&) = default;
	TSet(TSet&& Other) noexcept
		: Slots(MoveTemp(Other.Slots)), Buckets(MoveTemp(Other.Buckets)), NumElements(Exchange(Other.NumElements, 0)),
		  FirstFree(Exchange(Other.FirstFree, INDEX_NONE))
	{
	}
	TSet& operator=(const TSet&) = default;
	TSet& operator=(TSet&& Other) noexcept
	{
		if (this != &Other)
		{
			Slots = MoveTemp(Other.Slots);
			Buckets = MoveTemp(Other.Buckets);
			NumElements = Exchange(Other.NumElements, 0);
			FirstFree = Exchange(Other.FirstFree, INDEX_NONE);
		}
		return *this;
	}

	int32 Num() const { return NumElements; }
	bool IsEmpty() const { return NumElements == 0; }
	// One past the highest element id in use; ids below it may be holes.
	int32 GetMaxIndex() const { return Slots.Num(); }
	bool IsValidId(FSetElementId Id) const
	{
		return Id.IsValidId() && Id.AsInteger() < Slots.Num() && Slots[Id.AsInteger()].bAllocated;
	}
	SIZE_T GetAllocatedSize() const { return Slots.GetAllocatedSize() + Buckets.GetAllocatedSize(); }

	ElementType& operator[](FSetElementId Id)
	{
		checkf(IsValidId(Id), "Invalid set element id %d", Id.AsInteger());
		return Slots[Id.AsInteger()].Get();
	}
	const ElementType& operator[](FSetElementId Id) const { return const_cast<TSet&>(*this)[Id]; }

	// Adds Element, or replaces the element with an equal key (keeping its place). bIsAlreadyInSetPtr, when not
	// null, tells which happened.
	FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(Element, bIsAlreadyInSetPtr);
	}
	FSetElementId Add(ElementType&& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(MoveTemp(Element), bIsAlreadyInSetPtr);
	}
	template <typename ArgType> FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSetPtr = nullptr)
	{
		ElementType Element(Forward<ArgType>(Arg));
		const uint32 KeyHash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
		if constexpr (!KeyFuncs::bAllowDuplicateKeys)
		{
			const int32 Existing = FindIndex(KeyFuncs::GetSetKey(Element), KeyHash);
			if (Existing != INDEX_NONE)
			{
				Slots[Existing].Get() = MoveTemp(Element);
				if (bIsAlreadyInSetPtr)
				{
					*bIsAlreadyInSetPtr = true;
				}
				return FSetElementId::FromInteger(Existing);
			}
		}
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = false;
		}
		return FSetElementId::FromInteger(Insert(MoveTemp(Element), KeyHash));
	}
	// The element with Element's key, added when missing (an existing one is not replaced).
	ElementType& FindOrAdd(const ElementType& Element)
	{
		ElementType* Existing = Find(KeyFuncs::GetSetKey(Element));
		return Existing ? *Existing : (*this)[Add(Element)];
	}
	template <typename RangeType>
	requires requires(const RangeType& R)
	{
		R.GetData();
		R.Num();
	}
	void Append(const RangeType& Range)
	{
		Reserve(NumElements + Range.Num());
		for (int32 Index = 0; Index < Range.Num(); ++Index)
		{
			Add(Range.GetData()[Index]);
		}
	}
	void Append(std::initializer_list<ElementType> List)
	{
		for (const ElementType& Element : List)
		{
			Add(Element);
		}
	}
	template <typename OtherKeyFuncs, typename OtherAllocator>
	void Append(const TSet<ElementType, OtherKeyFuncs, OtherAllocator>& Other)
	{
		for (const ElementType& Element : Other)
		{
			Add(Element);
		}
	}

	FSetElementId FindId(KeyInitType Key) const { return FSetElementId::FromInteger(FindIndex(Key, KeyFuncs::GetKeyHash(Key))); }
	ElementType* Find(KeyInitType Key)
	{
		const int32 Index = FindIndex(Key, KeyFuncs::GetKeyHash(Key));
		return Index == INDEX_NONE ? nullptr : &Slots[Index].Get();
	}
	const ElementType* Find(KeyInitType Key) const { return const_cast<TSet&>(*this).Find(Key); }
	bool Contains(KeyInitType Key) const { return FindIndex(Key, KeyFuncs::GetKeyHash(Key)) != INDEX_NONE; }

	void Remove(FSetElementId Id)
	{
		checkf(IsValidId(Id), "Invalid set element id %d", Id.AsInteger());
		const int32 Index = Id.AsInteger();
		FSlot& Slot = Slots[Index];
		int32* Link = &Buckets[int32(Slot.KeyHash & uint32(Buckets.Num() - 1))];
		while (*Link != Index)
		{
			Link = &Slots[*Link].HashNext;
		}
		*Link = Slot.HashNext;
		Slot.Destroy();
		Slot.HashNext = FirstFree;
		FirstFree = Index;
		--NumElements;
	}
	// Removes the elements with Key; returns how many went (0 or 1 unless duplicates are allowed).
	int32 Remove(KeyInitType Key)
	{
		int32 Removed = 0;
		const uint32 KeyHash = KeyFuncs::GetKeyHash(Key);
		for (int32 Index = FindIndex(Key, KeyHash); Index != INDEX_NONE; Index = FindIndex(Key, KeyHash))
		{
			Remove(FSetElementId::FromInteger(Index));
			++Removed;
			if constexpr (!KeyFuncs::bAllowDuplicateKeys)
			{
				break;
			}
		}
		return Removed;
	}

	// Removes every element; the element storage keeps room for ExpectedNumElements.
	void Empty(int32 ExpectedNumElements = 0)
	{
		Slots.Empty(ExpectedNumElements);
		Buckets.Empty();
		NumElements = 0;
		FirstFree = INDEX_NONE;
		Rehash(ExpectedNumElements);
	}
	// Removes every element and keeps the storage.
	void Reset()
	{
		Slots.Reset();
		NumElements = 0;
		FirstFree = INDEX_NONE;
		for (int32& Head : Buckets)
		{
			Head = INDEX_NONE;
		}
	}
	void Reserve(int32 Number)
	{
		if (Number > Slots.Max())
		{
			Slots.Reserve(Number);
		}
		if (DesiredBuckets(Number) > Buckets.Num())
		{
			Rehash(Number);
		}
	}
	void Shrink()
	{
		// Trailing holes can go; holes in the middle keep the ids of later elements valid.
		while (Slots.Num() > 0 && !Slots.Last().bAllocated)
		{
			Slots.Pop(EAllowShrinking::No);
		}
		RebuildFreeList();
		Slots.Shrink();
	}
	// Closes the holes left by removals, keeping the iteration order. Invalidates element ids.
	void CompactStable()
	{
		if (FirstFree == INDEX_NONE)
		{
			return;
		}
		TArray<ElementType> Elements = MoveToArray();
		Rebuild(MoveTemp(Elements));
	}
	void Compact() { CompactStable(); }

	// Sorts the elements (pointer elements by pointee); iteration then visits them in that order.
	template <typename PredicateType> void Sort(const PredicateType& Predicate)
	{
		TArray<ElementType> Elements = MoveToArray();
		Elements.Sort(Predicate);
		Rebuild(MoveTemp(Elements));
	}
	template <typename PredicateType> void StableSort(const PredicateType& Predicate)
	{
		TArray<ElementType> Elements = MoveToArray();
		Elements.StableSort(Predicate);
		Rebuild(MoveTemp(Elements));
	}

	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(NumElements);
		for (const ElementType& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}

	// Set algebra; results keep the iteration order of this set, then of Other.
	TSet Union(const TSet& Other) const
	{
		TSet Result(*this);
		Result.Append(Other);
		return Result;
	}
	TSet Intersect(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}
	TSet Difference(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (!Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}
	// True when every element of Other is in this set.
	bool Includes(const TSet& Other) const
	{
		for (const ElementType& Element : Other)
		{
			if (!Contains(KeyFuncs::GetSetKey(Element)))
			{
				return false;
			}
		}
		return true;
	}

	TIterator CreateIterator() { return TIterator(*this, 0); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this, 0); }
	TIterator begin() { return TIterator(*this, 0); }
	TIterator end() { return TIterator(*this, Slots.Num()); }
	TConstIterator begin() const { return TConstIterator(*this, 0); }
	TConstIterator end() const { return TConstIterator(*this, Slots.Num()); }

private:
	// Bucket count for Number elements: one bucket for tiny sets, then a power of two near half the count.
	static int32 DesiredBuckets(int32 Number)
	{
		if (Number < 4)
		{
			return 1;
		}
		const uint32 Wanted = uint32(Number) / 2 + 8;
		uint32 Buckets = 1;
		while (Buckets < Wanted)
		{
			Buckets <<= 1;
		}
		return int32(Buckets);
	}

	// DesiredBuckets(Number) > Buckets.Num() without its loop: the bucket count is zero or a power of two, which the
	// next power of two of a count exceeds exactly when the count does.
	bool NeedsMoreBuckets(int32 Number) const
	{
		const uint32 Wanted = Number < 4 ? 1u : uint32(Number) / 2 + 8;
		return Wanted > uint32(Buckets.Num());
	}

	int32 FindIndex(KeyInitType Key, uint32 KeyHash) const
	{
		if (Buckets.IsEmpty())
		{
			return INDEX_NONE;
		}
		for (int32 Index = Buckets[int32(KeyHash & uint32(Buckets.Num() - 1))]; Index != INDEX_NONE;
			 Index = Slots[Index].HashNext)
		{
			const FSlot& Slot = Slots[Index];
			if (Slot.KeyHash == KeyHash && KeyFuncs::Matches(KeyFuncs::GetSetKey(Slot.Get()), Key))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	int32 Insert(ElementType&& Element, uint32 KeyHash)
	{
		int32 Index = FirstFree;
		if (Index != INDEX_NONE)
		{
			FirstFree = Slots[Index].HashNext;
		}
		else
		{
			// Default-initialised: the element's storage is written next, so it is not zeroed first.
			Index = Slots.AddUninitialized();
			new (Slots.GetData() + Index) FSlot;
		}
		FSlot& Slot = Slots[Index];
		new (Slot.Storage) ElementType(MoveTemp(Element));
		Slot.bAllocated = true;
		Slot.KeyHash = KeyHash;
		++NumElements;
		if (NeedsMoreBuckets(NumElements))
		{
			Rehash(NumElements);
		}
		else
		{
			Link(Index);
		}
		return Index;
	}

	void Link(int32 Index)
	{
		FSlot& Slot = Slots[Index];
		int32& Head = Buckets[int32(Slot.KeyHash & uint32(Buckets.Num() - 1))];
		Slot.HashNext = Head;
		Head = Index;
	}

	void Rehash(int32 ForNumElements)
	{
		const int32 NumBuckets = DesiredBuckets(ForNumElements > NumElements ? ForNumElements : NumElements);
		Buckets.Init(INDEX_NONE, NumBuckets);
		for (int32 Index = 0; Index < Slots.Num(); ++Index)
		{
			if (Slots[Index].bAllocated)
			{
				Link(Index);
			}
		}
	}

	void RebuildFreeList()
	{
		FirstFree = INDEX_NONE;
		for (int32 Index = Slots.Num() - 1; Index >= 0; --Index)
		{
			if (!Slots[Index].bAllocated)
			{
				Slots[Index].HashNext = FirstFree;
				FirstFree = Index;
			}
		}
	}

	TArray<ElementType> MoveToArray()
	{
		TArray<ElementType> Elements;
		Elements.Reserve(NumElements);
		for (FSlot& Slot : Slots)
		{
			if (Slot.bAllocated)
			{
				Elements.Add(MoveTemp(Slot.Get()));
			}
		}
		return Elements;
	}

	void Rebuild(TArray<ElementType>&& Elements)
	{
		Slots.Reset();
		NumElements = 0;
		FirstFree = INDEX_NONE;
		Rehash(Elements.Num());
		for (ElementType& Element : Elements)
		{
			Insert(MoveTemp(Element), KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element)));
		}
	}

	TArray<FSlot> Slots;
	TArray<int32> Buckets;
	int32 NumElements = 0;
	int32 FirstFree = INDEX_NONE;
};
