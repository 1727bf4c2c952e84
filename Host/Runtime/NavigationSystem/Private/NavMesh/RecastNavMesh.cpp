// The Recast navigation mesh: its build from the world and its Detour queries.
#include "NavMesh/RecastNavMesh.h"

#include "Engine/World.h"
#include "NavMesh/RecastNavMeshData.h"

#include <recastnavigation/DetourNavMeshQuery.h>

DEFINE_LOG_CATEGORY_STATIC(LogNavigation, Log, All);

namespace
{
// Longest corridor a path search keeps, in polygons.
constexpr int32 MaxPathPolygons = 256;

// Detour accepts a polygon when it shares a flag with the include mask and none with the exclude
// mask. Every flag is included here, yet a polygon whose flags are 0 still fails.
dtQueryFilter MakeDetourFilter()
{
	dtQueryFilter Filter;
	Filter.setIncludeFlags(0xffff);
	Filter.setExcludeFlags(0);
	return Filter;
}
} // namespace

ARecastNavMesh::ARecastNavMesh() = default;
ARecastNavMesh::~ARecastNavMesh() = default;

// The old mesh is dropped first, so any failure leaves the actor without one. All boxes merge into
// a single union, so the space between separate volumes is built too and counts towards the tile's
// size limit.
bool ARecastNavMesh::RebuildAll(TConstArrayView<FBox> Bounds)
{
	Data.Reset();
	const UWorld* World = GetWorld();
	// ForceInit makes the box invalid until a valid one is added, so an empty Bounds ends in the
	// return below.
	FBox Union(ForceInit);
	for (const FBox& Box : Bounds)
		Union += Box;
	if (!World || !Union.IsValid)
		return false;
	TW::FRecastBuildSettings Settings;
	Settings.CellSize = CellSize;
	Settings.CellHeight = CellHeight;
	Settings.AgentRadius = AgentRadius;
	Settings.AgentHeight = AgentHeight;
	Settings.AgentMaxSlope = AgentMaxSlope;
	Settings.AgentMaxStepHeight = AgentMaxStepHeight;
	Settings.MinRegionArea = MinRegionArea;
	Settings.MergeRegionSize = MergeRegionSize;
	Settings.MaxSimplificationError = MaxSimplificationError;
	// Without a filter the default of the settings struct stays.
	if (DefaultQueryFilter)
		Settings.MaxSearchNodes = DefaultQueryFilter->MaxSearchNodes;
	// Built aside and moved into Data only on success, so queries find either no data or a
	// finished mesh.
	TUniquePtr<FRecastNavMeshData> Built = MakeUnique<FRecastNavMeshData>();
	FString Error;
	if (!Built->Build(TW::ExportNavigationGeometry(*World, Union), Union, Settings, Error))
	{
		UE_LOG(LogNavigation, Warning, TEXT("%s: %s"), *GetName(), *Error);
		return false;
	}
	Data = MoveTemp(Built);
	return true;
}

bool ARecastNavMesh::HasNavMesh() const
{
	return Data && Data->GetNumPolygons() > 0;
}

bool ARecastNavMesh::ProjectPoint(const FVector& Point, FNavLocation& OutLocation, const FVector& Extent,
								  FSharedConstNavQueryFilter) const
{
	if (!HasNavMesh())
		return false;
	const FVector3f Center = TW::ToRecast(Point);
	// INVALID_NAVEXTENT is a marker for the configured extent, not a size to search with.
	const FVector3f HalfExtent = TW::ToRecastExtent(Extent == INVALID_NAVEXTENT ? GetConfigQueryExtent() : Extent);
	const dtQueryFilter Filter = MakeDetourFilter();
	dtPolyRef Polygon = 0;
	float Nearest[3] = {};
	// Detour can report success with no polygon in the search box, so the reference is tested as
	// well.
	if (dtStatusFailed(Data->GetQuery()->findNearestPoly(&Center.X, &HalfExtent.X, &Filter, &Polygon, Nearest)) || Polygon == 0)
		return false;
	OutLocation = FNavLocation(TW::FromRecast(Nearest), NavNodeRef(Polygon));
	return true;
}

FPathFindingResult ARecastNavMesh::FindPath(const FVector& Start, const FVector& End, FSharedConstNavQueryFilter Filter) const
{
	FPathFindingResult Result;
	FNavLocation StartLocation, EndLocation;
	// Both ends are snapped to the mesh first, because the search needs a polygon to start from
	// and one to reach.
	if (!ProjectPoint(Start, StartLocation, INVALID_NAVEXTENT, Filter) ||
		!ProjectPoint(End, EndLocation, INVALID_NAVEXTENT, Filter))
		return Result;
	const dtNavMeshQuery& Query = *Data->GetQuery();
	const dtQueryFilter DetourFilter = MakeDetourFilter();
	const FVector3f From = TW::ToRecast(StartLocation.Location), To = TW::ToRecast(EndLocation.Location);
	dtPolyRef Corridor[MaxPathPolygons];
	int NumPolygons = 0;
	const dtStatus Status = Query.findPath(dtPolyRef(StartLocation.NodeRef), dtPolyRef(EndLocation.NodeRef), &From.X, &To.X,
										   &DetourFilter, Corridor, &NumPolygons, MaxPathPolygons);
	if (dtStatusFailed(Status) || NumPolygons == 0)
		return Result;
	// When the goal cannot be reached, Detour still returns a corridor towards it, whose last
	// polygon is then not the goal's.
	Result.bPartial = dtStatusDetail(Status, DT_PARTIAL_RESULT) || Corridor[NumPolygons - 1] != dtPolyRef(EndLocation.NodeRef);
	// A partial corridor ends at the point of its last polygon nearest to the goal.
	float Goal[3] = {To.X, To.Y, To.Z};
	// The straight path has to end on the corridor, so an unreachable goal is replaced before
	// findStraightPath runs.
	if (Result.bPartial)
	{
		bool bOverPolygon = false;
		Query.closestPointOnPoly(Corridor[NumPolygons - 1], &To.X, Goal, &bOverPolygon);
	}
	float Straight[MaxPathPolygons * 3];
	int NumStraight = 0;
	if (dtStatusFailed(Query.findStraightPath(&From.X, Goal, Corridor, NumPolygons, Straight, nullptr, nullptr, &NumStraight,
											  MaxPathPolygons)))
		return FPathFindingResult();
	for (int32 Index = 0; Index < NumStraight; ++Index)
		Result.PathPoints.Add(TW::FromRecast(&Straight[Index * 3]));
	// A partial path also counts as succeeded; callers that need to arrive must check bPartial
	// too.
	Result.bSucceeded = Result.PathPoints.Num() > 0;
	return Result;
}
