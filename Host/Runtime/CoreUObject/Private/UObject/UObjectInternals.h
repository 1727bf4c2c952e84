// The object registry shared by the object model's sources: the global object array (slots with serial numbers
// for weak pointers), the name lookup by outer, the lock, and deferred type registration.
#pragma once

#include "UObject/Object.h"
#include "UObject/Class.h"

#include <mutex>
#include <string>
#include <vector>

class FUObjectInternals
{
public:
	struct FItem
	{
		UObject* Object = nullptr;
		int32 Serial = 0;
		bool bRooted = false;
	};

	static std::recursive_mutex& Lock();
	static std::vector<FItem>& Items();
	static void Register(UObject* Object);
	static void Unregister(UObject* Object);
	static UObject* FindFast(UObject* Outer, FName Name);
	static void SetName(UObject* Object, FName Name, UObject* Outer);
	static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
	static void SetOuterAndName(UObject* Object, UObject* Outer) { SetName(Object, Object->NamePrivate, Outer); }
	static void SetRooted(UObject* Object, bool bRooted);
	static int32 SerialOf(const UObject* Object);
	static UObject* ObjectAt(int32 Index, int32 Serial);
	static FObjectInitializer*& CurrentInitializer();
	static void SetClassDefaultObject(UClass* Class, UObject* Object) { Class->ClassDefaultObject = Object; }
	static UObject* PeekClassDefaultObject(const UClass* Class) { return Class->ClassDefaultObject; }
	static FObjectInitializer MakeInitializer(UObject* Obj, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags,
											  UObject* Template);
	static void DestroyObject(UObject* Object);
	// Fills the base fields of Object from the construction in progress and registers it.
	static void InitFromInitializer(UObject* Object);

	// Type objects are placed in their /Script/<Module> package once no registration is in progress, since the
	// package class itself may still be registering.
	static void DeferOuter(UObject* TypeObject, const char* PackageName);
	struct FRegistrationScope
	{
		FRegistrationScope();
		~FRegistrationScope();
	};
	// Runs the registrations the generated code queued at load time.
	static void ProcessRegistrants();
	static std::vector<void (*)()>& Registrants();
};
