// TSubclassOf<T>: a UClass pointer limited to T and its subclasses (assigning another class stores null).
#pragma once

#include "UObject/Class.h"

template <typename T> class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* InClass) : Class(InClass && InClass->IsChildOf(T::StaticClass()) ? InClass : nullptr) {}
	// Takes part only when U* converts to T*, so the class is stored without another IsChildOf
	// test.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get())
	{
	}
	// Goes through the checking constructor, so an unsuitable class clears the earlier value.
	TSubclassOf& operator=(UClass* InClass)
	{
		*this = TSubclassOf(InClass);
		return *this;
	}
	UClass* Get() const { return Class; }
	operator UClass*() const { return Class; }
	UClass* operator*() const { return Class; }
	UClass* operator->() const { return Class; }
	// The static cast relies on the constructors having admitted only classes that fit T.
	T* GetDefaultObject() const { return Class ? static_cast<T*>(Class->GetDefaultObject()) : nullptr; }
	bool operator==(const TSubclassOf& Other) const { return Class == Other.Class; }

private:
	UClass* Class = nullptr;
};
