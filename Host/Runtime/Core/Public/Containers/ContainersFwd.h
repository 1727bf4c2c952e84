// Forward declarations of the Core containers and their allocator tags.
#pragma once

#include "HAL/Platform.h"

// Whether a removal may give memory back. Shrinking only happens when the slack grows large (see TArray).
enum class EAllowShrinking : uint8
{
	No,
	Yes
};

// Allocator tags. The host keeps every container on the heap; the tags only select the container type and the
// initial capacity, so code written against the engine's inline allocators compiles and behaves alike.
class FDefaultAllocator;
class FDefaultAllocator64;
template <int32 NumInlineElements, typename SecondaryAllocator = FDefaultAllocator> class TInlineAllocator;
class FDefaultSetAllocator;
template <int32 NumInlineElements> class TInlineSetAllocator;
class FDefaultBitArrayAllocator;

template <typename T, typename Allocator = FDefaultAllocator> class TArray;
template <typename T> using TArray64 = TArray<T, FDefaultAllocator64>;
template <typename T, typename SizeType = int32> class TArrayView;
template <typename T> using TArrayView64 = TArrayView<T, int64>;
template <typename T> using TConstArrayView = TArrayView<const T>;

template <typename ElementType, bool bInAllowDuplicateKeys = false> struct DefaultKeyFuncs;
template <typename ElementType, typename KeyFuncs = DefaultKeyFuncs<ElementType>, typename Allocator = FDefaultSetAllocator>
class TSet;
template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys> struct TDefaultMapHashableKeyFuncs;
template <typename KeyType, typename ValueType, typename SetAllocator = FDefaultSetAllocator,
		  typename KeyFuncs = TDefaultMapHashableKeyFuncs<KeyType, ValueType, false>>
class TMap;

template <typename Allocator = FDefaultBitArrayAllocator> class TBitArray;
