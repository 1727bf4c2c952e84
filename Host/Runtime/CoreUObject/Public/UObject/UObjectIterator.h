// TObjectIterator<T>: every live object of class T (and subclasses), class default objects excluded.
#pragma once

#include "UObject/Class.h"
#include "Containers/Array.h"

// A snapshot of the live objects of Class; objects created while iterating are not visited.
COREUOBJECT_API TArray<UObject*> GetObjectsOfClassSnapshot(const UClass* Class, bool bIncludeDerivedClasses,
														   EObjectFlags ExcludeFlags);
COREUOBJECT_API void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results,
									   bool bIncludeDerivedClasses = true, EObjectFlags ExcludeFlags = RF_ClassDefaultObject);
COREUOBJECT_API void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive = true);
// The direct inner objects of Outer (all nested ones when bIncludeNestedObjects).
COREUOBJECT_API void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects = true);

template <class T> class TObjectIterator
{
public:
	explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject)
		: Objects(GetObjectsOfClassSnapshot(T::StaticClass(), true, AdditionalExclusionFlags))
	{
		Skip();
	}
	explicit operator bool() const { return Index < Objects.Num(); }
	TObjectIterator& operator++()
	{
		++Index;
		Skip();
		return *this;
	}
	T* operator*() const { return static_cast<T*>(Objects[Index]); }
	T* operator->() const { return static_cast<T*>(Objects[Index]); }

private:
	// Objects freed or marked as garbage since the snapshot are skipped.
	void Skip()
	{
		while (Index < Objects.Num() && !IsValid(Objects[Index]))
			++Index;
	}
	TArray<UObject*> Objects;
	int32 Index = 0;
};
