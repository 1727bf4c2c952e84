// FPyReferenceCollector: keeps alive every object and every object reference inside a struct value that a Python
// wrapper holds, as the engine's Python layer does, so that garbage collection never frees what a script can still
// reach. One instance lives from interpreter start-up until after the interpreter has been finalized.
#pragma once

#include "CoreMinimal.h"
#include "UObject/GCObject.h"

class UScriptStruct;

class FPyReferenceCollector : public FGCObject
{
public:
	static FPyReferenceCollector& Get();
	static void Create();
	static void Destroy();

	void AddObject(UObject* Object);
	void RemoveObject(UObject* Object);
	void AddStruct(const UScriptStruct* Struct, void* Data);
	void RemoveStruct(void* Data);

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("FPyReferenceCollector"); }

private:
	TMap<UObject*, int32> Objects; // wrapper count per object
	TMap<void*, const UScriptStruct*> Structs;
};
