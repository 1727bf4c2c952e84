// Stat ids. The host keeps no stat data; an id only names what a tickable or scope would be counted under.
#pragma once

#include "CoreTypes.h"

struct TStatId
{
	const TCHAR* Name = TEXT("");
	const TCHAR* Group = TEXT("");
};

#define STATGROUP_Tickables TEXT("Tickables")
#define STATCAT_Advanced TEXT("Advanced")

// The stat id of a cycle counter named StatName in group GroupId.
#define RETURN_QUICK_DECLARE_CYCLE_STAT(StatName, GroupId)                                                                       \
	return TStatId                                                                                                               \
	{                                                                                                                            \
		TEXT(#StatName), GroupId                                                                                                 \
	}
