// Cast, CastChecked and ExactCast between object classes and to and from native interfaces.
#pragma once

#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"

// The native half of a UINTERFACE (object classes that implement one inherit its UClassType, so they are excluded).
template <typename T>
concept TIsNativeInterface = requires
{
	typename T::UClassType;
}
&&!std::is_base_of_v<UObject, T>;

namespace UE::CoreUObject::Private
{
template <typename From> UObject* ToObject(From* Src)
{
	if constexpr (TIsNativeInterface<std::remove_cv_t<From>>)
		return Src ? Src->_getUObject() : nullptr;
	else
		return const_cast<UObject*>(static_cast<const UObject*>(Src));
}
} // namespace UE::CoreUObject::Private

// Src as a To when it is one (or implements the interface To), else null.
template <typename To, typename From> To* Cast(From* Src)
{
	UObject* Object = UE::CoreUObject::Private::ToObject(Src);
	if (!Object)
		return nullptr;
	if constexpr (TIsNativeInterface<std::remove_cv_t<To>>)
		return static_cast<To*>(Object->GetClass()->GetInterfaceAddress(Object, std::remove_cv_t<To>::UClassType::StaticClass()));
	else
		return Object->IsA(std::remove_cv_t<To>::StaticClass()) ? static_cast<To*>(Object) : nullptr;
}
template <typename To, typename From> To* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

template <typename To, typename From> To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	checkf(Result || !Src, "CastChecked to %s failed", *std::remove_cv_t<To>::StaticClass()->GetName());
	return Result;
}
template <typename To, typename From> To* CastChecked(const TObjectPtr<From>& Src)
{
	return CastChecked<To>(Src.Get());
}

template <typename To> To* ExactCast(UObject* Src)
{
	return Src && Src->GetClass() == To::StaticClass() ? static_cast<To*>(Src) : nullptr;
}
