// Mark and sweep. Marking starts at the roots (rooted objects, objects with the keep flags, class default objects,
// FGCObject referencers) and follows outers, classes, reflected object properties and AddReferencedObjects;
// everything unmarked is destroyed. References to garbage objects are cleared while marking, so a garbage object is
// never kept alive by a reflected property.
#include "UObject/GCObject.h"
#include "UObject/UObjectGlobals.h"
#include "UObjectInternals.h"

#include <algorithm>
#include <vector>

namespace
{
// The list is allocated once and not freed, so FGCObject destructors that run during program exit
// still find it.
std::vector<FGCObject*>& Referencers()
{
	static std::vector<FGCObject*>* List = new std::vector<FGCObject*>();
	return *List;
}

bool GIsCollecting = false;

bool IsGarbage(const UObject* Object)
{
	return Object->HasAnyFlags(RF_MirroredGarbage);
}

// Marked is indexed by an object's unique ID, which must match its position in Items; Stack holds
// marked objects whose references are yet to be followed.
class FMarkCollector : public FReferenceCollector
{
public:
	std::vector<bool> Marked;
	std::vector<UObject*> Stack;

	// The bit is set before the push, so an object enters the stack at most once and reference
	// cycles come to an end.
	void Mark(UObject* Object)
	{
		const int32 Index = Object->GetUniqueID();
		if (Index < 0 || Marked[Index])
			return;
		Marked[Index] = true;
		Stack.push_back(Object);
	}
	void HandleObjectReference(UObject*& Object, const UObject*) override
	{
		if (!Object)
			return;
		// Object is the referrer's own slot, so writing null clears the reference there. Rooted
		// garbage is marked like any other object.
		if (IsGarbage(Object) && !Object->IsRooted())
		{
			Object = nullptr;
			return;
		}
		Mark(Object);
	}
};
} // namespace

FGCObject::FGCObject()
{
	std::lock_guard Guard(FUObjectInternals::Lock());
	Referencers().push_back(this);
}
// Delegates to the default constructor so that a copy registers its own address.
FGCObject::FGCObject(const FGCObject&) : FGCObject() {}
FGCObject::~FGCObject()
{
	std::lock_guard Guard(FUObjectInternals::Lock());
	auto& List = Referencers();
	List.erase(std::remove(List.begin(), List.end(), this), List.end());
}

void FReferenceCollector::AddPropertyReferences(const UStruct* Struct, void* Data, const UObject* ReferencingObject)
{
	(void)ReferencingObject;
	for (FProperty* Property : Struct->GetAllProperties())
		if (Property->ContainsObjectReference())
			Property->AddReferencedObjects(Property->ContainerPtrToValuePtr(Data), *this);
}

bool IsGarbageCollecting()
{
	return GIsCollecting;
}

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	(void)bPerformFullPurge;
	// Held to the end, so referencers on other threads cannot register or leave during a
	// collection.
	std::lock_guard Guard(FUObjectInternals::Lock());
	// Comes before Marked is sized from Items.
	FUObjectInternals::ProcessRegistrants();
	GIsCollecting = true;
	std::vector<FUObjectInternals::FItem>& Items = FUObjectInternals::Items();
	FMarkCollector Collector;
	Collector.Marked.assign(Items.size(), false);
	for (const FUObjectInternals::FItem& Item : Items)
	{
		UObject* Object = Item.Object;
		if (!Object)
			continue;
		// Garbage does not count as a root through KeepFlags, but being rooted or a class default
		// object still keeps it.
		const bool bRoot =
			Item.bRooted || Object->HasAnyFlags(RF_ClassDefaultObject) || (!IsGarbage(Object) && Object->HasAnyFlags(KeepFlags));
		if (bRoot)
			Collector.Mark(Object);
	}
	// Walks a copy, so a change to the list during a callback cannot invalidate the loop.
	for (FGCObject* Referencer : std::vector<FGCObject*>(Referencers()))
		Referencer->AddReferencedObjects(Collector);
	while (!Collector.Stack.empty())
	{
		UObject* Object = Collector.Stack.back();
		Collector.Stack.pop_back();
		// Outers go straight to Mark, past the garbage test, so even a garbage outer survives
		// while an inner object is reachable. An unmarked outer therefore has no marked inner
		// objects.
		if (UObject* Outer = Object->GetOuter())
			Collector.Mark(Outer);
		UClass* Class = Object->GetClass();
		if (!Class)
			continue;
		Collector.Mark(Class);
		Collector.AddPropertyReferences(Class, Object, Object);
		if (Class->ClassAddReferencedObjects)
			Class->ClassAddReferencedObjects(Object, Collector);
	}
	// Sweep: every unmarked object goes, inner objects with their outers.
	std::vector<UObject*> Doomed;
	for (size_t Index = 0; Index < Items.size(); ++Index)
		if (Items[Index].Object && !Collector.Marked[Index])
			Doomed.push_back(Items[Index].Object);
	// Three passes: each doomed object gets BeginDestroy before the first FinishDestroy, and none
	// is released until both are done for all of them.
	for (UObject* Object : Doomed)
		Object->BeginDestroy();
	for (UObject* Object : Doomed)
		Object->FinishDestroy();
	for (UObject* Object : Doomed)
		FUObjectInternals::DestroyObject(Object);
	GIsCollecting = false;
}
