// FEditorModeRegistry: the editor modes the editor can activate. Every non-abstract subclass of UEdMode that is
// loaded is a mode; its class default object's FEditorModeInfo names it. Modes of a module that loads later appear
// on the next query, and those of a module that unloads disappear. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"
#include "Textures/SlateIcon.h"

class FEditorModeTools;
class UEdMode;
class UClass;

typedef FName FEditorModeID;

// How a mode presents itself in the Modes drop-down.
struct UNREALED_API FEditorModeInfo
{
	FEditorModeInfo();
	FEditorModeInfo(FEditorModeID InID, FText InName = FText(), FSlateIcon InIconBrush = FSlateIcon(), bool InIsVisible = false,
					int32 InPriorityOrder = TNumericLimits<int32>::Max());

	bool IsVisible() const { return bVisible; }

	FEditorModeID ID;
	FText ToolbarCustomizationName;
	FText Name;
	FSlateIcon IconBrush;
	// Shown in the Modes drop-down.
	bool bVisible = false;
	// Lower values come first in the drop-down.
	int32 PriorityOrder = TNumericLimits<int32>::Max();
};

class UNREALED_API FEditorModeRegistry
{
public:
	static FEditorModeRegistry& Get();

	// The modes by priority order, then id; invisible modes included.
	TArray<FEditorModeInfo> GetSortedModeInfo() const;
	// False (and OutModeInfo untouched) when no mode has the id.
	bool GetModeInfo(FEditorModeID ModeID, FEditorModeInfo& OutModeInfo) const;
	bool IsModeRegistered(FEditorModeID ModeID) const { return FindModeClass(ModeID) != nullptr; }

	// A new mode object of the id (outer: the transient package), its mode manager set to Owner; null for an unknown
	// id. The caller calls Enter.
	UEdMode* CreateScriptableMode(FEditorModeID ModeID, FEditorModeTools& Owner) const;

	// The class of the mode with the id, or null. Two classes claiming one id: the first by class name wins.
	UClass* FindModeClass(FEditorModeID ModeID) const;

	// Broadcast with the id when a query first finds a mode, and when it finds one gone.
	DECLARE_EVENT_OneParam(FEditorModeRegistry, FOnModeRegistered, FEditorModeID);
	DECLARE_EVENT_OneParam(FEditorModeRegistry, FOnModeUnregistered, FEditorModeID);
	FOnModeRegistered& OnModeRegistered() { return ModeRegisteredEvent; }
	FOnModeUnregistered& OnModeUnregistered() { return ModeUnregisteredEvent; }

private:
	struct FModeEntry
	{
		UClass* Class = nullptr;
		FEditorModeInfo Info;
	};
	// The loaded mode classes now, with the events for what changed since the last look.
	const TArray<FModeEntry>& Refresh() const;

	mutable TArray<FModeEntry> Modes;
	mutable FOnModeRegistered ModeRegisteredEvent;
	mutable FOnModeUnregistered ModeUnregisteredEvent;
};
