// The navigation system, its bounds and default data, path objects and query filters.
#include "NavigationSystem.h"

#include "Engine/World.h"
#include "NavFilters/NavigationQueryFilter.h"
#include "NavMesh/NavMeshBoundsVolume.h"
#include "NavMesh/RecastNavMesh.h"
#include "NavigationPath.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"

// Every navigation data starts with a filter of its own, which callers use when they bring none.
ANavigationData::ANavigationData() : DefaultQueryFilter(MakeShared<FNavigationQueryFilter, ESPMode::ThreadSafe>()) {}

// The base class has no mesh: this and the two queries below report failure until a subclass
// overrides them.
bool ANavigationData::RebuildAll(TConstArrayView<FBox>)
{
	return false;
}

bool ANavigationData::ProjectPoint(const FVector&, FNavLocation&, const FVector&, FSharedConstNavQueryFilter) const
{
	return false;
}

FPathFindingResult ANavigationData::FindPath(const FVector&, const FVector&, FSharedConstNavQueryFilter) const
{
	return FPathFindingResult();
}

// Each call makes a new filter, so a later change of MaxSearchNodes shows only in filters fetched
// afterwards. Zero or a negative count becomes 1.
FSharedConstNavQueryFilter UNavigationQueryFilter::GetQueryFilter() const
{
	const TSharedPtr<FNavigationQueryFilter, ESPMode::ThreadSafe> Filter =
		MakeShared<FNavigationQueryFilter, ESPMode::ThreadSafe>();
	Filter->MaxSearchNodes = FMath::Max(1, MaxSearchNodes);
	return Filter;
}

UWorld* UNavigationSystemV1::GetOwningWorld() const
{
	// The world is found through the chain of outers, so the system has to be created inside its
	// world.
	return GetTypedOuter<UWorld>();
}

void UNavigationSystemV1::InitializeForWorld(UWorld&, FNavigationSystemRunMode)
{
	// Null asks for a full scan of the world's actors.
	OnNavigationBoundsUpdated(nullptr);
}

// A given volume is only added, and adding it again changes nothing. Null discards the list and
// collects it anew, which is also how volumes no longer among the actors drop out. Neither case
// rebuilds the mesh.
void UNavigationSystemV1::OnNavigationBoundsUpdated(ANavMeshBoundsVolume* NavVolume)
{
	if (NavVolume)
	{
		BoundsVolumes.AddUnique(NavVolume);
		return;
	}
	BoundsVolumes.Reset();
	if (const UWorld* World = GetOwningWorld())
		for (AActor* Actor : World->GetActors())
			if (ANavMeshBoundsVolume* Volume = Cast<ANavMeshBoundsVolume>(Actor))
				BoundsVolumes.Add(Volume);
}

TArray<FBox> UNavigationSystemV1::GetNavigationBounds() const
{
	TArray<FBox> Bounds;
	// Volumes that are null, no longer valid or without a brush contribute no box.
	for (const ANavMeshBoundsVolume* Volume : BoundsVolumes)
		if (Volume && IsValid(Volume) && Volume->Brush)
			Bounds.Add(Volume->GetBounds().GetBox());
	return Bounds;
}

// Data is created only when there are bounds, but existing data is rebuilt even without any. For a
// Recast mesh, an empty list then clears the old mesh.
void UNavigationSystemV1::Build()
{
	const TArray<FBox> Bounds = GetNavigationBounds();
	if (!MainNavData && Bounds.Num() > 0)
		GetDefaultNavDataInstance(FNavigationSystem::Create);
	if (MainNavData)
		MainNavData->RebuildAll(Bounds);
}

// Creates the data at most once; it has no mesh until RebuildAll runs. With DontCreate the result
// may be null.
ANavigationData* UNavigationSystemV1::GetDefaultNavDataInstance(FNavigationSystem::ECreateIfMissing CreateNewIfNoneFound)
{
	// The data is the system's own, not an actor of the level's list.
	if (!MainNavData && CreateNewIfNoneFound == FNavigationSystem::Create)
		MainNavData = NewObject<ARecastNavMesh>(this, TEXT("RecastNavMesh-Default"), RF_Transactional);
	return MainNavData;
}

bool UNavigationSystemV1::ProjectPointToNavigation(const FVector& Point, FNavLocation& OutLocation, const FVector& Extent,
												   const ANavigationData* NavData, FSharedConstNavQueryFilter QueryFilter) const
{
	if (!NavData)
		NavData = MainNavData;
	// The null test comes first because the fallback filter is read from NavData itself.
	return NavData &&
		   NavData->ProjectPoint(Point, OutLocation, Extent, QueryFilter ? QueryFilter : NavData->GetDefaultQueryFilter());
}

// Returns null only when no navigation system is found. Without navigation data the caller gets an
// untouched path object, and after a failed search one with bValid false, so a non-null result
// does not mean a path exists.
UNavigationPath* UNavigationSystemV1::FindPathToLocationSynchronously(UObject* WorldContextObject, const FVector& PathStart,
																	  const FVector& PathEnd, AActor*,
																	  TSubclassOf<UNavigationQueryFilter> FilterClass)
{
	UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	UNavigationSystemV1* NavigationSystem = World ? Cast<UNavigationSystemV1>(World->GetNavigationSystem()) : nullptr;
	if (!NavigationSystem)
		return nullptr;
	UNavigationPath* Path = NewObject<UNavigationPath>(World);
	// A path query never creates navigation data; that is left to Build.
	const ANavigationData* NavData = NavigationSystem->GetDefaultNavDataInstance(FNavigationSystem::DontCreate);
	if (!NavData)
		return Path;
	// The filter's settings come from the class's default object, so no instance is needed.
	const FSharedConstNavQueryFilter Filter =
		FilterClass.Get() ? FilterClass.GetDefaultObject()->GetQueryFilter() : NavData->GetDefaultQueryFilter();
	FPathFindingResult Result = NavData->FindPath(PathStart, PathEnd, Filter);
	Path->PathPoints = MoveTemp(Result.PathPoints);
	Path->bValid = Result.bSucceeded;
	Path->bPartial = Result.bPartial;
	return Path;
}
