// FReferenceCollector and FGCObject: how code outside reflection reports the objects it keeps alive.
#pragma once

#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "Containers/Array.h"
#include "Containers/Map.h"

class COREUOBJECT_API FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;
	// Keeps Object alive. The collector may clear the reference (set it to null) when Object is garbage.
	virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject) = 0;

	void AddReferencedObject(UObject*& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(Object, ReferencingObject);
	}
	template <class T> void AddReferencedObject(T*& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(reinterpret_cast<UObject*&>(Object), ReferencingObject);
	}
	template <class T> void AddReferencedObject(TObjectPtr<T>& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(reinterpret_cast<UObject*&>(Object), ReferencingObject);
	}
	template <class T> void AddReferencedObject(const T*& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(reinterpret_cast<UObject*&>(const_cast<T*&>(Object)), ReferencingObject);
	}
	template <class T> void AddReferencedObjects(TArray<T*>& Objects, const UObject* ReferencingObject = nullptr)
	{
		for (T*& Object : Objects)
			AddReferencedObject(Object, ReferencingObject);
	}
	template <class T> void AddReferencedObjects(TArray<TObjectPtr<T>>& Objects, const UObject* ReferencingObject = nullptr)
	{
		for (TObjectPtr<T>& Object : Objects)
			AddReferencedObject(Object, ReferencingObject);
	}
	template <class K, class V> void AddReferencedObjects(TMap<K, V>& Map, const UObject* ReferencingObject = nullptr)
	{
		for (auto& Pair : Map)
		{
			if constexpr (std::is_pointer_v<K> || requires { typename K::ElementType; })
				AddReferencedObject(const_cast<K&>(Pair.Key), ReferencingObject);
			if constexpr (std::is_pointer_v<V> || requires { typename V::ElementType; })
				AddReferencedObject(Pair.Value, ReferencingObject);
		}
	}
	// Reports the reflected object references inside one struct value.
	void AddPropertyReferences(const UStruct* Struct, void* Data, const UObject* ReferencingObject = nullptr);
};

// Derive from FGCObject to keep objects alive from non-object code; registers itself for its lifetime.
class COREUOBJECT_API FGCObject
{
public:
	FGCObject();
	FGCObject(const FGCObject&);
	FGCObject& operator=(const FGCObject&) { return *this; }
	virtual ~FGCObject();
	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const = 0;
};
