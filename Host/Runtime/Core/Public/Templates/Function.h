// Type-erased callables under the engine's names:
// - TFunction<R(P...)>: owns a copy of any copyable callable; copyable.
// - TUniqueFunction<R(P...)>: owns any movable callable (move-only lambdas too); move-only.
// - TFunctionRef<R(P...)>: borrows a callable for the duration of a call; never null, never stored beyond the
//   lifetime of the callable it refers to.
// Calling an empty TFunction/TUniqueFunction is a fatal check. A null function pointer or an empty TFunction makes
// an empty function.
#pragma once

#include "Misc/AssertionMacros.h"
#include "Templates/UnrealTemplate.h"

#include <functional>
#include <memory>
#include <type_traits>

// The two owning wrappers keep their callable on the heap behind an untyped pointer, next to a
// pointer to a static table of functions generated for the callable's real type. A call runs from
// operator() through Invoke to the table's Call, which casts the pointer back. Both share
// TFunctionStorage and differ in its bCopyable flag, which decides whether the table can clone.
// TFunctionRef bypasses that storage and keeps just an address and one function pointer, so making
// one allocates nothing.
template <typename FuncType> class TFunction;
template <typename FuncType> class TUniqueFunction;
template <typename FuncType> class TFunctionRef;

namespace UE::Core::Private::Function
{
[[noreturn]] CORE_API void OnUnboundCall();

// Marks the wrappers that can be empty, so that IsNullCallable looks inside them. TFunctionRef
// stays false, as it has no empty state.
template <typename T> inline constexpr bool TIsOwningFunction = false;
template <typename F> inline constexpr bool TIsOwningFunction<TFunction<F>> = true;
template <typename F> inline constexpr bool TIsOwningFunction<TUniqueFunction<F>> = true;

// True when Callable is a value that means "nothing to call".
template <typename F> bool IsNullCallable(const F& Callable)
{
	// The test is chosen at compile time because an ordinary functor need not support the !
	// operator.
	if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F> || TIsOwningFunction<F>)
	{
		return !Callable;
	}
	else
	{
		return false;
	}
}

// Heap-held callable behind a small table of operations; Clone is null for move-only holders.
template <bool bCopyable, typename Ret, typename... ParamTypes> class TFunctionStorage
{
protected:
	struct FOps
	{
		Ret (*Call)(void*, ParamTypes...);
		void* (*Clone)(const void*);
		void (*Destroy)(void*);
	};

	template <typename F> struct TOpsFor
	{
		// F is the decayed type that the storage constructor allocated, so the cast restores the
		// exact type. The callable is invoked as an lvalue and can therefore be called repeatedly.
		static Ret Call(void* Object, ParamTypes... Params)
		{
			return std::invoke(*static_cast<F*>(Object), Forward<ParamTypes>(Params)...);
		}
		static void* Clone(const void* Object) { return new F(*static_cast<const F*>(Object)); }
		static void Destroy(void* Object) { delete static_cast<F*>(Object); }
		static constexpr FOps MakeOps()
		{
			// Clone may be named only in the copyable branch: taking its address instantiates a
			// copy of F, which would not compile for a move-only lambda.
			if constexpr (bCopyable)
			{
				return {&Call, &Clone, &Destroy};
			}
			else
			{
				return {&Call, nullptr, &Destroy};
			}
		}
		static constexpr FOps Ops = MakeOps();
	};

	TFunctionStorage() = default;
	template <typename F> explicit TFunctionStorage(F&& Callable)
	{
		using FDecayed = std::decay_t<F>;
		// A null callable leaves Object null, so wrapping an empty TFunction in a TUniqueFunction
		// gives an empty TUniqueFunction, not a set one that fails when called.
		if (!IsNullCallable(Callable))
		{
			Object = new FDecayed(Forward<F>(Callable));
			Ops = &TOpsFor<FDecayed>::Ops;
		}
	}
	// Clones the callable itself, so a lambda that counts its calls counts separately in each
	// copy. Object is tested first because an empty source may have no Ops.
	TFunctionStorage(const TFunctionStorage& Other) requires bCopyable
		: Object(Other.Object ? Other.Ops->Clone(Other.Object) : nullptr),
		  Ops(Other.Ops)
	{
	}
	// Takes over the heap object without moving the callable. The source becomes empty; its Ops
	// stays set but is not called through while Object is null.
	TFunctionStorage(TFunctionStorage&& Other) noexcept : Object(Exchange(Other.Object, nullptr)), Ops(Other.Ops) {}
	~TFunctionStorage() { Reset(); }

	void Assign(TFunctionStorage&& Other)
	{
		// Without this test, assigning a function to itself would destroy its callable in Reset.
		if (this != &Other)
		{
			Reset();
			Object = Exchange(Other.Object, nullptr);
			Ops = Other.Ops;
		}
	}

	// Const covers the wrapper only: Object is an untyped pointer, so a mutable lambda can still
	// change its own captures.
	Ret Invoke(ParamTypes... Params) const
	{
		if (UNLIKELY(!Object))
		{
			OnUnboundCall();
		}
		return Ops->Call(Object, Forward<ParamTypes>(Params)...);
	}

public:
	void Reset()
	{
		if (Object)
		{
			Ops->Destroy(Object);
			Object = nullptr;
		}
	}
	explicit operator bool() const { return Object != nullptr; }
	bool IsSet() const { return Object != nullptr; }

private:
	void* Object = nullptr;
	const FOps* Ops = nullptr;
};
} // namespace UE::Core::Private::Function

template <typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)> : public UE::Core::Private::Function::TFunctionStorage<true, Ret, ParamTypes...>
{
	using Super = UE::Core::Private::Function::TFunctionStorage<true, Ret, ParamTypes...>;

public:
	TFunction() = default;
	TFunction(std::nullptr_t) {}
	// The first condition keeps a non-const TFunction from being wrapped inside another instead of
	// copied. The last rejects move-only callables at compile time, since the table needs Clone.
	template <typename F>
	requires(!std::is_same_v<std::decay_t<F>, TFunction> && std::is_invocable_r_v<Ret, std::decay_t<F>&, ParamTypes...> &&
			 std::is_copy_constructible_v<std::decay_t<F>>) TFunction(F&& Callable)
		: Super(Forward<F>(Callable))
	{
	}
	TFunction(const TFunction&) = default;
	TFunction(TFunction&&) noexcept = default;
	TFunction& operator=(const TFunction& Other)
	{
		// Copying before Assign keeps the old callable if the copy throws, and makes
		// self-assignment work.
		TFunction Copy(Other);
		this->Assign(MoveTemp(Copy));
		return *this;
	}
	TFunction& operator=(TFunction&& Other) noexcept
	{
		this->Assign(MoveTemp(Other));
		return *this;
	}
	TFunction& operator=(std::nullptr_t)
	{
		this->Reset();
		return *this;
	}

	Ret operator()(ParamTypes... Params) const { return this->Invoke(Forward<ParamTypes>(Params)...); }
	bool operator==(std::nullptr_t) const { return !*this; }
};

template <typename Ret, typename... ParamTypes>
class TUniqueFunction<Ret(ParamTypes...)> : public UE::Core::Private::Function::TFunctionStorage<false, Ret, ParamTypes...>
{
	using Super = UE::Core::Private::Function::TFunctionStorage<false, Ret, ParamTypes...>;

public:
	TUniqueFunction() = default;
	TUniqueFunction(std::nullptr_t) {}
	template <typename F>
	requires(!std::is_same_v<std::decay_t<F>, TUniqueFunction> && std::is_invocable_r_v<Ret, std::decay_t<F>&, ParamTypes...>)
		TUniqueFunction(F&& Callable)
		: Super(Forward<F>(Callable))
	{
	}
	TUniqueFunction(TUniqueFunction&&) noexcept = default;
	TUniqueFunction& operator=(TUniqueFunction&& Other) noexcept
	{
		this->Assign(MoveTemp(Other));
		return *this;
	}
	TUniqueFunction& operator=(std::nullptr_t)
	{
		this->Reset();
		return *this;
	}

	Ret operator()(ParamTypes... Params) const { return this->Invoke(Forward<ParamTypes>(Params)...); }
	bool operator==(std::nullptr_t) const { return !*this; }
};

template <typename Ret, typename... ParamTypes> class TFunctionRef<Ret(ParamTypes...)>
{
public:
	// Binds temporaries too. A lambda written as a call argument lives until the end of the full
	// expression, long enough for the call but not for a stored reference.
	template <typename F>
	requires(!std::is_same_v<std::remove_cvref_t<F>, TFunctionRef> && std::is_invocable_r_v<Ret, F&, ParamTypes...>)
		TFunctionRef(F&& Callable)
		: Object(const_cast<void*>(reinterpret_cast<const void*>(std::addressof(Callable)))),
		  Call(&CallImpl<std::remove_reference_t<F>>)
	{
		checkf(!UE::Core::Private::Function::IsNullCallable(Callable), "TFunctionRef made from a null callable");
	}
	TFunctionRef(const TFunctionRef&) = default;
	TFunctionRef& operator=(const TFunctionRef&) = delete;

	Ret operator()(ParamTypes... Params) const { return Call(Object, Forward<ParamTypes>(Params)...); }

private:
	// F keeps the callable's const, so the cast here restores what the constructor's const_cast
	// removed.
	template <typename F> static Ret CallImpl(void* Obj, ParamTypes... Params)
	{
		// A plain function needs its own branch because static_cast cannot turn void* into a
		// function pointer.
		if constexpr (std::is_function_v<F>)
		{
			return std::invoke(reinterpret_cast<F*>(Obj), Forward<ParamTypes>(Params)...);
		}
		else
		{
			return std::invoke(*static_cast<F*>(Obj), Forward<ParamTypes>(Params)...);
		}
	}

	void* Object;
	Ret (*Call)(void*, ParamTypes...);
};
