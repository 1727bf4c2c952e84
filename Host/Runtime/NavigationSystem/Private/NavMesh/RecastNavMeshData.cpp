/*
 * Builds a single navigation mesh tile by running Recast's voxel pipeline and handing the result
 * to Detour. Triangles become a heightfield, then a compact field, regions, contours and polygons,
 * which Detour packs into tile data for a mesh and a query. Each stage reads what the one before
 * it wrote, so their order is fixed. The members are assigned only after the last step succeeds,
 * and every earlier exit frees its intermediates and gives a reason in OutError.
 */
#include "NavMesh/RecastNavMeshData.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <memory>

namespace
{
// The polygon flag of walkable ground; queries include it.
constexpr unsigned short WalkableFlag = 1;
// Vertices per navigation polygon (Detour's limit is 6).
constexpr int32 VerticesPerPolygon = 6;
// [cells] Widest side of the one tile; larger bounds would need more memory than a level's navigation is worth.
constexpr int32 MaxTileCells = 4096;

// One overload per Recast type lets a single deleter serve every TRecastPtr, so the early returns
// in Build free whatever was allocated so far.
struct FRecastDeleter
{
	void operator()(rcHeightfield* P) const { rcFreeHeightField(P); }
	void operator()(rcCompactHeightfield* P) const { rcFreeCompactHeightfield(P); }
	void operator()(rcContourSet* P) const { rcFreeContourSet(P); }
	void operator()(rcPolyMesh* P) const { rcFreePolyMesh(P); }
	void operator()(rcPolyMeshDetail* P) const { rcFreePolyMeshDetail(P); }
};
template <typename T> using TRecastPtr = std::unique_ptr<T, FRecastDeleter>;
} // namespace

FRecastNavMeshData::~FRecastNavMeshData()
{
	// The query refers to the mesh, so it goes first. Both are null when no build succeeded.
	dtFreeNavMeshQuery(Query);
	dtFreeNavMesh(NavMesh);
}

bool FRecastNavMeshData::Build(const TW::FRecastGeometry& Geometry, const FBox& Bounds, const TW::FRecastBuildSettings& Settings,
							   FString& OutError)
{
	// An object takes one successful build; a second would overwrite the owned pointers. A failed
	// one leaves them null, so it may be tried again.
	check(!NavMesh && !Query);
	// Both voxel sizes are divisors further down and must be positive.
	if (!Bounds.IsValid || Settings.CellSize <= 0.0f || Settings.CellHeight <= 0.0f)
	{
		OutError = TEXT("The navigation bounds or voxel sizes are empty.");
		return false;
	}
	const int32 NumVertices = Geometry.Vertices.Num() / 3, NumTriangles = Geometry.Triangles.Num() / 3;
	if (NumTriangles == 0)
	{
		OutError = TEXT("No navigation geometry lies inside the navigation bounds.");
		return false;
	}

	rcConfig Config = {};
	Config.cs = Settings.CellSize;
	Config.ch = Settings.CellHeight;
	Config.walkableSlopeAngle = Settings.AgentMaxSlope;
	// Rounding favours the agent's safety: more headroom, a lower step, a wider margin. With the
	// default settings, 144 / 10 gives 15 cells of height, 45 / 10 gives 4 of climb and 34 / 19
	// gives 2 of radius.
	Config.walkableHeight = int(std::ceil(Settings.AgentHeight / Config.ch));
	Config.walkableClimb = int(std::floor(Settings.AgentMaxStepHeight / Config.ch));
	Config.walkableRadius = int(std::ceil(Settings.AgentRadius / Config.cs));
	Config.maxSimplificationError = Settings.MaxSimplificationError;
	// Region areas are counted in cells: the default 400 over 19 * 19 = 361 truncates to 1 cell.
	Config.minRegionArea = int(Settings.MinRegionArea / (Config.cs * Config.cs));
	Config.mergeRegionArea = int(Settings.MergeRegionSize / (Config.cs * Config.cs));
	Config.maxVertsPerPoly = VerticesPerPolygon;
	Config.detailSampleDist = Config.cs * 6.0f;
	Config.detailSampleMaxError = Config.ch;
	const FVector3f CornerA = TW::ToRecast(Bounds.Min), CornerB = TW::ToRecast(Bounds.Max);
	// ToRecast negates two axes, which swaps their ends: X from -100 to 300 becomes 100 to -300.
	// The minimum and maximum are therefore taken anew per component.
	const FVector3f Min = CornerA.ComponentMin(CornerB), Max = CornerA.ComponentMax(CornerB);
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		Config.bmin[Axis] = Min[Axis];
		Config.bmax[Axis] = Max[Axis];
	}
	// Checked in double precision before Recast turns the sizes into cell counts.
	const double CellsX = (double(Max.X) - double(Min.X)) / Config.cs, CellsZ = (double(Max.Z) - double(Min.Z)) / Config.cs;
	// Written as a negated conjunction so that NaN, which fails every comparison, is rejected too.
	// At the default cell size the limit is 4096 * 19 = 77824 cm per side.
	if (!(CellsX >= 1.0 && CellsZ >= 1.0 && CellsX <= MaxTileCells && CellsZ <= MaxTileCells))
	{
		OutError = FString::Printf(TEXT("The navigation bounds must span 1 to %d cells on each side; they span %.0f x %.0f."),
								   MaxTileCells, CellsX, CellsZ);
		return false;
	}
	rcCalcGridSize(Config.bmin, Config.bmax, Config.cs, &Config.width, &Config.height);

	rcContext Context(false);
	TRecastPtr<rcHeightfield> Solid(rcAllocHeightfield());
	if (!Solid ||
		!rcCreateHeightfield(&Context, *Solid, Config.width, Config.height, Config.bmin, Config.bmax, Config.cs, Config.ch))
	{
		OutError = TEXT("Recast could not create the heightfield.");
		return false;
	}
	TArray<unsigned char> Areas;
	// Triangles start as unwalkable and marking raises only those facing up within the slope
	// limit, so it relies on the exporter's winding. Steep ones are still rasterized and act as
	// obstacles.
	Areas.Init(RC_NULL_AREA, NumTriangles);
	rcMarkWalkableTriangles(&Context, Config.walkableSlopeAngle, Geometry.Vertices.GetData(), NumVertices,
							Geometry.Triangles.GetData(), NumTriangles, Areas.GetData());
	if (!rcRasterizeTriangles(&Context, Geometry.Vertices.GetData(), NumVertices, Geometry.Triangles.GetData(), Areas.GetData(),
							  NumTriangles, *Solid, Config.walkableClimb))
	{
		OutError = TEXT("Recast could not rasterize the navigation geometry.");
		return false;
	}
	// This filter makes low obstacles walkable again, so it runs before the two that remove ledges
	// and low ceilings; run later, it could undo their work.
	rcFilterLowHangingWalkableObstacles(&Context, Config.walkableClimb, *Solid);
	rcFilterLedgeSpans(&Context, Config.walkableHeight, Config.walkableClimb, *Solid);
	rcFilterWalkableLowHeightSpans(&Context, Config.walkableHeight, *Solid);

	TRecastPtr<rcCompactHeightfield> Compact(rcAllocCompactHeightfield());
	TRecastPtr<rcContourSet> Contours(rcAllocContourSet());
	TRecastPtr<rcPolyMesh> Polygons(rcAllocPolyMesh());
	TRecastPtr<rcPolyMeshDetail> Detail(rcAllocPolyMeshDetail());
	// The chain stops at the first failure. Erosion comes before the distance field and regions,
	// so the polygons already keep the agent's radius from walls and a query can treat the agent
	// as a point. maxEdgeLen is still 0 from the initialisation of Config, which leaves long
	// border edges unsplit.
	if (!Compact || !Contours || !Polygons || !Detail ||
		!rcBuildCompactHeightfield(&Context, Config.walkableHeight, Config.walkableClimb, *Solid, *Compact) ||
		!rcErodeWalkableArea(&Context, Config.walkableRadius, *Compact) || !rcBuildDistanceField(&Context, *Compact) ||
		!rcBuildRegions(&Context, *Compact, 0, Config.minRegionArea, Config.mergeRegionArea) ||
		!rcBuildContours(&Context, *Compact, Config.maxSimplificationError, Config.maxEdgeLen, *Contours) ||
		!rcBuildPolyMesh(&Context, *Contours, Config.maxVertsPerPoly, *Polygons) ||
		!rcBuildPolyMeshDetail(&Context, *Polygons, *Compact, Config.detailSampleDist, Config.detailSampleMaxError, *Detail))
	{
		OutError = TEXT("Recast could not build the navigation polygons.");
		return false;
	}
	if (Polygons->npolys == 0)
	{
		OutError = TEXT("Nothing inside the navigation bounds is walkable for the agent.");
		return false;
	}
	// Queries accept a polygon by its flags, not its area, so walkable ground needs a nonzero flag
	// to be found at all.
	for (int32 Polygon = 0; Polygon < Polygons->npolys; ++Polygon)
		Polygons->flags[Polygon] = Polygons->areas[Polygon] == RC_WALKABLE_AREA ? WalkableFlag : 0;

	// The pointers borrow from Polygons and Detail, which must live until dtCreateNavMeshData has
	// copied them into the tile.
	dtNavMeshCreateParams Params = {};
	Params.verts = Polygons->verts;
	Params.vertCount = Polygons->nverts;
	Params.polys = Polygons->polys;
	Params.polyAreas = Polygons->areas;
	Params.polyFlags = Polygons->flags;
	Params.polyCount = Polygons->npolys;
	Params.nvp = Polygons->nvp;
	Params.detailMeshes = Detail->meshes;
	Params.detailVerts = Detail->verts;
	Params.detailVertsCount = Detail->nverts;
	Params.detailTris = Detail->tris;
	Params.detailTriCount = Detail->ntris;
	// These three are in world units, unlike the cell counts of the same names in Config.
	Params.walkableHeight = Settings.AgentHeight;
	Params.walkableRadius = Settings.AgentRadius;
	Params.walkableClimb = Settings.AgentMaxStepHeight;
	rcVcopy(Params.bmin, Polygons->bmin);
	rcVcopy(Params.bmax, Polygons->bmax);
	Params.cs = Config.cs;
	Params.ch = Config.ch;
	// The bounding volume tree speeds up box lookups such as findNearestPoly.
	Params.buildBvTree = true;
	unsigned char* TileData = nullptr;
	int TileSize = 0;
	if (!dtCreateNavMeshData(&Params, &TileData, &TileSize))
	{
		OutError = TEXT("Detour could not create the navigation mesh data.");
		return false;
	}
	dtNavMesh* NewNavMesh = dtAllocNavMesh();
	// With DT_TILE_FREE_DATA the mesh owns the tile data once init succeeds.
	if (!NewNavMesh || dtStatusFailed(NewNavMesh->init(TileData, TileSize, DT_TILE_FREE_DATA)))
	{
		// The tile data was not taken over on this path, so it is freed separately.
		dtFree(TileData);
		dtFreeNavMesh(NewNavMesh);
		OutError = TEXT("Detour could not load the navigation mesh.");
		return false;
	}
	dtNavMeshQuery* NewQuery = dtAllocNavMeshQuery();
	// A node count of zero or less is raised to 1.
	if (!NewQuery || dtStatusFailed(NewQuery->init(NewNavMesh, FMath::Max(1, Settings.MaxSearchNodes))))
	{
		// The mesh owns the tile data by now, so freeing the mesh releases both; another dtFree
		// would free it twice.
		dtFreeNavMeshQuery(NewQuery);
		dtFreeNavMesh(NewNavMesh);
		OutError = TEXT("Detour could not create the navigation query.");
		return false;
	}
	NavMesh = NewNavMesh;
	Query = NewQuery;
	NumPolygons = Polygons->npolys;
	return true;
}
