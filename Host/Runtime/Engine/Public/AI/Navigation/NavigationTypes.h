// The value types of navigation queries: a location on navigation data and the extent that bounds a search.
#pragma once

#include "CoreMinimal.h"

// A node of navigation data (a polygon of a navigation mesh); 0 is none.
using NavNodeRef = uint64;
constexpr NavNodeRef INVALID_NAVNODEREF = 0;

// The extent that stands for "use the navigation data's own default".
#define INVALID_NAVEXTENT (FVector(TNumericLimits<double>::Max()))

// A point on navigation data and the node it lies on.
struct FNavLocation
{
	FVector Location = FVector::ZeroVector;
	NavNodeRef NodeRef = INVALID_NAVNODEREF;

	FNavLocation() = default;
	explicit FNavLocation(const FVector& InLocation, NavNodeRef InNodeRef = INVALID_NAVNODEREF)
		: Location(InLocation), NodeRef(InNodeRef)
	{
	}
};
