// UNavigationSystemV1: the navigation system of a world. It keeps the world's navigation bounds (its bounds
// volumes), builds one navigation mesh over them for the default agent, and answers projection and path queries
// on it. Everything runs on the game thread; Build and the queries finish before they return.
#pragma once

#include "AI/Navigation/NavQueryFilter.h"
#include "AI/Navigation/NavigationTypes.h"
#include "AI/NavigationSystemBase.h"
#include "Templates/SubclassOf.h"
#include "UObject/ObjectPtr.h"
#include "NavigationSystem.generated.h"

class AActor;
class ANavMeshBoundsVolume;
class ANavigationData;
class UNavigationPath;
class UNavigationQueryFilter;

UCLASS()
class NAVIGATIONSYSTEM_API UNavigationSystemV1 : public UNavigationSystemBase
{
	GENERATED_BODY()

public:
	// Gathers the bounds volumes the world already has.
	void InitializeForWorld(UWorld& World, FNavigationSystemRunMode Mode) override;
	// Takes NavVolume's current bounds (a volume not seen before is added); null gathers every volume again.
	void OnNavigationBoundsUpdated(ANavMeshBoundsVolume* NavVolume);
	// Builds the navigation data over the bounds: made first when there is none and there are bounds.
	void Build();
	// [cm] The world boxes the data is built over.
	TArray<FBox> GetNavigationBounds() const;

	ANavigationData*
	GetDefaultNavDataInstance(FNavigationSystem::ECreateIfMissing CreateNewIfNoneFound = FNavigationSystem::DontCreate);
	// Projects Point onto NavData (the default data when null) inside Extent (half sizes [cm]; INVALID_NAVEXTENT: the
	// data's default). False without data or when no navigation lies inside the extent.
	bool ProjectPointToNavigation(const FVector& Point, FNavLocation& OutLocation, const FVector& Extent = INVALID_NAVEXTENT,
								  const ANavigationData* NavData = nullptr,
								  FSharedConstNavQueryFilter QueryFilter = nullptr) const;
	// A path on the default navigation data of WorldContextObject's world, with FilterClass's filter (the data's
	// default when null). Null when the world has no such navigation system; otherwise a path object that says
	// whether a path was found. PathfindingContext only picks the agent, and this system has one.
	static UNavigationPath* FindPathToLocationSynchronously(UObject* WorldContextObject, const FVector& PathStart,
															const FVector& PathEnd, AActor* PathfindingContext = nullptr,
															TSubclassOf<UNavigationQueryFilter> FilterClass = nullptr);

private:
	UWorld* GetOwningWorld() const;

	UPROPERTY()
	TObjectPtr<ANavigationData> MainNavData;

	UPROPERTY()
	TArray<TObjectPtr<ANavMeshBoundsVolume>> BoundsVolumes;
};
