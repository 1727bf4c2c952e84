// TSoftObjectPtr<T> / TSoftClassPtr<T>: a soft reference (a path) with a cached weak pointer to the loaded object.
#pragma once

#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"

// Keeps a path as the identity of an object, with a weak pointer beside it as a cache.
// FSoftObjectPtr holds both; each template wraps one and casts what it returns. A reference is
// null without a path, valid while Get finds the object, and pending when it has a path but Get
// finds nothing.
class UClass;

struct COREUOBJECT_API FSoftObjectPtr
{
	FSoftObjectPtr() = default;
	FSoftObjectPtr(const FSoftObjectPath& InPath) : Path(InPath) {}
	FSoftObjectPtr(const UObject* Object);
	FSoftObjectPtr& operator=(const UObject* Object);
	FSoftObjectPtr& operator=(const FSoftObjectPath& InPath);

	UObject* Get() const;
	UObject* LoadSynchronous() const;
	const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
	FString ToString() const { return Path.ToString(); }
	bool IsNull() const { return Path.IsNull(); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsPending() const { return !IsNull() && !IsValid(); }
	void Reset()
	{
		// Both are cleared together, so no cached object is left behind an empty path.
		Path.Reset();
		Weak.Reset();
	}
	// The cache plays no part: paths compare without regard to case, so "/Game/Rock.Rock" equals
	// "/game/rock.rock", loaded or not.
	bool operator==(const FSoftObjectPtr& Other) const { return Path == Other.Path; }

private:
	FSoftObjectPath Path;
	// Mutable so that const lookups may update it.
	mutable FWeakObjectPtr Weak;
};

template <typename T> class TSoftObjectPtr
{
public:
	TSoftObjectPtr() = default;
	TSoftObjectPtr(std::nullptr_t) {}
	TSoftObjectPtr(const FSoftObjectPath& Path) : Ptr(Path) {}
	// The cast compiles with T only forward-declared but adjusts no address, so UObject must sit
	// at the start of T.
	TSoftObjectPtr(const T* Object) : Ptr(reinterpret_cast<const UObject*>(Object)) {}
	TSoftObjectPtr& operator=(const T* Object)
	{
		Ptr = reinterpret_cast<const UObject*>(Object);
		return *this;
	}
	T* Get() const { return reinterpret_cast<T*>(Ptr.Get()); }
	T* LoadSynchronous() const { return reinterpret_cast<T*>(Ptr.LoadSynchronous()); }
	const FSoftObjectPath& ToSoftObjectPath() const { return Ptr.ToSoftObjectPath(); }
	FString ToString() const { return Ptr.ToString(); }
	FString GetAssetName() const { return Ptr.ToSoftObjectPath().GetAssetName(); }
	FString GetLongPackageName() const { return Ptr.ToSoftObjectPath().GetLongPackageName(); }
	bool IsNull() const { return Ptr.IsNull(); }
	bool IsValid() const { return Ptr.IsValid(); }
	bool IsPending() const { return Ptr.IsPending(); }
	void Reset() { Ptr.Reset(); }
	// False for a pending reference too; IsNull tells whether a path is set.
	explicit operator bool() const { return IsValid(); }
	bool operator==(const TSoftObjectPtr& Other) const { return Ptr == Other.Ptr; }
	bool operator!=(const TSoftObjectPtr& Other) const { return !(Ptr == Other.Ptr); }

private:
	FSoftObjectPtr Ptr;
};

template <typename T> class TSoftClassPtr
{
public:
	TSoftClassPtr() = default;
	TSoftClassPtr(const FSoftObjectPath& Path) : Ptr(Path) {}
	TSoftClassPtr(const UClass* Class) : Ptr(reinterpret_cast<const UObject*>(Class)) {}
	// Returns the class object itself; T is only a label here and is not checked against it.
	UClass* Get() const { return reinterpret_cast<UClass*>(Ptr.Get()); }
	UClass* LoadSynchronous() const { return reinterpret_cast<UClass*>(Ptr.LoadSynchronous()); }
	const FSoftObjectPath& ToSoftObjectPath() const { return Ptr.ToSoftObjectPath(); }
	FString ToString() const { return Ptr.ToString(); }
	bool IsNull() const { return Ptr.IsNull(); }
	bool IsValid() const { return Ptr.IsValid(); }
	bool operator==(const TSoftClassPtr& Other) const { return Ptr == Other.Ptr; }

private:
	FSoftObjectPtr Ptr;
};
