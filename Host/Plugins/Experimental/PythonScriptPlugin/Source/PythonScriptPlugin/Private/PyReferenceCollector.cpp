/*
 * Reports the objects and struct values held by Python wrappers to the garbage collector. Objects
 * are counted per wrapper, while struct values are keyed by their memory address. Create must
 * precede Get, and each add needs a matching remove.
 */
#include "PyReferenceCollector.h"

#include "UObject/Class.h"

namespace
{
FPyReferenceCollector* Instance = nullptr;
}

FPyReferenceCollector& FPyReferenceCollector::Get()
{
	check(Instance);
	return *Instance;
}

void FPyReferenceCollector::Create()
{
	check(!Instance);
	Instance = new FPyReferenceCollector();
}

void FPyReferenceCollector::Destroy()
{
	delete Instance;
	Instance = nullptr;
}

void FPyReferenceCollector::AddObject(UObject* Object)
{
	if (Object)
		++Objects.FindOrAdd(Object, 0);
}

void FPyReferenceCollector::RemoveObject(UObject* Object)
{
	int32* Count = Object ? Objects.Find(Object) : nullptr;
	// Several wrappers may share one object, so it is released only with the last of them.
	if (Count && --*Count == 0)
		Objects.Remove(Object);
}

void FPyReferenceCollector::AddStruct(const UScriptStruct* Struct, void* Data)
{
	Structs.Add(Data, Struct);
}

void FPyReferenceCollector::RemoveStruct(void* Data)
{
	Structs.Remove(Data);
}

void FPyReferenceCollector::AddReferencedObjects(FReferenceCollector& Collector)
{
	for (auto& Pair : Objects)
	{
		UObject* Object = Pair.Key;
		Collector.AddReferencedObject(Object);
	}
	for (auto& Pair : Structs)
		Collector.AddPropertyReferences(Pair.Value, Pair.Key);
}
