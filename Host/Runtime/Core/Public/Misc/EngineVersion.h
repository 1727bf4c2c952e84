// The version of the engine the program runs on. The host stands in for Unreal Engine 5.6; its branch names it.
#pragma once

#include "Containers/UnrealString.h"

enum class EVersionComponent : uint8
{
	Major,
	Minor,
	Patch,
	Changelist,
	Branch
};

class CORE_API FEngineVersion
{
public:
	static const FEngineVersion& Current();

	// "5.6.0-0+++Tarnwick+Host" in full; up to the given component otherwise ("5.6.0" for Patch).
	FString ToString(EVersionComponent LastComponent = EVersionComponent::Branch) const;

	uint16 GetMajor() const { return Major; }
	uint16 GetMinor() const { return Minor; }
	uint16 GetPatch() const { return Patch; }

private:
	uint16 Major = 5;
	uint16 Minor = 6;
	uint16 Patch = 0;
	uint32 Changelist = 0;
	FString Branch = TEXT("++Tarnwick+Host");
};
