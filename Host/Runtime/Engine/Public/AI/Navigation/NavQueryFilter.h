// FNavigationQueryFilter: which parts of navigation data a query may use. The host's navigation data has one area,
// walkable ground, so a filter only keeps the most nodes a path search may visit.
#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

class FNavigationQueryFilter
{
public:
	// [Limit: > 0] Search nodes a path query may open.
	int32 MaxSearchNodes = 2048;
};

using FSharedConstNavQueryFilter = TSharedPtr<const FNavigationQueryFilter, ESPMode::ThreadSafe>;
