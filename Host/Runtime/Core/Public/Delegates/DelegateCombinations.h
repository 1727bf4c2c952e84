// The declaration macros of delegate types. Each declares a typedef of TDelegate or TMulticastDelegate. Events are
// multicast delegates. The dynamic forms (reflected in the engine) are plain delegates here; their parameter names
// are dropped, and BindDynamic/AddDynamic/RemoveDynamic bind engine objects by method.
#pragma once

#include "Delegates/DelegateSignatureImpl.h"

// Maps each engine-style declaration macro onto one of two class templates, with the signature
// written as a function type. The dynamic, event and TS families forward to the plain families, so
// a change to a plain macro reaches them too. The results are aliases rather than new types: two
// names declared with the same signature are the same type and cannot tell overloads apart. Each
// typedef brings its own semicolon, so a use needs none. The macros at the end work on delegate
// objects instead, turning a method argument into text.
#define DECLARE_DELEGATE(Name) typedef TDelegate<void()> Name;
// The preprocessor splits arguments at commas outside parentheses, so a type such as TMap<int32,
// FString> would count as two; give it a typedef first and pass that name.
#define DECLARE_DELEGATE_OneParam(Name, P1) typedef TDelegate<void(P1)> Name;
#define DECLARE_DELEGATE_TwoParams(Name, P1, P2) typedef TDelegate<void(P1, P2)> Name;
#define DECLARE_DELEGATE_ThreeParams(Name, P1, P2, P3) typedef TDelegate<void(P1, P2, P3)> Name;
#define DECLARE_DELEGATE_FourParams(Name, P1, P2, P3, P4) typedef TDelegate<void(P1, P2, P3, P4)> Name;
#define DECLARE_DELEGATE_FiveParams(Name, P1, P2, P3, P4, P5) typedef TDelegate<void(P1, P2, P3, P4, P5)> Name;
#define DECLARE_DELEGATE_SixParams(Name, P1, P2, P3, P4, P5, P6) typedef TDelegate<void(P1, P2, P3, P4, P5, P6)> Name;

// The return type comes before the name here: (bool, FTickerDelegate, float) in the OneParam form
// gives typedef TDelegate<bool(float)> FTickerDelegate.
#define DECLARE_DELEGATE_RetVal(Ret, Name) typedef TDelegate<Ret()> Name;
#define DECLARE_DELEGATE_RetVal_OneParam(Ret, Name, P1) typedef TDelegate<Ret(P1)> Name;
#define DECLARE_DELEGATE_RetVal_TwoParams(Ret, Name, P1, P2) typedef TDelegate<Ret(P1, P2)> Name;
#define DECLARE_DELEGATE_RetVal_ThreeParams(Ret, Name, P1, P2, P3) typedef TDelegate<Ret(P1, P2, P3)> Name;
#define DECLARE_DELEGATE_RetVal_FourParams(Ret, Name, P1, P2, P3, P4) typedef TDelegate<Ret(P1, P2, P3, P4)> Name;
#define DECLARE_DELEGATE_RetVal_FiveParams(Ret, Name, P1, P2, P3, P4, P5) typedef TDelegate<Ret(P1, P2, P3, P4, P5)> Name;
#define DECLARE_DELEGATE_RetVal_SixParams(Ret, Name, P1, P2, P3, P4, P5, P6) typedef TDelegate<Ret(P1, P2, P3, P4, P5, P6)> Name;

// The multicast signatures all return void; this family has no RetVal form.
#define DECLARE_MULTICAST_DELEGATE(Name) typedef TMulticastDelegate<void()> Name;
#define DECLARE_MULTICAST_DELEGATE_OneParam(Name, P1) typedef TMulticastDelegate<void(P1)> Name;
#define DECLARE_MULTICAST_DELEGATE_TwoParams(Name, P1, P2) typedef TMulticastDelegate<void(P1, P2)> Name;
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, P1, P2, P3) typedef TMulticastDelegate<void(P1, P2, P3)> Name;
#define DECLARE_MULTICAST_DELEGATE_FourParams(Name, P1, P2, P3, P4) typedef TMulticastDelegate<void(P1, P2, P3, P4)> Name;
#define DECLARE_MULTICAST_DELEGATE_FiveParams(Name, P1, P2, P3, P4, P5) typedef TMulticastDelegate<void(P1, P2, P3, P4, P5)> Name;
#define DECLARE_MULTICAST_DELEGATE_SixParams(Name, P1, P2, P3, P4, P5, P6)                                                       \
	typedef TMulticastDelegate<void(P1, P2, P3, P4, P5, P6)> Name;

// Yields the same type as the plain multicast macro, so the threading rules of TMulticastDelegate
// apply unchanged.
#define DECLARE_TS_MULTICAST_DELEGATE(Name) DECLARE_MULTICAST_DELEGATE(Name)
#define DECLARE_TS_MULTICAST_DELEGATE_OneParam(Name, P1) DECLARE_MULTICAST_DELEGATE_OneParam(Name, P1)
#define DECLARE_TS_MULTICAST_DELEGATE_TwoParams(Name, P1, P2) DECLARE_MULTICAST_DELEGATE_TwoParams(Name, P1, P2)
#define DECLARE_TS_MULTICAST_DELEGATE_ThreeParams(Name, P1, P2, P3) DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, P1, P2, P3)

// OwningType is dropped in the expansion, so it puts no limit on who may broadcast and need not
// name a declared type.
#define DECLARE_EVENT(OwningType, Name) DECLARE_MULTICAST_DELEGATE(Name)
#define DECLARE_EVENT_OneParam(OwningType, Name, P1) DECLARE_MULTICAST_DELEGATE_OneParam(Name, P1)
#define DECLARE_EVENT_TwoParams(OwningType, Name, P1, P2) DECLARE_MULTICAST_DELEGATE_TwoParams(Name, P1, P2)
#define DECLARE_EVENT_ThreeParams(OwningType, Name, P1, P2, P3) DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, P1, P2, P3)
#define DECLARE_EVENT_FourParams(OwningType, Name, P1, P2, P3, P4) DECLARE_MULTICAST_DELEGATE_FourParams(Name, P1, P2, P3, P4)

// Types and names alternate as separate arguments: (FOnHit, int32, Damage) in the OneParam form
// becomes TDelegate<void(int32)>.
#define DECLARE_DYNAMIC_DELEGATE(Name) DECLARE_DELEGATE(Name)
#define DECLARE_DYNAMIC_DELEGATE_OneParam(Name, T1, N1) DECLARE_DELEGATE_OneParam(Name, T1)
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(Name, T1, N1, T2, N2) DECLARE_DELEGATE_TwoParams(Name, T1, T2)
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) DECLARE_DELEGATE_ThreeParams(Name, T1, T2, T3)
#define DECLARE_DYNAMIC_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4)                                                \
	DECLARE_DELEGATE_FourParams(Name, T1, T2, T3, T4)
// Ret stays first, ahead of the name, and the type and name pairs follow.
#define DECLARE_DYNAMIC_DELEGATE_RetVal(Ret, Name) DECLARE_DELEGATE_RetVal(Ret, Name)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(Ret, Name, T1, N1) DECLARE_DELEGATE_RetVal_OneParam(Ret, Name, T1)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(Ret, Name, T1, N1, T2, N2) DECLARE_DELEGATE_RetVal_TwoParams(Ret, Name, T1, T2)

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name) DECLARE_MULTICAST_DELEGATE(Name)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, N1) DECLARE_MULTICAST_DELEGATE_OneParam(Name, T1)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, N1, T2, N2) DECLARE_MULTICAST_DELEGATE_TwoParams(Name, T1, T2)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3)                                             \
	DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, T1, T2, T3)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4)                                      \
	DECLARE_MULTICAST_DELEGATE_FourParams(Name, T1, T2, T3, T4)

// Dynamic binding by method; the spelled method name identifies the binding for removal.
#define BindDynamic(UserObject, FuncName) __Internal_BindDynamic(UserObject, FuncName, #FuncName)
// Written after a dot, so the delegate object receives the renamed member call. #FuncName keeps
// the argument's spelling: &UFoo::OnHit is passed as "&UFoo::OnHit", and a removal has to spell it
// the same way.
#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, #FuncName)
#define AddUniqueDynamic(UserObject, FuncName) __Internal_AddUniqueDynamic(UserObject, FuncName, #FuncName)
// Only the text is passed on, so the compiler does not check FuncName here; when a method is
// renamed, update this use by hand.
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, #FuncName)
// Like the macros above, this ignores scope: any later two-argument call written with this name is
// rewritten, whatever class it belongs to.
#define IsAlreadyBound(UserObject, FuncName) __Internal_IsAlreadyBound(UserObject, #FuncName)
