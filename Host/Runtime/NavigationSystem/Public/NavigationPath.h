// UNavigationPath: the result of a path query as scripts see it: the path's points, whether a path was found, and
// whether it stops short of the goal.
#pragma once

#include "UObject/Object.h"
#include "NavigationPath.generated.h"

UCLASS()
class NAVIGATIONSYSTEM_API UNavigationPath : public UObject
{
	GENERATED_BODY()

public:
	// A path of at least two points was found.
	bool IsValid() const { return bValid && PathPoints.Num() > 1; }
	// The path ends where the search stopped, not at the goal.
	bool IsPartial() const { return bPartial; }

	UPROPERTY(VisibleAnywhere, Category = "Navigation")
	TArray<FVector> PathPoints;

	UPROPERTY()
	bool bValid = false;

	UPROPERTY()
	bool bPartial = false;
};
