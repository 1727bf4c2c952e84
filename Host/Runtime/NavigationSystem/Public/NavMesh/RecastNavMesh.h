// ARecastNavMesh: navigation data as a Recast navigation mesh over the world's bounds volumes, queried with
// Detour. The mesh is one tile over the union of the bounds, built from the simple collision (boxes and convex
// elements) of every registered component that may affect navigation and has collision. The agent and voxel settings
// are the engine's defaults, read from the project's Engine configuration; new meshes take them from the class
// default object.
#pragma once

#include "NavigationData.h"
#include "Templates/UniquePtr.h"
#include "RecastNavMesh.generated.h"

class FRecastNavMeshData;

UCLASS(config = Engine, defaultconfig)
class NAVIGATIONSYSTEM_API ARecastNavMesh : public ANavigationData
{
	GENERATED_BODY()

public:
	ARecastNavMesh();
	~ARecastNavMesh() override;

	bool RebuildAll(TConstArrayView<FBox> Bounds) override;
	bool ProjectPoint(const FVector& Point, FNavLocation& OutLocation, const FVector& Extent,
					  FSharedConstNavQueryFilter Filter = nullptr) const override;
	FPathFindingResult FindPath(const FVector& Start, const FVector& End,
								FSharedConstNavQueryFilter Filter = nullptr) const override;
	// Whether the last build made a mesh with at least one polygon.
	bool HasNavMesh() const;

	// [cm] [Limit: > 0] Radius of the agents the mesh is for; walkable space keeps this far from walls and ledges.
	UPROPERTY(EditAnywhere, Config, Category = "Generation")
	float AgentRadius = 34.0f;

	// [cm] [Limit: > 0] Free height the agents need above the ground.
	UPROPERTY(EditAnywhere, Config, Category = "Generation")
	float AgentHeight = 144.0f;

	// [deg] [Limit: 0..89] Steepest walkable slope.
	UPROPERTY(EditAnywhere, Config, Category = "Generation")
	float AgentMaxSlope = 44.0f;

	// [cm] [Limit: >= 0] Highest ledge the agents step up or down.
	UPROPERTY(EditAnywhere, Config, Category = "Generation")
	float AgentMaxStepHeight = 45.0f;

	// [cm] [Limit: > 0] Horizontal size of the voxels the geometry is rasterized into.
	UPROPERTY(EditAnywhere, Config, Category = "Generation")
	float CellSize = 19.0f;

	// [cm] [Limit: > 0] Vertical size of the voxels.
	UPROPERTY(EditAnywhere, Config, Category = "Generation")
	float CellHeight = 10.0f;

	// [cm^2] [Limit: >= 0] Regions smaller than this are dropped.
	UPROPERTY(EditAnywhere, Config, Category = "Generation")
	float MinRegionArea = 0.0f;

	// [cm^2] [Limit: >= 0] Regions smaller than this are merged into their neighbours where possible.
	UPROPERTY(EditAnywhere, Config, Category = "Generation")
	float MergeRegionSize = 400.0f;

	// [voxels] [Limit: >= 0] How far the simplified outlines of regions may stray from the voxel outlines.
	UPROPERTY(EditAnywhere, Config, Category = "Generation")
	float MaxSimplificationError = 1.3f;

private:
	TUniquePtr<FRecastNavMeshData> Data;
};
