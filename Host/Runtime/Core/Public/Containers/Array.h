// TArray: the engine's dynamic array. Differences from std::vector that callers rely on:
// - sizes and indices are int32; Add/Emplace return the index of the new element;
// - RemoveAt shifts the tail down (keeps order), RemoveAtSwap moves the last elements into the hole (does not);
// - Reset keeps the allocation, Empty(Slack) resizes it to exactly Slack;
// - Sort and the heap functions compare pointer elements by what they point to;
// - TArray<bool> holds real bools; operator[] and Last are range-checked (check).
// Elements are moved, never memcpy'd, unless they are trivially copyable. Adding an element of the array to itself
// (Add(A[0])) is safe. Ranged-for iteration checks that the array does not change size underneath it.
#pragma once

#include "Containers/ContainersFwd.h"
#include "HAL/UnrealMemory.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CoreMiscDefines.h"
#include "Templates/Less.h"
#include "Templates/Sorting.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <new>
#include <type_traits>

class FDefaultAllocator
{
public:
	static constexpr int32 NumInlineElements = 0;
};

// The engine's allocator of arrays with 64-bit sizes; the host's arrays keep int32 sizes under every allocator.
class FDefaultAllocator64
{
public:
	static constexpr int32 NumInlineElements = 0;
};

class FHeapAllocator
{
public:
	static constexpr int32 NumInlineElements = 0;
};

// Inline capacity is the minimum size of the first allocation; the elements always live on the heap.
template <int32 InNumInlineElements, typename SecondaryAllocator> class TInlineAllocator
{
public:
	static constexpr int32 NumInlineElements = InNumInlineElements;
};

namespace UE::Core::Private
{
// Capacity after a growth to NumElements: the first allocation holds at least four elements, later ones add 3/8
// plus a constant so that repeated Adds are amortized O(1).
inline int32 CalculateSlackGrow(int32 NumElements, int32 NumAllocated, int32 MinFirst)
{
	if (NumAllocated == 0 && NumElements <= std::max(4, MinFirst))
	{
		return std::max(4, MinFirst);
	}
	const int64 Grown = int64(NumElements) + 3 * int64(NumElements) / 8 + 16;
	checkf(Grown <= 0x7fffffff, "TArray would grow past int32 elements (%d)", NumElements);
	return int32(Grown);
}

// Capacity after a shrinking removal: memory is given back only once the slack is large in elements and either
// large in bytes or more than a third of the allocation.
inline int32 CalculateSlackShrink(int32 NumElements, int32 NumAllocated, SIZE_T BytesPerElement)
{
	const int32 Slack = NumAllocated - NumElements;
	const bool bTooManySlackBytes = SIZE_T(Slack) * BytesPerElement >= 16384;
	const bool bTooManySlackElements = 3 * int64(NumElements) < 2 * int64(NumAllocated);
	if ((bTooManySlackBytes || bTooManySlackElements) && (Slack > 64 || NumElements == 0))
	{
		return NumElements;
	}
	return NumAllocated;
}

[[noreturn]] CORE_API void OnInvalidArrayIndex(int64 Index, int64 Num);
CORE_API void OnArrayChangedDuringIteration();
} // namespace UE::Core::Private

// Iterator of range-for over a TArray: a plain pointer that checks, when compared with the end, that the array
// kept its size.
template <typename ElementType> class TCheckedPointerIterator
{
public:
	using iterator_category = std::forward_iterator_tag;
	using value_type = std::remove_cv_t<ElementType>;
	using difference_type = std::ptrdiff_t;
	using pointer = ElementType*;
	using reference = ElementType&;

	TCheckedPointerIterator() = default;
	TCheckedPointerIterator(ElementType* InPtr, const int32* InNum)
		: Ptr(InPtr), CurrentNum(InNum), InitialNum(InNum ? *InNum : 0)
	{
	}

	FORCEINLINE ElementType& operator*() const { return *Ptr; }
	FORCEINLINE ElementType* operator->() const { return Ptr; }
	FORCEINLINE TCheckedPointerIterator& operator++()
	{
		++Ptr;
		return *this;
	}
	FORCEINLINE TCheckedPointerIterator operator++(int)
	{
		TCheckedPointerIterator Old = *this;
		++Ptr;
		return Old;
	}
	FORCEINLINE bool operator==(const TCheckedPointerIterator& Other) const
	{
		if (CurrentNum && *CurrentNum != InitialNum)
		{
			UE::Core::Private::OnArrayChangedDuringIteration();
		}
		return Ptr == Other.Ptr;
	}

private:
	ElementType* Ptr = nullptr;
	const int32* CurrentNum = nullptr;
	int32 InitialNum = 0;
};

// Index-based iterator with removal (CreateIterator). After RemoveCurrent the iterator steps back, so the next
// ++ visits the element that moved into the hole.
template <typename ContainerType, typename ElementType> class TIndexedContainerIterator
{
public:
	explicit TIndexedContainerIterator(ContainerType& InContainer, int32 StartIndex = 0)
		: Container(InContainer), Index(StartIndex)
	{
	}

	TIndexedContainerIterator& operator++()
	{
		++Index;
		return *this;
	}
	TIndexedContainerIterator operator++(int)
	{
		TIndexedContainerIterator Old = *this;
		++Index;
		return Old;
	}
	TIndexedContainerIterator& operator--()
	{
		--Index;
		return *this;
	}
	explicit operator bool() const { return Container.IsValidIndex(Index); }
	ElementType& operator*() const { return Container[Index]; }
	ElementType* operator->() const { return &Container[Index]; }
	int32 GetIndex() const { return Index; }
	void Reset() { Index = 0; }
	void SetToEnd() { Index = Container.Num(); }
	void RemoveCurrent()
	{
		Container.RemoveAt(Index);
		--Index;
	}
	void RemoveCurrentSwap()
	{
		Container.RemoveAtSwap(Index);
		--Index;
	}
	bool operator==(const TIndexedContainerIterator& Other) const
	{
		return &Container == &Other.Container && Index == Other.Index;
	}

private:
	ContainerType& Container;
	int32 Index;
};

template <typename InElementType, typename InAllocatorType> class TArray
{
	template <typename, typename> friend class TArray;

public:
	using ElementType = InElementType;
	using AllocatorType = InAllocatorType;
	using SizeType = int32;
	using RangedForIteratorType = TCheckedPointerIterator<ElementType>;
	using RangedForConstIteratorType = TCheckedPointerIterator<const ElementType>;
	using TIterator = TIndexedContainerIterator<TArray, ElementType>;
	using TConstIterator = TIndexedContainerIterator<const TArray, const ElementType>;

	TArray() = default;
	TArray(const ElementType* Ptr, int32 Count) { CopyFrom(Ptr, Count); }
	TArray(std::initializer_list<ElementType> List) { CopyFrom(List.begin(), int32(List.size())); }
	TArray(const TArray& Other) { CopyFrom(Other.Data, Other.ArrayNum); }
	template <typename OtherAllocator> TArray(const TArray<ElementType, OtherAllocator>& Other)
	{
		CopyFrom(Other.Data, Other.ArrayNum);
	}
	TArray(TArray&& Other) noexcept { Steal(Other); }
	template <typename OtherAllocator> TArray(TArray<ElementType, OtherAllocator>&& Other) noexcept { Steal(Other); }
	template <typename OtherElementType> explicit TArray(const TArrayView<OtherElementType>& View)
	{
		CopyFrom(View.GetData(), View.Num());
	}
	~TArray()
	{
		DestroyRange(0, ArrayNum);
		FreeData(Data);
	}

	TArray& operator=(const TArray& Other)
	{
		if (this != &Other)
		{
			Reset(Other.ArrayNum);
			ConstructCopies(Other.Data, Other.ArrayNum);
		}
		return *this;
	}
	template <typename OtherAllocator> TArray& operator=(const TArray<ElementType, OtherAllocator>& Other)
	{
		Reset(Other.ArrayNum);
		ConstructCopies(Other.Data, Other.ArrayNum);
		return *this;
	}
	TArray& operator=(TArray&& Other) noexcept
	{
		if (this != &Other)
		{
			DestroyRange(0, ArrayNum);
			FreeData(Data);
			Data = nullptr;
			ArrayNum = ArrayMax = 0;
			Steal(Other);
		}
		return *this;
	}
	TArray& operator=(std::initializer_list<ElementType> List)
	{
		Reset(int32(List.size()));
		ConstructCopies(List.begin(), int32(List.size()));
		return *this;
	}

	// ---- Size and storage ----
	FORCEINLINE int32 Num() const { return ArrayNum; }
	FORCEINLINE int32 Max() const { return ArrayMax; }
	FORCEINLINE int32 GetSlack() const { return ArrayMax - ArrayNum; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
	FORCEINLINE ElementType* GetData() { return Data; }
	FORCEINLINE const ElementType* GetData() const { return Data; }
	static constexpr uint32 GetTypeSize() { return sizeof(ElementType); }
	SIZE_T GetAllocatedSize() const { return SIZE_T(ArrayMax) * sizeof(ElementType); }
	FORCEINLINE void RangeCheck(int32 Index) const
	{
		if (UNLIKELY(uint32(Index) >= uint32(ArrayNum)))
		{
			UE::Core::Private::OnInvalidArrayIndex(Index, ArrayNum);
		}
	}
	void CheckInvariants() const { check(ArrayNum >= 0 && ArrayMax >= ArrayNum); }

	FORCEINLINE ElementType& operator[](int32 Index)
	{
		RangeCheck(Index);
		return Data[Index];
	}
	FORCEINLINE const ElementType& operator[](int32 Index) const
	{
		RangeCheck(Index);
		return Data[Index];
	}
	ElementType& Last(int32 IndexFromTheEnd = 0) { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
	const ElementType& Last(int32 IndexFromTheEnd = 0) const { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
	ElementType& Top() { return Last(); }
	const ElementType& Top() const { return Last(); }

	void Reserve(int32 Number)
	{
		checkf(Number >= 0, "Invalid reserve size %d", Number);
		if (Number > ArrayMax)
		{
			ResizeTo(Number);
		}
	}
	void Shrink()
	{
		if (ArrayMax != ArrayNum)
		{
			ResizeTo(ArrayNum);
		}
	}
	// Destroys the elements and resizes the allocation to exactly Slack elements.
	void Empty(int32 Slack = 0)
	{
		checkf(Slack >= 0, "Invalid slack %d", Slack);
		DestroyRange(0, ArrayNum);
		ArrayNum = 0;
		if (ArrayMax != Slack)
		{
			ResizeTo(Slack);
		}
	}
	// Destroys the elements and keeps the allocation when it holds NewSize elements.
	void Reset(int32 NewSize = 0)
	{
		if (NewSize <= ArrayMax)
		{
			DestroyRange(0, ArrayNum);
			ArrayNum = 0;
		}
		else
		{
			Empty(NewSize);
		}
	}
	void Init(const ElementType& Element, int32 Number)
	{
		Empty(Number);
		for (int32 Index = 0; Index < Number; ++Index)
		{
			new (Data + Index) ElementType(Element);
		}
		ArrayNum = Number;
	}

	void SetNum(int32 NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		ResizeNum(NewNum, AllowShrinking, [this](int32 Count) { AddDefaulted(Count); });
	}
	void SetNum(int32 NewNum, bool bAllowShrinking) { SetNum(NewNum, ToShrinking(bAllowShrinking)); }
	void SetNumZeroed(int32 NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		ResizeNum(NewNum, AllowShrinking, [this](int32 Count) { AddZeroed(Count); });
	}
	void SetNumZeroed(int32 NewNum, bool bAllowShrinking) { SetNumZeroed(NewNum, ToShrinking(bAllowShrinking)); }
	// New elements are left unconstructed; only for types that need no construction.
	void SetNumUninitialized(int32 NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		ResizeNum(NewNum, AllowShrinking, [this](int32 Count) { AddUninitialized(Count); });
	}
	void SetNumUninitialized(int32 NewNum, bool bAllowShrinking) { SetNumUninitialized(NewNum, ToShrinking(bAllowShrinking)); }

	// ---- Adding ----
	template <typename... ArgsType> int32 Emplace(ArgsType&&... Args)
	{
		if (ArrayNum == ArrayMax)
		{
			// Build the new element in the new block before the old one goes, so arguments that refer to elements
			// of this array stay valid.
			const int32 NewMax = UE::Core::Private::CalculateSlackGrow(ArrayNum + 1, ArrayMax, AllocatorType::NumInlineElements);
			ElementType* NewData = AllocateData(NewMax);
			new (NewData + ArrayNum) ElementType(Forward<ArgsType>(Args)...);
			Relocate(NewData, Data, ArrayNum);
			FreeData(Data);
			Data = NewData;
			ArrayMax = NewMax;
		}
		else
		{
			new (Data + ArrayNum) ElementType(Forward<ArgsType>(Args)...);
		}
		return ArrayNum++;
	}
	template <typename... ArgsType> ElementType& Emplace_GetRef(ArgsType&&... Args)
	{
		// The index is taken first: the subscript reads Data before its argument runs, and Emplace may reallocate.
		const int32 Index = Emplace(Forward<ArgsType>(Args)...);
		return Data[Index];
	}
	FORCEINLINE int32 Add(const ElementType& Item) { return Emplace(Item); }
	FORCEINLINE int32 Add(ElementType&& Item) { return Emplace(MoveTemp(Item)); }
	ElementType& Add_GetRef(const ElementType& Item) { return Emplace_GetRef(Item); }
	ElementType& Add_GetRef(ElementType&& Item) { return Emplace_GetRef(MoveTemp(Item)); }
	void Push(const ElementType& Item) { Emplace(Item); }
	void Push(ElementType&& Item) { Emplace(MoveTemp(Item)); }
	// Index of the element equal to Item, added when there is none.
	int32 AddUnique(const ElementType& Item)
	{
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Emplace(Item);
	}
	int32 AddUnique(ElementType&& Item)
	{
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Emplace(MoveTemp(Item));
	}
	// Adds Count unconstructed elements and returns the index of the first.
	int32 AddUninitialized(int32 Count = 1)
	{
		checkf(Count >= 0, "Invalid count %d", Count);
		const int32 OldNum = ArrayNum;
		if (OldNum + Count > ArrayMax)
		{
			ResizeTo(UE::Core::Private::CalculateSlackGrow(OldNum + Count, ArrayMax, AllocatorType::NumInlineElements));
		}
		ArrayNum = OldNum + Count;
		return OldNum;
	}
	int32 AddZeroed(int32 Count = 1)
	{
		const int32 Index = AddUninitialized(Count);
		FMemory::Memzero(Data + Index, SIZE_T(Count) * sizeof(ElementType));
		return Index;
	}
	ElementType& AddZeroed_GetRef()
	{
		const int32 Index = AddZeroed();
		return Data[Index];
	}
	// Adds Count value-initialized elements (zero for scalars) and returns the index of the first.
	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 Index = AddUninitialized(Count);
		for (int32 I = Index; I < Index + Count; ++I)
		{
			new (Data + I) ElementType();
		}
		return Index;
	}
	ElementType& AddDefaulted_GetRef()
	{
		const int32 Index = AddDefaulted();
		return Data[Index];
	}

	template <typename OtherAllocator> void Append(const TArray<ElementType, OtherAllocator>& Source)
	{
		Append(Source.GetData(), Source.Num());
	}
	template <typename OtherAllocator> void Append(TArray<ElementType, OtherAllocator>&& Source)
	{
		ReserveForAppend(Source.ArrayNum);
		for (int32 Index = 0; Index < Source.ArrayNum; ++Index)
		{
			new (Data + ArrayNum + Index) ElementType(MoveTemp(Source.Data[Index]));
		}
		ArrayNum += Source.ArrayNum;
		Source.Empty();
	}
	void Append(const ElementType* Ptr, int32 Count)
	{
		checkf(Count >= 0 && (Ptr != nullptr || Count == 0), "Invalid append of %d elements", Count);
		if (IsInStorage(Ptr))
		{
			const TArray Copy(Ptr, Count);
			Append(Copy.Data, Count);
			return;
		}
		ReserveForAppend(Count);
		ConstructCopies(Ptr, Count);
	}
	void Append(std::initializer_list<ElementType> List) { Append(List.begin(), int32(List.size())); }
	// Any contiguous range with GetData() and Num(), such as a TArrayView.
	template <typename RangeType>
	requires requires(const RangeType& R)
	{
		R.GetData();
		R.Num();
	}
	void Append(const RangeType& Range)
	{
		ReserveForAppend(Range.Num());
		for (int32 Index = 0; Index < Range.Num(); ++Index)
		{
			Emplace(Range.GetData()[Index]);
		}
	}
	template <typename OtherAllocator> TArray& operator+=(const TArray<ElementType, OtherAllocator>& Other)
	{
		Append(Other);
		return *this;
	}
	TArray& operator+=(TArray&& Other)
	{
		Append(MoveTemp(Other));
		return *this;
	}
	TArray& operator+=(std::initializer_list<ElementType> List)
	{
		Append(List);
		return *this;
	}

	// ---- Inserting (elements from Index on move up) ----
	void InsertUninitialized(int32 Index, int32 Count = 1)
	{
		checkf(Index >= 0 && Index <= ArrayNum && Count >= 0, "Invalid insert of %d at %d into %d elements", Count, Index,
			   ArrayNum);
		const int32 OldNum = ArrayNum;
		AddUninitialized(Count);
		// Move the tail up, last first, into raw memory past the old end and then over moved-from elements.
		for (int32 I = OldNum - 1; I >= Index; --I)
		{
			new (Data + I + Count) ElementType(MoveTemp(Data[I]));
			Data[I].~ElementType();
		}
	}
	void InsertZeroed(int32 Index, int32 Count = 1)
	{
		InsertUninitialized(Index, Count);
		FMemory::Memzero(Data + Index, SIZE_T(Count) * sizeof(ElementType));
	}
	void InsertDefaulted(int32 Index, int32 Count = 1)
	{
		InsertUninitialized(Index, Count);
		for (int32 I = Index; I < Index + Count; ++I)
		{
			new (Data + I) ElementType();
		}
	}
	template <typename... ArgsType> void EmplaceAt(int32 Index, ArgsType&&... Args)
	{
		// Arguments may refer to elements of this array: build the value before anything moves.
		ElementType Value(Forward<ArgsType>(Args)...);
		InsertUninitialized(Index, 1);
		new (Data + Index) ElementType(MoveTemp(Value));
	}
	template <typename... ArgsType> ElementType& EmplaceAt_GetRef(int32 Index, ArgsType&&... Args)
	{
		EmplaceAt(Index, Forward<ArgsType>(Args)...);
		return Data[Index];
	}
	int32 Insert(const ElementType& Item, int32 Index)
	{
		EmplaceAt(Index, Item);
		return Index;
	}
	int32 Insert(ElementType&& Item, int32 Index)
	{
		EmplaceAt(Index, MoveTemp(Item));
		return Index;
	}
	ElementType& Insert_GetRef(const ElementType& Item, int32 Index)
	{
		Insert(Item, Index);
		return Data[Index];
	}
	ElementType& Insert_GetRef(ElementType&& Item, int32 Index)
	{
		Insert(MoveTemp(Item), Index);
		return Data[Index];
	}
	int32 Insert(const ElementType* Ptr, int32 Count, int32 Index)
	{
		if (IsInStorage(Ptr))
		{
			const TArray Copy(Ptr, Count);
			return Insert(Copy.Data, Count, Index);
		}
		InsertUninitialized(Index, Count);
		for (int32 I = 0; I < Count; ++I)
		{
			new (Data + Index + I) ElementType(Ptr[I]);
		}
		return Index;
	}
	template <typename OtherAllocator> int32 Insert(const TArray<ElementType, OtherAllocator>& Items, int32 Index)
	{
		return Insert(Items.GetData(), Items.Num(), Index);
	}
	int32 Insert(std::initializer_list<ElementType> List, int32 Index) { return Insert(List.begin(), int32(List.size()), Index); }

	// ---- Removing ----
	// Removes Count elements at Index; later elements move down and keep their order.
	void RemoveAt(int32 Index, int32 Count = 1, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		CheckRemoveRange(Index, Count);
		if (Count == 0)
		{
			return;
		}
		std::move(Data + Index + Count, Data + ArrayNum, Data + Index);
		DestroyRange(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
		ShrinkAfterRemoval(AllowShrinking);
	}
	void RemoveAt(int32 Index, EAllowShrinking AllowShrinking) { RemoveAt(Index, 1, AllowShrinking); }
	void RemoveAt(int32 Index, int32 Count, bool bAllowShrinking) { RemoveAt(Index, Count, ToShrinking(bAllowShrinking)); }
	// Removes Count elements at Index by moving the last elements into the hole: O(Count), order not kept.
	void RemoveAtSwap(int32 Index, int32 Count = 1, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		CheckRemoveRange(Index, Count);
		if (Count == 0)
		{
			return;
		}
		const int32 NumAfterHole = ArrayNum - (Index + Count);
		const int32 NumToMove = std::min(Count, NumAfterHole);
		std::move(Data + ArrayNum - NumToMove, Data + ArrayNum, Data + Index);
		DestroyRange(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
		ShrinkAfterRemoval(AllowShrinking);
	}
	void RemoveAtSwap(int32 Index, EAllowShrinking AllowShrinking) { RemoveAtSwap(Index, 1, AllowShrinking); }
	void RemoveAtSwap(int32 Index, int32 Count, bool bAllowShrinking)
	{
		RemoveAtSwap(Index, Count, ToShrinking(bAllowShrinking));
	}

	ElementType Pop(EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		RangeCheck(0);
		ElementType Result = MoveTemp(Data[ArrayNum - 1]);
		RemoveAt(ArrayNum - 1, 1, AllowShrinking);
		return Result;
	}
	ElementType Pop(bool bAllowShrinking) { return Pop(ToShrinking(bAllowShrinking)); }

	// Removes every element matching Predicate, keeping the order of the rest; returns how many went.
	template <typename PredicateType> int32 RemoveAll(const PredicateType& Predicate)
	{
		int32 Write = 0;
		for (int32 Read = 0; Read < ArrayNum; ++Read)
		{
			if (!Predicate(Data[Read]))
			{
				if (Write != Read)
				{
					Data[Write] = MoveTemp(Data[Read]);
				}
				++Write;
			}
		}
		const int32 Removed = ArrayNum - Write;
		DestroyRange(Write, ArrayNum);
		ArrayNum = Write;
		return Removed;
	}
	template <typename PredicateType>
	int32 RemoveAllSwap(const PredicateType& Predicate, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		int32 Removed = 0;
		for (int32 Index = 0; Index < ArrayNum;)
		{
			if (Predicate(Data[Index]))
			{
				RemoveAtSwap(Index, 1, EAllowShrinking::No);
				++Removed;
			}
			else
			{
				++Index;
			}
		}
		ShrinkAfterRemoval(AllowShrinking);
		return Removed;
	}
	// Removes every element equal to Item; returns how many went.
	int32 Remove(const ElementType& Item)
	{
		if (IsInStorage(&Item))
		{
			const ElementType Copy(Item);
			return Remove(Copy);
		}
		return RemoveAll([&Item](const ElementType& Element) { return Element == Item; });
	}
	int32 RemoveSwap(const ElementType& Item, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		if (IsInStorage(&Item))
		{
			const ElementType Copy(Item);
			return RemoveSwap(Copy, AllowShrinking);
		}
		return RemoveAllSwap([&Item](const ElementType& Element) { return Element == Item; }, AllowShrinking);
	}
	// Removes the first element equal to Item; returns 1 when one was found, else 0.
	int32 RemoveSingle(const ElementType& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}
	int32 RemoveSingleSwap(const ElementType& Item, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtSwap(Index, 1, AllowShrinking);
		return 1;
	}

	// ---- Searching ----
	int32 Find(const ElementType& Item) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	bool Find(const ElementType& Item, int32& OutIndex) const
	{
		OutIndex = Find(Item);
		return OutIndex != INDEX_NONE;
	}
	int32 FindLast(const ElementType& Item) const
	{
		return FindLastByPredicate([&Item](const ElementType& Element) { return Element == Item; });
	}
	bool FindLast(const ElementType& Item, int32& OutIndex) const
	{
		OutIndex = FindLast(Item);
		return OutIndex != INDEX_NONE;
	}
	template <typename PredicateType> int32 FindLastByPredicate(const PredicateType& Predicate) const
	{
		for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Predicate(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename KeyType> int32 IndexOfByKey(const KeyType& Key) const
	{
		return IndexOfByPredicate([&Key](const ElementType& Element) { return Element == Key; });
	}
	template <typename PredicateType> int32 IndexOfByPredicate(const PredicateType& Predicate) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Predicate(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename KeyType> bool Contains(const KeyType& Key) const { return IndexOfByKey(Key) != INDEX_NONE; }
	template <typename PredicateType> bool ContainsByPredicate(const PredicateType& Predicate) const
	{
		return IndexOfByPredicate(Predicate) != INDEX_NONE;
	}
	// Pointer to the first matching element, or null.
	template <typename KeyType> ElementType* FindByKey(const KeyType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename KeyType> const ElementType* FindByKey(const KeyType& Key) const
	{
		return const_cast<TArray*>(this)->FindByKey(Key);
	}
	template <typename PredicateType> ElementType* FindByPredicate(const PredicateType& Predicate)
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename PredicateType> const ElementType* FindByPredicate(const PredicateType& Predicate) const
	{
		return const_cast<TArray*>(this)->FindByPredicate(Predicate);
	}
	template <typename PredicateType> TArray<ElementType> FilterByPredicate(const PredicateType& Predicate) const
	{
		TArray<ElementType> Result;
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Predicate(Data[Index]))
			{
				Result.Add(Data[Index]);
			}
		}
		return Result;
	}

	// ---- Ordering ----
	// Unstable sort; pointer elements are ordered by their pointees.
	void Sort() { Sort(TLess<>()); }
	template <typename PredicateType> void Sort(const PredicateType& Predicate)
	{
		std::sort(Data, Data + ArrayNum, TDereferenceWrapper<PredicateType>{Predicate});
	}
	void StableSort() { StableSort(TLess<>()); }
	template <typename PredicateType> void StableSort(const PredicateType& Predicate)
	{
		std::stable_sort(Data, Data + ArrayNum, TDereferenceWrapper<PredicateType>{Predicate});
	}

	// Binary heap where Predicate(A, B) means A sits above B; the default TLess keeps the smallest on top.
	void Heapify() { Heapify(TLess<>()); }
	template <typename PredicateType> void Heapify(const PredicateType& Predicate)
	{
		const TDereferenceWrapper<PredicateType> Wrapper{Predicate};
		for (int32 Index = ArrayNum / 2 - 1; Index >= 0; --Index)
		{
			HeapSiftDown(Index, Wrapper);
		}
	}
	// Adds Item and returns its index in the heap.
	int32 HeapPush(const ElementType& Item) { return HeapPush(Item, TLess<>()); }
	int32 HeapPush(ElementType&& Item) { return HeapPush(MoveTemp(Item), TLess<>()); }
	template <typename PredicateType> int32 HeapPush(const ElementType& Item, const PredicateType& Predicate)
	{
		Add(Item);
		return HeapSiftUp(ArrayNum - 1, TDereferenceWrapper<PredicateType>{Predicate});
	}
	template <typename PredicateType> int32 HeapPush(ElementType&& Item, const PredicateType& Predicate)
	{
		Add(MoveTemp(Item));
		return HeapSiftUp(ArrayNum - 1, TDereferenceWrapper<PredicateType>{Predicate});
	}
	void HeapPop(ElementType& OutItem, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		HeapPop(OutItem, TLess<>(), AllowShrinking);
	}
	template <typename PredicateType>
	void HeapPop(ElementType& OutItem, const PredicateType& Predicate, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		RangeCheck(0);
		OutItem = MoveTemp(Data[0]);
		HeapPopDiscard(Predicate, AllowShrinking);
	}
	template <typename PredicateType> void HeapPop(ElementType& OutItem, const PredicateType& Predicate, bool bAllowShrinking)
	{
		HeapPop(OutItem, Predicate, ToShrinking(bAllowShrinking));
	}
	void HeapPopDiscard(EAllowShrinking AllowShrinking = EAllowShrinking::Yes) { HeapPopDiscard(TLess<>(), AllowShrinking); }
	template <typename PredicateType>
	void HeapPopDiscard(const PredicateType& Predicate, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		HeapRemoveAt(0, Predicate, AllowShrinking);
	}
	ElementType& HeapTop() { return (*this)[0]; }
	const ElementType& HeapTop() const { return (*this)[0]; }
	template <typename PredicateType>
	void HeapRemoveAt(int32 Index, const PredicateType& Predicate, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		RangeCheck(Index);
		const TDereferenceWrapper<PredicateType> Wrapper{Predicate};
		RemoveAtSwap(Index, 1, AllowShrinking);
		if (Index < ArrayNum)
		{
			HeapSiftDown(Index, Wrapper);
			HeapSiftUp(Index, Wrapper);
		}
	}
	void HeapRemoveAt(int32 Index, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		HeapRemoveAt(Index, TLess<>(), AllowShrinking);
	}
	// Sorts a heap in place so that the element on top comes first.
	template <typename PredicateType> void HeapSort(const PredicateType& Predicate) { Sort(Predicate); }
	void HeapSort() { Sort(); }

	void Swap(int32 FirstIndex, int32 SecondIndex)
	{
		RangeCheck(FirstIndex);
		RangeCheck(SecondIndex);
		if (FirstIndex != SecondIndex)
		{
			::Swap(Data[FirstIndex], Data[SecondIndex]);
		}
	}
	void SwapMemory(int32 FirstIndex, int32 SecondIndex) { Swap(FirstIndex, SecondIndex); }

	// ---- Iteration ----
	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }
	FORCEINLINE RangedForIteratorType begin() { return RangedForIteratorType(Data, &ArrayNum); }
	FORCEINLINE RangedForConstIteratorType begin() const { return RangedForConstIteratorType(Data, &ArrayNum); }
	FORCEINLINE RangedForIteratorType end() { return RangedForIteratorType(Data + ArrayNum, &ArrayNum); }
	FORCEINLINE RangedForConstIteratorType end() const { return RangedForConstIteratorType(Data + ArrayNum, &ArrayNum); }

	template <typename OtherAllocator> bool operator==(const TArray<ElementType, OtherAllocator>& Other) const
	{
		if (ArrayNum != Other.ArrayNum)
		{
			return false;
		}
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (!(Data[Index] == Other.Data[Index]))
			{
				return false;
			}
		}
		return true;
	}

private:
	// Room for Count more elements. An empty array gets what it needs; a fuller one grows with slack as
	// AddUninitialized does, so a loop of small appends copies each element a bounded number of times.
	void ReserveForAppend(int32 Count)
	{
		if (ArrayNum + Count <= ArrayMax)
		{
			return;
		}
		ResizeTo(ArrayNum == 0 ? Count
							   : UE::Core::Private::CalculateSlackGrow(ArrayNum + Count, ArrayMax,
																	   AllocatorType::NumInlineElements));
	}
	static constexpr bool bTrivial = std::is_trivially_copyable_v<ElementType>;

	template <typename GrowType> void ResizeNum(int32 NewNum, EAllowShrinking AllowShrinking, const GrowType& Grow)
	{
		checkf(NewNum >= 0, "Invalid array size %d", NewNum);
		if (NewNum > ArrayNum)
		{
			Grow(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, AllowShrinking);
		}
	}

	static EAllowShrinking ToShrinking(bool bAllow) { return bAllow ? EAllowShrinking::Yes : EAllowShrinking::No; }

	static ElementType* AllocateData(int32 Count)
	{
		constexpr uint32 Alignment =
			alignof(ElementType) > MIN_ALIGNMENT ? uint32(alignof(ElementType)) : uint32(DEFAULT_ALIGNMENT);
		return Count > 0 ? static_cast<ElementType*>(FMemory::Malloc(SIZE_T(Count) * sizeof(ElementType), Alignment)) : nullptr;
	}
	static void FreeData(ElementType* Block) { FMemory::Free(Block); }

	// Moves Count elements from Source into raw memory at Dest and ends the lifetime of the sources.
	static void Relocate(ElementType* Dest, ElementType* Source, int32 Count)
	{
		if constexpr (bTrivial)
		{
			FMemory::Memcpy(Dest, Source, SIZE_T(Count) * sizeof(ElementType));
		}
		else
		{
			for (int32 Index = 0; Index < Count; ++Index)
			{
				new (Dest + Index) ElementType(MoveTemp(Source[Index]));
				Source[Index].~ElementType();
			}
		}
	}

	void ResizeTo(int32 NewMax)
	{
		if (NewMax > 0 && NewMax < AllocatorType::NumInlineElements)
		{
			NewMax = AllocatorType::NumInlineElements;
		}
		const int32 NumToMove = ArrayNum;
		ElementType* NewData = AllocateData(NewMax);
		if (NumToMove > 0)
		{
			Relocate(NewData, Data, NumToMove);
		}
		FreeData(Data);
		Data = NewData;
		ArrayMax = NewMax;
	}

	void DestroyRange(int32 From, int32 To)
	{
		if constexpr (!std::is_trivially_destructible_v<ElementType>)
		{
			for (int32 Index = From; Index < To; ++Index)
			{
				Data[Index].~ElementType();
			}
		}
	}

	void ConstructCopies(const ElementType* Source, int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			new (Data + ArrayNum + Index) ElementType(Source[Index]);
		}
		ArrayNum += Count;
	}

	void CopyFrom(const ElementType* Source, int32 Count)
	{
		checkf(Count >= 0, "Invalid element count %d", Count);
		if (Count > 0)
		{
			Data = AllocateData(Count);
			ArrayMax = Count;
			ConstructCopies(Source, Count);
		}
	}

	template <typename OtherAllocator> void Steal(TArray<ElementType, OtherAllocator>& Other)
	{
		Data = Other.Data;
		ArrayNum = Other.ArrayNum;
		ArrayMax = Other.ArrayMax;
		Other.Data = nullptr;
		Other.ArrayNum = Other.ArrayMax = 0;
	}

	bool IsInStorage(const ElementType* Ptr) const { return Data && Ptr >= Data && Ptr < Data + ArrayMax; }

	void CheckRemoveRange(int32 Index, int32 Count) const
	{
		checkf(Index >= 0 && Count >= 0 && Index + Count <= ArrayNum, "Invalid removal of %d elements at %d from %d", Count,
			   Index, ArrayNum);
	}

	void ShrinkAfterRemoval(EAllowShrinking AllowShrinking)
	{
		if (AllowShrinking == EAllowShrinking::Yes)
		{
			const int32 NewMax = UE::Core::Private::CalculateSlackShrink(ArrayNum, ArrayMax, sizeof(ElementType));
			if (NewMax != ArrayMax)
			{
				ResizeTo(NewMax);
			}
		}
	}

	template <typename WrapperType> int32 HeapSiftUp(int32 Index, const WrapperType& Predicate)
	{
		while (Index > 0)
		{
			const int32 Parent = (Index - 1) / 2;
			if (!Predicate(Data[Index], Data[Parent]))
			{
				break;
			}
			::Swap(Data[Index], Data[Parent]);
			Index = Parent;
		}
		return Index;
	}

	template <typename WrapperType> void HeapSiftDown(int32 Index, const WrapperType& Predicate)
	{
		for (;;)
		{
			const int32 Left = Index * 2 + 1;
			if (Left >= ArrayNum)
			{
				return;
			}
			const int32 Right = Left + 1;
			const int32 Best = (Right < ArrayNum && Predicate(Data[Right], Data[Left])) ? Right : Left;
			if (!Predicate(Data[Best], Data[Index]))
			{
				return;
			}
			::Swap(Data[Index], Data[Best]);
			Index = Best;
		}
	}

	ElementType* Data = nullptr;
	int32 ArrayNum = 0;
	int32 ArrayMax = 0;
};

// Free accessors used by generic code over contiguous containers.
template <typename T, typename Allocator> FORCEINLINE T* GetData(TArray<T, Allocator>& Array)
{
	return Array.GetData();
}
template <typename T, typename Allocator> FORCEINLINE const T* GetData(const TArray<T, Allocator>& Array)
{
	return Array.GetData();
}
template <typename T, typename Allocator> FORCEINLINE int32 GetNum(const TArray<T, Allocator>& Array)
{
	return Array.Num();
}
