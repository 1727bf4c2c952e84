// DuplicateObject: copies an object and every object inside it, then points references into the source tree at
// the matching copies.
#include "UObject/GCObject.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

#include <map>

namespace
{
// Swaps a reference for its copy when the map knows the object; null and objects outside the
// copied tree are left alone.
class FRemapCollector : public FReferenceCollector
{
public:
	const std::map<const UObject*, UObject*>& Map;
	explicit FRemapCollector(const std::map<const UObject*, UObject*>& InMap) : Map(InMap) {}
	void HandleObjectReference(UObject*& Object, const UObject*) override
	{
		auto It = Map.find(Object);
		if (It != Map.end())
			Object = It->second;
	}
};

UObject* DuplicateTree(const UObject* Source, UObject* Outer, FName Name, EObjectFlags FlagMask,
					   std::map<const UObject*, UObject*>& Map)
{
	// RF_ClassDefaultObject is stripped whatever FlagMask says, so a copy of a default object is
	// an ordinary object.
	UObject* Copy = StaticConstructObject_Internal(
		Source->GetClass(), Outer, Name, Source->GetFlags() & FlagMask & ~RF_ClassDefaultObject, const_cast<UObject*>(Source));
	Map[Source] = Copy;
	TArray<UObject*> Inner;
	// Direct children only, since the recursion takes care of deeper levels.
	GetObjectsWithOuter(Source, Inner, false);
	// A transient child is skipped together with everything inside it.
	for (UObject* Child : Inner)
		if (!Child->HasAnyFlags(RF_Transient))
			DuplicateTree(Child, Copy, Child->GetFName(), FlagMask, Map);
	return Copy;
}
} // namespace

UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter, FName DestName, EObjectFlags FlagMask)
{
	check(SourceObject);
	std::map<const UObject*, UObject*> Map;
	UObject* Copy = DuplicateTree(SourceObject, DestOuter, DestName, FlagMask, Map);
	FRemapCollector Remap(Map);
	// Remapping waits for the whole tree, as a reference may point to an object copied later.
	for (const auto& Pair : Map)
		Remap.AddPropertyReferences(Pair.second->GetClass(), Pair.second, Pair.second);
	// A separate pass, so PostDuplicate runs once all copies have been remapped.
	for (const auto& Pair : Map)
		Pair.second->PostDuplicate(false);
	return Copy;
}
