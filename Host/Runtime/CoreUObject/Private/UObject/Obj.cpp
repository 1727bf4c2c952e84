/*
 * Implements what objects share: construction, naming and paths, change tracking, lookup, weak
 * references and iteration. Creation goes through StaticConstructObject_Internal, which settles
 * class, outer and name, publishes an initializer, runs the class constructor, fills in defaults
 * and ends with PostInitProperties. The shared state is the object table behind FUObjectInternals,
 * where FindFast looks objects up by outer and name, so that pair has to stay unique. Functions
 * that hold the table's lock call others that take it again on the same thread, so it has to be
 * recursive. Being garbage or being destroyed is just a flag, read by IsValid and by the weak
 * pointers.
 */
#include "UObject/Object.h"
#include "UObject/UnrealType.h"

#include "Misc/ITransaction.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"
#include "UObject/WeakObjectPtr.h"
#include "UObjectInternals.h"
#include "Serialization/Archive.h"
#include "Misc/PackageName.h"

#include <algorithm>
#include <cstring>
#include <new>

// Null means that no transaction is recording; Modify then skips saving but can still mark the
// package dirty.
ITransaction* GUndo = nullptr;

// A constructor receives neither name, outer nor class, so these have to come from the initializer
// that StaticConstructObject_Internal made current just before it ran the class constructor.
UObject::UObject()
{
	FUObjectInternals::InitFromInitializer(this);
}
// The argument is unnamed and unused: as in the default constructor, only the object's own address
// is handed on.
UObject::UObject(const FObjectInitializer&)
{
	FUObjectInternals::InitFromInitializer(this);
}

// Builds an object without any current initializer. Name and flags are set by hand, and the object
// is then registered and rooted, which keeps it out of reach of collection.
UObject::UObject(FIntrinsicTag, FName InName)
{
	NamePrivate = InName;
	ObjectFlags = RF_Public | RF_Standalone | RF_MarkAsNative;
	FUObjectInternals::Register(this);
	FUObjectInternals::SetRooted(this, true);
}

// As the base destructor this runs after those of derived classes, so the object stays registered
// while they execute.
UObject::~UObject()
{
	FUObjectInternals::Unregister(this);
}

// Climbs to the object that has no outer and casts it without a check. This holds because
// StaticConstructObject_Internal gives an object without an outer the transient package, unless it
// is itself a package.
UPackage* UObject::GetPackage() const
{
	const UObject* Top = this;
	while (Top->OuterPrivate)
		Top = Top->OuterPrivate;
	return const_cast<UPackage*>(static_cast<const UPackage*>(Top));
}

// The walk starts at the outer, so an object is not inside itself. A null SomeOuter gives false.
bool UObject::IsIn(const UObject* SomeOuter) const
{
	for (const UObject* Outer = OuterPrivate; Outer && SomeOuter; Outer = Outer->OuterPrivate)
	{
		if (Outer == SomeOuter)
			return true;
	}
	return false;
}

// Stops one level below the top. For a chain Package, Rock, Mesh both Rock and Mesh give Rock,
// while the package gives itself.
UObject* UObject::GetOutermostObject() const
{
	const UObject* Top = this;
	while (Top->OuterPrivate && Top->OuterPrivate->OuterPrivate)
		Top = Top->OuterPrivate;
	return const_cast<UObject*>(Top);
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
	// The path from an object to itself is empty and is written as "None". A StopOuter that is not
	// in the chain has no effect, and the full path results.
	if (this == StopOuter)
		return TEXT("None");
	// Walks the outer chain without recursion, so objects nested however deeply have a path.
	TArray<const UObject*> Chain;
	for (const UObject* Object = this; Object && Object != StopOuter; Object = Object->OuterPrivate)
		Chain.Add(Object);
	FString Result;
	for (int32 Index = Chain.Num() - 1; Index >= 0; --Index)
	{
		const UObject* Object = Chain[Index];
		// The outermost name gets no separator. For the others the outer is Chain[Index + 1], so
		// it cannot be null. With package /Game/Rock holding Rock, Mesh and Part inside each
		// other, the result is "/Game/Rock.Rock:Mesh.Part": only Mesh has an outer that is not a
		// package but lives directly in one.
		if (Index != Chain.Num() - 1)
		{
			// A subobject of an object that lives directly in a package is separated by ':'.
			const UObject* Outer = Object->OuterPrivate;
			const bool bOuterIsPackage = Outer->GetClass() && Outer->GetClass()->IsChildOf(UPackage::StaticClass());
			const UObject* OuterOuter = Outer->OuterPrivate;
			const bool bSubobject = !bOuterIsPackage && OuterOuter && OuterOuter->GetClass() &&
									OuterOuter->GetClass()->IsChildOf(UPackage::StaticClass());
			Result += bSubobject ? TEXT(":") : TEXT(".");
		}
		Result += Object->GetName();
	}
	return Result;
}

FString UObject::GetFullName() const
{
	return (ClassPrivate ? ClassPrivate->GetName() : FString(TEXT("None"))) + TEXT(" ") + GetPathName();
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return ClassPrivate && SomeBase && ClassPrivate->IsChildOf(SomeBase);
}

// An ordinary object takes its defaults from its class's default object. A default object takes
// them from the parent class's default object, and that of a root class has none, so callers must
// expect null.
UObject* UObject::GetArchetype() const
{
	if (HasAnyFlags(RF_ClassDefaultObject))
		return GetClass()->GetSuperClass() ? GetClass()->GetSuperClass()->GetDefaultObject() : nullptr;
	return GetClass()->GetDefaultObject();
}

void UObject::AddToRoot()
{
	FUObjectInternals::SetRooted(this, true);
}
void UObject::RemoveFromRoot()
{
	FUObjectInternals::SetRooted(this, false);
}
bool UObject::IsRooted() const
{
	// The table can change on other threads, so the entry is read under the lock. A negative index
	// means that the object has no entry.
	std::lock_guard Guard(FUObjectInternals::Lock());
	return InternalIndex >= 0 && FUObjectInternals::Items()[InternalIndex].bRooted;
}
void UObject::MarkAsGarbage()
{
	// Only the flag changes. The object stays in the table and keeps its name taken, but IsValid,
	// StaticFindObjectFast and the default form of weak pointer lookup stop returning it.
	SetFlags(RF_MirroredGarbage);
}
void UObject::ClearGarbage()
{
	ClearFlags(RF_MirroredGarbage);
}

bool UObject::Rename(const TCHAR* NewName, UObject* NewOuter, uint32 Flags)
{
	// A null NewOuter keeps the present outer, so this call cannot detach an object from its
	// outer. A null NewName asks for a generated name.
	UObject* Outer = NewOuter ? NewOuter : OuterPrivate;
	const FName Name = NewName ? FName(NewName) : MakeUniqueObjectName(Outer, GetClass());
	UObject* Existing = FUObjectInternals::FindFast(Outer, Name);
	// Finding the object itself under the target name is no collision, so renaming to the present
	// name succeeds.
	if (Existing && Existing != this)
		return false;
	// A test run ends here, after the collision check and before anything is recorded or changed.
	if (Flags & REN_Test)
		return true;
	// Has to come before SetName, so that a transaction records the object under its old name and
	// outer.
	if (!(Flags & REN_NonTransactional))
		Modify();
	FUObjectInternals::SetName(this, Name, Outer);
	return true;
}

void UObject::PostInitProperties() {}
void UObject::PostLoad() {}
void UObject::Serialize(FArchive& Ar)
{
	SerializeScriptProperties(Ar);
}

void UObject::SerializeScriptProperties(FArchive& Ar)
{
	// A class default object is serialized against no defaults at all, although GetArchetype could
	// supply the parent's. Other objects pass their archetype, with its class, for comparison.
	UObject* Defaults = HasAnyFlags(RF_ClassDefaultObject) ? nullptr : GetArchetype();
	Ar.MarkScriptSerializationStart(this);
	GetClass()->SerializeTaggedProperties(Ar, reinterpret_cast<uint8*>(this), Defaults ? Defaults->GetClass() : nullptr,
										  reinterpret_cast<const uint8*>(Defaults));
	Ar.MarkScriptSerializationEnd(this);
}

void UObject::PreEditChange(FProperty*)
{
	Modify();
}
void UObject::PostEditChangeProperty(FPropertyChangedEvent&) {}
void UObject::PreEditChange(FEditPropertyChain& PropertyAboutToChange)
{
	// Passes on the member of the object that contains the edit, not the innermost property.
	// Without an active member node the handler receives null.
	FEditPropertyChain::FNode* Member = PropertyAboutToChange.GetActiveMemberNode();
	PreEditChange(Member ? Member->GetValue() : nullptr);
}
void UObject::PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent)
{
	PostEditChangeProperty(PropertyChangedEvent);
}
bool UObject::CanEditChange(const FProperty* InProperty) const
{
	return InProperty && !InProperty->HasAnyPropertyFlags(CPF_EditConst);
}
void UObject::PostEditUndo() {}

// To be called before a change, since the transaction saves the object as it is now. The result
// says whether a transaction saved it, not whether the package became dirty.
bool UObject::Modify(bool bAlwaysMarkDirty)
{
	bool bSaved = false;
	// Default objects are left out even when they carry RF_Transactional.
	if (GUndo && HasAnyFlags(RF_Transactional) && !HasAnyFlags(RF_ClassDefaultObject))
		bSaved = GUndo->SaveObject(this);
	if (bAlwaysMarkDirty)
		MarkPackageDirty();
	return bSaved;
}

void UObject::BeginDestroy()
{
	SetFlags(RF_BeginDestroyed);
}
void UObject::FinishDestroy()
{
	SetFlags(RF_FinishDestroyed);
}
bool UObject::IsAsset() const
{
	// An asset is a public, lasting object placed directly in a package other than the transient
	// one. A subobject fails the test because its outer is not a package.
	return HasAnyFlags(RF_Public) && !HasAnyFlags(RF_Transient | RF_ClassDefaultObject) && OuterPrivate &&
		   OuterPrivate->IsA(UPackage::StaticClass()) && GetPackage() != GetTransientPackage();
}

// Const for this object, yet it changes the package. Anything transient, be it the object or its
// package, is refused and gives false.
bool UObject::MarkPackageDirty() const
{
	UPackage* Package = GetPackage();
	if (!Package || Package == GetTransientPackage() || Package->HasAnyFlags(RF_Transient) || HasAnyFlags(RF_Transient))
		return false;
	Package->SetDirtyFlag(true);
	return true;
}

void UObject::AddReferencedObjects(UObject*, FReferenceCollector&) {}

bool IsValid(const UObject* Object)
{
	return Object && !Object->HasAnyFlags(RF_MirroredGarbage | RF_BeginDestroyed);
}

// ---- Weak pointers

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	// A weak pointer stores a table index with the serial number belonging to it, not an address.
	// An index can be used again by a later object, and the serial number then tells the two
	// apart.
	if (Object && Object->GetUniqueID() >= 0)
	{
		ObjectIndex = Object->GetUniqueID();
		ObjectSerialNumber = FUObjectInternals::SerialOf(Object);
	}
	else
		Reset();
	return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfGarbage) const
{
	if (ObjectIndex == INDEX_NONE)
		return nullptr;
	// Yields null when the slot no longer holds the object with this serial number. An object that
	// has begun destruction is withheld even if the caller accepts garbage.
	UObject* Object = FUObjectInternals::ObjectAt(ObjectIndex, ObjectSerialNumber);
	if (!Object || Object->HasAnyFlags(RF_BeginDestroyed) || (!bEvenIfGarbage && Object->HasAnyFlags(RF_MirroredGarbage)))
		return nullptr;
	return Object;
}

bool FWeakObjectPtr::IsStale(bool bIncludingGarbage) const
{
	// A pointer that was never set or was reset is null but not stale. The flag is inverted for
	// Get: when garbage counts as stale, Get must not return garbage.
	return ObjectIndex != INDEX_NONE && !Get(!bIncludingGarbage);
}

// ---- Construction

FObjectInitializer& FObjectInitializer::Get()
{
	// Valid only while a class constructor is running; outside construction there is no current
	// initializer and the check fails.
	FObjectInitializer* Current = FUObjectInternals::CurrentInitializer();
	check(Current);
	return *Current;
}

UObject* FObjectInitializer::CreateDefaultSubobject(UObject* InOuter, FName SubobjectName, UClass* ReturnType,
													bool bTransient) const
{
	// The subobject inherits just these three flags. RF_ClassDefaultObject is not passed on,
	// because the subobject is not its class's default object; it becomes an archetype instead.
	EObjectFlags SubFlags = Flags & (RF_Public | RF_Transactional | RF_ArchetypeObject);
	if (Flags & RF_ClassDefaultObject)
		SubFlags |= RF_ArchetypeObject;
	if (bTransient)
		SubFlags |= RF_Transient;
	return StaticConstructObject_Internal(ReturnType, InOuter, SubobjectName, SubFlags, nullptr);
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	std::lock_guard Guard(FUObjectInternals::Lock());
	// Without a base name the class name is used. A number already on BaseName is dropped, so that
	// the counter supplies the only one.
	const FName Base = BaseName.IsNone() ? FName(*Class->GetName()) : FName(BaseName, 0);
	// One counter serves all classes and outers and is guarded by the lock above. The returned
	// name is not reserved: a caller that needs it to stay free must hold the lock until the
	// object exists, as StaticConstructObject_Internal does.
	static int32 Counter = 0;
	// Numbers continue from where they were, as the engine's do; only a taken candidate is skipped.
	for (;;)
	{
		const FName Candidate(Base, NAME_EXTERNAL_TO_INTERNAL(Counter++));
		if (!FUObjectInternals::FindFast(Outer, Candidate))
			return Candidate;
	}
}

namespace
{
// The Config properties of Source copied to Dest (same class chain).
void CopyProperties(UObject* Dest, const UObject* Source, bool bConfigOnly)
{
	// With bConfigOnly false, every property is copied, which is how a template is applied. The
	// list comes from Source's class, so Dest must have those properties at the same offsets.
	for (FProperty* Property : Source->GetClass()->GetAllProperties())
		if (!bConfigOnly || Property->HasAnyPropertyFlags(CPF_Config))
			Property->CopyCompleteValue_InContainer(Dest, Source);
}
} // namespace

UObject* StaticConstructObject_Internal(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags, UObject* Template)
{
	// Held to the end, so that no other thread using this lock can claim the name between the
	// check and the construction. Constructors may create further objects, which enter this
	// function again on the same thread.
	std::lock_guard Guard(FUObjectInternals::Lock());
	FUObjectInternals::ProcessRegistrants();
	check(Class && Class->ClassConstructor);
	checkf(!Class->HasAnyClassFlags(CLASS_Abstract) || (Flags & RF_ClassDefaultObject),
		   "Cannot create an object of abstract class %s", *Class->GetName());
	// Packages are exempt. Without the exemption, creating the transient package would ask for the
	// transient package.
	if (!Outer && !Class->IsChildOf(UPackage::StaticClass()))
		Outer = GetTransientPackage();
	if (Name.IsNone())
		Name = MakeUniqueObjectName(Outer, Class);
	checkf(!FUObjectInternals::FindFast(Outer, Name), "An object named %s already exists in %s", *Name.ToString(),
		   Outer ? *Outer->GetPathName() : "(null)");

	const size_t Align = size_t(std::max(Class->GetMinAlignment(), int32(alignof(UObject))));
	// Memory from the aligned form of operator new has to be released with the matching aligned
	// delete and the same alignment.
	void* Memory = ::operator new(size_t(Class->GetPropertiesSize()), std::align_val_t(Align));
	// Members that no constructor sets start as zero or null.
	std::memset(Memory, 0, size_t(Class->GetPropertiesSize()));
	UObject* Object = static_cast<UObject*>(Memory);
	FObjectInitializer Init = FUObjectInternals::MakeInitializer(Object, Class, Outer, Name, Flags, Template);
	FObjectInitializer*& Current = FUObjectInternals::CurrentInitializer();
	// Constructions nest when a constructor creates subobjects. Restoring the previous initializer
	// lets the outer constructor continue with its own.
	FObjectInitializer* Previous = Current;
	Current = &Init;
	Class->ClassConstructor(Init);
	Current = Previous;

	if (Flags & RF_ClassDefaultObject)
	{
		// The class learns of its default object before its config is loaded. Instances take one
		// of two other routes: a full copy of the template, or the config properties of the
		// default object.
		FUObjectInternals::SetClassDefaultObject(Class, Object);
		if (!Class->GetConfigName().IsEmpty())
			Object->LoadConfig();
	}
	else if (Template)
		CopyProperties(Object, Template, false);
	else if (!Class->GetConfigName().IsEmpty())
		CopyProperties(Object, Class->GetDefaultObject(), true);
	// Comes last so that overrides see the template or config values already in place.
	Object->PostInitProperties();
	return Object;
}

UObject* StaticFindObjectFast(UClass* Class, UObject* Outer, FName Name, bool bExactClass)
{
	UObject* Object = FUObjectInternals::FindFast(Outer, Name);
	// FindFast also returns garbage and objects being destroyed; they are filtered here, though
	// their names remain taken.
	if (!Object || !IsValid(Object))
		return nullptr;
	if (Class && (bExactClass ? Object->GetClass() != Class : !Object->IsA(Class)))
		return nullptr;
	return Object;
}

UObject* StaticFindObject(UClass* Class, UObject* Outer, const TCHAR* Name, bool bExactClass)
{
	FUObjectInternals::ProcessRegistrants();
	if (!Name || !*Name)
		return nullptr;
	FString Path(Name);
	// Class'Path' form.
	if (Path.EndsWith(TEXT("'")))
	{
		// Keeps what stands between the first quote and the last. In "Mesh'/G/R.R'" the quote is
		// at 4 and the length is 12, so Mid(5, 6) yields "/G/R.R". The class name in front is
		// dropped without being compared with Class.
		const int32 Quote = Path.Find(TEXT("'"));
		if (Quote != INDEX_NONE && Quote + 1 < Path.Len() - 1)
			Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
	}
	// Walk the path one segment at a time: '.' and ':' separate objects, the first segment is the package.
	UObject* Current = Outer;
	int32 Start = 0;
	const int32 Len = Path.Len();
	// Without an outer the path is absolute and its first segment is sought among objects that
	// have none. In "/Game/Rock.Rock" that segment ends at 10 and the walk goes on at 11. With an
	// outer, the whole path is relative to it.
	if (!Outer)
	{
		int32 End = 0;
		while (End < Len && Path[End] != '.' && Path[End] != ':')
			++End;
		Current = FUObjectInternals::FindFast(nullptr, FName(*Path.Mid(0, End)));
		if (!Current)
			return nullptr;
		if (End >= Len)
			return StaticFindObjectFast(Class, nullptr, Current->GetFName(), bExactClass);
		Start = End + 1;
	}
	for (;;)
	{
		int32 End = Start;
		while (End < Len && Path[End] != '.' && Path[End] != ':')
			++End;
		const FName Segment(*Path.Mid(Start, End - Start));
		if (End >= Len)
			return StaticFindObjectFast(Class, Current, Segment, bExactClass);
		// Intermediate objects are matched by name alone; class and validity are tested on the
		// last segment.
		Current = FUObjectInternals::FindFast(Current, Segment);
		if (!Current)
			return nullptr;
		Start = End + 1;
	}
}

UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags)
{
	(void)Filename;
	// An object already in memory is returned without touching any package.
	if (UObject* Found = StaticFindObject(Class, InOuter, Name))
		return Found;
	const FString Path(Name ? Name : TEXT(""));
	// Only an absolute path can be loaded. The Class'Path' form starts with the class, so it can
	// be found above but not loaded; FObjectPropertyBase::ImportText_Direct strips it first.
	if (!InOuter && Path.StartsWith(TEXT("/")))
	{
		FString PackageName = Path;
		const int32 Dot = Path.Find(TEXT("."));
		if (Dot != INDEX_NONE)
			PackageName = Path.Left(Dot);
		// A bare package name stands for the asset of the same name: "/Game/Rock" becomes
		// "/Game/Rock.Rock".
		const FString ObjectPath = Dot == INDEX_NONE ? Path + TEXT(".") + FPackageName::GetLongPackageAssetName(Path) : Path;
		if (LoadPackage(nullptr, *PackageName, LoadFlags))
			if (UObject* Found = StaticFindObject(Class, nullptr, *ObjectPath))
				return Found;
	}
	if (!(LoadFlags & (LOAD_NoWarn | LOAD_Quiet)))
		UE_LOG(LogTemp, Warning, TEXT("Failed to find object '%s %s'"), Class ? *Class->GetName() : TEXT("Object"), *Path);
	return nullptr;
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags)
{
	UClass* Class = static_cast<UClass*>(StaticLoadObject(UClass::StaticClass(), InOuter, Name, Filename, LoadFlags));
	// A class that was found but does not derive from BaseClass gives null, the same as one not
	// found. A null BaseClass accepts any class.
	return Class && (!BaseClass || Class->IsChildOf(BaseClass)) ? Class : nullptr;
}

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	return static_cast<UPackage*>(StaticFindObject(UPackage::StaticClass(), InOuter, PackageName, true));
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	// One lock covers both the search and the creation, so two threads asking for the same name
	// get the same package.
	std::lock_guard Guard(FUObjectInternals::Lock());
	const FName Name(PackageName);
	if (UObject* Existing = FUObjectInternals::FindFast(nullptr, Name))
		return static_cast<UPackage*>(Existing);
	return static_cast<UPackage*>(StaticConstructObject_Internal(UPackage::StaticClass(), nullptr, Name, RF_Public, nullptr));
}

UPackage* GetTransientPackage()
{
	// Created on the first call; rooting keeps the pointer in this static valid afterwards.
	// CreatePackage passes no outer for a package, so construction does not come back here.
	static UPackage* Transient = []
	{
		UPackage* Package = CreatePackage(TEXT("/Engine/Transient"));
		Package->SetFlags(RF_Transient);
		Package->AddToRoot();
		return Package;
	}();
	return Transient;
}

// ---- Iteration

TArray<UObject*> GetObjectsOfClassSnapshot(const UClass* Class, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags)
{
	// Classes still waiting for registration are processed first, or they would be missing from
	// the result.
	FUObjectInternals::ProcessRegistrants();
	std::lock_guard Guard(FUObjectInternals::Lock());
	// Callers work on a copy made under the lock, so creating objects while going through it does
	// not disturb the iteration. The pointers are raw and keep nothing alive.
	TArray<UObject*> Result;
	for (const FUObjectInternals::FItem& Item : FUObjectInternals::Items())
	{
		UObject* Object = Item.Object;
		if (!Object || !Object->GetClass() || Object->HasAnyFlags(ExcludeFlags) || !IsValid(Object))
			continue;
		if (bIncludeDerivedClasses ? Object->IsA(Class) : Object->GetClass() == Class)
			Result.Add(Object);
	}
	return Result;
}

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses,
					   EObjectFlags ExcludeFlags)
{
	Results.Append(GetObjectsOfClassSnapshot(ClassToLookFor, bIncludeDerivedClasses, ExcludeFlags));
}

void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive)
{
	for (UObject* Object : GetObjectsOfClassSnapshot(UClass::StaticClass(), true, RF_NoFlags))
	{
		UClass* Class = static_cast<UClass*>(Object);
		// The class itself is not among its derived classes. Without bRecursive only direct
		// children match.
		if (Class != ClassToLookFor && (bRecursive ? Class->IsChildOf(ClassToLookFor) : Class->GetSuperClass() == ClassToLookFor))
			Results.Add(Class);
	}
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects)
{
	std::lock_guard Guard(FUObjectInternals::Lock());
	for (const FUObjectInternals::FItem& Item : FUObjectInternals::Items())
	{
		UObject* Object = Item.Object;
		if (!Object || !IsValid(Object))
			continue;
		// Without nesting, the loop step ends the walk after the direct outer. Matches are added
		// to Results, which is not cleared first.
		for (UObject* O = Object->GetOuter(); O; O = bIncludeNestedObjects ? O->GetOuter() : nullptr)
			if (O == Outer)
			{
				Results.Add(Object);
				break;
			}
	}
}
