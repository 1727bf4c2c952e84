// TTuple: a fixed list of values. The two-element form names its members Key and Value (TPair is an alias), as map
// elements do. Elements are read with Get<N>() or structured bindings; MakeTuple deduces decayed types.
#pragma once

#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <cstddef>
#include <type_traits>
#include <utility>

// Values of mixed types are stored side by side and reached by a compile-time index. The general
// form inherits one TElement per value through TBase, and Get finds the right one by converting
// the tuple to that base. The two-element form is a separate specialization with plain members
// that repeats the same interface. Comparison, hashing and the Apply calls expand over the
// indices, and the std specializations at the end work with the lower-case get to allow structured
// bindings.
template <typename... Types> struct TTuple;

namespace UE::Core::Private::Tuple
{
// Index makes each base class distinct, so a tuple such as TTuple<int, int, int> can inherit three
// int elements without a clash.
template <SIZE_T Index, typename T> struct TElement
{
	T Value;
	// Value-initializes, so numbers and pointers start at zero instead of undefined.
	TElement() : Value() {}
	template <typename Arg> explicit TElement(Arg&& InValue) : Value(Forward<Arg>(InValue)) {}
};

// The caller names only Index; T is deduced from the single base with that index. For TTuple<int,
// float, bool>, index 1 matches TElement<1, float> and returns a float&.
template <SIZE_T Index, typename T> T& GetElement(TElement<Index, T>& Element)
{
	return Element.Value;
}
template <SIZE_T Index, typename T> const T& GetElement(const TElement<Index, T>& Element)
{
	return Element.Value;
}
template <SIZE_T Index, typename T> T ElementTypeOf(const TElement<Index, T>&);

template <typename Indices, typename... Types> struct TBase;
template <SIZE_T... Indices, typename... Types>
struct TBase<std::index_sequence<Indices...>, Types...> : TElement<Indices, Types>...
{
	TBase() = default;
	// Indices, Types and Args expand together, so there must be one argument for each element.
	template <typename... Args> explicit TBase(Args&&... InArgs) : TElement<Indices, Types>(Forward<Args>(InArgs))... {}
};

template <typename TupleType> struct TIsTuple : std::false_type
{
};
// Matches the plain type only; a const tuple or a reference to one gives false.
template <typename... Types> struct TIsTuple<TTuple<Types...>> : std::true_type
{
};
} // namespace UE::Core::Private::Tuple

template <typename... Types> struct TTuple : UE::Core::Private::Tuple::TBase<std::index_sequence_for<Types...>, Types...>
{
private:
	using Super = UE::Core::Private::Tuple::TBase<std::index_sequence_for<Types...>, Types...>;

public:
	static constexpr SIZE_T NumElements = sizeof...(Types);

	TTuple() = default;
	// An empty tuple is left to the default constructor. For one element, an argument that is
	// itself this tuple type is refused; otherwise copying a non-const tuple would choose this
	// template over the copy constructor.
	template <typename... Args>
	requires(sizeof...(Args) == sizeof...(Types) && sizeof...(Types) > 0 &&
			 !(sizeof...(Types) == 1 && (std::is_same_v<std::remove_cvref_t<Args>, TTuple> && ...)) &&
			 (std::is_constructible_v<Types, Args&&> && ...)) TTuple(Args&&... InArgs)
		: Super(Forward<Args>(InArgs)...)
	{
	}

	template <SIZE_T Index> decltype(auto) Get() { return UE::Core::Private::Tuple::GetElement<Index>(*this); }
	template <SIZE_T Index> decltype(auto) Get() const { return UE::Core::Private::Tuple::GetElement<Index>(*this); }

	// Calls Func with the given arguments followed by the elements.
	template <typename FuncType, typename... ArgTypes> decltype(auto) ApplyAfter(FuncType&& Func, ArgTypes&&... Args) const
	{
		// The index sequence is passed only so that the helper can deduce Indices and expand the
		// elements in order.
		return ApplyAfterImpl(std::index_sequence_for<Types...>(), Forward<FuncType>(Func), Forward<ArgTypes>(Args)...);
	}
	// Calls Func with the elements followed by the given arguments.
	template <typename FuncType, typename... ArgTypes> decltype(auto) ApplyBefore(FuncType&& Func, ArgTypes&&... Args) const
	{
		return ApplyBeforeImpl(std::index_sequence_for<Types...>(), Forward<FuncType>(Func), Forward<ArgTypes>(Args)...);
	}

	bool operator==(const TTuple& Other) const { return EqualsImpl(Other, std::index_sequence_for<Types...>()); }
	bool operator<(const TTuple& Other) const { return LessImpl<0>(Other); }

private:
	template <SIZE_T... Indices, typename FuncType, typename... ArgTypes>
	decltype(auto) ApplyAfterImpl(std::index_sequence<Indices...>, FuncType&& Func, ArgTypes&&... Args) const
	{
		// For the tuple (2, 3, 4), ApplyAfter(Func, 1) calls Func(1, 2, 3, 4). The elements are
		// passed as const lvalues, so they stay in the tuple and the call can be repeated.
		return Func(Forward<ArgTypes>(Args)..., Get<Indices>()...);
	}
	template <SIZE_T... Indices, typename FuncType, typename... ArgTypes>
	decltype(auto) ApplyBeforeImpl(std::index_sequence<Indices...>, FuncType&& Func, ArgTypes&&... Args) const
	{
		return Func(Get<Indices>()..., Forward<ArgTypes>(Args)...);
	}
	template <SIZE_T... Indices> bool EqualsImpl(const TTuple& Other, std::index_sequence<Indices...>) const
	{
		// Stops at the first pair that differs; for an empty tuple the fold gives true.
		return ((Get<Indices>() == Other.template Get<Indices>()) && ...);
	}
	// Compares element by element from the left, using only operator<. For (1, 5, 0) against (1,
	// 3, 9), index 0 is equal both ways, then 3 < 5 decides false and index 2 is never read.
	template <SIZE_T Index> bool LessImpl(const TTuple& Other) const
	{
		if constexpr (Index == sizeof...(Types))
		{
			// All elements were equivalent, and a strict order must answer false for equal tuples.
			return false;
		}
		else
		{
			if (Get<Index>() < Other.template Get<Index>())
			{
				return true;
			}
			if (Other.template Get<Index>() < Get<Index>())
			{
				return false;
			}
			return LessImpl<Index + 1>(Other);
		}
	}
};

// Chosen for exactly two types. It does not derive from TBase, so a change to the general
// interface must be made here as well.
template <typename KeyType, typename ValueType> struct TTuple<KeyType, ValueType>
{
	static constexpr SIZE_T NumElements = 2;

	KeyType Key;
	ValueType Value;

	TTuple() : Key(), Value() {}
	template <typename KeyArg, typename ValueArg>
	requires(std::is_constructible_v<KeyType, KeyArg&&>&& std::is_constructible_v<ValueType, ValueArg&&>)
		TTuple(KeyArg&& InKey, ValueArg&& InValue)
		: Key(Forward<KeyArg>(InKey)), Value(Forward<ValueArg>(InValue))
	{
	}

	template <SIZE_T Index> auto& Get()
	{
		static_assert(Index < 2, "TPair has two elements");
		// Decided at compile time, so the return type is deduced from one branch only and Key and
		// Value may have different types.
		if constexpr (Index == 0)
		{
			return Key;
		}
		else
		{
			return Value;
		}
	}
	// Reuses the non-const version; the const return type puts back what the cast removed, and
	// nothing is written.
	template <SIZE_T Index> const auto& Get() const { return const_cast<TTuple*>(this)->template Get<Index>(); }

	template <typename FuncType, typename... ArgTypes> decltype(auto) ApplyAfter(FuncType&& Func, ArgTypes&&... Args) const
	{
		return Func(Forward<ArgTypes>(Args)..., Key, Value);
	}
	template <typename FuncType, typename... ArgTypes> decltype(auto) ApplyBefore(FuncType&& Func, ArgTypes&&... Args) const
	{
		return Func(Key, Value, Forward<ArgTypes>(Args)...);
	}

	bool operator==(const TTuple& Other) const { return Key == Other.Key && Value == Other.Value; }
	// Value decides only when the keys are equivalent. (1, 5) < (1, 7) is true through the values;
	// (2, 1) < (1, 9) is false, because 1 < 2 rules out the second part.
	bool operator<(const TTuple& Other) const { return Key < Other.Key || (!(Other.Key < Key) && Value < Other.Value); }
};

template <typename KeyType, typename ValueType> using TPair = TTuple<KeyType, ValueType>;

// Decayed types mean the tuple stores its own values: a string literal is kept as a const char*
// and an int variable as a copied int.
template <typename... ArgTypes> TTuple<std::decay_t<ArgTypes>...> MakeTuple(ArgTypes&&... Args)
{
	return TTuple<std::decay_t<ArgTypes>...>(Forward<ArgTypes>(Args)...);
}

template <SIZE_T Index, typename... Types> decltype(auto) Get(TTuple<Types...>& Tuple)
{
	return Tuple.template Get<Index>();
}
template <SIZE_T Index, typename... Types> decltype(auto) Get(const TTuple<Types...>& Tuple)
{
	return Tuple.template Get<Index>();
}
template <SIZE_T Index, typename... Types> decltype(auto) Get(TTuple<Types...>&& Tuple)
{
	// Tuple is an lvalue by name here, so the element must be moved explicitly to let the caller
	// take its content.
	return MoveTemp(Tuple.template Get<Index>());
}

// Lower-case get for structured bindings.
template <SIZE_T Index, typename... Types> decltype(auto) get(TTuple<Types...>& Tuple)
{
	return Tuple.template Get<Index>();
}
template <SIZE_T Index, typename... Types> decltype(auto) get(const TTuple<Types...>& Tuple)
{
	return Tuple.template Get<Index>();
}
template <SIZE_T Index, typename... Types> decltype(auto) get(TTuple<Types...>&& Tuple)
{
	return MoveTemp(Tuple.template Get<Index>());
}

// Left undefined so that using it on something other than a tuple fails to compile.
template <typename TupleType> struct TTupleArity;
template <typename... Types> struct TTupleArity<TTuple<Types...>>
{
	static constexpr SIZE_T Value = sizeof...(Types);
};
template <typename... Types> struct TTupleArity<const TTuple<Types...>> : TTupleArity<TTuple<Types...>>
{
};

template <typename... Types> uint32 GetTypeHash(const TTuple<Types...>& Tuple)
{
	// Each element's hash is folded into the running value from left to right, so the order of
	// elements takes part. An empty tuple hashes to 0.
	uint32 Hash = 0;
	[&]<SIZE_T... Indices>(std::index_sequence<Indices...>)
	{
		((Hash = HashCombine(Hash, GetTypeHash(Tuple.template Get<Indices>()))), ...);
	}
	(std::index_sequence_for<Types...>());
	return Hash;
}

template <typename... Types> struct std::tuple_size<TTuple<Types...>> : std::integral_constant<std::size_t, sizeof...(Types)>
{
};
// Get returns a reference, which is stripped to find the element type: index 1 of TTuple<int,
// float> gives float& and then float. This covers the general and the two-element form alike.
template <std::size_t Index, typename... Types> struct std::tuple_element<Index, TTuple<Types...>>
{
	using type = std::remove_reference_t<decltype(std::declval<TTuple<Types...>&>().template Get<Index>())>;
};
