// The bindings behind TDelegate: an object holder (none, raw pointer, weak shared pointer or engine object) and a
// call (free function/functor or member function, with payload values appended after the call's own arguments).
#pragma once

#include "Delegates/DelegateUserObjectLiveness.h"
#include "Delegates/IDelegateInstance.h"
#include "Misc/AssertionMacros.h"
#include "Templates/SharedPointer.h"
#include "Templates/Tuple.h"

#include <type_traits>

namespace UE::Delegates::Private
{
[[noreturn]] CORE_API void OnExecuteUnbound();

template <typename RetValType, typename... ParamTypes> class IBaseDelegateInstance
{
public:
	explicit IBaseDelegateInstance(FDelegateHandle InHandle) : Handle(InHandle) {}
	virtual ~IBaseDelegateInstance() = default;

	virtual IBaseDelegateInstance* Clone() const = 0;
	// Calls the binding; a binding whose object is gone is a fatal check.
	virtual RetValType Execute(ParamTypes... Params) const = 0;
	// Calls the binding when its object is alive (keeping it alive for the call); false when it is gone.
	virtual bool ExecuteIfSafe(ParamTypes... Params) const = 0;
	virtual bool IsSafeToExecute() const = 0;
	// The object the binding was made with, or null for free functions and plain lambdas.
	virtual const void* GetUserObject() const = 0;

	FDelegateHandle Handle;
	// Name text of the bound method for the dynamic forms (AddDynamic), else null.
	const char* DynamicFunctionName = nullptr;
};

// Holder without an object.
struct FNoObject
{
	struct FPin
	{
		explicit operator bool() const { return true; }
	};
	FPin Pin() const { return {}; }
	bool IsAlive() const { return true; }
	const void* GetRaw() const { return nullptr; }
};

template <typename UserClass> struct TObjectPin
{
	UserClass* Ptr;
	explicit operator bool() const { return Ptr != nullptr; }
	UserClass* Get() const { return Ptr; }
};

template <typename UserClass> struct TRawObject
{
	UserClass* Ptr;
	TObjectPin<UserClass> Pin() const { return {Ptr}; }
	bool IsAlive() const { return true; }
	const void* GetRaw() const { return Ptr; }
};

template <typename UserClass, ESPMode Mode> struct TSPObject
{
	TWeakPtr<UserClass, Mode> Weak;
	TSharedPtr<UserClass, Mode> Pin() const { return Weak.Pin(); }
	bool IsAlive() const { return Weak.IsValid(); }
	const void* GetRaw() const { return Weak.GetRawAddress(); }
};

template <typename UserClass> struct TUObject
{
	using FLiveness = TDelegateUserObjectLiveness<std::remove_const_t<UserClass>>;
	typename FLiveness::FWeakRef Ref;
	const void* Raw;

	explicit TUObject(UserClass* Object)
		: Ref(FLiveness::MakeWeak(const_cast<std::remove_const_t<UserClass>*>(Object))), Raw(Object)
	{
	}
	TObjectPin<UserClass> Pin() const { return {FLiveness::Resolve(Ref)}; }
	bool IsAlive() const { return FLiveness::Resolve(Ref) != nullptr; }
	const void* GetRaw() const { return Raw; }
};

// A free function or functor with payload.
template <typename FuncType, typename... VarTypes> struct TFreeCall
{
	mutable FuncType Func;
	TTuple<VarTypes...> Vars;

	template <typename PinType, typename... ArgTypes> decltype(auto) operator()(const PinType&, ArgTypes&&... Args) const
	{
		return Vars.ApplyAfter(Func, Forward<ArgTypes>(Args)...);
	}
};

// A member function called on the held object, with payload.
template <typename MethodType, typename... VarTypes> struct TMethodCall
{
	MethodType Method;
	TTuple<VarTypes...> Vars;

	template <typename PinType, typename... ArgTypes> decltype(auto) operator()(const PinType& Pin, ArgTypes&&... Args) const
	{
		auto* Object = Pin.Get();
		return Vars.ApplyAfter([Object, this](auto&&... All) -> decltype(auto)
							   { return (Object->*Method)(Forward<decltype(All)>(All)...); },
							   Forward<ArgTypes>(Args)...);
	}
};

template <typename ObjectType, typename CallType, typename RetValType, typename... ParamTypes>
class TDelegateInstance final : public IBaseDelegateInstance<RetValType, ParamTypes...>
{
	using Super = IBaseDelegateInstance<RetValType, ParamTypes...>;

public:
	TDelegateInstance(ObjectType InObject, CallType InCall)
		: Super(FDelegateHandle(FDelegateHandle::GenerateNewHandle)), Object(MoveTemp(InObject)), Call(MoveTemp(InCall))
	{
	}

	Super* Clone() const override { return new TDelegateInstance(*this); }
	RetValType Execute(ParamTypes... Params) const override
	{
		auto Pinned = Object.Pin();
		if (UNLIKELY(!Pinned))
		{
			OnExecuteUnbound();
		}
		return Call(Pinned, Forward<ParamTypes>(Params)...);
	}
	bool ExecuteIfSafe(ParamTypes... Params) const override
	{
		auto Pinned = Object.Pin();
		if (!Pinned)
		{
			return false;
		}
		(void)Call(Pinned, Forward<ParamTypes>(Params)...);
		return true;
	}
	bool IsSafeToExecute() const override { return Object.IsAlive(); }
	const void* GetUserObject() const override { return Object.GetRaw(); }

private:
	ObjectType Object;
	CallType Call;
};
} // namespace UE::Delegates::Private
