/*
 * Keeps the process-wide table of objects, a map that finds them by outer and name, and a queue of
 * type objects waiting for their package. A new object takes its base fields from the current
 * initializer and then enters the table through Register; Unregister gives the slot back. One
 * recursive mutex guards this shared state, so functions that hold it can call each other, while
 * the current initializer is kept per thread.
 */
#include "UObjectInternals.h"

#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <map>
#include <new>
#include <tuple>

namespace
{
using FNameKey = std::tuple<const UObject*, uint32, int32>;
// The number is part of the key, so two names that differ only in it are separate entries under
// one outer.
FNameKey MakeKey(const UObject* Outer, FName Name)
{
	return {Outer, Name.GetComparisonIndex(), Name.GetNumber()};
}

struct FRegistry
{
	std::recursive_mutex Mutex;
	std::vector<FUObjectInternals::FItem> Items;
	std::vector<int32> FreeSlots;
	int32 NextSerial = 1;
	std::map<FNameKey, UObject*> ByName;
	std::vector<std::pair<UObject*, std::string>> DeferredOuters;
	int32 RegistrationDepth = 0;
	bool bFlushing = false;
};

FRegistry& Registry()
{
	static FRegistry* Instance = new FRegistry(); // never destroyed: objects may be freed during static teardown
	return *Instance;
}

void FlushDeferredOuters()
{
	FRegistry& R = Registry();
	// A nested call returns at once; the loop already running picks up whatever was queued
	// meanwhile, because it tests the queue again after each entry.
	if (R.bFlushing)
		return;
	R.bFlushing = true;
	while (!R.DeferredOuters.empty())
	{
		// The entry is copied out and erased before other calls are made, since a nested
		// DeferOuter may grow the vector and invalidate references into it.
		auto [Object, Package] = R.DeferredOuters.front();
		R.DeferredOuters.erase(R.DeferredOuters.begin());
		UClass* ClassClass = UClass::StaticClass();
		if (!Object->GetClass())
			FUObjectInternals::SetClass(Object, ClassClass);
		FUObjectInternals::SetOuterAndName(Object, CreatePackage(Package.c_str()));
	}
	R.bFlushing = false;
}
} // namespace

std::recursive_mutex& FUObjectInternals::Lock()
{
	return Registry().Mutex;
}
std::vector<FUObjectInternals::FItem>& FUObjectInternals::Items()
{
	return Registry().Items;
}

void FUObjectInternals::Register(UObject* Object)
{
	FRegistry& R = Registry();
	std::lock_guard Guard(R.Mutex);
	int32 Index;
	if (!R.FreeSlots.empty())
	{
		Index = R.FreeSlots.back();
		R.FreeSlots.pop_back();
	}
	else
	{
		Index = int32(R.Items.size());
		R.Items.emplace_back();
	}
	// Every registration takes a new serial, even in a reused slot. If slot 5 held serial 12 and
	// is refilled with serial 40, ObjectAt(5, 12) returns null instead of the newcomer.
	R.Items[Index] = {Object, R.NextSerial++, false};
	Object->InternalIndex = Index;
	// An object with neither outer nor name stays out of the map until SetName enters it. A later
	// object with the same key replaces the earlier one.
	if (Object->OuterPrivate || !Object->NamePrivate.IsNone())
		R.ByName[MakeKey(Object->OuterPrivate, Object->NamePrivate)] = Object;
}

void FUObjectInternals::Unregister(UObject* Object)
{
	FRegistry& R = Registry();
	std::lock_guard Guard(R.Mutex);
	auto It = R.ByName.find(MakeKey(Object->OuterPrivate, Object->NamePrivate));
	// The entry may by now belong to another object registered under the same key, which must
	// remain findable.
	if (It != R.ByName.end() && It->second == Object)
		R.ByName.erase(It);
	if (Object->InternalIndex >= 0)
	{
		R.Items[Object->InternalIndex] = {};
		R.FreeSlots.push_back(Object->InternalIndex);
		Object->InternalIndex = -1;
	}
}

UObject* FUObjectInternals::FindFast(UObject* Outer, FName Name)
{
	FRegistry& R = Registry();
	std::lock_guard Guard(R.Mutex);
	auto It = R.ByName.find(MakeKey(Outer, Name));
	return It == R.ByName.end() ? nullptr : It->second;
}

void FUObjectInternals::SetName(UObject* Object, FName Name, UObject* Outer)
{
	FRegistry& R = Registry();
	std::lock_guard Guard(R.Mutex);
	// The old entry has to go before the fields change, because its key is computed from them.
	auto It = R.ByName.find(MakeKey(Object->OuterPrivate, Object->NamePrivate));
	if (It != R.ByName.end() && It->second == Object)
		R.ByName.erase(It);
	Object->NamePrivate = Name;
	Object->OuterPrivate = Outer;
	R.ByName[MakeKey(Outer, Name)] = Object;
}

void FUObjectInternals::SetRooted(UObject* Object, bool bRooted)
{
	std::lock_guard Guard(Lock());
	if (Object->InternalIndex >= 0)
		Items()[Object->InternalIndex].bRooted = bRooted;
}

int32 FUObjectInternals::SerialOf(const UObject* Object)
{
	std::lock_guard Guard(Lock());
	// 0 means not registered, as real serials start at 1.
	return Object->InternalIndex >= 0 ? Items()[Object->InternalIndex].Serial : 0;
}

UObject* FUObjectInternals::ObjectAt(int32 Index, int32 Serial)
{
	std::lock_guard Guard(Lock());
	if (Index < 0 || Index >= int32(Items().size()))
		return nullptr;
	const FItem& Item = Items()[Index];
	return Item.Serial == Serial ? Item.Object : nullptr;
}

FObjectInitializer*& FUObjectInternals::CurrentInitializer()
{
	thread_local FObjectInitializer* Current = nullptr;
	return Current;
}

FObjectInitializer FUObjectInternals::MakeInitializer(UObject* Obj, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags,
													  UObject* Template)
{
	FObjectInitializer Init;
	Init.Obj = Obj;
	Init.Class = Class;
	Init.Outer = Outer;
	Init.Name = Name;
	Init.Flags = Flags;
	Init.Template = Template;
	return Init;
}

void FUObjectInternals::DestroyObject(UObject* Object)
{
	const UClass* Class = Object->GetClass();
	// The alignment is read through the class while the object is still alive; after the
	// destructor it could no longer be asked for.
	const std::align_val_t Align{size_t(std::max(Class->GetMinAlignment(), int32(alignof(UObject))))};
	Object->~UObject();
	::operator delete(static_cast<void*>(Object), Align);
}

void FUObjectInternals::DeferOuter(UObject* TypeObject, const char* PackageName)
{
	std::lock_guard Guard(Lock());
	Registry().DeferredOuters.emplace_back(TypeObject, PackageName);
	// Outside any registration scope the object is placed immediately; otherwise the outermost
	// scope does it on closing.
	if (Registry().RegistrationDepth == 0)
		FlushDeferredOuters();
}

FUObjectInternals::FRegistrationScope::FRegistrationScope()
{
	// The lock is held until the destructor, so the depth counts nested scopes of a single thread.
	Lock().lock();
	++Registry().RegistrationDepth;
}

FUObjectInternals::FRegistrationScope::~FRegistrationScope()
{
	// The flush runs before the unlock, so other threads cannot take the lock while types still
	// wait for their packages.
	if (--Registry().RegistrationDepth == 0)
		FlushDeferredOuters();
	Lock().unlock();
}

std::vector<void (*)()>& FUObjectInternals::Registrants()
{
	static std::vector<void (*)()>* List = new std::vector<void (*)()>();
	return *List;
}

void FUObjectInternals::ProcessRegistrants()
{
	std::lock_guard Guard(Lock());
	std::vector<void (*)()>& List = Registrants();
	while (!List.empty())
	{
		// Taken from the end and removed before it runs, so a registrant may queue more or
		// re-enter this function without being run twice.
		void (*Register)() = List.back();
		List.pop_back();
		Register();
	}
}

void FUObjectInternals::InitFromInitializer(UObject* Object)
{
	FObjectInitializer* Init = CurrentInitializer();
	checkf(Init && Init->Obj == Object, "Objects are created with NewObject, never constructed directly");
	Object->ObjectFlags = Init->Flags;
	Object->ClassPrivate = Init->Class;
	Object->NamePrivate = Init->Name;
	Object->OuterPrivate = Init->Outer;
	// Must come last: Register builds the name key from the outer and name set above.
	Register(Object);
}
