// FManagedArrayCollection: named groups of elements and attributes over them. Every attribute of a group has one
// value per element; adding or removing elements resizes all of them together. An attribute is keyed by its name
// and its group. References returned by AddAttribute/FindAttribute stay valid until that attribute is removed.
#pragma once

#include "GeometryCollection/ManagedArray.h"
#include "UObject/NameTypes.h"

class CHAOS_API FManagedArrayCollection
{
public:
	FManagedArrayCollection() = default;
	FManagedArrayCollection(const FManagedArrayCollection&) = delete;
	FManagedArrayCollection& operator=(const FManagedArrayCollection&) = delete;
	virtual ~FManagedArrayCollection() = default;

	void AddGroup(const FName& Group);
	bool HasGroup(const FName& Group) const { return FindGroup(Group) != INDEX_NONE; }
	TArray<FName> GroupNames() const;
	int32 NumElements(const FName& Group) const;
	// Appends NumberElements default values to every attribute of the group (creating the group when missing);
	// returns the index of the first new element.
	int32 AddElements(int32 NumberElements, const FName& Group);
	// SortedDeletionList: ascending, unique, in range.
	void RemoveElements(const FName& Group, const TArray<int32>& SortedDeletionList);

	// Adds the attribute (creating the group when missing) or returns the existing one of the same type; an existing
	// attribute of another type is a caller bug (check).
	template <typename T> TManagedArray<T>& AddAttribute(const FName& Name, const FName& Group)
	{
		if (TManagedArray<T>* Existing = FindAttribute<T>(Name, Group))
			return *Existing;
		check(!HasAttribute(Name, Group));
		TUniquePtr<FManagedArrayBase> Array = MakeUnique<TManagedArray<T>>();
		return static_cast<TManagedArray<T>&>(AddArray(Name, Group, MoveTemp(Array)));
	}
	// Null when there is no such attribute or it holds another type.
	template <typename T> TManagedArray<T>* FindAttribute(const FName& Name, const FName& Group)
	{
		FManagedArrayBase* Array = FindArray(Name, Group);
		return Array && Array->GetTypeId() == TManagedArrayType<T>::Id ? static_cast<TManagedArray<T>*>(Array) : nullptr;
	}
	template <typename T> const TManagedArray<T>* FindAttribute(const FName& Name, const FName& Group) const
	{
		return const_cast<FManagedArrayCollection*>(this)->FindAttribute<T>(Name, Group);
	}
	template <typename T> bool FindAttributeTyped(const FName& Name, const FName& Group) const
	{
		return FindAttribute<T>(Name, Group) != nullptr;
	}
	template <typename T> TManagedArray<T>& ModifyAttribute(const FName& Name, const FName& Group)
	{
		TManagedArray<T>* Array = FindAttribute<T>(Name, Group);
		check(Array);
		return *Array;
	}
	template <typename T> const TManagedArray<T>& GetAttribute(const FName& Name, const FName& Group) const
	{
		const TManagedArray<T>* Array = FindAttribute<T>(Name, Group);
		check(Array);
		return *Array;
	}
	bool HasAttribute(const FName& Name, const FName& Group) const { return FindArray(Name, Group) != nullptr; }
	// Removing an attribute that a derived collection binds by reference (its defaults) is a caller bug.
	void RemoveAttribute(const FName& Name, const FName& Group);
	TArray<FName> AttributeNames(const FName& Group) const;

	// Loading keeps attribute objects that exist with the saved type, so bound references stay valid.
	void Serialize(FArchive& Ar);
	bool operator==(const FManagedArrayCollection& Other) const;
	// Replaces this collection's groups and attributes by copies of Other's (existing same-typed attributes are
	// overwritten in place).
	void CopyFrom(const FManagedArrayCollection& Other);

protected:
	struct FGroupInfo
	{
		FName Name;
		int32 Size = 0;
	};
	struct FAttributeEntry
	{
		FName Name;
		FName Group;
		TUniquePtr<FManagedArrayBase> Array;
	};
	int32 FindGroup(const FName& Group) const;
	FManagedArrayBase* FindArray(const FName& Name, const FName& Group) const;
	FManagedArrayBase& AddArray(const FName& Name, const FName& Group, TUniquePtr<FManagedArrayBase> Array);

	TArray<FGroupInfo> Groups;
	TArray<FAttributeEntry> Attributes;
};
