// UObject: the base of every reflected, garbage-collected engine object.
//
// An object has a name unique within its outer, an outer (null only for packages), a class and flags. Objects are
// created with NewObject (never with new), found by path, and freed by CollectGarbage once nothing reaches them.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/NameTypes.h"
#include "Containers/UnrealString.h"

class FArchive;
class FField;
class FObjectInitializer;
class FOutputDevice;
class UStruct;
class FProperty;
class FEditPropertyChain;
struct FPropertyChangedChainEvent;
class FReferenceCollector;
class UFunction;
class UPackage;
class UWorld;
struct FPropertyChangedEvent;

class COREUOBJECT_API UObject
{
public:
	using Super = UObject;
	using ThisClass = UObject;
	static UClass* StaticClass();
	static const TCHAR* StaticPackage() { return TEXT("/Script/CoreUObject"); }

	// Objects are constructed only through NewObject; the constructor reads its name, outer, class and flags from the
	// object initializer of the construction in progress.
	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	virtual ~UObject();
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	UObject* GetOuter() const { return OuterPrivate; }
	UClass* GetClass() const { return ClassPrivate; }
	// The package at the end of the outer chain (the object itself for a package).
	UPackage* GetPackage() const;
	UPackage* GetOutermost() const { return GetPackage(); }
	UObject* GetOutermostObject() const;
	// True when SomeOuter is somewhere in this object's outer chain (the object itself does not count); false for a
	// null SomeOuter.
	bool IsIn(const UObject* SomeOuter) const;
	template <class T> T* GetTypedOuter() const
	{
		for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
			if (Outer->IsA(T::StaticClass()))
				return static_cast<T*>(Outer);
		return nullptr;
	}
	// "/Game/Meshes/Rock.Rock:Sub": '.' after the package and between nested objects, ':' before a subobject of an
	// object that sits directly in a package. StopOuter ends the path early (exclusive).
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	// "<ClassName> <PathName>".
	FString GetFullName() const;
	// Index in the global object array; stable for the object's life.
	int32 GetUniqueID() const { return InternalIndex; }

	EObjectFlags GetFlags() const { return ObjectFlags; }
	void SetFlags(EObjectFlags Flags) { ObjectFlags |= Flags; }
	void ClearFlags(EObjectFlags Flags) { ObjectFlags &= ~Flags; }
	bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != 0; }
	bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }

	bool IsA(const UClass* SomeBase) const;
	template <class T> bool IsA() const { return IsA(T::StaticClass()); }
	// The class default object or an archetype.
	bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }
	UObject* GetArchetype() const;

	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const;
	// A garbage object is treated as gone by IsValid and weak pointers and is freed at the next collection;
	// reflected references to it are cleared then.
	void MarkAsGarbage();
	void ClearGarbage();
	bool IsUnreachable() const { return HasAnyFlags(RF_BeginDestroyed); }

	// Renames and/or moves the object. Returns false (and changes nothing) when the name is taken in the new outer.
	bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr, uint32 Flags = REN_None);

	// Lifecycle and editor hooks.
	virtual void PostInitProperties();
	virtual void PostLoad();
	virtual void PostDuplicate(bool bDuplicateForPIE) { (void)bDuplicateForPIE; }
	virtual void Serialize(FArchive& Ar);
	virtual void PreEditChange(FProperty* PropertyAboutToChange);
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent);
	// The chain forms of the edit hooks: by default they call PreEditChange with the chain's active member property
	// and PostEditChangeProperty with the event.
	virtual void PreEditChange(FEditPropertyChain& PropertyAboutToChange);
	virtual void PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent);
	virtual bool CanEditChange(const FProperty* InProperty) const;
	virtual void PostEditUndo();
	// Records the object into the open transaction (when it is transactional) and marks its package dirty when
	// bAlwaysMarkDirty. Returns whether the object was recorded.
	virtual bool Modify(bool bAlwaysMarkDirty = true);
	virtual void BeginDestroy();
	virtual void FinishDestroy();
	virtual bool IsAsset() const;
	virtual UWorld* GetWorld() const { return nullptr; }
	// Marks the package dirty; false when the package is transient or the object has none.
	bool MarkPackageDirty() const;

	// Reports references that reflection does not see. Overrides call the base version.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// Reflected functions.
	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;
	// Calls Function on this object with Parms laid out as the function's parameter block.
	virtual void ProcessEvent(UFunction* Function, void* Parms);
	// "FunctionName Arg1 Arg2...": finds the function, imports each argument as text into its parameter and calls
	// it. Only Exec functions are called unless bForceCallWithNonExec. False when no such function is found or an
	// argument does not parse (reported to Ar).
	bool CallFunctionByNameWithArguments(const TCHAR* Cmd, FOutputDevice& Ar, UObject* Executor,
										 bool bForceCallWithNonExec = false);

	// Config: reads the Config properties of the class from its ini file (see UClass::GetConfigName), or writes them.
	void LoadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr);
	void SaveConfig();
	FString GetDefaultConfigFilename() const;

	// Reflection-driven serialization of the class's properties (tagged by name).
	void SerializeScriptProperties(FArchive& Ar);

private:
	friend class FUObjectInternals;
	EObjectFlags ObjectFlags = RF_NoFlags;
	int32 InternalIndex = -1;
	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;

public:
	// For the type objects (classes, structs, enums), which exist before the object system can construct anything;
	// they are rooted and never freed.
	struct FIntrinsicTag
	{
	};
	UObject(FIntrinsicTag, FName InName);
};

// Non-null and not marked as garbage.
COREUOBJECT_API bool IsValid(const UObject* Object);
