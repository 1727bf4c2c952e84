// TMap: key/value pairs (TPair with Key and Value) in a TSet keyed on Key, so it shares the set's order rules:
// pairs are visited in the order they were added, a removal leaves a hole that the next Add fills, and Add of an
// existing key replaces the pair in place. Value pointers and references stay valid until the map grows.
#pragma once

#include "Containers/Set.h"
#include "Templates/Tuple.h"

template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys>
struct TDefaultMapKeyFuncs : BaseKeyFuncs<TPair<KeyType, ValueType>, KeyType, bInAllowDuplicateKeys>
{
	static const KeyType& GetSetKey(const TPair<KeyType, ValueType>& Element) { return Element.Key; }
	static bool Matches(const KeyType& A, const KeyType& B) { return A == B; }
	static uint32 GetKeyHash(const KeyType& Key) { return GetTypeHash(Key); }
};

template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys>
struct TDefaultMapHashableKeyFuncs : TDefaultMapKeyFuncs<KeyType, ValueType, bInAllowDuplicateKeys>
{
};

template <typename InKeyType, typename InValueType, typename SetAllocator, typename KeyFuncs> class TMap
{
public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;

private:
	using FPairSet = TSet<ElementType, KeyFuncs, SetAllocator>;

	template <bool bConst> class TBaseIterator
	{
		using SetIteratorType = std::conditional_t<bConst, typename FPairSet::TConstIterator, typename FPairSet::TIterator>;
		using PairType = std::conditional_t<bConst, const ElementType, ElementType>;

	public:
		explicit TBaseIterator(SetIteratorType InIterator) : Iterator(InIterator) {}
		TBaseIterator& operator++()
		{
			++Iterator;
			return *this;
		}
		explicit operator bool() const { return static_cast<bool>(Iterator); }
		PairType& operator*() const { return *Iterator; }
		PairType* operator->() const { return &*Iterator; }
		const KeyType& Key() const { return Iterator->Key; }
		std::conditional_t<bConst, const ValueType&, ValueType&> Value() const { return Iterator->Value; }
		FSetElementId GetId() const { return Iterator.GetId(); }
		bool operator==(const TBaseIterator& Other) const { return Iterator == Other.Iterator; }
		void RemoveCurrent() requires(!bConst) { Iterator.RemoveCurrent(); }

	private:
		SetIteratorType Iterator;
	};

public:
	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;

	TMap() = default;
	TMap(std::initializer_list<ElementType> List)
	{
		for (const ElementType& Pair : List)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.IsEmpty(); }
	SIZE_T GetAllocatedSize() const { return Pairs.GetAllocatedSize(); }

	// Adds or replaces the pair for Key and returns its value.
	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(Key, Value); }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(Key, MoveTemp(Value)); }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(MoveTemp(Key), Value); }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(MoveTemp(Key), MoveTemp(Value)); }
	ValueType& Add(const KeyType& Key) { return Emplace(Key); }
	ValueType& Add(KeyType&& Key) { return Emplace(MoveTemp(Key)); }
	ValueType& Add(const ElementType& Pair) { return Emplace(Pair.Key, Pair.Value); }
	template <typename KeyArg, typename... ValueArgs> ValueType& Emplace(KeyArg&& Key, ValueArgs&&... Value)
	{
		const FSetElementId Id = Pairs.Emplace(ElementType(Forward<KeyArg>(Key), ValueType(Forward<ValueArgs>(Value)...)));
		return Pairs[Id].Value;
	}

	// The value for Key, added (value-initialized, or from Value) when missing; an existing value is kept.
	ValueType& FindOrAdd(const KeyType& Key)
	{
		ValueType* Existing = Find(Key);
		return Existing ? *Existing : Emplace(Key);
	}
	ValueType& FindOrAdd(KeyType&& Key)
	{
		ValueType* Existing = Find(Key);
		return Existing ? *Existing : Emplace(MoveTemp(Key));
	}
	template <typename ValueArg> ValueType& FindOrAdd(const KeyType& Key, ValueArg&& Value)
	{
		ValueType* Existing = Find(Key);
		return Existing ? *Existing : Emplace(Key, Forward<ValueArg>(Value));
	}

	// Pointer to the value for Key, or null.
	ValueType* Find(const KeyType& Key)
	{
		ElementType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}
	const ValueType* Find(const KeyType& Key) const { return const_cast<TMap&>(*this).Find(Key); }
	// A copy of the value for Key, or of Default when missing.
	ValueType FindRef(const KeyType& Key, ValueType Default = ValueType()) const
	{
		const ValueType* Value = Find(Key);
		return Value ? *Value : Default;
	}
	// The value for Key; a missing key is a fatal check.
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Value = Find(Key);
		checkf(Value != nullptr, "Key not found in TMap");
		return *Value;
	}
	const ValueType& FindChecked(const KeyType& Key) const { return const_cast<TMap&>(*this).FindChecked(Key); }
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }
	// The key of the first pair whose value equals Value, or null. Linear.
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& Pair : Pairs)
		{
			if (Pair.Value == Value)
			{
				return &Pair.Key;
			}
		}
		return nullptr;
	}
	bool Contains(const KeyType& Key) const { return Pairs.Contains(Key); }
	// The id of the pair for Key (invalid when missing). Ids stay valid until their pair is removed or the map is
	// compacted, sorted, reset or emptied: adding or replacing other pairs keeps them.
	FSetElementId FindId(const KeyType& Key) const { return Pairs.FindId(Key); }
	// Whether Id names a pair of this map.
	bool IsValidId(FSetElementId Id) const { return Pairs.IsValidId(Id); }
	// The pair named by Id; an invalid id is a fatal check.
	ElementType& Get(FSetElementId Id) { return Pairs[Id]; }
	const ElementType& Get(FSetElementId Id) const { return Pairs[Id]; }

	// Removes the pair for Key; returns how many pairs went.
	int32 Remove(const KeyType& Key) { return Pairs.Remove(Key); }
	// Removes the pair named by Id, leaving a hole as a removal by key does; an invalid id is a fatal check.
	void Remove(FSetElementId Id) { Pairs.Remove(Id); }
	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutRemovedValue)
	{
		const FSetElementId Id = Pairs.FindId(Key);
		if (!Id.IsValidId())
		{
			return false;
		}
		OutRemovedValue = MoveTemp(Pairs[Id].Value);
		Pairs.Remove(Id);
		return true;
	}
	ValueType FindAndRemoveChecked(const KeyType& Key)
	{
		const FSetElementId Id = Pairs.FindId(Key);
		checkf(Id.IsValidId(), "Key not found in TMap");
		ValueType Value = MoveTemp(Pairs[Id].Value);
		Pairs.Remove(Id);
		return Value;
	}

	void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
	void Reset() { Pairs.Reset(); }
	void Reserve(int32 Number) { Pairs.Reserve(Number); }
	void Shrink() { Pairs.Shrink(); }
	void Compact() { Pairs.Compact(); }
	void CompactStable() { Pairs.CompactStable(); }

	template <typename OtherAllocator, typename OtherKeyFuncs>
	void Append(const TMap<KeyType, ValueType, OtherAllocator, OtherKeyFuncs>& Other)
	{
		for (const ElementType& Pair : Other)
		{
			Add(Pair.Key, Pair.Value);
		}
	}
	void Append(TMap&& Other)
	{
		for (ElementType& Pair : Other)
		{
			Add(MoveTemp(Pair.Key), MoveTemp(Pair.Value));
		}
		Other.Reset();
	}

	// Orders the pairs for iteration; pointer keys and values are compared by pointee.
	template <typename PredicateType> void KeySort(const PredicateType& Predicate)
	{
		Pairs.Sort([&Predicate](const ElementType& A, const ElementType& B)
				   { return TDereferenceWrapper<PredicateType>{Predicate}(A.Key, B.Key); });
	}
	template <typename PredicateType> void KeyStableSort(const PredicateType& Predicate)
	{
		Pairs.StableSort([&Predicate](const ElementType& A, const ElementType& B)
						 { return TDereferenceWrapper<PredicateType>{Predicate}(A.Key, B.Key); });
	}
	template <typename PredicateType> void ValueSort(const PredicateType& Predicate)
	{
		Pairs.Sort([&Predicate](const ElementType& A, const ElementType& B)
				   { return TDereferenceWrapper<PredicateType>{Predicate}(A.Value, B.Value); });
	}
	template <typename PredicateType> void ValueStableSort(const PredicateType& Predicate)
	{
		Pairs.StableSort([&Predicate](const ElementType& A, const ElementType& B)
						 { return TDereferenceWrapper<PredicateType>{Predicate}(A.Value, B.Value); });
	}

	// Fill OutArray (emptied first) with the keys or values in iteration order.
	template <typename ArrayAllocator> void GenerateKeyArray(TArray<KeyType, ArrayAllocator>& OutArray) const
	{
		OutArray.Empty(Pairs.Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Key);
		}
	}
	template <typename ArrayAllocator> void GenerateValueArray(TArray<ValueType, ArrayAllocator>& OutArray) const
	{
		OutArray.Empty(Pairs.Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Value);
		}
	}
	// Fills OutKeys (reset first) with the distinct keys; returns their number.
	template <typename ArrayAllocator> int32 GetKeys(TArray<KeyType, ArrayAllocator>& OutKeys) const
	{
		OutKeys.Reset();
		if constexpr (!KeyFuncs::bAllowDuplicateKeys)
		{
			// Every key is there once: no search of the keys gathered so far.
			OutKeys.Reserve(Pairs.Num());
			for (const ElementType& Pair : Pairs)
			{
				OutKeys.Add(Pair.Key);
			}
		}
		else
		{
			TSet<KeyType> Seen;
			for (const ElementType& Pair : Pairs)
			{
				bool bSeen = false;
				Seen.Add(Pair.Key, &bSeen);
				if (!bSeen)
				{
					OutKeys.Add(Pair.Key);
				}
			}
		}
		return OutKeys.Num();
	}
	int32 GetKeys(TSet<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& Pair : Pairs)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}

	template <typename PredicateType> TMap FilterByPredicate(const PredicateType& Predicate) const
	{
		TMap Result;
		for (const ElementType& Pair : Pairs)
		{
			if (Predicate(Pair))
			{
				Result.Add(Pair);
			}
		}
		return Result;
	}

	// Same pairs regardless of order.
	bool OrderIndependentCompareEqual(const TMap& Other) const
	{
		if (Num() != Other.Num())
		{
			return false;
		}
		for (const ElementType& Pair : Pairs)
		{
			const ValueType* OtherValue = Other.Find(Pair.Key);
			if (!OtherValue || !(*OtherValue == Pair.Value))
			{
				return false;
			}
		}
		return true;
	}

	TIterator CreateIterator() { return TIterator(Pairs.CreateIterator()); }
	TConstIterator CreateConstIterator() const { return TConstIterator(Pairs.CreateConstIterator()); }
	auto begin() { return Pairs.begin(); }
	auto end() { return Pairs.end(); }
	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

private:
	FPairSet Pairs;
};
