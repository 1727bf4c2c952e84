// Extension point for delegates bound to engine objects (BindUObject, CreateUObject, AddUObject, the weak lambda
// forms and AddDynamic). A binding stores TDelegateUserObjectLiveness<UserClass>::FWeakRef made by MakeWeak and,
// before every call, asks Resolve for the object: null means the object is gone, so the binding is unbound
// (IsBound false, ExecuteIfBound does nothing, a multicast delegate skips and drops it).
//
// The default keeps a raw pointer and treats the object as always alive. The object module specializes it for its
// object classes so bindings go stale with the object, for example:
//
//   template <typename T>
//       requires std::derived_from<T, UObject>
//   struct TDelegateUserObjectLiveness<T>
//   {
//       using FWeakRef = FWeakObjectPtr;
//       static FWeakRef MakeWeak(T* Object) { return FWeakObjectPtr(Object); }
//       static T* Resolve(const FWeakRef& Ref) { return static_cast<T*>(Ref.Get()); }
//   };
//
// The specialization must be declared wherever such bindings are created (put it in the header that defines the
// object base class). UserClass is never const-qualified here.
#pragma once

template <typename UserClass> struct TDelegateUserObjectLiveness
{
	using FWeakRef = UserClass*;
	static FWeakRef MakeWeak(UserClass* Object) { return Object; }
	static UserClass* Resolve(const FWeakRef& Ref) { return Ref; }
};
