// TIndirectArray: an array of heap objects held by pointer, so elements never move in memory when the array grows,
// shrinks or reorders; only their indices change. The array owns its elements and deletes them on removal.
#pragma once

#include "Containers/Array.h"
#include "Templates/UniquePtr.h"

template <typename T> class TIndirectArray
{
public:
	TIndirectArray() = default;
	TIndirectArray(TIndirectArray&&) = default;
	TIndirectArray& operator=(TIndirectArray&&) = default;
	TIndirectArray(const TIndirectArray&) = delete;
	TIndirectArray& operator=(const TIndirectArray&) = delete;

	int32 Num() const { return Elements.Num(); }
	bool IsEmpty() const { return Elements.IsEmpty(); }
	bool IsValidIndex(int32 Index) const { return Elements.IsValidIndex(Index); }
	T& operator[](int32 Index) { return *Elements[Index]; }
	const T& operator[](int32 Index) const { return *Elements[Index]; }

	// Takes ownership of Element (not null); returns its index.
	int32 Add(T* Element)
	{
		check(Element);
		return Elements.Emplace(TUniquePtr<T>(Element));
	}
	int32 Add(TUniquePtr<T>&& Element)
	{
		check(Element.IsValid());
		return Elements.Emplace(MoveTemp(Element));
	}
	// Deletes Count elements from Index on; later elements shift down.
	void RemoveAt(int32 Index, int32 Count = 1) { Elements.RemoveAt(Index, Count); }
	void Empty() { Elements.Empty(); }
	void Reset() { Elements.Reset(); }

private:
	TArray<TUniquePtr<T>> Elements;
};
