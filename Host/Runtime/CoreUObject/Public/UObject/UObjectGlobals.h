// Creating, finding, loading, duplicating and collecting objects.
#pragma once

#include "UObject/Object.h"
#include "UObject/Class.h"

class UPackage;

// The construction in progress. UObject's constructor takes its name, outer, class and flags from here, so derived
// constructors may already call GetOuter and GetName.
class COREUOBJECT_API FObjectInitializer
{
public:
	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const { return Class; }
	UObject* GetArchetype() const { return Template; }
	// The initializer of the innermost construction on this thread; checks that one is running.
	static FObjectInitializer& Get();

	template <class T> T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false) const
	{
		return static_cast<T*>(CreateDefaultSubobject(Obj, SubobjectName, T::StaticClass(), bTransient));
	}

private:
	friend class FUObjectInternals;
	UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, UClass* ReturnType, bool bTransient) const;
	UObject* Obj = nullptr;
	UClass* Class = nullptr;
	UObject* Outer = nullptr;
	UObject* Template = nullptr;
	FName Name;
	EObjectFlags Flags = RF_NoFlags;
	FObjectInitializer* Previous = nullptr;
};

// Constructs an object of Class inside Outer (the transient package when null). A null or None name gets a unique
// "<ClassName>_<N>". Template (or else the class default object) supplies the initial property values. A name
// already taken in the outer is a caller bug (checked).
COREUOBJECT_API UObject* StaticConstructObject_Internal(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags,
														UObject* Template);

template <class T> T* NewObject(UObject* Outer = nullptr)
{
	return static_cast<T*>(StaticConstructObject_Internal(T::StaticClass(), Outer, NAME_None, RF_NoFlags, nullptr));
}
template <class T>
T* NewObject(UObject* Outer, UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr)
{
	check(Class && Class->IsChildOf(T::StaticClass()));
	return static_cast<T*>(StaticConstructObject_Internal(Class, Outer, Name, Flags, Template));
}
template <class T> T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr)
{
	return static_cast<T*>(StaticConstructObject_Internal(T::StaticClass(), Outer, Name, Flags, Template));
}

// The class default object: values from the constructor, the config file and PostInitProperties.
template <class T> const T* GetDefault()
{
	return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}
template <class T> const T* GetDefault(UClass* Class)
{
	return static_cast<const T*>(Class->GetDefaultObject());
}
template <class T> T* GetMutableDefault()
{
	return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}
template <class T> T* GetMutableDefault(UClass* Class)
{
	return static_cast<T*>(Class->GetDefaultObject());
}

// "<BaseName>_<N>" not yet used inside Outer. BaseName defaults to the class name.
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

// Finds an object by name inside Outer, or by full path ("/Game/Rock.Rock", "/Script/Engine.StaticMesh") when Outer is
// null. Only objects of Class (or a subclass; exactly Class when bExactClass) count.
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* Outer, const TCHAR* Name, bool bExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectFast(UClass* Class, UObject* Outer, FName Name, bool bExactClass = false);
template <class T> T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}
template <class T> T* FindObject(UObject* Outer, const FString& Name, bool bExactClass = false)
{
	return FindObject<T>(Outer, *Name, bExactClass);
}
template <class T> T* FindObjectChecked(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	T* Result = FindObject<T>(Outer, Name, bExactClass);
	check(Result);
	return Result;
}

// Finds the object, loading its package from disk when it is not in memory. Null (with a warning unless
// LOAD_NoWarn) when neither finds it.
COREUOBJECT_API UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr,
										  uint32 LoadFlags = LOAD_None);
COREUOBJECT_API UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr,
										uint32 LoadFlags = LOAD_None);
template <class T> T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags));
}
template <class T>
UClass* LoadClass(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None)
{
	return StaticLoadClass(T::StaticClass(), Outer, Name, Filename, LoadFlags);
}

// A copy of SourceObject (all reflected properties; objects inside it are duplicated too) named Name inside Outer.
COREUOBJECT_API UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter, FName DestName = NAME_None,
											   EObjectFlags FlagMask = RF_AllFlags);
template <class T> T* DuplicateObject(const T* SourceObject, UObject* Outer, FName Name = NAME_None)
{
	return SourceObject ? static_cast<T*>(StaticDuplicateObject(SourceObject, Outer, Name)) : nullptr;
}

// Frees every object that nothing reaches from the roots: rooted objects, objects with any of KeepFlags, class
// default objects, the type objects, FGCObject referencers, and everything those reach through their outers,
// reflected object properties and AddReferencedObjects. Objects marked as garbage are always freed; reflected
// references to freed objects are cleared. Weak pointers to freed objects go stale.
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags = GARBAGE_COLLECTION_KEEPFLAGS, bool bPerformFullPurge = true);
COREUOBJECT_API bool IsGarbageCollecting();

COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);
// The loaded package of that name inside InOuter (null: a top-level package), or null.
COREUOBJECT_API UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);
COREUOBJECT_API UPackage* GetTransientPackage();
// Loads a package saved by UPackage::SavePackage (or returns it when in memory). Null when the file is missing or
// malformed (reported to the log).
COREUOBJECT_API UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags);
