/*
 * Finds the available editor modes by scanning the loaded subclasses of UEdMode, with no explicit
 * registration step. Lookups go through Refresh, which rebuilds the list, compares it with the
 * previous one and broadcasts the ids that came or went. CreateScriptableMode turns an id into an
 * initialised mode for its owner.
 */
#include "EditorModeRegistry.h"

#include "EditorModeManager.h"
#include "Tools/UEdMode.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

FEditorModeInfo::FEditorModeInfo() = default;

FEditorModeInfo::FEditorModeInfo(FEditorModeID InID, FText InName, FSlateIcon InIconBrush, bool InIsVisible,
								 int32 InPriorityOrder)
	: ID(InID), Name(InName), IconBrush(InIconBrush), bVisible(InIsVisible), PriorityOrder(InPriorityOrder)
{
}

FEditorModeRegistry& FEditorModeRegistry::Get()
{
	static FEditorModeRegistry Registry;
	return Registry;
}

const TArray<FEditorModeRegistry::FModeEntry>& FEditorModeRegistry::Refresh() const
{
	TArray<UClass*> Classes;
	GetDerivedClasses(UEdMode::StaticClass(), Classes, true);
	// By class name, so which of two classes with one id wins never depends on load order.
	Classes.Sort([](const UClass& A, const UClass& B) { return A.GetName() < B.GetName(); });

	TArray<FModeEntry> Found;
	for (UClass* Class : Classes)
	{
		if (Class->HasAnyClassFlags(CLASS_Abstract))
			continue;
		// The class default object supplies the mode's info, so no mode has to be created to list
		// it.
		const UEdMode* Defaults = Class->GetDefaultObject<UEdMode>();
		const FEditorModeInfo& Info = Defaults->GetModeInfo();
		// A class without an id cannot be looked up, so it is left out.
		if (Info.ID.IsNone())
			continue;
		bool bTaken = false;
		for (const FModeEntry& Entry : Found)
			bTaken |= Entry.Info.ID == Info.ID;
		if (!bTaken)
			Found.Add(FModeEntry{Class, Info});
	}

	auto Contains = [](const TArray<FModeEntry>& Entries, FEditorModeID ID)
	{
		for (const FModeEntry& Entry : Entries)
			if (Entry.Info.ID == ID)
				return true;
		return false;
	};
	// Ids are compared, not classes. Going from modes A and B to B and C gives Removed = A and
	// Added = C, while B causes no event even if another class now provides it.
	TArray<FEditorModeID> Added, Removed;
	for (const FModeEntry& Entry : Found)
		if (!Contains(Modes, Entry.Info.ID))
			Added.Add(Entry.Info.ID);
	for (const FModeEntry& Entry : Modes)
		if (!Contains(Found, Entry.Info.ID))
			Removed.Add(Entry.Info.ID);
	// Stored before the broadcasts, so a listener that queries the registry sees the new list, and
	// its nested Refresh does not announce the same changes again.
	Modes = MoveTemp(Found);
	for (const FEditorModeID& ID : Removed)
		ModeUnregisteredEvent.Broadcast(ID);
	for (const FEditorModeID& ID : Added)
		ModeRegisteredEvent.Broadcast(ID);
	return Modes;
}

TArray<FEditorModeInfo> FEditorModeRegistry::GetSortedModeInfo() const
{
	TArray<FEditorModeInfo> Result;
	for (const FModeEntry& Entry : Refresh())
		Result.Add(Entry.Info);
	Result.StableSort(
		[](const FEditorModeInfo& A, const FEditorModeInfo& B)
		{
			// Lower priority numbers come first and equal ones are ordered by id: (b, 5), (a, 5),
			// (c, 1) becomes c, a, b.
			if (A.PriorityOrder != B.PriorityOrder)
				return A.PriorityOrder < B.PriorityOrder;
			return A.ID.LexicalLess(B.ID);
		});
	return Result;
}

bool FEditorModeRegistry::GetModeInfo(FEditorModeID ModeID, FEditorModeInfo& OutModeInfo) const
{
	for (const FModeEntry& Entry : Refresh())
		if (Entry.Info.ID == ModeID)
		{
			OutModeInfo = Entry.Info;
			return true;
		}
	// OutModeInfo is left untouched when the id is unknown.
	return false;
}

UClass* FEditorModeRegistry::FindModeClass(FEditorModeID ModeID) const
{
	for (const FModeEntry& Entry : Refresh())
		if (Entry.Info.ID == ModeID)
			return Entry.Class;
	return nullptr;
}

UEdMode* FEditorModeRegistry::CreateScriptableMode(FEditorModeID ModeID, FEditorModeTools& Owner) const
{
	UClass* Class = FindModeClass(ModeID);
	if (!Class)
		return nullptr;
	UEdMode* Mode = NewObject<UEdMode>(GetTransientPackage(), Class);
	// The manager is set before Initialize, so the mode can already reach its owner there.
	Mode->SetModeManager(&Owner);
	Mode->Initialize();
	return Mode;
}
