/*
 * Prints the engine version up to a chosen component: 1.2.3, changelist 4, branch Main gives "1.2"
 * for Minor and "1.2.3-4+Main" for Branch.
 */
#include "Misc/EngineVersion.h"

const FEngineVersion& FEngineVersion::Current()
{
	static const FEngineVersion Version;
	return Version;
}

FString FEngineVersion::ToString(EVersionComponent LastComponent) const
{
	FString Result = FString::Printf(TEXT("%u"), Major);
	// These comparisons need EVersionComponent to be declared in printing order.
	if (LastComponent >= EVersionComponent::Minor)
	{
		Result += FString::Printf(TEXT(".%u"), Minor);
	}
	if (LastComponent >= EVersionComponent::Patch)
	{
		Result += FString::Printf(TEXT(".%u"), Patch);
	}
	if (LastComponent >= EVersionComponent::Changelist)
	{
		Result += FString::Printf(TEXT("-%u"), Changelist);
	}
	if (LastComponent >= EVersionComponent::Branch)
	{
		Result += TEXT("+") + Branch;
	}
	return Result;
}
