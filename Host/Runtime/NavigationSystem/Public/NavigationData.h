// ANavigationData: navigation data of one agent kind, built over the navigation bounds of a world and answering
// projection and path queries. The navigation system owns it.
#pragma once

#include "AI/Navigation/NavQueryFilter.h"
#include "AI/Navigation/NavigationTypes.h"
#include "GameFramework/Actor.h"
#include "NavigationData.generated.h"

// The answer of a path search: the path's points from start to goal (the last one where the search ended when the
// goal could not be reached), whether it reaches the goal, and whether a search ran at all.
struct FPathFindingResult
{
	TArray<FVector> PathPoints;
	bool bSucceeded = false;
	bool bPartial = false;
};

UCLASS(Abstract)
class NAVIGATIONSYSTEM_API ANavigationData : public AActor
{
	GENERATED_BODY()

public:
	ANavigationData();
	// Rebuilds the data over Bounds (world space) from the world's navigation-relevant collision; false, with the
	// data left empty, when nothing could be built.
	virtual bool RebuildAll(TConstArrayView<FBox> Bounds);
	// The point of the data nearest to Point inside Extent (half sizes [cm]; INVALID_NAVEXTENT: the data's default).
	virtual bool ProjectPoint(const FVector& Point, FNavLocation& OutLocation, const FVector& Extent,
							  FSharedConstNavQueryFilter Filter = nullptr) const;
	virtual FPathFindingResult FindPath(const FVector& Start, const FVector& End,
										FSharedConstNavQueryFilter Filter = nullptr) const;
	FSharedConstNavQueryFilter GetDefaultQueryFilter() const { return DefaultQueryFilter; }
	// The extent of projections that give INVALID_NAVEXTENT.
	FVector GetConfigQueryExtent() const { return DefaultQueryExtent; }

	// [cm] Half sizes of the default projection box.
	UPROPERTY(EditAnywhere, Category = "Query")
	FVector DefaultQueryExtent = FVector(50.0, 50.0, 250.0);

protected:
	FSharedConstNavQueryFilter DefaultQueryFilter;
};
