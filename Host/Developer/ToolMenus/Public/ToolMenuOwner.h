// Who added a menu section or entry, so that one call can remove everything of one owner. An owner is a name (the
// plug-in's "Tarnwick") or, for engine code, an address; the unset owner owns nothing.
#pragma once

#include "CoreMinimal.h"

struct FToolMenuOwner
{
	FToolMenuOwner() = default;
	FToolMenuOwner(const FName InName) : Name(InName) {}
	FToolMenuOwner(const TCHAR* InName) : Name(InName) {}
	FToolMenuOwner(const void* InPointer) : Pointer(InPointer) {}

	bool IsSet() const { return !Name.IsNone() || Pointer != nullptr; }
	FName TryGetName() const { return Name; }

	bool operator==(const FToolMenuOwner& Other) const { return Name == Other.Name && Pointer == Other.Pointer; }
	bool operator!=(const FToolMenuOwner& Other) const { return !(*this == Other); }

private:
	FName Name;
	const void* Pointer = nullptr;
};
