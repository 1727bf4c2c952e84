// A value that is either fixed or read through a getter each time it is asked for, the way widgets take arguments
// that may follow the state of their owner. An attribute with neither holds the default value of its type.
#pragma once

#include "Delegates/Delegate.h"
#include "Templates/UnrealTemplate.h"

template <typename ObjectType> class TAttribute
{
public:
	using FGetter = TDelegate<ObjectType()>;

	TAttribute() : Value(), bIsSet(false) {}

	template <typename OtherType>
	requires std::is_constructible_v<ObjectType, const OtherType&>
	TAttribute(const OtherType& InInitialValue) : Value(InInitialValue), bIsSet(true)
	{
	}

	TAttribute(ObjectType&& InInitialValue) : Value(MoveTemp(InInitialValue)), bIsSet(true) {}

	static TAttribute Create(const FGetter& InGetter)
	{
		TAttribute Attribute;
		Attribute.Getter = InGetter;
		Attribute.bIsSet = true;
		return Attribute;
	}

	template <typename FunctorType> static TAttribute CreateLambda(FunctorType&& InFunctor)
	{
		return Create(FGetter::CreateLambda(Forward<FunctorType>(InFunctor)));
	}

	template <typename UserClass, typename MethodType> static TAttribute CreateSP(UserClass* InUserObject, MethodType InMethod)
	{
		return Create(FGetter::CreateSP(InUserObject, InMethod));
	}

	// The getter's result when one is bound, else the fixed value. A getter whose object is gone gives the last
	// fixed value.
	const ObjectType& Get() const
	{
		if (Getter.IsBound())
		{
			Value = Getter.Execute();
		}
		return Value;
	}

	const ObjectType& Get(const ObjectType& DefaultValue) const { return bIsSet ? Get() : DefaultValue; }

	void Set(const ObjectType& InNewValue)
	{
		Getter.Unbind();
		Value = InNewValue;
		bIsSet = true;
	}

	bool IsSet() const { return bIsSet; }
	bool IsBound() const { return Getter.IsBound(); }
	const FGetter& GetBinding() const { return Getter; }

	void Bind(const FGetter& InGetter)
	{
		Getter = InGetter;
		bIsSet = true;
	}

	// Same fixed value, or the same getter object.
	bool IdenticalTo(const TAttribute& Other) const
	{
		if (IsBound() || Other.IsBound())
		{
			return false;
		}
		return bIsSet == Other.bIsSet && Value == Other.Value;
	}

private:
	mutable ObjectType Value;
	FGetter Getter;
	bool bIsSet;
};

template <typename UserClass, typename T> TAttribute<T> MakeAttributeSP(UserClass* InUserObject, T (UserClass::*InMethod)() const)
{
	return TAttribute<T>::Create(typename TAttribute<T>::FGetter::CreateSP(InUserObject, InMethod));
}

template <typename FunctorType> auto MakeAttributeLambda(FunctorType&& InFunctor)
{
	using T = std::decay_t<decltype(InFunctor())>;
	return TAttribute<T>::Create(typename TAttribute<T>::FGetter::CreateLambda(Forward<FunctorType>(InFunctor)));
}
