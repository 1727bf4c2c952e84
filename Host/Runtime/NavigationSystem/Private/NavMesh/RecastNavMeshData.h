// FRecastNavMeshData: one Recast navigation mesh tile and the Detour query over it. Owns both; built once.
#pragma once

#include "CoreMinimal.h"
#include "NavMesh/RecastGeometryExport.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace TW
{
// The settings of one build, in engine units ([cm], [cm^2], [deg]).
struct FRecastBuildSettings
{
	float CellSize = 19.0f;
	float CellHeight = 10.0f;
	float AgentRadius = 34.0f;
	float AgentHeight = 144.0f;
	float AgentMaxSlope = 44.0f;
	float AgentMaxStepHeight = 45.0f;
	float MinRegionArea = 0.0f;
	float MergeRegionSize = 400.0f;
	float MaxSimplificationError = 1.3f;
	// [Limit: > 0] Nodes each query may open.
	int32 MaxSearchNodes = 2048;
};
} // namespace TW

class FRecastNavMeshData
{
public:
	FRecastNavMeshData() = default;
	~FRecastNavMeshData();
	FRecastNavMeshData(const FRecastNavMeshData&) = delete;
	FRecastNavMeshData& operator=(const FRecastNavMeshData&) = delete;

	// Builds the tile over Bounds (engine space) from Geometry; false, with a reason, when Recast or Detour fails or
	// nothing is walkable. A failed build leaves no mesh.
	bool Build(const TW::FRecastGeometry& Geometry, const FBox& Bounds, const TW::FRecastBuildSettings& Settings,
			   FString& OutError);

	const dtNavMesh* GetNavMesh() const { return NavMesh; }
	// Null until a build succeeded.
	const dtNavMeshQuery* GetQuery() const { return Query; }
	int32 GetNumPolygons() const { return NumPolygons; }

private:
	dtNavMesh* NavMesh = nullptr;
	dtNavMeshQuery* Query = nullptr;
	int32 NumPolygons = 0;
};
