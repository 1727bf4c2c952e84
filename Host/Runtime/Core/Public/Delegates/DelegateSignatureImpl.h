// TDelegate<R(P...)>: one binding (or none). TMulticastDelegate<void(P...)>: a list of bindings, each known by
// its FDelegateHandle.
//
// Binding kinds, each with payload values appended after the call's own arguments:
//   Static(Function), Lambda(Functor), Raw(Object*, Method)                      - always callable;
//   SP(TSharedRef or a TSharedFromThis object, Method), SPLambda(Object, Functor) - hold a TWeakPtr; unbound once
//                                                                                  the object is destroyed;
//   UObject(Object*, Method), WeakLambda(Object*, Functor)                        - follow
//                                                                                  TDelegateUserObjectLiveness.
// The object is kept alive (SP) for the duration of each call.
#pragma once

#include "Containers/Array.h"
#include "Delegates/DelegateInstancesImpl.h"

#include <cstring>

template <typename FuncType> class TDelegate;
template <typename FuncType> class TMulticastDelegate;

template <typename RetValType, typename... ParamTypes> class TDelegate<RetValType(ParamTypes...)>
{
	template <typename> friend class TMulticastDelegate;
	using FInstance = UE::Delegates::Private::IBaseDelegateInstance<RetValType, ParamTypes...>;

	template <typename ObjectType, typename CallType> static TDelegate Make(ObjectType&& Object, CallType&& Call)
	{
		TDelegate Result;
		Result.Instance =
			new UE::Delegates::Private::TDelegateInstance<std::decay_t<ObjectType>, std::decay_t<CallType>, RetValType,
														  ParamTypes...>(Forward<ObjectType>(Object), Forward<CallType>(Call));
		return Result;
	}
	template <typename FuncType, typename... VarTypes> static auto FreeCall(FuncType&& Func, VarTypes&&... Vars)
	{
		return UE::Delegates::Private::TFreeCall<std::decay_t<FuncType>, std::decay_t<VarTypes>...>{
			Forward<FuncType>(Func), TTuple<std::decay_t<VarTypes>...>(Forward<VarTypes>(Vars)...)};
	}
	template <typename MethodType, typename... VarTypes> static auto MethodCall(MethodType Method, VarTypes&&... Vars)
	{
		return UE::Delegates::Private::TMethodCall<MethodType, std::decay_t<VarTypes>...>{
			Method, TTuple<std::decay_t<VarTypes>...>(Forward<VarTypes>(Vars)...)};
	}
	// The object derives from TSharedFromThis and is already owned by a shared pointer.
	template <typename UserClass> static auto SPObject(UserClass* Object) { return SPObjectFrom(Object->AsShared(), Object); }
	template <typename SharedType, ESPMode Mode, typename UserClass>
	static auto SPObjectFrom(const TSharedRef<SharedType, Mode>& Shared, UserClass* Object)
	{
		return SPObject(TSharedRef<UserClass, Mode>(Shared, Object));
	}
	template <typename UserClass, ESPMode Mode> static auto SPObject(const TSharedRef<UserClass, Mode>& Object)
	{
		return UE::Delegates::Private::TSPObject<UserClass, Mode>{TWeakPtr<UserClass, Mode>(Object)};
	}
	template <typename UserClass, ESPMode Mode> static auto SPObject(const TSharedPtr<UserClass, Mode>& Object)
	{
		return SPObject(Object.ToSharedRef());
	}

public:
	TDelegate() = default;
	TDelegate(std::nullptr_t) {}
	TDelegate(const TDelegate& Other) : Instance(Other.Instance ? Other.Instance->Clone() : nullptr) {}
	TDelegate(TDelegate&& Other) noexcept : Instance(Exchange(Other.Instance, nullptr)) {}
	TDelegate& operator=(const TDelegate& Other)
	{
		if (this != &Other)
		{
			FInstance* Copy = Other.Instance ? Other.Instance->Clone() : nullptr;
			Unbind();
			Instance = Copy;
		}
		return *this;
	}
	TDelegate& operator=(TDelegate&& Other) noexcept
	{
		if (this != &Other)
		{
			Unbind();
			Instance = Exchange(Other.Instance, nullptr);
		}
		return *this;
	}
	~TDelegate() { Unbind(); }

	// ---- Creation ----
	template <typename FuncType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateStatic(FuncType* Func, VarTypes&&... Vars)
	{
		checkf(Func != nullptr, "CreateStatic with a null function");
		return Make(UE::Delegates::Private::FNoObject(), FreeCall(Func, Forward<VarTypes>(Vars)...));
	}
	template <typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateLambda(FunctorType&& Functor, VarTypes&&... Vars)
	{
		return Make(UE::Delegates::Private::FNoObject(), FreeCall(Forward<FunctorType>(Functor), Forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateRaw(UserClass* Object, MethodType Method, VarTypes&&... Vars)
	{
		checkf(Object != nullptr, "CreateRaw with a null object");
		return Make(UE::Delegates::Private::TRawObject<UserClass>{Object}, MethodCall(Method, Forward<VarTypes>(Vars)...));
	}
	template <typename ObjectType, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const ObjectType& Object, MethodType Method, VarTypes&&... Vars)
	{
		return Make(SPObject(Object), MethodCall(Method, Forward<VarTypes>(Vars)...));
	}
	template <typename ObjectType, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateThreadSafeSP(const ObjectType& Object, MethodType Method, VarTypes&&... Vars)
	{
		return CreateSP(Object, Method, Forward<VarTypes>(Vars)...);
	}
	// A functor that runs only while the shared object lives.
	template <typename ObjectType, typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSPLambda(const ObjectType& Object, FunctorType&& Functor, VarTypes&&... Vars)
	{
		return Make(SPObject(Object), FreeCall(Forward<FunctorType>(Functor), Forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateUObject(UserClass* Object, MethodType Method, VarTypes&&... Vars)
	{
		checkf(Object != nullptr, "CreateUObject with a null object");
		return Make(UE::Delegates::Private::TUObject<UserClass>(Object), MethodCall(Method, Forward<VarTypes>(Vars)...));
	}
	// A functor that runs only while the engine object lives.
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateWeakLambda(UserClass* Object, FunctorType&& Functor, VarTypes&&... Vars)
	{
		checkf(Object != nullptr, "CreateWeakLambda with a null object");
		return Make(UE::Delegates::Private::TUObject<UserClass>(Object),
					FreeCall(Forward<FunctorType>(Functor), Forward<VarTypes>(Vars)...));
	}

	// ---- Binding (replaces any previous binding) ----
	template <typename... ArgTypes> void BindStatic(ArgTypes&&... Args) { *this = CreateStatic(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindLambda(ArgTypes&&... Args) { *this = CreateLambda(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindRaw(ArgTypes&&... Args) { *this = CreateRaw(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindSP(ArgTypes&&... Args) { *this = CreateSP(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindThreadSafeSP(ArgTypes&&... Args) { *this = CreateSP(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindSPLambda(ArgTypes&&... Args) { *this = CreateSPLambda(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindUObject(ArgTypes&&... Args) { *this = CreateUObject(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindWeakLambda(ArgTypes&&... Args)
	{
		*this = CreateWeakLambda(Forward<ArgTypes>(Args)...);
	}
	// Dynamic form; FunctionName is the spelled method ("&UClass::Function"), kept for RemoveDynamic/IsAlreadyBound.
	template <typename UserClass, typename MethodType>
	void __Internal_BindDynamic(UserClass* Object, MethodType Method, const char* FunctionName)
	{
		*this = CreateUObject(Object, Method);
		Instance->DynamicFunctionName = FunctionName;
	}

	void Unbind() { delete Exchange(Instance, nullptr); }

	// ---- Queries and calls ----
	// True when bound and the bound object (if any) is still alive.
	bool IsBound() const { return Instance && Instance->IsSafeToExecute(); }
	bool IsBoundToObject(const void* Object) const { return Instance && Object && Instance->GetUserObject() == Object; }
	FDelegateHandle GetHandle() const { return Instance ? Instance->Handle : FDelegateHandle(); }

	// Calls the binding; unbound (or its object gone) is a fatal check.
	RetValType Execute(ParamTypes... Params) const
	{
		if (UNLIKELY(!Instance))
		{
			UE::Delegates::Private::OnExecuteUnbound();
		}
		return Instance->Execute(Forward<ParamTypes>(Params)...);
	}
	// Calls the binding when it is bound and its object alive; returns whether it ran.
	bool ExecuteIfBound(ParamTypes... Params) const requires std::is_void_v<RetValType>
	{
		return Instance && Instance->ExecuteIfSafe(Forward<ParamTypes>(Params)...);
	}

private:
	FInstance* Instance = nullptr;
};

// A list of void bindings called together by Broadcast.
//
// Broadcast calls the bindings from the most recently added to the first, as the engine does. Bindings may be added
// and removed from inside a call: a binding removed during a broadcast is not called afterwards (its functor is
// destroyed once the broadcast ends, so a lambda may remove itself), and a binding added during a broadcast is first
// called by the next one. Removal outside a broadcast moves the last binding into the freed place. Bindings whose
// object died are skipped and dropped.
template <typename... ParamTypes> class TMulticastDelegate<void(ParamTypes...)>
{
public:
	using FDelegate = TDelegate<void(ParamTypes...)>;

	TMulticastDelegate() = default;
	TMulticastDelegate(const TMulticastDelegate& Other) : InvocationList(Other.InvocationList) {}
	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		if (this != &Other)
		{
			check(LockCount == 0);
			InvocationList = Other.InvocationList;
		}
		return *this;
	}
	~TMulticastDelegate() { check(LockCount == 0); }

	// Adds a bound delegate and returns its handle; an unbound one is ignored (invalid handle).
	FDelegateHandle Add(const FDelegate& Delegate) { return Add(FDelegate(Delegate)); }
	FDelegateHandle Add(FDelegate&& Delegate)
	{
		if (!Delegate.IsBound())
		{
			return FDelegateHandle();
		}
		const FDelegateHandle Handle = Delegate.GetHandle();
		InvocationList.Add(MoveTemp(Delegate));
		return Handle;
	}
	template <typename... ArgTypes> FDelegateHandle AddStatic(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateStatic(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes> FDelegateHandle AddLambda(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateLambda(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes> FDelegateHandle AddRaw(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateRaw(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes> FDelegateHandle AddSP(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateSP(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes> FDelegateHandle AddThreadSafeSP(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateSP(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes> FDelegateHandle AddSPLambda(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateSPLambda(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes> FDelegateHandle AddUObject(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateUObject(Forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes> FDelegateHandle AddWeakLambda(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateWeakLambda(Forward<ArgTypes>(Args)...));
	}
	template <typename UserClass, typename MethodType>
	void __Internal_AddDynamic(UserClass* Object, MethodType Method, const char* FunctionName)
	{
		FDelegate Delegate = FDelegate::CreateUObject(Object, Method);
		Delegate.Instance->DynamicFunctionName = FunctionName;
		Add(MoveTemp(Delegate));
	}
	template <typename UserClass, typename MethodType>
	void __Internal_AddUniqueDynamic(UserClass* Object, MethodType Method, const char* FunctionName)
	{
		if (!__Internal_IsAlreadyBound(Object, FunctionName))
		{
			__Internal_AddDynamic(Object, Method, FunctionName);
		}
	}
	bool __Internal_IsAlreadyBound(const void* Object, const char* FunctionName) const
	{
		return FindDynamic(Object, FunctionName) != INDEX_NONE;
	}
	void __Internal_RemoveDynamic(const void* Object, const char* FunctionName)
	{
		const int32 Index = FindDynamic(Object, FunctionName);
		if (Index != INDEX_NONE)
		{
			RemoveAtIndex(Index);
		}
	}

	// Removes the binding with Handle; returns whether one was found.
	bool Remove(FDelegateHandle Handle)
	{
		if (!Handle.IsValid())
		{
			return false;
		}
		for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
		{
			if (InvocationList[Index].GetHandle() == Handle)
			{
				RemoveAtIndex(Index);
				return true;
			}
		}
		return false;
	}
	// Removes every binding made with Object; returns how many went.
	int32 RemoveAll(const void* Object)
	{
		int32 Removed = 0;
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			if (InvocationList[Index].IsBoundToObject(Object))
			{
				RemoveAtIndex(Index);
				++Removed;
			}
		}
		return Removed;
	}
	void Clear()
	{
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			RemoveAtIndex(Index);
		}
	}

	// True when at least one binding is callable.
	bool IsBound() const
	{
		return InvocationList.ContainsByPredicate([](const FDelegate& Delegate) { return Delegate.IsBound(); });
	}
	bool IsBoundToObject(const void* Object) const
	{
		return InvocationList.ContainsByPredicate([Object](const FDelegate& Delegate)
												  { return Delegate.IsBoundToObject(Object); });
	}

	void Broadcast(ParamTypes... Params) const
	{
		TMulticastDelegate& Self = const_cast<TMulticastDelegate&>(*this);
		++Self.LockCount;
		bool bNeedsCompaction = false;
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			// Read the binding afresh each time: a callee may have removed or added bindings (moving the list).
			const FDelegate& Delegate = InvocationList[Index];
			if (!Delegate.Instance || !Delegate.Instance->ExecuteIfSafe(Params...))
			{
				bNeedsCompaction = true;
			}
		}
		if (--Self.LockCount == 0 && (bNeedsCompaction || !PendingDestruction.IsEmpty()))
		{
			Self.PendingDestruction.Empty();
			Self.Compact();
		}
	}

private:
	void RemoveAtIndex(int32 Index)
	{
		if (LockCount > 0)
		{
			// Keep the slot (indices of the running broadcast stay valid) and the functor (it may be running).
			PendingDestruction.Add(MoveTemp(InvocationList[Index]));
		}
		else
		{
			InvocationList.RemoveAtSwap(Index, 1, EAllowShrinking::No);
		}
	}

	void Compact()
	{
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			if (!InvocationList[Index].IsBound())
			{
				InvocationList.RemoveAtSwap(Index, 1, EAllowShrinking::No);
			}
		}
	}

	int32 FindDynamic(const void* Object, const char* FunctionName) const
	{
		return InvocationList.IndexOfByPredicate(
			[Object, FunctionName](const FDelegate& Delegate)
			{
				const char* Bound = Delegate.Instance ? Delegate.Instance->DynamicFunctionName : nullptr;
				return Bound && Delegate.IsBoundToObject(Object) && std::strcmp(BareName(Bound), BareName(FunctionName)) == 0;
			});
	}

	// "&UClass::Function" -> "Function": bindings made through different class spellings still match.
	static const char* BareName(const char* Spelled)
	{
		const char* Colon = std::strrchr(Spelled, ':');
		const char* Name = Colon ? Colon + 1 : Spelled;
		while (*Name == ' ' || *Name == '&')
		{
			++Name;
		}
		return Name;
	}

	TArray<FDelegate> InvocationList;
	TArray<FDelegate> PendingDestruction;
	int32 LockCount = 0;
};
