// UNavigationQueryFilter: a filter class that scripts name for path queries; it makes the query filter they use.
#pragma once

#include "AI/Navigation/NavQueryFilter.h"
#include "UObject/Object.h"
#include "NavigationQueryFilter.generated.h"

UCLASS()
class NAVIGATIONSYSTEM_API UNavigationQueryFilter : public UObject
{
	GENERATED_BODY()

public:
	FSharedConstNavQueryFilter GetQueryFilter() const;

	// [Limit: > 0] Search nodes a path query may open.
	UPROPERTY(EditAnywhere, Category = "Filter")
	int32 MaxSearchNodes = 2048;
};
