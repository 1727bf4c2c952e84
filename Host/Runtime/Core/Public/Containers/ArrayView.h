// TArrayView: a non-owning view of contiguous elements (pointer and count, int32 or, for TArrayView64, int64).
// TConstArrayView<T> is TArrayView<const T>. A view never outlives the storage it was made from; views of temporaries
// dangle.
#pragma once

#include "Containers/Array.h"

// Lets code read, search, reorder and cut up a run of elements without copying them. The
// constructors and the MakeArrayView helpers reduce arrays, C arrays, lists and other views to the
// same pointer and count, which the other methods work from. Key searches pass through
// IndexOfByPredicate, so they share one linear scan and its first-match result. Sub-views are new
// pointer and count pairs over the same elements, so a write through one shows in the others.
template <typename InElementType, typename InSizeType> class TArrayView
{
public:
	using ElementType = InElementType;
	using SizeType = InSizeType;

	TArrayView() = default;
	TArrayView(ElementType* InData, SizeType InNum) : DataPtr(InData), ArrayNum(InNum)
	{
		checkf(InNum >= 0, "Invalid view size %lld", (long long)InNum);
	}
	// The test on array pointers lets const be added but rejects derived-to-base conversion, since
	// stepping through derived objects with a base-sized stride would land on wrong addresses.
	template <typename OtherElementType, typename Allocator>
	requires std::is_convertible_v<OtherElementType (*)[], ElementType (*)[]>
	TArrayView(TArray<OtherElementType, Allocator>& Array) : DataPtr(Array.GetData()), ArrayNum(Array.Num())
	{
	}
	// A const array offers only const elements, so the constraint holds just when ElementType is
	// itself const.
	template <typename OtherElementType, typename Allocator>
	requires std::is_convertible_v<const OtherElementType (*)[], ElementType (*)[]>
	TArrayView(const TArray<OtherElementType, Allocator>& Array) : DataPtr(Array.GetData()), ArrayNum(Array.Num())
	{
	}
	// Covers conversions such as mutable to const. The same-type case is excluded and left to the
	// implicit copy constructor.
	template <typename OtherElementType>
	requires(!std::is_same_v<OtherElementType, ElementType> && std::is_convertible_v<OtherElementType (*)[], ElementType (*)[]>)
		TArrayView(const TArrayView<OtherElementType, SizeType>& Other)
		: DataPtr(Other.GetData()), ArrayNum(Other.Num())
	{
	}
	// N counts the whole array, so a view of the literal "abc" has 4 elements, terminator
	// included.
	template <SIZE_T N> TArrayView(ElementType (&Array)[N]) : DataPtr(Array), ArrayNum(SizeType(N)) {}
	// Only for const views, and only for use within the full expression (the list dies with it).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winit-list-lifetime"
	TArrayView(std::initializer_list<std::remove_const_t<ElementType>> List) requires std::is_const_v<ElementType>
		: DataPtr(List.begin()), ArrayNum(SizeType(List.size()))
	{
	}
#pragma GCC diagnostic pop

	// Constness is shallow: a const view still hands out mutable elements unless ElementType is
	// const.
	FORCEINLINE ElementType* GetData() const
	{
		return DataPtr;
	}
	FORCEINLINE SizeType Num() const
	{
		return ArrayNum;
	}
	FORCEINLINE bool IsEmpty() const
	{
		return ArrayNum == 0;
	}
	FORCEINLINE bool IsValidIndex(SizeType Index) const
	{
		return Index >= 0 && Index < ArrayNum;
	}
	static constexpr SIZE_T GetTypeSize()
	{
		return sizeof(ElementType);
	}
	FORCEINLINE ElementType& operator[](SizeType Index) const
	{
		// Casting to unsigned folds both bounds into one compare: with int32, -1 becomes
		// 4294967295 and fails against any count.
		if (UNLIKELY(std::make_unsigned_t<SizeType>(Index) >= std::make_unsigned_t<SizeType>(ArrayNum)))
		{
			UE::Core::Private::OnInvalidArrayIndex(Index, ArrayNum);
		}
		return DataPtr[Index];
	}
	ElementType& Last(SizeType IndexFromTheEnd = 0) const
	{
		// With 5 elements, Last(1) reads index 3. On an empty view Last() asks for index -1, which
		// the operator's range test catches.
		return (*this)[ArrayNum - IndexFromTheEnd - 1];
	}

	// Sub-views; counts are clamped to the view.
	TArrayView Slice(SizeType Index, SizeType InNum) const
	{
		// Unlike the other sub-view methods, this one checks its range instead of clamping it.
		checkf(Index >= 0 && InNum >= 0 && Index + InNum <= ArrayNum, "Invalid slice %lld+%lld of a view of %lld",
			   (long long)Index, (long long)InNum, (long long)ArrayNum);
		return TArrayView(DataPtr + Index, InNum);
	}
	TArrayView Left(SizeType Count) const
	{
		return TArrayView(DataPtr, Clamp(Count));
	}
	TArrayView LeftChop(SizeType Count) const
	{
		// Drops elements from the end: on 5 elements, LeftChop(2) keeps the first 3 and
		// LeftChop(9) gives an empty view.
		return TArrayView(DataPtr, ArrayNum - Clamp(Count));
	}
	TArrayView Right(SizeType Count) const
	{
		// The start is found by stepping back from the end, so the same clamped count must be used
		// for both pointer and length.
		return TArrayView(DataPtr + ArrayNum - Clamp(Count), Clamp(Count));
	}
	TArrayView RightChop(SizeType Count) const
	{
		return TArrayView(DataPtr + Clamp(Count), ArrayNum - Clamp(Count));
	}
	TArrayView Mid(SizeType Index, SizeType Count = 0x7fffffff) const
	{
		// A negative Index becomes 0 without shortening Count, so Mid(-2, 3) returns the first
		// three elements.
		const SizeType Start = Clamp(Index);
		// Count is limited to what remains after Start. On 5 elements, Mid(3, 10) gives Start 3
		// and End 5, while Mid(7) gives 5 and 5, an empty view.
		const SizeType End = Start + std::clamp(Count, SizeType(0), ArrayNum - Start);
		return TArrayView(DataPtr + Start, End - Start);
	}

	SizeType Find(const std::remove_const_t<ElementType>& Item) const
	{
		return IndexOfByKey(Item);
	}
	bool Find(const std::remove_const_t<ElementType>& Item, SizeType& OutIndex) const
	{
		// OutIndex is overwritten on a miss too, with INDEX_NONE.
		OutIndex = IndexOfByKey(Item);
		return OutIndex != INDEX_NONE;
	}
	// KeyType may differ from the element type as long as Element == Key compiles.
	template <typename KeyType> SizeType IndexOfByKey(const KeyType& Key) const
	{
		return IndexOfByPredicate([&Key](const ElementType& Element) { return Element == Key; });
	}
	template <typename PredicateType> SizeType IndexOfByPredicate(const PredicateType& Predicate) const
	{
		for (SizeType Index = 0; Index < ArrayNum; ++Index)
		{
			if (Predicate(DataPtr[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename KeyType> bool Contains(const KeyType& Key) const
	{
		return IndexOfByKey(Key) != INDEX_NONE;
	}
	template <typename PredicateType> bool ContainsByPredicate(const PredicateType& Predicate) const
	{
		return IndexOfByPredicate(Predicate) != INDEX_NONE;
	}
	// The result points into the viewed storage, so it lives no longer than that storage does.
	template <typename KeyType> ElementType* FindByKey(const KeyType& Key) const
	{
		const SizeType Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : DataPtr + Index;
	}
	template <typename PredicateType> ElementType* FindByPredicate(const PredicateType& Predicate) const
	{
		const SizeType Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : DataPtr + Index;
	}

	void Sort() const
	{
		Sort(TLess<>());
	}
	// Reorders the underlying storage even though the method is const, so the elements must be
	// mutable. Predicate must be a strict weak ordering, as std::sort requires, and equal elements
	// may change their relative order.
	template <typename PredicateType> void Sort(const PredicateType& Predicate) const
	{
		std::sort(DataPtr, DataPtr + ArrayNum, TDereferenceWrapper<PredicateType>{Predicate});
	}
	void StableSort() const
	{
		StableSort(TLess<>());
	}
	// Keeps equal elements in their existing order, for which std::stable_sort may allocate a
	// temporary buffer.
	template <typename PredicateType> void StableSort(const PredicateType& Predicate) const
	{
		std::stable_sort(DataPtr, DataPtr + ArrayNum, TDereferenceWrapper<PredicateType>{Predicate});
	}

	FORCEINLINE ElementType* begin() const
	{
		return DataPtr;
	}
	FORCEINLINE ElementType* end() const
	{
		return DataPtr + ArrayNum;
	}

private:
	// Maps negative counts to 0 and oversized ones to ArrayNum, which keeps the pointer arithmetic
	// of the callers inside the view.
	SizeType Clamp(SizeType Count) const
	{
		return std::clamp(Count, SizeType(0), ArrayNum);
	}

	// The defaults describe an empty view: null plus a count of 0 makes begin() equal end(), so
	// loops and searches do nothing.
	ElementType* DataPtr = nullptr;
	SizeType ArrayNum = 0;
};

template <typename ElementType> FORCEINLINE TArrayView<ElementType> MakeArrayView(ElementType* Data, int32 Num)
{
	return TArrayView<ElementType>(Data, Num);
}
template <typename ElementType, typename Allocator>
FORCEINLINE TArrayView<ElementType> MakeArrayView(TArray<ElementType, Allocator>& Array)
{
	return TArrayView<ElementType>(Array);
}
template <typename ElementType, typename Allocator>
FORCEINLINE TArrayView<const ElementType> MakeArrayView(const TArray<ElementType, Allocator>& Array)
{
	return TArrayView<const ElementType>(Array);
}
template <typename ElementType, SIZE_T N> FORCEINLINE TArrayView<ElementType> MakeArrayView(ElementType (&Array)[N])
{
	return TArrayView<ElementType>(Array);
}
// The view points at the list's own elements, so use it inside the same full expression, for
// example as a call argument.
template <typename ElementType> FORCEINLINE TArrayView<const ElementType> MakeArrayView(std::initializer_list<ElementType> List)
{
	return TArrayView<const ElementType>(List.begin(), int32(List.size()));
}
