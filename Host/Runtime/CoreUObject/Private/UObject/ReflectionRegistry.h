// Builds the type objects: the intrinsic CoreUObject classes by hand, the reflected types from the records the
// generated code passes in.
#pragma once

#include "UObject/GeneratedCppIncludes.h"

class FReflectionRegistry
{
public:
	static UClass* NewClass(const char* Name, UClass* Super, int32 Size, int32 Alignment, EClassFlags Flags,
							UClass::ClassConstructorType Constructor, const char* PackageName);
	static UScriptStruct* NewNativeStruct(const char* Name, int32 Size, int32 Alignment, UScriptStruct::ICppStructOps* Ops);
	static void SetClassConfigName(UClass* Class, const char* ConfigName) { Class->ConfigName = ConfigName; }
	static void AddInterface(UClass* Class, UClass::FImplementedInterface Interface) { Class->Interfaces.Add(Interface); }
	static void SetClassReferencer(UClass* Class, UClass::ClassAddReferencedObjectsType Fn)
	{
		Class->ClassAddReferencedObjects = Fn;
	}
	static UFunction* NewFunction(UClass* Owner, const char* Name, FNativeFuncPtr Func, const FPropertyCppOps& ParmsOps,
								  EFunctionFlags Flags);
	static UEnum* NewEnum(const char* Name, const char* PackageName, UEnum::ECppForm Form, bool bFlags);
	static void AddEnumerator(UEnum* Enum, const char* Name, int64 Value);
	static void FinishEnum(UEnum* Enum);
	static void SetEnumeratorMeta(UEnum* Enum, int32 Index, const char* Key, const char* Value);
	static void FillStruct(UScriptStruct* Struct, const UE::CodeGen::FStructParams& Params);
	static void FillClass(UClass* Class, const UE::CodeGen::FClassParams& Params);
};

// The engine's rule for turning an identifier into display text: "AutoDecompose" -> "Auto Decompose",
// "bContributeToMass" (a bool) -> "Contribute To Mass", "MaxHullsPerLOD" -> "Max Hulls Per LOD".
FString NameToDisplayString(const FString& Name, bool bIsBool);
